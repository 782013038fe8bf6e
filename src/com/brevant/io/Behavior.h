/*
 * Passive record of a definition, with public fields and no logic of its own. Its attributes are
 * held by shared pointer, so a copied map still refers to the same Attribute objects.
 */
#pragma once

#include "runtime/Object.h"

#include <map>
#include <memory>
#include <string>

#include "com/brevant/io/Attribute.h"

namespace com::brevant::io {

// A behaviour definition of the game data: its class and configurable attributes.
class Behavior : public rt::Object {
public:
    using Attributes = std::map<std::string, std::shared_ptr<Attribute>>;

    // Sets every field from its arguments, so the defaults written beside the fields have no
    // effect here.
    Behavior(int ID, std::string name, std::string classname, bool enabled, bool drawable, Attributes attributes,
             std::string type, bool isEvent)
        : ID(ID), name(std::move(name)), classname(std::move(classname)), enabled(enabled), drawable(drawable),
          attributes(std::move(attributes)), type(std::move(type)), isEvent(isEvent) {}

    int ID = 0;
    std::string name;
    std::string classname;
    bool enabled = true;
    bool drawable = true;
    Attributes attributes;
    std::string type;
    bool isEvent = false;
};

}  // namespace com::brevant::io
