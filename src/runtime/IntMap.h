#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "runtime/Dynamic.h"

namespace rt {

// Integer-keyed map (one entry per key), shared by reference; walks go in key order.
class IntMap {
public:
    using Entries = std::map<std::int32_t, Dynamic>;

    IntMap() = default;
    IntMap(const IntMap&) = default;
    IntMap(IntMap&&) = default;
    IntMap& operator=(const IntMap&) = default;
    IntMap& operator=(IntMap&&) = default;
    // Lets go of nested values without recursion (see Teardown).
    ~IntMap();
    static Ref<IntMap> make();

    Dynamic get(std::int32_t key) const; // null when absent
    void set(std::int32_t key, Dynamic value);
    bool exists(std::int32_t key) const;
    bool remove(std::int32_t key);
    std::vector<std::int32_t> keys() const;
    int size() const { return static_cast<int>(entries_.size()); }
    void clear() { entries_.clear(); }
    const Entries& entries() const { return entries_; }

private:
    Entries entries_;
};

} // namespace rt
