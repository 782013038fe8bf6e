#pragma once

#include <memory>
#include <vector>

namespace rt {

class Dynamic;

// Lets go of nested runtime values (lists of lists, maps, closures) without
// recursion: a structure a script made a million levels deep would
// otherwise overflow the stack as it is freed. A container's destructor opens a
// Teardown and hands it each value it holds the last reference to; the
// outermost Teardown on the thread frees them one after another, and whatever
// they hold in turn joins its list instead of being freed inside them.
class Teardown {
public:
    Teardown();
    ~Teardown();
    Teardown(const Teardown&) = delete;
    Teardown& operator=(const Teardown&) = delete;

    // Takes what the value holds when this is its last holder (the value reads
    // null then); anything else stays as it is and is let go as usual.
    void take(Dynamic& value);
    // Takes a reference to free later (the last one, or it only drops a count).
    void take(std::shared_ptr<const void> last);

private:
    std::vector<std::shared_ptr<const void>>* list_;
    std::vector<std::shared_ptr<const void>> own_;
};

} // namespace rt
