/*
 * Holds what one registered class offers by name and answers lookups on it. Instance fields and
 * methods sit in vectors in declaration order, each with a hash index from name to position, so
 * vector and index must change together. Their lookups climb from the class through its bases and
 * stop at the first match; statics are scanned in their own class alone. A pointer from a find
 * function goes stale when a later add grows the vector, so the description comes first.
 */
#include "runtime/Class.h"

#include <stdexcept>

#include "runtime/ByNameError.h"
#include "runtime/ClassBuilder.h"

namespace rt {

// A class counts as its own kind, and a null other gives false.
bool Class::isA(const Class* other) const {
    if (!other) return false;
    for (const Class* c = this; c; c = c->base_)
        if (c == other) return true;
    return false;
}

Ref<Object> Class::create(const Args& args) const {
    return factory_ ? factory_(args) : nullptr;
}

Ref<Object> Class::createEmpty() const {
    return emptyFactory_ ? emptyFactory_() : nullptr;
}

// The nearest class wins, so a field declared again in a derived class hides the base's.
const FieldInfo* Class::findField(std::string_view name) const {
    for (const Class* c = this; c; c = c->base_) {
        auto it = c->fieldIndex_.find(name);
        if (it != c->fieldIndex_.end()) return &c->fields_[it->second];
    }
    return nullptr;
}

const MethodInfo* Class::findMethod(std::string_view name) const {
    for (const Class* c = this; c; c = c->base_) {
        auto it = c->methodIndex_.find(name);
        if (it != c->methodIndex_.end()) return &c->methods_[it->second];
    }
    return nullptr;
}

// Statics are appended without an index, so for a name added twice the first entry answers, unlike
// instance members.
const StaticFieldInfo* Class::findStaticField(std::string_view name) const {
    for (const auto& f : staticFields_)
        if (f.name == name) return &f;
    return nullptr;
}

const StaticMethodInfo* Class::findStaticMethod(std::string_view name) const {
    for (const auto& m : staticMethods_)
        if (m.name == name) return &m;
    return nullptr;
}

std::vector<std::string> Class::fieldNames() const {
    std::vector<std::string> out = base_ ? base_->fieldNames() : std::vector<std::string>{};
    for (const auto& f : fields_) out.push_back(f.name);
    return out;
}

std::vector<std::string> Class::methodNames() const {
    std::vector<std::string> out = base_ ? base_->methodNames() : std::vector<std::string>{};
    for (const auto& m : methods_) out.push_back(m.name);
    return out;
}

std::vector<std::string> Class::staticNames() const {
    std::vector<std::string> out;
    for (const auto& f : staticFields_) out.push_back(f.name);
    for (const auto& m : staticMethods_) out.push_back(m.name);
    return out;
}

std::vector<AttributeInfo> Class::attributes() const {
    std::vector<AttributeInfo> out = base_ ? base_->attributes() : std::vector<AttributeInfo>{};
    out.insert(out.end(), attributes_.begin(), attributes_.end());
    return out;
}

// A name declared twice keeps its first position and takes the later definition.
void Class::addField(FieldInfo f) {
    auto it = fieldIndex_.find(f.name);
    if (it != fieldIndex_.end()) {
        // The mark survives a redeclaration: a new definition can add it but not drop it.
        f.runsLocked = f.runsLocked || fields_[it->second].runsLocked;
        fields_[it->second] = std::move(f);
        return;
    }
    fieldIndex_.emplace(f.name, fields_.size());
    fields_.push_back(std::move(f));
}

void Class::addMethod(MethodInfo m) {
    auto it = methodIndex_.find(m.name);
    if (it != methodIndex_.end()) {
        // A wrapper put over a member keeps what its registration said of it.
        m.runsLocked = m.runsLocked || methods_[it->second].runsLocked;
        methods_[it->second] = std::move(m);
        return;
    }
    methodIndex_.emplace(m.name, methods_.size());
    methods_.push_back(std::move(m));
}

void Class::addStaticField(StaticFieldInfo f) {
    staticFields_.push_back(std::move(f));
}

void Class::addStaticMethod(StaticMethodInfo m) {
    staticMethods_.push_back(std::move(m));
}

void Class::addAttribute(AttributeInfo a) {
    attributes_.push_back(std::move(a));
}

// Looks only in this class's own indexes, so its members must be added first. Names ahead of an
// unknown one are already marked when it throws.
void Class::markRunsLocked(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) {
        auto m = methodIndex_.find(n);
        auto f = fieldIndex_.find(n);
        if (m == methodIndex_.end() && f == fieldIndex_.end())
            throw std::logic_error(name_ + ": runsLocked names no member " + std::string(n));
        // A field and a method may share a name; both then get the mark.
        if (m != methodIndex_.end()) methods_[m->second].runsLocked = true;
        if (f != fieldIndex_.end()) fields_[f->second].runsLocked = true;
    }
}

namespace detail {

Args withDefaults(const Args& args, const Args& defaults, std::size_t arity) {
    Args out = args;
    if (out.size() < arity) out.resize(arity);
    // Defaults line up with the end of the parameter list: arity 3 with 2 defaults gives first =
    // 1, so parameter 1 takes defaults[0] and parameter 2 takes defaults[1].
    std::size_t first = arity >= defaults.size() ? arity - defaults.size() : 0;
    for (std::size_t i = first; i < arity; ++i) {
        // With more defaults than parameters the leading ones are skipped: arity 1 with 3 defaults
        // reads defaults[2].
        const Dynamic& d = defaults[i - first + (defaults.size() > arity ? defaults.size() - arity : 0)];
        if (out[i].isNull()) out[i] = d;
    }
    return out;
}

// Keeps the part after the last dot: "a.b.Foo" and "go" give "Foo.go", while a null or unnamed
// class gives "?.go".
std::string memberName(const Class* cls, const std::string& member) {
    std::string owner = cls && !cls->name().empty() ? cls->name() : std::string("?");
    std::size_t dot = owner.rfind('.');
    return (dot == std::string::npos ? owner : owner.substr(dot + 1)) + "." + member;
}

void nullArgument(const Class* cls, const std::string& member, std::size_t index) {
    argumentError(memberName(cls, member), index + 1);
}

} // namespace detail

} // namespace rt
