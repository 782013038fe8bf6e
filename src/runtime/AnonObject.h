#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Dynamic.h"

namespace rt {

// An anonymous object: named fields in the order they were first set.
class AnonObject {
public:
    using Field = std::pair<std::string, Dynamic>;

    AnonObject() = default;
    AnonObject(const AnonObject&) = default;
    AnonObject(AnonObject&&) = default;
    AnonObject& operator=(const AnonObject&) = default;
    AnonObject& operator=(AnonObject&&) = default;
    // Lets go of nested values without recursion (see Teardown).
    ~AnonObject();
    static Ref<AnonObject> make(std::vector<Field> fields = {});

    Dynamic get(std::string_view name) const; // null when absent
    void set(std::string_view name, Dynamic value);
    bool has(std::string_view name) const;
    bool remove(std::string_view name);
    std::vector<std::string> fieldNames() const;
    int size() const { return static_cast<int>(fields_.size()); }
    const std::vector<Field>& fields() const { return fields_; }

private:
    std::vector<Field> fields_;
};

} // namespace rt
