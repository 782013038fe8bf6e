/*
 * Builds an ActorType from one actor element. Attributes fill a physics body definition, the
 * children of "snippets" become a map of behaviour instances, and an optional event behaviour
 * joins that map last. Behaviour reading goes down from readBehaviors through readBehavior to
 * readList or readMap, which both take their entries from readValue. Nothing is kept between
 * calls, and describe makes the static steps callable by name at run time.
 */
#include "com/brevant/io/ActorTypeReader.h"

#include <algorithm>

#include "com/brevant/io/DataText.h"
#include "com/brevant/io/XmlElement.h"
#include "com/brevant/models/actor/ActorType.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/TextError.h"

namespace com::brevant::io {

using physics::dynamics::PhBody;

namespace {

void checkIndex(int index) {
    // Has no lower bound, so callers must drop negative orders first. 100000 passes and 100001
    // throws, before the list is touched.
    if (index <= ActorTypeReader::MAX_LIST_INDEX) return;
    throw rt::TextError("List order " + std::to_string(index) + " is above the largest allowed, " +
                        std::to_string(ActorTypeReader::MAX_LIST_INDEX));
}

}  // namespace

std::shared_ptr<models::Resource> ActorTypeReader::read(int ID, int atlasID, const std::string&,
                                                        const std::string& name, const rt::Xml& xml) {
    auto body = std::make_shared<physics::dynamics::PhBodyDef>();
    body->fixedRotation = DataText::boolAtt(xml, "fixedrot");
    std::string bodyType = xml.att("bodytype");
    // Compared as text, not as a number: "0" is static, "1" is kinematic, and whatever else is
    // written, even "01", gives a dynamic body.
    body->type = bodyType == "0" ? PhBody::ph_staticBody : bodyType == "1" ? PhBody::ph_kinematicBody
                                                                             : PhBody::ph_dynamicBody;
    body->linearDamping = DataText::floatAtt(xml, "ldamp");
    body->angularDamping = DataText::floatAtt(xml, "adamp");
    body->friction = DataText::floatAtt(xml, "fric");
    body->bounciness = DataText::floatAtt(xml, "rest");
    body->mass = DataText::floatAtt(xml, "mass");
    body->aMass = DataText::floatAtt(xml, "inertia");
    body->allowSleep = false;
    body->awake = true;
    body->active = true;
    body->ignoreGravity = DataText::boolAtt(xml, "ignoreg");
    body->bullet = DataText::boolAtt(xml, "continuous");
    int spriteID = DataText::intAtt(xml, "sprite");
    int groupID = DataText::intAtt(xml, "gid");
    int physicsMode = DataText::intAtt(xml, "physicsMode");
    bool autoScale = DataText::boolAtt(xml, "ascale");
    bool pausable = DataText::boolAtt(xml, "pausable");
    BehaviorValues values = readBehaviors(xml.node("snippets"));
    std::string event = xml.att("eventsnippetid");
    if (!event.empty()) {
        int e = rt::parseInt(event);
        // A negative id such as "-1" means no event behaviour. Since the key is the id text, an
        // event id that also stands among the snippets replaces that entry with one that has no
        // configured values.
        if (e >= 0) values[event] = std::make_shared<BehaviorInstance>(e, rt::StringMap::make());
    }
    // Worked out apart from the body, whose own flag stays as read: a static body with "ignoreg"
    // false gives true here while body->ignoreGravity remains false.
    bool ignoresGravity = body->ignoreGravity || body->type == PhBody::ph_staticBody ||
                          body->type == PhBody::ph_kinematicBody;
    return std::make_shared<models::actor::ActorType>(ID, atlasID, name, groupID, spriteID, std::move(values), body,
                                                      physicsMode, autoScale, pausable, ignoresGravity);
}

BehaviorValues ActorTypeReader::readBehaviors(const rt::Xml& xml) {
    BehaviorValues out;
    for (const auto& child : xml.elements()) {
        // Tested first, so a disabled behaviour is dropped before its id or values are looked at.
        if (!DataText::boolAtt(child, "enabled")) continue;
        // The key is the id as written while the instance holds it as an integer. Two enabled
        // children with the same id text leave only the later one.
        out[child.att("id")] = readBehavior(child);
    }
    return out;
}

std::shared_ptr<BehaviorInstance> ActorTypeReader::readBehavior(const rt::Xml& xml) {
    int id = DataText::intAtt(xml, "id");
    auto values = rt::StringMap::make();
    for (const auto& attribute : xml.elements()) {
        std::string key = attribute.att("id");
        // The plain text goes in first and stays unless a list or map replaces it below. An
        // attribute without child elements therefore keeps its text even if it is marked as a
        // list, and so does one whose "list" is neither 1 nor 2.
        values->set(key, attribute.att("val"));
        if (attribute.elements().empty()) continue;
        int kind = DataText::intAtt(attribute, "list");
        if (kind == 1) values->set(key, readList(attribute));
        else if (kind == 2) values->set(key, readMap(attribute));
    }
    return std::make_shared<BehaviorInstance>(id, values);
}

// Reports an unrecognised element name through known, so callers can tell it from a real value and
// skip the entry. Names are matched in lower case. A list or map found here is the innermost
// level: its items are stored as text, whatever their element names are.
rt::Dynamic ActorTypeReader::readValue(const rt::Xml& xml, bool& known) {
    std::string kind = DataText::lower(xml.name());
    known = true;
    if (kind == "number") return rt::parseFloat(xml.att("value"));
    if (kind == "text") return xml.att("value");
    if (kind == "bool" || kind == "boolean") return rt::parseBool(xml.att("value"));
    if (kind == "list") {
        auto list = rt::Array::make();
        for (const auto& item : xml.elements()) {
            int order = DataText::intAtt(item, "order");
            // Must come before checkIndex, which lets negative numbers through.
            if (order < 0) continue;
            checkIndex(order);
            // Places the item at its order, so items may come in any sequence and a repeated order
            // keeps the last value. This differs from readList, which inserts and shifts.
            list->set(order, item.att("value"));
        }
        return list;
    }
    if (kind == "map") {
        auto map = rt::StringMap::make();
        for (const auto& item : xml.elements()) {
            std::string key = item.att("key");
            map->set(key, item.att("value"));
        }
        return map;
    }
    known = false;
    return {};
}

// Builds the list by inserting children in document order, so each position refers to the list as
// it stands at that moment. Orders 2, 0, 1 for c, a, b give c, then a c, then a b c. An unknown
// kind is skipped and takes up no place.
rt::Ref<rt::Array> ActorTypeReader::readList(const rt::Xml& xml) {
    auto list = rt::Array::make();
    for (const auto& child : xml.elements()) {
        int position = DataText::intAtt(child, "order");
        bool known = false;
        rt::Dynamic value = readValue(child, known);
        if (!known) continue;
        // With three entries, -1 gives index 2, just before the last; -5 is clamped to 0; and 9 is
        // clamped to 3, which appends. The clamp also means a huge order can't grow the list, so
        // checkIndex isn't needed here.
        int length = list->length();
        // Insert semantics: negative counts from the end, past the end appends.
        int index = position < 0 ? std::max(length + position, 0) : std::min(position, length);
        list->insert(index, value);
    }
    return list;
}

rt::Ref<rt::StringMap> ActorTypeReader::readMap(const rt::Xml& xml) {
    auto map = rt::StringMap::make();
    for (const auto& child : xml.elements()) {
        std::string key = child.att("key");
        bool known = false;
        rt::Dynamic value = readValue(child, known);
        // Entries of unknown kind leave no key behind, and a repeated key keeps its last known
        // value.
        if (known) map->set(key, value);
    }
    return map;
}

}  // namespace com::brevant::io

namespace com::brevant::io {

void ActorTypeReader::describe(rt::ClassBuilder<ActorTypeReader>& c) {
    // Each registered call expects the wrapped XML element as its first argument.
    auto element = [](const rt::Args& a) { return XmlElement::unwrap(rt::detail::argAt(a, 0)); };
    c.name("com.brevant.io.ActorTypeReader")
        .base<AbstractReader>()
        .method("accepts", &ActorTypeReader::accepts)
        .rawStaticMethod("readBehaviors",
                         [element](const rt::Args& a) {
                             // The C++ map is copied into a runtime map because the result has to
                             // travel as a Dynamic. The keys remain the id texts.
                             auto out = rt::StringMap::make();
                             for (const auto& [id, inst] : readBehaviors(element(a))) out->set(id, rt::toDynamic(inst));
                             return rt::Dynamic(out);
                         })
        .rawStaticMethod("readBehavior", [element](const rt::Args& a) { return rt::toDynamic(readBehavior(element(a))); })
        .rawStaticMethod("readList", [element](const rt::Args& a) { return rt::Dynamic(readList(element(a))); })
        .rawStaticMethod("readMap", [element](const rt::Args& a) { return rt::Dynamic(readMap(element(a))); });
}

}  // namespace com::brevant::io
