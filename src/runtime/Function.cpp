#include "runtime/Function.h"

#include "runtime/CallDepth.h"
#include "runtime/Dynamic.h"
#include "runtime/TextError.h"

namespace rt {

Function::Function(Wrap, Callable fn) {
    if (fn) body_ = std::make_shared<const Callable>(std::move(fn));
}

Dynamic Function::operator()(const std::vector<Dynamic>& args) const {
    return call(args);
}

Dynamic Function::call(const std::vector<Dynamic>& args) const {
    // A missing function is the same failure a null reference would be.
    if (!body_) throw TextError("Null Function Pointer");
    CallDepth depth([] { return std::string("a function value"); });
    return (*body_)(args);
}

} // namespace rt
