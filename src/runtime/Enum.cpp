/*
 * Keeps a process-wide table of enumerations and makes their values. Registration stores each type
 * behind a pointer, lookup by dotted name finds it, and create resolves a constructor name to an
 * index before createByIndex checks it and supplies the value. Values point back to their type
 * without owning it, so the type has to outlive them and stay at its address.
 */
#include "runtime/Enum.h"

#include <map>
#include <memory>

#include "runtime/TextError.h"

namespace rt {

EnumValue::EnumValue(const EnumType* type, int index, Args params)
    : type_(type), index_(index), params_(std::move(params)) {}

const std::string& EnumValue::constructorName() const { return type_->constructors()[index_].name; }

// For a type "pkg.Shape", constructor Box with 1 and 2 gives "Shape.Box(1,2)"; without arguments
// it is just "Shape.Box".
std::string EnumValue::toString() const {
    std::string text = type_->shortName() + "." + constructorName();
    if (params_.empty()) return text;
    text += "(";
    for (size_t i = 0; i < params_.size(); ++i) text += (i ? "," : "") + params_[i].toText();
    return text + ")";
}

EnumType::EnumType(std::string dottedName, std::vector<EnumConstructor> constructors)
    : name_(std::move(dottedName)), constructors_(std::move(constructors)) {
    // shared_ runs parallel to constructors_: with arities 0 and 2, slot 0 holds a value and slot
    // 1 stays null.
    shared_.resize(constructors_.size());
    for (size_t i = 0; i < constructors_.size(); ++i)
        if (constructors_[i].arity == 0) shared_[i] = std::make_shared<EnumValue>(this, static_cast<int>(i), Args{});
}

std::string EnumType::shortName() const {
    size_t dot = name_.rfind('.');
    return dot == std::string::npos ? name_ : name_.substr(dot + 1);
}

int EnumType::indexOf(std::string_view constructorName) const {
    for (size_t i = 0; i < constructors_.size(); ++i)
        if (constructors_[i].name == constructorName) return static_cast<int>(i);
    return -1;
}

Ref<EnumValue> EnumType::create(std::string_view constructorName, const Args& params) const {
    int index = indexOf(constructorName);
    if (index < 0) throw TextError("No such constructor " + std::string(constructorName));
    return createByIndex(index, params);
}

Ref<EnumValue> EnumType::createByIndex(int index, const Args& params) const {
    if (index < 0 || index >= static_cast<int>(constructors_.size()))
        throw TextError("No such constructor index " + std::to_string(index));
    const EnumConstructor& ctor = constructors_[index];
    // Checked before the shared value is returned, so arguments given to a constructor that takes
    // none throw too, and a null slot is never handed out.
    if (static_cast<int>(params.size()) != ctor.arity)
        throw TextError("Constructor " + shortName() + "." + ctor.name + " takes " + std::to_string(ctor.arity) +
                        " arguments, not " + std::to_string(params.size()));
    if (ctor.arity == 0) return shared_[index];
    return std::make_shared<EnumValue>(this, index, params);
}

namespace {

// The transparent std::less<> lets findEnum search by string_view without building a string.
std::map<std::string, std::unique_ptr<EnumType>, std::less<>>& enums() {
    static std::map<std::string, std::unique_ptr<EnumType>, std::less<>> table;
    return table;
}

} // namespace

const EnumType& registerEnum(const std::string& dottedName, std::vector<EnumConstructor> constructors) {
    auto& table = enums();
    auto found = table.find(dottedName);
    // The constructor list of a repeated call is dropped, even when it differs from the first.
    if (found != table.end()) return *found->second;
    auto made = std::make_unique<EnumType>(dottedName, std::move(constructors));
    // Taken before the move: only the owning pointer moves into the table, so the reference stays
    // valid.
    const EnumType& ref = *made;
    table.emplace(dottedName, std::move(made));
    return ref;
}

const EnumType* findEnum(std::string_view dottedName) {
    auto& table = enums();
    auto found = table.find(dottedName);
    return found == table.end() ? nullptr : found->second.get();
}

} // namespace rt
