#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Object.h"

namespace rt {

// One member field (or computed property) reached by name.
struct FieldInfo {
    std::string name;
    std::function<Dynamic(Object&)> get;
    std::function<void(Object&, const Dynamic&)> set; // empty: read-only
};

struct MethodInfo {
    std::string name;
    std::function<Dynamic(Object&, const Args&)> call;
};

struct StaticFieldInfo {
    std::string name;
    std::function<Dynamic()> get;
    std::function<void(const Dynamic&)> set; // empty: read-only
};

struct StaticMethodInfo {
    std::string name;
    std::function<Dynamic(const Args&)> call;
};

// A behaviour attribute: the display name the game data uses and the field it names.
struct AttributeInfo {
    std::string displayName;
    std::string fieldName;
};

// What the runtime knows of one registered class. Filled by ClassBuilder; the
// templates stop there, everything here works on type-erased entries.
class Class {
public:
    using Factory = std::function<Ref<Object>(const Args&)>;
    using EmptyFactory = std::function<Ref<Object>()>;

    const std::string& name() const { return name_; }
    const Class* base() const { return base_; }
    // This class or one of its bases is other.
    bool isA(const Class* other) const;

    // New instance through the constructor; null when the class has no factory.
    Ref<Object> create(const Args& args) const;
    // New instance with every field at its zero value and no constructor logic.
    Ref<Object> createEmpty() const;

    // Member lookup walks the bases.
    const FieldInfo* findField(std::string_view name) const;
    const MethodInfo* findMethod(std::string_view name) const;
    // Statics belong to their own class only.
    const StaticFieldInfo* findStaticField(std::string_view name) const;
    const StaticMethodInfo* findStaticMethod(std::string_view name) const;

    // Names in declaration order, base members first.
    std::vector<std::string> fieldNames() const;
    std::vector<std::string> methodNames() const;
    // Static fields then static functions, this class only.
    std::vector<std::string> staticNames() const;
    // Behaviour attributes, base first: display name and field name.
    std::vector<AttributeInfo> attributes() const;

    // Filled while the class is described.
    void setName(std::string name) { name_ = std::move(name); }
    void setBase(const Class* base) { base_ = base; }
    void setFactory(Factory f) { factory_ = std::move(f); }
    void setEmptyFactory(EmptyFactory f) { emptyFactory_ = std::move(f); }
    void addField(FieldInfo f);
    void addMethod(MethodInfo m);
    void addStaticField(StaticFieldInfo f);
    void addStaticMethod(StaticMethodInfo m);
    void addAttribute(AttributeInfo a);

private:
    std::string name_;
    const Class* base_ = nullptr;
    Factory factory_;
    EmptyFactory emptyFactory_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    std::vector<StaticFieldInfo> staticFields_;
    std::vector<StaticMethodInfo> staticMethods_;
    std::vector<AttributeInfo> attributes_;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Index = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;
    Index fieldIndex_;
    Index methodIndex_;
};

} // namespace rt
