#include "runtime/Function.h"

#include "runtime/CallDepth.h"
#include "runtime/Dynamic.h"
#include "runtime/Teardown.h"
#include "runtime/TextError.h"

namespace rt {

Function::Function(Wrap, Callable fn) {
    if (fn) body_ = std::make_shared<const Callable>(std::move(fn));
}

Function::~Function() {
    if (!body_ || body_.use_count() != 1) return;
    Teardown teardown;
    teardown.take(std::move(body_));
}

Dynamic Function::operator()(const std::vector<Dynamic>& args) const {
    return call(args);
}

Dynamic Function::call(const std::vector<Dynamic>& args) const {
    // A missing function is the same failure a null reference would be.
    if (!body_) throw TextError("Null Function Pointer");
    CallDepth depth([] { return std::string("a function value"); });
    // The body may overwrite the handle it was called through (a listener
    // that clears itself); the local copy keeps its closure alive until it returns.
    const std::shared_ptr<const Callable> body = body_;
    return (*body)(args);
}

} // namespace rt
