#include "runtime/Teardown.h"

#include "runtime/Dynamic.h"

#include <new>

namespace rt {

namespace {
// The list of the outermost Teardown running on this thread; null when none
// runs. A plain pointer to a list on that Teardown's frame, so no object with a
// destructor is left to outlive: statics let go at exit still find none.
thread_local std::vector<std::shared_ptr<const void>>* running = nullptr;
} // namespace

Teardown::Teardown() : list_(running ? running : &own_) {
    if (!running) running = &own_;
}

Teardown::~Teardown() {
    if (list_ != &own_) return;
    // Freeing one entry may add its own entries: the list is the stack.
    while (!own_.empty()) {
        std::shared_ptr<const void> next = std::move(own_.back());
        own_.pop_back();
        next.reset();
    }
    running = nullptr;
}

void Teardown::take(Dynamic& value) {
    take(value.takeLastReference());
}

void Teardown::take(std::shared_ptr<const void> last) {
    if (!last) return;
    // Called from destructors: a list that cannot grow (memory run out) must not
    // throw there. The value is then freed here, by recursion, as without a list.
    try {
        list_->push_back(std::move(last));
    } catch (const std::bad_alloc&) {
    }
}

} // namespace rt
