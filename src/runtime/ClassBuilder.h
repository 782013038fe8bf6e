#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "runtime/ByNameError.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/ValueTraits.h"

namespace rt {

namespace detail {

template <class A>
using Plain = std::remove_cvref_t<A>;

inline const Dynamic& argAt(const Args& args, std::size_t i) {
    static const Dynamic none;
    return i < args.size() ? args[i] : none;
}

// Where a by-name call or write failed: "Class.member".
std::string memberName(const Class* cls, const std::string& member);

// Fails naming the member and the argument (1-based).
[[noreturn]] void nullArgument(const Class* cls, const std::string& member, std::size_t index);

// Where a call is made by name: the class and member named in its errors, and
// the first parameter that may be null (those with a default, or all of them
// for a member that takes null as "none").
struct CallSite {
    const Class* cls;
    std::string member;
    std::size_t firstNullable;
};

// One argument converted to its parameter type. An object the member takes by
// plain pointer must be there: it would otherwise be followed through null.
template <class A>
Plain<A> converted(const Args& args, std::size_t i, const CallSite& site) {
    Plain<A> v = ValueTraits<Plain<A>>::fromDynamic(argAt(args, i));
    if constexpr (isObjectLink<Plain<A>>) {
        if (!v && i < site.firstNullable) nullArgument(site.cls, site.member, i);
    }
    return v;
}

// Calls f with each argument converted to its parameter type; missing ones are null.
template <class R, class... A, class F, std::size_t... I>
Dynamic invokeConverted(F&& f, const Args& args, std::index_sequence<I...>, const CallSite& site) {
    if constexpr (std::is_void_v<R>) {
        f(converted<A>(args, I, site)...);
        return Dynamic();
    } else {
        return ValueTraits<Plain<R>>::toDynamic(f(converted<A>(args, I, site)...));
    }
}

// Fills optional trailing parameters: a missing or null argument takes the
// default of its position. defaults belong to the last defaults.size() parameters.
Args withDefaults(const Args& args, const Args& defaults, std::size_t arity);

} // namespace detail

// Marks a member that takes null for "none" where it takes an object by plain pointer.
struct AcceptsNull {};
inline constexpr AcceptsNull acceptsNull{};

// Describes one class to the runtime, in its static describe function:
//   void Foo::describe(rt::ClassBuilder<Foo>& c) {
//       c.name("com.brevant.Foo").base<Bar>().field("x", &Foo::x).method("go", &Foo::go);
//   }
// Member pointers are turned into type-erased getters, setters and callers
// right here, so nothing else needs the templates.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(Class& cls) : cls_(cls) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            cls_.setFactory([](const Args&) -> Ref<Object> { return made(std::make_shared<T>()); });
            cls_.setEmptyFactory([]() -> Ref<Object> { return made(std::make_shared<T>()); });
        }
    }

    Class& cls() { return cls_; }

    ClassBuilder& name(std::string dottedName) {
        cls_.setName(std::move(dottedName));
        addClassName(&cls_);
        return *this;
    }

    template <class B>
    ClassBuilder& base() {
        static_assert(std::is_base_of_v<B, T>, "base must be a base class");
        cls_.setBase(classForType(typeid(B)));
        return *this;
    }

    // Creation with an argument list (the constructor's logic).
    ClassBuilder& factory(std::function<Ref<T>(const Args&)> f) {
        cls_.setFactory([f = std::move(f)](const Args& a) -> Ref<Object> { return made(f(a)); });
        return *this;
    }

    // Creation without the constructor's logic: zero fields only.
    ClassBuilder& emptyFactory(std::function<Ref<T>()> f) {
        cls_.setEmptyFactory([f = std::move(f)]() -> Ref<Object> { return made(f()); });
        return *this;
    }

    template <class C, class V>
    ClassBuilder& field(std::string fieldName, V C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        FieldInfo f;
        f.name = std::move(fieldName);
        f.get = [member](Object& o) -> Dynamic { return ValueTraits<V>::toDynamic(self(o).*member); };
        if constexpr (isObjectLink<V>) {
            // A plain pointer holds nothing: written by name it would outlive
            // its object, or break the structure the engine links itself.
            f.set = [cls = &cls_, n = f.name](Object&, const Dynamic&) { readOnlyLink(cls, n); };
        } else {
            // An object, list or function field given a value of another class
            // stores null, and the write still answers the value given.
            f.set = [member](Object& o, const Dynamic& v) { self(o).*member = ValueTraits<V>::fromDynamic(v); };
        }
        cls_.addField(std::move(f));
        return *this;
    }

    // The owner the class's by-name members walk, found from the object (see
    // Class::OwnerFinder). Derived classes inherit it.
    ClassBuilder& owner(std::function<Ref<Object>(T&)> find) {
        cls_.setOwnerFinder([find = std::move(find)](Object& o) { return find(self(o)); });
        return *this;
    }

    // When an object of this class, as the owner of others, is locked (see Class::Lock).
    ClassBuilder& lock(bool (*locked)(const Object&), void (*setLocked)(Object&, bool), std::string reason) {
        cls_.setLock(Class::Lock{locked, setLocked, std::move(reason)});
        return *this;
    }

    // Members of this class, already described, that may run by name while the
    // owner is locked: methods, and writes of fields. Every other one is refused then.
    ClassBuilder& runsLocked(std::initializer_list<std::string_view> names) {
        cls_.markRunsLocked(names);
        return *this;
    }

    // A count of the entries of a fixed store that the object's code walks: a write outside
    // 0..most would walk past the store, and fails naming the field.
    template <class C>
    ClassBuilder& countField(std::string fieldName, std::int32_t C::*member, std::int32_t most) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        FieldInfo f;
        f.name = std::move(fieldName);
        f.get = [member](Object& o) -> Dynamic { return Dynamic(self(o).*member); };
        f.set = [member, most, cls = &cls_, n = f.name](Object& o, const Dynamic& v) {
            const std::int32_t count = ValueTraits<std::int32_t>::fromDynamic(v);
            if (count < 0 || count > most)
                throw TextError(detail::memberName(cls, n) + ": " + std::to_string(count) + " is not between 0 and " +
                                std::to_string(most));
            self(o).*member = count;
        };
        cls_.addField(std::move(f));
        return *this;
    }

    // A computed member; an empty setter makes it read-only (writes fail like unknown names).
    ClassBuilder& property(std::string fieldName, std::function<Dynamic(T&)> get,
                           std::function<void(T&, const Dynamic&)> set = {}) {
        FieldInfo f;
        f.name = std::move(fieldName);
        f.get = [get = std::move(get)](Object& o) { return get(self(o)); };
        if (set) f.set = [set = std::move(set)](Object& o, const Dynamic& v) { set(self(o), v); };
        cls_.addField(std::move(f));
        return *this;
    }

    template <class C, class R, class... A>
    ClassBuilder& method(std::string methodName, R (C::*m)(A...)) {
        return boundMethod(std::move(methodName), m, sizeof...(A));
    }

    template <class C, class R, class... A>
    ClassBuilder& method(std::string methodName, R (C::*m)(A...) const) {
        return boundMethod(std::move(methodName), m, sizeof...(A));
    }

    // A member that takes null for "none" where it takes an object by plain pointer.
    template <class M>
    ClassBuilder& method(std::string methodName, M m, AcceptsNull) {
        return boundMethod(std::move(methodName), m, 0);
    }

    // The same with defaults for the trailing parameters, used where an argument is missing or null.
    template <class M>
    ClassBuilder& method(std::string methodName, M m, Args defaults) {
        std::size_t arity = arityOf(m);
        boundMethod(methodName, m, arity - std::min(arity, defaults.size()));
        const MethodInfo* plain = cls_.findMethod(methodName);
        auto call = plain->call;
        return addMethod(std::move(methodName), [call, defaults = std::move(defaults), arity](Object& o, const Args& a) {
            return call(o, detail::withDefaults(a, defaults, arity));
        });
    }

    // A method that takes the argument list itself (defaults, variable arity).
    ClassBuilder& rawMethod(std::string methodName, std::function<Dynamic(T&, const Args&)> fn) {
        return addMethod(std::move(methodName),
                         [fn = std::move(fn)](Object& o, const Args& args) { return fn(self(o), args); });
    }

    template <class V>
    ClassBuilder& staticField(std::string fieldName, V* ptr) {
        StaticFieldInfo f;
        f.name = std::move(fieldName);
        f.get = [ptr]() -> Dynamic { return ValueTraits<std::remove_const_t<V>>::toDynamic(*ptr); };
        if constexpr (isObjectLink<V>) {
            f.set = [cls = &cls_, n = f.name](const Dynamic&) { readOnlyLink(cls, n); };
        } else if constexpr (!std::is_const_v<V>) {
            f.set = [ptr](const Dynamic& v) { *ptr = ValueTraits<V>::fromDynamic(v); };
        }
        cls_.addStaticField(std::move(f));
        return *this;
    }

    ClassBuilder& staticProperty(std::string fieldName, std::function<Dynamic()> get,
                                 std::function<void(const Dynamic&)> set = {}) {
        cls_.addStaticField(StaticFieldInfo{std::move(fieldName), std::move(get), std::move(set)});
        return *this;
    }

    template <class R, class... A>
    ClassBuilder& staticMethod(std::string methodName, R (*fn)(A...)) {
        detail::CallSite site{&cls_, methodName, sizeof...(A)};
        cls_.addStaticMethod(StaticMethodInfo{std::move(methodName), [fn, site](const Args& args) {
                                                  return detail::invokeConverted<R, A...>(
                                                      fn, args, std::index_sequence_for<A...>{}, site);
                                              }});
        return *this;
    }

    template <class R, class... A>
    ClassBuilder& staticMethod(std::string methodName, R (*fn)(A...), Args defaults) {
        detail::CallSite site{&cls_, methodName, sizeof...(A) - std::min(sizeof...(A), defaults.size())};
        return rawStaticMethod(std::move(methodName), [fn, defaults = std::move(defaults), site](const Args& args) {
            return detail::invokeConverted<R, A...>(fn, detail::withDefaults(args, defaults, sizeof...(A)),
                                                    std::index_sequence_for<A...>{}, site);
        });
    }

    ClassBuilder& rawStaticMethod(std::string methodName, std::function<Dynamic(const Args&)> fn) {
        cls_.addStaticMethod(StaticMethodInfo{std::move(methodName), std::move(fn)});
        return *this;
    }

    // A behaviour attribute: the field plus the display name the game data uses for it.
    template <class C, class V>
    ClassBuilder& attribute(std::string fieldName, std::string displayName, V C::*member) {
        cls_.addAttribute(AttributeInfo{std::move(displayName), fieldName});
        return field(std::move(fieldName), member);
    }

    // A custom event of a behaviour: a method reached by say/shout.
    template <class M>
    ClassBuilder& event(std::string methodName, M m) {
        return method(std::move(methodName), m);
    }

private:
    static T& self(Object& o) { return static_cast<T&>(o); }

    [[noreturn]] static void readOnlyLink(const Class* cls, const std::string& fieldName) {
        readOnlyError(detail::memberName(cls, fieldName), engineLinkReason);
    }

    template <class C, class R, class... A>
    ClassBuilder& boundMethod(std::string methodName, R (C::*m)(A...), std::size_t firstNullable) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        detail::CallSite site{&cls_, methodName, firstNullable};
        return addMethod(std::move(methodName), [m, site](Object& o, const Args& args) {
            T& t = self(o);
            auto call = [&t, m](auto&&... a) -> decltype(auto) { return (t.*m)(std::forward<decltype(a)>(a)...); };
            return detail::invokeConverted<R, A...>(call, args, std::index_sequence_for<A...>{}, site);
        });
    }

    template <class C, class R, class... A>
    ClassBuilder& boundMethod(std::string methodName, R (C::*m)(A...) const, std::size_t firstNullable) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        detail::CallSite site{&cls_, methodName, firstNullable};
        return addMethod(std::move(methodName), [m, site](Object& o, const Args& args) {
            const T& t = self(o);
            auto call = [&t, m](auto&&... a) -> decltype(auto) { return (t.*m)(std::forward<decltype(a)>(a)...); };
            return detail::invokeConverted<R, A...>(call, args, std::index_sequence_for<A...>{}, site);
        });
    }

    // Every object made by name that keeps a name map (behaviours) gets it filled
    // from the attributes its class declared, so no class has to remember to.
    static Ref<Object> made(Ref<T> o) {
        if constexpr (requires(T& t) { t.fillNameMapFromClass(); }) {
            if (o) o->fillNameMapFromClass();
        }
        return o;
    }

    template <class C, class R, class... A>
    static std::size_t arityOf(R (C::*)(A...)) {
        return sizeof...(A);
    }
    template <class C, class R, class... A>
    static std::size_t arityOf(R (C::*)(A...) const) {
        return sizeof...(A);
    }

    ClassBuilder& addMethod(std::string methodName, std::function<Dynamic(Object&, const Args&)> call) {
        cls_.addMethod(MethodInfo{std::move(methodName), std::move(call)});
        return *this;
    }

    Class& cls_;
};

// Registers T by calling its static describe function. Safe to call twice.
template <class T>
const Class& registerClass() {
    Class* cls = classForType(typeid(T));
    if (!cls->name().empty()) return *cls;
    ClassBuilder<T> builder(*cls);
    T::describe(builder);
    return *cls;
}

} // namespace rt
