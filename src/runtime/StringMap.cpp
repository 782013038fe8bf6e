/*
 * Stores and finds values by text in an ordered map and gives them up through Teardown. The map's
 * comparator takes a string_view, so a lookup builds no string; set builds one when the key is
 * new.
 */
#include "runtime/StringMap.h"

#include "runtime/Teardown.h"

namespace rt {

StringMap::~StringMap() {
    Teardown teardown;
    // Goes backwards because Teardown frees from the end of its list, so the first key's value is
    // let go first.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) teardown.take(it->second);
}

Ref<StringMap> StringMap::make() {
    return std::make_shared<StringMap>();
}

Dynamic StringMap::get(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? Dynamic() : it->second;
}

void StringMap::set(std::string_view key, Dynamic value) {
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second = std::move(value);
        return;
    }
    entries_.emplace(std::string(key), std::move(value));
}

bool StringMap::exists(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

bool StringMap::remove(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

std::vector<std::string> StringMap::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

} // namespace rt
