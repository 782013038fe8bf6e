/*
 * Stores named values in a vector of pairs and finds them by linear search, which preserves the
 * order of first setting. Writes replace a match in place or append, and the destructor passes the
 * values to Teardown.
 */
#include "runtime/AnonObject.h"

#include "runtime/Teardown.h"

namespace rt {

Ref<AnonObject> AnonObject::make(std::vector<Field> fields) {
    auto o = std::make_shared<AnonObject>();
    // Going through set merges repeated names: a=1, b=2, a=3 becomes a=3, b=2.
    for (auto& [name, value] : fields) o->set(name, std::move(value));
    return o;
}

AnonObject::~AnonObject() {
    Teardown teardown;
    for (auto it = fields_.rbegin(); it != fields_.rend(); ++it) teardown.take(it->second);
}

Dynamic AnonObject::get(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.first == name) return f.second;
    // An absent field reads the same as one holding null; has tells them apart.
    return Dynamic();
}

void AnonObject::set(std::string_view name, Dynamic value) {
    for (auto& f : fields_) {
        if (f.first != name) continue;
        f.second = std::move(value);
        return;
    }
    fields_.emplace_back(std::string(name), std::move(value));
}

bool AnonObject::has(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.first == name) return true;
    return false;
}

bool AnonObject::remove(std::string_view name) {
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        if (it->first != name) continue;
        // A name removed and set again goes to the end of the order.
        fields_.erase(it);
        return true;
    }
    return false;
}

std::vector<std::string> AnonObject::fieldNames() const {
    std::vector<std::string> out;
    out.reserve(fields_.size());
    for (const auto& f : fields_) out.push_back(f.first);
    return out;
}

} // namespace rt
