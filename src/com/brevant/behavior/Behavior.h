#pragma once

#include <memory>
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/StringMap.h"

namespace rt {
class Class;
}
namespace com::brevant {
class Engine;
}

namespace com::brevant::behavior {

class Attribute;
class Script;

// One behaviour attached to one owner (an actor, or the scene through the
// engine): finds its class by dotted name, creates the script, writes the
// configured attributes into it and runs its init.
class Behavior : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Behavior>& c);

    Behavior() = default;
    Behavior(rt::Dynamic parent, rt::Ref<Engine> engine, int ID, std::string name, std::string classname,
             bool enabled, bool drawable, rt::Ref<rt::StringMap> attributes, std::string type, bool isEvent);
    virtual ~Behavior() = default;

    // A per-owner behaviour from a template: fresh attributes carrying the owner's
    // configured values (event sheets also get empty "list" and "map" attributes);
    // enabled, not drawable. The template is one read from the game data.
    static rt::Ref<Behavior> forOwner(const Behavior& templ, const rt::Ref<rt::StringMap>& values,
                                      rt::Dynamic parent, rt::Ref<Engine> engine);

    // Creates the script and writes its attributes; runs init unless asked not to.
    virtual void initScript(bool skipInit = false);
    virtual void initAttributes();
    // Runs the script's init; a text error is traced and leaves scriptInit false.
    void runInit();

    rt::Dynamic parent;
    // The engine owns its behaviours (through itself or its actors) and outlives them.
    std::weak_ptr<Engine> engine;
    bool enabled = false;
    bool drawable = false;
    bool isEvent = false;
    int ID = 0;
    std::string name;
    std::string type;
    std::string classname;
    const rt::Class* cls = nullptr;
    rt::Ref<Script> script;
    rt::Ref<rt::StringMap> attributes;

private:
    void writeAttribute(Attribute& a);
    rt::Dynamic attributeValue(Attribute& a) const;
    // The script made by the class, or null when the class gives no script.
    rt::Ref<Script> createScript() const;
};

}  // namespace com::brevant::behavior
