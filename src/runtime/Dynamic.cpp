/*
 * Builds, reads and compares the variant behind a dynamic value. Constructors turn null pointers,
 * references and functions into the null value, so a reference tag goes with a real target. Raw
 * accessors look at the held alternative alone, while the to... methods hand the whole value to
 * the free conversion functions. Equality combines the type tag, those accessors and identity, and
 * teardown code can empty a value through takeLastReference.
 */
#include "runtime/Dynamic.h"

#include "runtime/Object.h"

namespace rt {

namespace {
// One static string gives stringValue something to refer to when no text is held; a local string
// would leave its callers a dangling reference.
const std::string& emptyText() {
    static const std::string empty;
    return empty;
}
} // namespace

Dynamic::Dynamic(const char* s) {
    if (s) v_ = std::make_shared<const std::string>(s);
}
Dynamic::Dynamic(std::string s) : v_(std::make_shared<const std::string>(std::move(s))) {}
Dynamic::Dynamic(std::string_view s) : v_(std::make_shared<const std::string>(s)) {}

// A null reference is the null value, never a typed empty pointer.
Dynamic::Dynamic(Ref<Array> a) {
    if (a) v_ = std::move(a);
}
Dynamic::Dynamic(Ref<AnonObject> o) {
    if (o) v_ = std::move(o);
}
Dynamic::Dynamic(Ref<StringMap> m) {
    if (m) v_ = std::move(m);
}
Dynamic::Dynamic(Ref<IntMap> m) {
    if (m) v_ = std::move(m);
}
Dynamic::Dynamic(Ref<ObjectMap> m) {
    if (m) v_ = std::move(m);
}
Dynamic::Dynamic(Function f) {
    if (f) v_ = std::move(f);
}
Dynamic::Dynamic(Ref<Object> o) {
    if (o) v_ = std::move(o);
}

bool Dynamic::boolValue() const {
    auto p = std::get_if<bool>(&v_);
    return p && *p;
}

std::int32_t Dynamic::intValue() const {
    auto p = std::get_if<std::int32_t>(&v_);
    return p ? *p : 0;
}

double Dynamic::floatValue() const {
    if (auto p = std::get_if<double>(&v_)) return *p;
    if (auto p = std::get_if<std::int32_t>(&v_)) return *p;
    return 0.0;
}

const std::string& Dynamic::stringValue() const {
    auto p = std::get_if<Text>(&v_);
    return p ? **p : emptyText();
}

// Returns a copy of the handle, so the caller becomes a further holder: while it keeps the result,
// takeLastReference on the value yields null.
template <class P, class V>
static P refOf(const V& v) {
    auto p = std::get_if<P>(&v);
    return p ? *p : P();
}

Ref<Array> Dynamic::array() const { return refOf<Ref<Array>>(v_); }
Ref<AnonObject> Dynamic::anon() const { return refOf<Ref<AnonObject>>(v_); }
Ref<StringMap> Dynamic::stringMap() const { return refOf<Ref<StringMap>>(v_); }
Ref<IntMap> Dynamic::intMap() const { return refOf<Ref<IntMap>>(v_); }
Ref<ObjectMap> Dynamic::objectMap() const { return refOf<Ref<ObjectMap>>(v_); }
Function Dynamic::function() const { return refOf<Function>(v_); }
Ref<Object> Dynamic::object() const { return refOf<Ref<Object>>(v_); }

std::int32_t Dynamic::toInt() const { return rt::toInt(*this); }
double Dynamic::toNumber() const { return rt::toNumber(*this); }
bool Dynamic::toFlag() const { return rt::toFlag(*this); }
std::string Dynamic::toText() const { return rt::toText(*this); }

const void* Dynamic::identity() const {
    return std::visit(
        [](const auto& x) -> const void* {
            using X = std::decay_t<decltype(x)>;
            // A text gives the address of its shared string, so equal texts made separately differ
            // here; operator== compares their content instead.
            if constexpr (std::is_same_v<X, Function>) return x.identity();
            else if constexpr (std::is_same_v<X, Text>) return x.get();
            else if constexpr (std::is_same_v<X, std::monostate> || std::is_arithmetic_v<X>) return nullptr;
            else return x.get();
        },
        v_);
}

std::shared_ptr<const void> Dynamic::takeLastReference() {
    std::shared_ptr<const void> last = std::visit(
        [](auto& x) -> std::shared_ptr<const void> {
            using X = std::decay_t<decltype(x)>;
            // Texts hold nothing further; a function lets go of its closure by itself; an
            // object is let go where it is, in the order its class expects.
            if constexpr (std::is_same_v<X, Ref<Array>> || std::is_same_v<X, Ref<AnonObject>> ||
                          std::is_same_v<X, Ref<StringMap>> || std::is_same_v<X, Ref<IntMap>> ||
                          std::is_same_v<X, Ref<ObjectMap>>) {
                // A count above 1 means somebody else still uses the container, so it stays in
                // place.
                if (x.use_count() == 1) return std::move(x);
            }
            return nullptr;
        },
        v_);
    // The move left an empty pointer under a container tag; resetting to null keeps type() and
    // isNull() truthful.
    if (last) v_ = std::monostate();
    return last;
}

bool operator==(const Dynamic& a, const Dynamic& b) {
    if (a.isNumber() && b.isNumber()) {
        // Mixed numbers meet as doubles, which hold each 32-bit integer exactly: Int 3 equals
        // Float 3.0. NaN equals nothing, itself included.
        if (a.isInt() && b.isInt()) return a.intValue() == b.intValue();
        return a.floatValue() == b.floatValue();
    }
    // No conversion happens across other types: true is not equal to 1, nor "1" to 1.
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case Dynamic::Type::Null: return true;
    case Dynamic::Type::Bool: return a.boolValue() == b.boolValue();
    case Dynamic::Type::String: return a.stringValue() == b.stringValue();
    // Containers, functions and objects match only as the same instance; two arrays with the same
    // items are unequal.
    default: return a.identity() == b.identity();
    }
}

} // namespace rt
