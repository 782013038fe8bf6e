/*
 * Keeps key and value pairs in a vector; get, set, exists and remove each scan it from the front
 * through find.
 */
#include "runtime/ObjectMap.h"

#include "runtime/Teardown.h"

namespace rt {

ObjectMap::~ObjectMap() {
    Teardown teardown;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        teardown.take(it->second);
        teardown.take(it->first);
    }
}

Ref<ObjectMap> ObjectMap::make() {
    return std::make_shared<ObjectMap>();
}

std::vector<ObjectMap::Entry>::const_iterator ObjectMap::find(const Dynamic& key) const {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->first == key) return it;
    return entries_.end();
}

Dynamic ObjectMap::get(const Dynamic& key) const {
    auto it = find(key);
    return it == entries_.end() ? Dynamic() : it->second;
}

void ObjectMap::set(const Dynamic& key, Dynamic value) {
    auto it = find(key);
    if (it == entries_.end()) {
        // Appending only after a failed find keeps one entry per key.
        entries_.emplace_back(key, std::move(value));
        return;
    }
    // find gives a const iterator, so its offset becomes an index to the writable pair: third
    // entry, index 2. The old key and position stay.
    entries_[static_cast<std::size_t>(it - entries_.begin())].second = std::move(value);
}

bool ObjectMap::exists(const Dynamic& key) const {
    return find(key) != entries_.end();
}

bool ObjectMap::remove(const Dynamic& key) {
    auto it = find(key);
    if (it == entries_.end()) return false;
    // Later pairs move down one place, so insertion order holds.
    entries_.erase(it);
    return true;
}

std::vector<Dynamic> ObjectMap::keys() const {
    std::vector<Dynamic> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

} // namespace rt
