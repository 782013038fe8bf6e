#pragma once

#include <string>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/Xml.h"

namespace com::brevant::io {

// One XML element as a runtime value, so the readers can be called by name
// with the elements they read. It keeps its document alive.
class XmlElement : public rt::Object {
public:
    static void describe(rt::ClassBuilder<XmlElement>& c);

    XmlElement() = default;
    explicit XmlElement(rt::Xml xml) : xml(std::move(xml)) {}

    // Null for a null handle.
    static rt::Dynamic wrap(const rt::Xml& xml);
    // A list of elements, in the given order.
    static rt::Dynamic wrapAll(const std::vector<rt::Xml>& elements);
    // The element a value holds; another kind of value fails as a bad cast.
    static rt::Xml unwrap(const rt::Dynamic& value);
    // The elements to walk: a list of elements as it stands, or an element's children.
    static std::vector<rt::Xml> elementsOf(const rt::Dynamic& value);

    std::string name() const { return xml.name(); }
    std::string get(const std::string& attName) const { return xml.att(attName); }
    bool has(const std::string& attName) const { return xml.has(attName); }
    rt::Dynamic node(const std::string& childName) const { return wrap(xml.node(childName)); }
    bool hasNode(const std::string& childName) const { return xml.hasNode(childName); }
    rt::Dynamic elements() const { return wrapAll(xml.elements()); }

    rt::Xml xml;
};

}  // namespace com::brevant::io
