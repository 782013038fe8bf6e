/*
 * Turns a behaviour template and one owner's stored values into a live behaviour, and that
 * behaviour into a running script. forOwner takes a plain snapshot of the template and build makes
 * fresh attributes from it, while the constructor looks up the script class. initScript then
 * creates the script, links it back through wrapper, writes the attributes into its fields and
 * runs init, in that order, so that init already sees the configured values. Text errors from the
 * class lookup, from a single attribute write or from init are traced and go no further.
 */
#include "com/brevant/behavior/Behavior.h"

#include "com/brevant/Engine.h"
#include "com/brevant/behavior/ActorScript.h"
#include "com/brevant/behavior/Attribute.h"
#include "com/brevant/behavior/SceneScript.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/utils/CallOutHold.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace com::brevant::behavior {

namespace {

// What a per-owner attribute copies from its template.
struct TemplateAttribute {
    // The key in the template's attribute map. The owner's stored values are matched against this,
    // not against fieldName.
    std::string key;
    int ID = 0;
    std::string fieldName;
    std::string fullName;
    std::string type;
    bool hidden = false;
};

// A by-value snapshot of the template, so that build never touches the template or its Attribute
// objects.
struct TemplateView {
    int ID = 0;
    std::string name;
    std::string classname;
    std::string type;
    bool isEvent = false;
    std::vector<TemplateAttribute> attributes;
};

// The entries follow the owner's values: a template attribute without a stored value gets none,
// apart from an event sheet's lists and maps, and a stored value whose key the template lacks is
// dropped. Null values give an empty attribute map, not a null one.
rt::Ref<Behavior> build(const TemplateView& t, const rt::Ref<rt::StringMap>& values, rt::Dynamic parent,
                        rt::Ref<Engine> engine) {
    auto attributes = rt::StringMap::make();
    // Event sheets read every list and map attribute, configured or not.
    auto put = [&attributes](const TemplateAttribute& a, rt::Dynamic value) {
        // A new Attribute for each entry, so two owners never share one.
        attributes->set(a.key, std::make_shared<Attribute>(a.ID, a.fieldName, a.fullName, std::move(value), a.type,
                                                           rt::Dynamic(), a.hidden));
    };
    // The empty containers go in before the stored values, so a configured list or map replaces
    // its empty one under the same key.
    if (t.isEvent) {
        for (const TemplateAttribute& a : t.attributes) {
            if (a.type == "list") put(a, rt::Array::make());
            if (a.type == "map") put(a, rt::StringMap::make());
        }
    }
    if (values) {
        for (const auto& [key, value] : values->entries()) {
            for (const TemplateAttribute& a : t.attributes) {
                if (a.key != key) continue;
                put(a, value);
                // The template's keys come from a map and are unique, so the first match is the
                // only one.
                break;
            }
        }
    }
    return std::make_shared<Behavior>(std::move(parent), std::move(engine), t.ID, t.name, t.classname, true, false,
                                      attributes, t.type, t.isEvent);
}

}  // namespace

Behavior::Behavior(rt::Dynamic parent, rt::Ref<Engine> engine, int ID, std::string name, std::string classname,
                   bool enabled, bool drawable, rt::Ref<rt::StringMap> attributes, std::string type, bool isEvent)
    : parent(std::move(parent)), engine(engine), isEvent(isEvent), classname(std::move(classname)) {
    if (engine) {
        try {
            // Reads the member, since the parameter of the same name has already been moved from.
            cls = rt::findClass(this->classname);
        } catch (const rt::TextError& e) {
            rt::traceHere("Could not load: " + this->classname);
            rt::traceHere(e.message());
            cls = nullptr;
        }
    }
    this->enabled = enabled;
    this->drawable = drawable;
    this->ID = ID;
    this->name = std::move(name);
    this->type = std::move(type);
    this->attributes = std::move(attributes);
}

// Takes only the template's identity and its attribute descriptions; the template's own attribute
// values, enabled flag and script are left behind. A map entry that holds no Attribute is skipped,
// so a stored value for its key is dropped in build.
rt::Ref<Behavior> Behavior::forOwner(const Behavior& templ, const rt::Ref<rt::StringMap>& values,
                                     rt::Dynamic parent, rt::Ref<Engine> engine) {
    TemplateView t{templ.ID, templ.name, templ.classname, templ.type, templ.isEvent, {}};
    if (templ.attributes) {
        for (const auto& [key, v] : templ.attributes->entries()) {
            auto a = v.objectAs<Attribute>();
            if (!a) continue;
            t.attributes.push_back({key, a->ID, a->fieldName, a->fullName, a->type, a->hidden});
        }
    }
    return build(t, values, std::move(parent), std::move(engine));
}

// The caller must have checked cls. An actor behaviour hands its parent to the class as the second
// argument, while the other types pass a shorter list without it. An object that is not a Script
// casts to null, which initScript handles.
rt::Ref<Script> Behavior::createScript() const {
    rt::Args args = type == "actor" ? rt::Args{0, parent, rt::Dynamic()} : rt::Args{0, rt::Dynamic()};
    return std::dynamic_pointer_cast<Script>(cls->create(args));
}

// Each call makes a new script in place of the one held before. With skipInit the fields are
// filled but init is left for a later runInit, which BehaviorManager::enableBehavior makes when
// the behaviour is first switched on.
void Behavior::initScript(bool skipInit) {
    // The attributes' setters and init run scripts, which may let go of this behaviour.
    const utils::CallOutHold hold(*this);
    rt::Ref<Script> made = cls ? createScript() : nullptr;
    // A class that makes no script is treated like one that is missing, so the
    // owner still loads with a behaviour that answers nothing.
    if (!made) {
        rt::traceHere("Could not init Behavior: " + name + " with " + classname);
        script = std::make_shared<SceneScript>();
        return;
    }
    script = made;
    // Set before the attributes are written, so setters can already reach their behaviour. It
    // closes a reference cycle between the two objects, which BehaviorManager::destroy cuts by
    // clearing script.
    script->wrapper = selfRef<Behavior>();
    initAttributes();
    if (!skipInit) runInit();
}

// scriptInit turns true only after init has returned. A script whose init raised a text error
// therefore counts as not started, and enabling the behaviour again gives it another try.
void Behavior::runInit() {
    const utils::CallOutHold hold(*this);
    // Held here: init may tear its owner down.
    rt::Ref<Script> s = script;
    if (!s) return;
    try {
        s->init();
        s->scriptInit = true;
    } catch (const rt::TextError& e) {
        rt::traceHere("Error in when created for behavior: " + name);
        rt::traceHere(e.message());
    }
}

// Writes every attribute that is not hidden. An error in one write is traced and the loop goes on,
// so the remaining fields still get their values.
void Behavior::initAttributes() {
    // A copy of what it holds: a script's setter may write the attributes or add to them.
    const rt::Ref<rt::StringMap> held = attributes;
    if (!held || !script) return;
    bool actorScript = std::dynamic_pointer_cast<ActorScript>(script) != nullptr;
    for (const auto& [key, v] : rt::StringMap::Entries(held->entries())) {
        auto a = v.objectAs<Attribute>();
        if (!a || a->hidden) continue;
        // The owner is already in that field.
        if (actorScript && a->type == "actor" && a->fieldName == "actor") continue;
        try {
            writeAttribute(*a);
        } catch (const rt::TextError& e) {
            rt::traceHere("Could not init attribute: " + a->fieldName + " - " + e.message());
        }
    }
}

// The field name passes through the script's toInternalName first, so an attribute may carry a
// display name. Joint attributes are not written at all.
void Behavior::writeAttribute(Attribute& a) {
    if (a.type == "joint") return;
    // Held: the field's setter may write the one that holds the script.
    const rt::Ref<Script> target = script;
    if (!target) return;
    std::string field = target->toInternalName(a.fieldName);
    rt::setField(target, field, attributeValue(a));
}

// Turns a stored value into what the field takes: ids become the engine's objects, lists and maps
// become copies, and other types pass through. The id lookups give null once the engine is gone.
rt::Dynamic Behavior::attributeValue(Attribute& a) const {
    rt::Dynamic real = a.getRealValue();
    // The id is read from the value's text, so a stored "12" and a stored 12 take the same path.
    // When leadingInt gives null the id is 0.
    auto idOf = [&real]() {
        rt::Dynamic n = Attribute::leadingInt(rt::Dynamic(rt::toText(real)));
        return n.isNull() ? 0 : n.intValue();
    };
    auto owner = engine.lock();
    if (a.type == "actor") return owner ? owner->getActor(idOf()) : rt::Dynamic();
    if (a.type == "region") return owner ? owner->getRegion(idOf()) : rt::Dynamic();
    if (a.type == "actorgroup") return owner ? owner->getGroup(idOf(), nullptr) : rt::Dynamic();
    if (a.type == "list") {
        // Copied so that a script changing its list leaves the configured attribute as it was. A
        // value that is no list gives an empty one, so the field is not left null.
        auto list = real.array();
        return list ? list->copy() : rt::Array::make();
    }
    if (a.type == "map") {
        auto copy = rt::StringMap::make();
        if (auto map = real.stringMap())
            for (const auto& [k, value] : map->entries()) copy->set(k, value);
        return copy;
    }
    return real;
}

void Behavior::describe(rt::ClassBuilder<Behavior>& c) {
    c.name("com.brevant.behavior.Behavior")
        .factory([](const rt::Args& a) {
            // Pads a short argument list with nulls instead of reading past its end.
            auto at = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            return std::make_shared<Behavior>(at(0), at(1).objectAs<Engine>(), at(2).toInt(),
                                              rt::fromDynamic<std::string>(at(3)),
                                              rt::fromDynamic<std::string>(at(4)), at(5).toFlag(), at(6).toFlag(),
                                              at(7).stringMap(), rt::fromDynamic<std::string>(at(8)),
                                              at(9).toFlag());
        })
        .field("parent", &Behavior::parent)
        .property("engine", [](Behavior& b) { return rt::toDynamic(b.engine.lock()); },
                  [](Behavior& b, const rt::Dynamic& v) { b.engine = v.objectAs<Engine>(); })
        .field("enabled", &Behavior::enabled)
        .field("drawable", &Behavior::drawable)
        .field("isEvent", &Behavior::isEvent)
        .field("ID", &Behavior::ID)
        .field("name", &Behavior::name)
        .field("type", &Behavior::type)
        .field("classname", &Behavior::classname)
        // The runtime has no class values: the found class reads as its dotted name.
        .property("cls", [](Behavior& b) { return b.cls ? rt::Dynamic(b.cls->name()) : rt::Dynamic(); })
        .field("script", &Behavior::script)
        .field("attributes", &Behavior::attributes)
        .method("initScript", &Behavior::initScript, {false})
        .method("initAttributes", &Behavior::initAttributes)
        .rawStaticMethod("forOwner", [](const rt::Args& a) -> rt::Dynamic {
            auto at = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            rt::Ref<rt::StringMap> values = at(1).stringMap();
            // forOwner takes the template by reference, so the object is unpacked and checked
            // here; an argument that is no Behavior gives null.
            if (auto t = at(0).objectAs<Behavior>()) return forOwner(*t, values, at(2), at(3).objectAs<Engine>());
            return rt::Dynamic();
        });
}

}  // namespace com::brevant::behavior
