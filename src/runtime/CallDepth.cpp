#include "runtime/CallDepth.h"

#include "runtime/TextError.h"

namespace rt {

thread_local int CallDepth::depth_ = 0;

void CallDepth::overflow(const std::string& what) {
    // The counter stays right: the destructor of the guard that threw does not run.
    --depth_;
    throw TextError("Stack overflow: " + what + " called with " + std::to_string(MAX_DEPTH) +
                    " calls by name already running inside one another");
}

} // namespace rt
