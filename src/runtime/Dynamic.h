#pragma once

// The object runtime at a glance (include what you use):
//
//   runtime/Dynamic.h      rt::Dynamic (null, Bool, Int, Float, String, Array, anonymous object,
//                          string/int/object-keyed maps, Function, object), rt::Ref<T>, rt::Args.
//                          Dynamic d = 3; d = 2.5; d = "text"; d = someRef; d = rt::Array::make({1, "a"});
//                          d.isNull() / isInt() / isNumber() / isString() / isObject() ...
//                          d.intValue() d.floatValue() d.stringValue() d.array() d.objectAs<Actor>()
//                          (raw accessors: a value of another kind gives 0, "", null)
//                          d.toInt() d.toNumber() d.toFlag() d.toText()  (the conversion rules)
//                          a == b: numbers by value across Int/Float, texts by content, the rest by identity.
//   runtime/Convert.h      the conversion rules, once: parseInt, parseFloat, parseBool, floatToText,
//                          toText, toNumber, toInt, toFlag, intPart (integer part of a double).
//   runtime/Function.h     rt::Function: shared callable handle with identity; f({args}); f == g only
//                          for the same handle. rt::Function([](const rt::Args& a) { return rt::Dynamic(); })
//   runtime/Array.h, AnonObject.h, StringMap.h, IntMap.h, ObjectMap.h   the shared containers
//                          (reference semantics; hold them as rt::Ref<...>, e.g. rt::Array::make()).
//   runtime/Object.h       rt::Object base (className(), getClass(), selfRef<T>()),
//                          rt::cast<T>(dynamic or ref) throwing rt::TextError("Invalid Cast"),
//                          rt::castOrNull<T>(...) giving null for another class.
//   runtime/ClassBuilder.h in a class's .cpp: static void describe(rt::ClassBuilder<T>& c) with
//                          c.name("com.brevant.Engine").base<Base>().factory(fn).emptyFactory(fn)
//                           .field("x", &T::x).property("p", get, set).method("m", &T::m)
//                           .method("m2", &T::m2, {defaultForLastParam})   (null or missing takes the default)
//                           .rawMethod("m", [](T&, const rt::Args&) -> rt::Dynamic {...})
//                           .staticField("S", &T::S).staticMethod("f", &T::f)
//                           .attribute("_HEIGHT", "HEIGHT", &T::_HEIGHT).event("_customEvent_x", &T::_customEvent_x)
//                          and rt::registerClass<T>() in the layer's registration list.
//   runtime/ValueTraits.h  rt::toDynamic(x) / rt::fromDynamic<T>(d): the member conversions; specialise
//                          rt::ValueTraits<T> for a member type of your own.
//   runtime/Reflect.h      by name: findClass, createInstance, createEmptyInstance, getField, setField
//                          (unknown name throws TextError "Invalid field:" + name), callMethod, hasField,
//                          fieldNames, instanceOf, getStatic/setStatic/callStatic, static initialisers.
//   runtime/TextError.h    rt::TextError: the error thrown as text.
//   runtime/Trace.h        rt::trace(file, line, text) -> "file:line: text\n" on stdout.
//   runtime/IntHashTable.h rt::IntHashTable<T>: multi-entry integer-keyed table.
//   runtime/Xml.h          rt::Xml: parse, firstElement, name, att, node, has, hasNode, elements, text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "runtime/Function.h"

namespace rt {

class Object;
class Array;
class AnonObject;
class StringMap;
class IntMap;
class ObjectMap;

template <class T>
using Ref = std::shared_ptr<T>;

// A dynamically typed value. Small (a tag and two words): strings and every
// reference kind are shared pointers, so copies never deep-copy.
class Dynamic {
public:
    enum class Type : std::uint8_t { Null, Bool, Int, Float, String, Array, Anon, StringMap, IntMap, ObjectMap, Function, Object };

    Dynamic() = default;
    Dynamic(std::nullptr_t) {}
    Dynamic(bool v) : v_(v) {}
    Dynamic(int v) : v_(static_cast<std::int32_t>(v)) {}
    Dynamic(double v) : v_(v) {}
    Dynamic(float v) : v_(static_cast<double>(v)) {}
    template <class N>
        requires(std::is_integral_v<N> && !std::is_same_v<N, bool> && !std::is_same_v<N, int> && !std::is_same_v<N, char>)
    Dynamic(N v) : v_(static_cast<std::int32_t>(v)) {}
    Dynamic(const char* s);
    Dynamic(std::string s);
    Dynamic(std::string_view s);
    Dynamic(Ref<Array> a);
    Dynamic(Ref<AnonObject> o);
    Dynamic(Ref<StringMap> m);
    Dynamic(Ref<IntMap> m);
    Dynamic(Ref<ObjectMap> m);
    Dynamic(Function f);
    Dynamic(Ref<Object> o);
    template <class T>
        requires(!std::is_same_v<T, Object> && std::is_convertible_v<T*, Object*>)
    Dynamic(const Ref<T>& o) : Dynamic(Ref<Object>(o)) {}
    // A raw pointer would otherwise silently become a Bool.
    template <class T>
    Dynamic(T*) = delete;

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt() const { return type() == Type::Int; }
    bool isFloat() const { return type() == Type::Float; }
    bool isNumber() const { return isInt() || isFloat(); }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isAnon() const { return type() == Type::Anon; }
    bool isStringMap() const { return type() == Type::StringMap; }
    bool isIntMap() const { return type() == Type::IntMap; }
    bool isObjectMap() const { return type() == Type::ObjectMap; }
    bool isFunction() const { return type() == Type::Function; }
    bool isObject() const { return type() == Type::Object; }
    // Anything held by reference (identity matters for equality).
    bool isReference() const { return type() >= Type::Array; }

    // Raw accessors: a value of another kind gives false, 0, "" or null.
    bool boolValue() const;
    std::int32_t intValue() const;
    double floatValue() const; // Int widened, Float as is
    const std::string& stringValue() const;
    Ref<Array> array() const;
    Ref<AnonObject> anon() const;
    Ref<StringMap> stringMap() const;
    Ref<IntMap> intMap() const;
    Ref<ObjectMap> objectMap() const;
    Function function() const;
    Ref<Object> object() const;
    template <class T>
    Ref<T> objectAs() const { return std::dynamic_pointer_cast<T>(object()); }

    // The conversion rules of Convert.h.
    std::int32_t toInt() const;
    double toNumber() const;
    bool toFlag() const;
    std::string toText() const;

    // Address of the referenced thing (0 for scalars): identity and hashing.
    const void* identity() const;

    // The list or map this value holds when it is its last holder (the value
    // reads null after), for a teardown to free later; null otherwise.
    std::shared_ptr<const void> takeLastReference();

    friend bool operator==(const Dynamic& a, const Dynamic& b);
    friend bool operator!=(const Dynamic& a, const Dynamic& b) { return !(a == b); }

private:
    using Text = std::shared_ptr<const std::string>;
    std::variant<std::monostate, bool, std::int32_t, double, Text, Ref<Array>, Ref<AnonObject>, Ref<StringMap>,
                 Ref<IntMap>, Ref<ObjectMap>, Function, Ref<Object>>
        v_;
};

using Args = std::vector<Dynamic>;

} // namespace rt

#include "runtime/Convert.h"
