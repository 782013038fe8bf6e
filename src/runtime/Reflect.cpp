#include "runtime/Reflect.h"

#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>
#include <variant>

#include "runtime/AnonObject.h"
#include "runtime/ByNameError.h"
#include "runtime/CallDepth.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Serializer.h"
#include "runtime/Unserializer.h"
#include "runtime/TextError.h"

namespace rt {

namespace {

struct Registry {
    // A type's hash is its mangled name hashed, and the table would hash again
    // every entry it steps past in a bucket; each key keeps its hash instead,
    // so a lookup (every by-name access asks for its object's class) hashes
    // one name, however many classes share its bucket.
    struct TypeKey {
        std::type_index type;
        std::size_t hash;
        explicit TypeKey(std::type_index t) : type(t), hash(t.hash_code()) {}
        bool operator==(const TypeKey& o) const { return hash == o.hash && type == o.type; }
    };
    struct TypeKeyHash {
        std::size_t operator()(const TypeKey& k) const noexcept { return k.hash; }
    };
    std::unordered_map<TypeKey, std::unique_ptr<Class>, TypeKeyHash> byType;
    std::unordered_map<std::string, Class*> byName;
    std::vector<Class*> order;
    std::vector<std::function<void()>> pendingInits;
};

// The registry is the runtime's table of classes by name: made on first use so
// registration may start from anywhere in the entry.
Registry& registry() {
    static Registry r;
    return r;
}

TextError invalidField(std::string_view name) {
    return TextError("Invalid field:" + std::string(name));
}

// Held for the length of one by-name call or write on an object whose class has
// an owner (a body's world): whatever the member runs, a script included, cannot
// let the owner go under it. While the owner is locked only the members its
// registration marks may run.
class OwnerHold {
public:
    OwnerHold(const Class* c, Object& o, bool runsLocked, std::string_view member) {
        const Class::OwnerFinder* find = c->ownerFinder();
        if (!find) return;
        held_ = (*find)(o);
        if (!held_ || runsLocked) return;
        const Class* ownerClass = held_->getClass();
        const Class::Lock* lock = ownerClass ? ownerClass->lock() : nullptr;
        if (lock && lock->locked(*held_)) memberError(detail::memberName(c, std::string(member)), lock->reason);
    }

private:
    Ref<Object> held_;
};

// The platform layer refuses a bad argument or index with the standard
// exceptions its own C++ callers expect, and the C++ library fails with them
// when memory, a length or a cast runs out; a member called by name that lets
// one through fails with the runtime's error, which scripts catch, naming the
// member. A runtime_error is an error of another kind (a file that cannot be
// read) and passes, as the system lets every error but its text errors pass.
template <class F>
Dynamic refusedByName(const Class* c, std::string_view name, F&& call) {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        memberError(detail::memberName(c, std::string(name)), "ran out of memory");
    } catch (const std::logic_error& e) {
        memberError(detail::memberName(c, std::string(name)), e.what());
    } catch (const std::bad_function_call& e) {
        memberError(detail::memberName(c, std::string(name)), e.what());
    } catch (const std::bad_cast& e) {
        memberError(detail::memberName(c, std::string(name)), e.what());
    } catch (const std::bad_weak_ptr& e) {
        memberError(detail::memberName(c, std::string(name)), e.what());
    } catch (const std::bad_variant_access& e) {
        memberError(detail::memberName(c, std::string(name)), e.what());
    } catch (const std::bad_optional_access& e) {
        memberError(detail::memberName(c, std::string(name)), e.what());
    }
}

// The receiver of a by-name call, held for the call: a member whose call-out
// lets go of its object's last holder (a listener that takes itself out) still
// runs on a live object. One living in place has no shared owner to hold.
Ref<Object> holdReceiver(Object& o) { return o.weak_from_this().lock(); }

Dynamic callHeld(const Class* c, Object& o, const MethodInfo& m, const Args& args) {
    const Ref<Object> self = holdReceiver(o);
    return refusedByName(c, m.name, [&] {
        OwnerHold hold(c, o, m.runsLocked, m.name);
        return m.call(o, args);
    });
}

Function boundMethod(const Ref<Object>& obj, const Class* c, const MethodInfo* m) {
    return Function([obj, c, m](const Args& args) { return callHeld(c, *obj, *m, args); });
}

} // namespace

const Class* findClass(std::string_view dottedName) {
    auto& r = registry();
    auto it = r.byName.find(std::string(dottedName));
    return it == r.byName.end() ? nullptr : it->second;
}

Class* classForType(std::type_index type) {
    auto& slot = registry().byType[Registry::TypeKey(type)];
    if (!slot) slot = std::make_unique<Class>();
    return slot.get();
}

const Class* findClassForType(std::type_index type) {
    auto& r = registry();
    auto it = r.byType.find(Registry::TypeKey(type));
    if (it == r.byType.end() || it->second->name().empty()) return nullptr;
    return it->second.get();
}

void addClassName(Class* cls) {
    auto& r = registry();
    auto [it, added] = r.byName.emplace(cls->name(), cls);
    if (!added) {
        it->second = cls;
        return;
    }
    r.order.push_back(cls);
}

std::vector<std::string> classNames() {
    std::vector<std::string> out;
    for (const Class* c : registry().order) out.push_back(c->name());
    return out;
}

Ref<Object> createInstance(std::string_view dottedName, const Args& args) {
    const Class* c = findClass(dottedName);
    return c ? c->create(args) : nullptr;
}

Ref<Object> createEmptyInstance(std::string_view dottedName) {
    const Class* c = findClass(dottedName);
    return c ? c->createEmpty() : nullptr;
}

Ref<Object> ownerOf(Object& o) {
    const Class* c = o.getClass();
    const Class::OwnerFinder* find = c ? c->ownerFinder() : nullptr;
    if (!find) return nullptr;
    // An owner found through another object's owner (a tree's through its leaf's user data) loops
    // when a script links the objects in a ring; a real chain is a few links long.
    thread_local int depth = 0;
    constexpr int deepest = 8;
    if (depth >= deepest) return nullptr;
    struct Nested {
        Nested() { ++depth; }
        ~Nested() { --depth; }
    } nested;
    return (*find)(o);
}

Dynamic getField(const Ref<Object>& obj, std::string_view name) {
    if (!obj) return Dynamic();
    const Class* c = obj->getClass();
    if (!c) return Dynamic();
    // A read makes values too (a list, a function value): memory running out there is the
    // runtime's error naming the member, as in a call.
    if (const FieldInfo* f = c->findField(name)) return refusedByName(c, f->name, [&] { return f->get(*obj); });
    if (const MethodInfo* m = c->findMethod(name)) {
        return refusedByName(c, m->name, [&] { return Dynamic(boundMethod(obj, c, m)); });
    }
    return Dynamic();
}

Dynamic setField(const Ref<Object>& obj, std::string_view name, const Dynamic& value) {
    const Class* c = obj ? obj->getClass() : nullptr;
    const FieldInfo* f = c ? c->findField(name) : nullptr;
    if (!f || !f->set) throw invalidField(name);
    // The caller's references may be fields the setter's call-out clears.
    const Ref<Object> self = obj;
    const Dynamic given = value;
    refusedByName(c, f->name, [&] {
        OwnerHold hold(c, *self, f->runsLocked, f->name);
        f->set(*self, given);
        return Dynamic();
    });
    return given;
}

bool hasField(const Ref<Object>& obj, std::string_view name) {
    const Class* c = obj ? obj->getClass() : nullptr;
    return c && c->findField(name);
}

bool hasMethod(const Ref<Object>& obj, std::string_view name) {
    const Class* c = obj ? obj->getClass() : nullptr;
    return c && c->findMethod(name);
}

Dynamic callMethod(const Ref<Object>& obj, std::string_view name, const Args& args) {
    const Class* c = obj ? obj->getClass() : nullptr;
    if (c) {
        // The caller's reference may be a field the member's call-out clears.
        const Ref<Object> self = obj;
        CallDepth depth([&] { return detail::memberName(c, std::string(name)); });
        if (const MethodInfo* m = c->findMethod(name)) return callHeld(c, *self, *m, args);
        if (const FieldInfo* f = c->findField(name)) {
            Dynamic v = f->get(*self);
            if (v.isFunction()) return v.function()(args);
        }
    }
    throw TextError("Invalid method:" + std::string(name));
}

std::vector<std::string> fieldNames(const Ref<Object>& obj) {
    const Class* c = obj ? obj->getClass() : nullptr;
    return c ? c->fieldNames() : std::vector<std::string>{};
}

Dynamic getProperty(const Dynamic& target, std::string_view name) {
    if (target.isObject()) return getField(target.object(), name);
    if (target.isAnon()) return target.anon()->get(name);
    return Dynamic();
}

void setProperty(const Dynamic& target, std::string_view name, const Dynamic& value) {
    if (target.isObject()) {
        setField(target.object(), name, value);
        return;
    }
    if (target.isAnon()) target.anon()->set(name, value);
}

Dynamic getStatic(const Class& cls, std::string_view name, bool* found) {
    if (found) *found = true;
    if (const StaticFieldInfo* f = cls.findStaticField(name)) return refusedByName(&cls, name, [&] { return f->get(); });
    if (const StaticMethodInfo* m = cls.findStaticMethod(name)) {
        return refusedByName(&cls, name, [&] {
            return Dynamic(Function([m, c = &cls, n = std::string(name)](const Args& args) {
                return refusedByName(c, n, [&] { return m->call(args); });
            }));
        });
    }
    if (found) *found = false;
    return Dynamic();
}

bool setStatic(const Class& cls, std::string_view name, const Dynamic& value) {
    const StaticFieldInfo* f = cls.findStaticField(name);
    if (!f || !f->set) return false;
    refusedByName(&cls, name, [&] {
        f->set(value);
        return Dynamic();
    });
    return true;
}

Dynamic callStatic(const Class& cls, std::string_view name, const Args& args) {
    CallDepth depth([&] { return detail::memberName(&cls, std::string(name)); });
    if (const StaticMethodInfo* m = cls.findStaticMethod(name)) return refusedByName(&cls, name, [&] { return m->call(args); });
    if (const StaticFieldInfo* f = cls.findStaticField(name)) {
        Dynamic v = f->get();
        if (v.isFunction()) return v.function()(args);
    }
    throw TextError("Invalid method:" + std::string(name));
}

bool instanceOf(const Ref<Object>& obj, const Class* cls) {
    if (!obj || !cls) return false;
    const Class* c = obj->getClass();
    return c && c->isA(cls);
}

bool instanceOf(const Dynamic& value, const Class* cls) {
    return value.isObject() && instanceOf(value.object(), cls);
}

void addStaticInitializer(std::function<void()> init) {
    registry().pendingInits.push_back(std::move(init));
}

void runStaticInitializers() {
    auto& pending = registry().pendingInits;
    // An initialiser may add further ones; they run after it, in order.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        auto init = std::move(pending[i]);
        if (init) init();
    }
    pending.clear();
}

void registerRuntimeClasses() {
    // The runtime's containers are reached as values, not by class name; the
    // text format's writer and reader are classes like any other.
    registerClass<Serializer>();
    registerClass<Unserializer>();
}

} // namespace rt
