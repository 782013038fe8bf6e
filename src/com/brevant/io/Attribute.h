/*
 * Plain data holder whose constructor copies its arguments into public fields without checking
 * them. BehaviorReader fills behavior::Attribute, which is a separate type.
 */
#pragma once

#include "runtime/Object.h"

#include <string>

#include "runtime/Dynamic.h"

namespace com::brevant::io {

// One configurable attribute of a behaviour definition, with its default.
class Attribute : public rt::Object {
public:
    Attribute(int ID, std::string fieldName, std::string fullName, rt::Dynamic value, std::string type, bool hidden)
        : ID(ID), fieldName(std::move(fieldName)), fullName(std::move(fullName)), defaultValue(std::move(value)),
          type(std::move(type)), hidden(hidden) {}

    int ID = 0;
    std::string fieldName;
    std::string fullName;
    // Held as a Dynamic, so the default isn't tied to one C++ type.
    rt::Dynamic defaultValue;
    std::string type;
    bool hidden = false;
};

}  // namespace com::brevant::io
