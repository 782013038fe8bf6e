#pragma once

#include "runtime/Object.h"

#include <string>

namespace com::brevant::models {

// A collision group of the game description.
class GroupDef : public rt::Object {
public:
    static void describe(rt::ClassBuilder<GroupDef>& c);

    GroupDef(int ID, std::string name) : ID(ID), name(std::move(name)) {}

    int ID = 0;
    std::string name;
};

}  // namespace com::brevant::models
