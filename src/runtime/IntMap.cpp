/*
 * Stores runtime values in an ordered tree keyed by 32-bit integers; get, set, exists and remove
 * each search it by key.
 */
#include "runtime/IntMap.h"

#include "runtime/Teardown.h"

namespace rt {

IntMap::~IntMap() {
    Teardown teardown;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) teardown.take(it->second);
}

Ref<IntMap> IntMap::make() {
    return std::make_shared<IntMap>();
}

Dynamic IntMap::get(std::int32_t key) const {
    auto it = entries_.find(key);
    // A stored null reads the same as an absent key; exists() tells them apart.
    return it == entries_.end() ? Dynamic() : it->second;
}

void IntMap::set(std::int32_t key, Dynamic value) {
    // Overwrites the value of a key already present.
    entries_[key] = std::move(value);
}

bool IntMap::exists(std::int32_t key) const {
    return entries_.count(key) != 0;
}

bool IntMap::remove(std::int32_t key) {
    return entries_.erase(key) != 0;
}

std::vector<std::int32_t> IntMap::keys() const {
    std::vector<std::int32_t> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

} // namespace rt
