#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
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
    // A write by name may run while the object's owner is locked (see Class::Lock).
    bool runsLocked = false;
};

struct MethodInfo {
    std::string name;
    std::function<Dynamic(Object&, const Args&)> call;
    // A call by name may run while the object's owner is locked (see Class::Lock).
    bool runsLocked = false;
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
    // How to find, from an object, the owner its by-name members walk (a body's
    // world); a null answer: none now. A by-name call holds it for its whole length.
    using OwnerFinder = std::function<Ref<Object>(Object&)>;
    // When an owner of this class is locked (a world in its step): by name its
    // objects then take only the members marked to run locked.
    struct Lock {
        bool (*locked)(const Object& owner) = nullptr;
        void (*setLocked)(Object& owner, bool locked) = nullptr;
        std::string reason;
    };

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

    // The finder declared by this class or its nearest base that declares one; null for none.
    const OwnerFinder* ownerFinder() const {
        for (const Class* c = this; c; c = c->base_)
            if (c->ownerFinder_) return c->ownerFinder_.get();
        return nullptr;
    }
    // The lock declared by this class or its nearest base that declares one; null for none.
    const Lock* lock() const {
        for (const Class* c = this; c; c = c->base_)
            if (c->lock_) return c->lock_.get();
        return nullptr;
    }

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
    void setOwnerFinder(OwnerFinder f) { ownerFinder_ = std::make_shared<const OwnerFinder>(std::move(f)); }
    void setLock(Lock l) { lock_ = std::make_shared<const Lock>(std::move(l)); }
    // Marks members of this class (not of a base) to run while the owner is locked:
    // methods, and writes of fields. A name that is neither fails at once.
    void markRunsLocked(std::initializer_list<std::string_view> names);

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
    std::shared_ptr<const OwnerFinder> ownerFinder_;
    std::shared_ptr<const Lock> lock_;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Index = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;
    Index fieldIndex_;
    Index methodIndex_;
};

} // namespace rt
