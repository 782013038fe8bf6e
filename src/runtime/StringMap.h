#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"

namespace rt {

// Text-keyed map, shared by reference. Walks go in key order so that runs and
// saved files are reproducible.
class StringMap {
public:
    using Entries = std::map<std::string, Dynamic, std::less<>>;

    StringMap() = default;
    StringMap(const StringMap&) = default;
    StringMap(StringMap&&) = default;
    StringMap& operator=(const StringMap&) = default;
    StringMap& operator=(StringMap&&) = default;
    // Lets go of nested values without recursion (see Teardown).
    ~StringMap();
    static Ref<StringMap> make();

    Dynamic get(std::string_view key) const; // null when absent
    void set(std::string_view key, Dynamic value);
    bool exists(std::string_view key) const;
    bool remove(std::string_view key);
    std::vector<std::string> keys() const;
    int size() const { return static_cast<int>(entries_.size()); }
    void clear() { entries_.clear(); }
    const Entries& entries() const { return entries_; }

private:
    Entries entries_;
};

} // namespace rt
