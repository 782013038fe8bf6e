#pragma once

#include <utility>
#include <vector>

#include "runtime/Dynamic.h"

namespace rt {

// Map keyed by values: objects by identity, numbers and texts by value (the
// dynamic equality). Entries keep insertion order; these maps stay small.
class ObjectMap {
public:
    using Entry = std::pair<Dynamic, Dynamic>;

    ObjectMap() = default;
    ObjectMap(const ObjectMap&) = default;
    ObjectMap(ObjectMap&&) = default;
    ObjectMap& operator=(const ObjectMap&) = default;
    ObjectMap& operator=(ObjectMap&&) = default;
    // Lets go of nested values without recursion (see Teardown).
    ~ObjectMap();
    static Ref<ObjectMap> make();

    Dynamic get(const Dynamic& key) const; // null when absent
    void set(const Dynamic& key, Dynamic value);
    bool exists(const Dynamic& key) const;
    bool remove(const Dynamic& key);
    std::vector<Dynamic> keys() const;
    int size() const { return static_cast<int>(entries_.size()); }
    void clear() { entries_.clear(); }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry>::const_iterator find(const Dynamic& key) const;
    std::vector<Entry> entries_;
};

} // namespace rt
