/*
 * Turns a definition element into a runtime Behavior holding its Attribute records. readBehavior
 * reads the element itself and hands each attribute child to readAttribute together with the event
 * flag. Optional attributes fall back to a default, while a required one that can't be read ends
 * the whole read with its error.
 */
#include "com/brevant/io/BehaviorReader.h"

#include "com/brevant/behavior/Attribute.h"
#include "com/brevant/behavior/Behavior.h"

#include "com/brevant/io/DataText.h"
#include "com/brevant/io/XmlElement.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/StringMap.h"
#include "runtime/TextError.h"

namespace com::brevant::io {

namespace {

// An optional attribute: its text, or the fallback when it is absent.
std::string optionalAtt(const rt::Xml& xml, const char* name, const std::string& fallback) {
    // Absence is recognised by the TextError that att throws; other exceptions pass through. An
    // attribute that is present but empty returns its empty text, not the fallback.
    try {
        return xml.att(name);
    } catch (const rt::TextError&) {
        return fallback;
    }
}

}  // namespace

rt::Ref<behavior::Behavior> BehaviorReader::readBehavior(const rt::Xml& xml) {
    int id = DataText::intAtt(xml, "id");
    std::string name = xml.att("name");
    std::string classname = optionalAtt(xml, "class", "");
    // Needed before the loop, because it decides whether the attributes are hidden.
    bool isEvent = rt::parseBool(optionalAtt(xml, "attachedevent", "false"));
    auto attributes = rt::StringMap::make();
    std::string type = xml.att("type");
    for (const auto& child : xml.elements()) {
        std::string kind = child.name();
        // These children are containers, not attributes, and would otherwise be read as such.
        if (kind == "snippets" || kind == "blocks" || kind == "events") continue;
        std::string key = child.att("id");
        attributes->set(key, rt::Dynamic(readAttribute(child, isEvent)));
    }
    return std::make_shared<behavior::Behavior>(rt::Dynamic(), nullptr, id, name, classname, true, true, attributes,
                                                type, isEvent);
}

rt::Ref<behavior::Attribute> BehaviorReader::readAttribute(const rt::Xml& xml, bool isEvent) {
    int id = DataText::intAtt(xml, "id");
    std::string fieldName = xml.att("name");
    std::string fullName = xml.att("fullname");
    // All attributes of an event behaviour are hidden. The test stops there, so "hidden" is read
    // only for other behaviours.
    bool hidden = isEvent || DataText::boolAtt(xml, "hidden");
    // Stays text whatever the attribute's type, and a missing default becomes empty text.
    rt::Dynamic defaultValue(optionalAtt(xml, "defaultValue", ""));
    // The element name serves as the attribute's type.
    auto attribute =
        std::make_shared<behavior::Attribute>(id, fieldName, fullName, defaultValue, xml.name(), rt::Dynamic(), hidden);
    // Kept by name too, so a template can be asked for its default.
    attribute->defaultValue = defaultValue;
    return attribute;
}

}  // namespace com::brevant::io

namespace com::brevant::io {

void BehaviorReader::describe(rt::ClassBuilder<BehaviorReader>& c) {
    c.name("com.brevant.io.BehaviorReader")
        .rawStaticMethod("readBehavior",
                         [](const rt::Args& a) {
                             return rt::toDynamic(readBehavior(XmlElement::unwrap(rt::detail::argAt(a, 0))));
                         })
        .rawStaticMethod("readAttribute", [](const rt::Args& a) {
            // Arguments go by position: the element, then the event flag.
            return rt::toDynamic(
                readAttribute(XmlElement::unwrap(rt::detail::argAt(a, 0)), rt::detail::argAt(a, 1).toFlag()));
        });
}

}  // namespace com::brevant::io
