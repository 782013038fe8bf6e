#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace rt {

class EnumType;

// A value of an enumeration: one of its constructors, with that
// constructor's arguments. Constructors without arguments have one shared
// value each, so such values compare equal by identity.
class EnumValue : public Object {
public:
    EnumValue(const EnumType* type, int index, Args params);

    const EnumType& enumType() const { return *type_; }
    int index() const { return index_; }
    const std::string& constructorName() const;
    const Args& params() const { return params_; }
    // "Type.Name", with the arguments in brackets when there are any.
    std::string toString() const override;

private:
    const EnumType* type_;
    int index_;
    Args params_;
};

struct EnumConstructor {
    std::string name;
    int arity = 0;
};

// An enumeration reachable by its dotted name.
class EnumType {
public:
    EnumType(std::string dottedName, std::vector<EnumConstructor> constructors);

    const std::string& name() const { return name_; }
    // The name after the last dot.
    std::string shortName() const;
    const std::vector<EnumConstructor>& constructors() const { return constructors_; }
    // -1 when the enumeration has no such constructor.
    int indexOf(std::string_view constructorName) const;

    // An unknown constructor or a wrong number of arguments throws rt::TextError.
    Ref<EnumValue> create(std::string_view constructorName, const Args& params = {}) const;
    Ref<EnumValue> createByIndex(int index, const Args& params = {}) const;

private:
    std::string name_;
    std::vector<EnumConstructor> constructors_;
    std::vector<Ref<EnumValue>> shared_;
};

// Registers an enumeration once; a second call with the same name gives the first.
const EnumType& registerEnum(const std::string& dottedName, std::vector<EnumConstructor> constructors);
const EnumType* findEnum(std::string_view dottedName);

} // namespace rt
