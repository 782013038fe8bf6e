/*
 * Carries XML elements across the by-name boundary: wrap turns an rt::Xml handle into a runtime
 * object and unwrap takes it out again, with null standing for an empty handle both ways.
 */
#include "com/brevant/io/XmlElement.h"

#include <memory>

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"

namespace com::brevant::io {

rt::Dynamic XmlElement::wrap(const rt::Xml& xml) {
    if (xml.isNull()) return rt::Dynamic();
    return rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<XmlElement>(xml)));
}

// A null handle becomes a null entry, so positions match the input.
rt::Dynamic XmlElement::wrapAll(const std::vector<rt::Xml>& elements) {
    auto out = rt::Array::make();
    for (const rt::Xml& e : elements) out->push(wrap(e));
    return rt::Dynamic(out);
}

// A null value gives an empty handle, which callers can test with isNull.
rt::Xml XmlElement::unwrap(const rt::Dynamic& value) {
    auto element = rt::cast<XmlElement>(value);
    return element ? element->xml : rt::Xml();
}

// A list is tried first, and its items are unwrapped one by one. A null value has no children and
// gives an empty list.
std::vector<rt::Xml> XmlElement::elementsOf(const rt::Dynamic& value) {
    if (auto list = value.array()) {
        std::vector<rt::Xml> out;
        for (const rt::Dynamic& item : list->items()) out.push_back(unwrap(item));
        return out;
    }
    rt::Xml parent = unwrap(value);
    return parent.isNull() ? std::vector<rt::Xml>{} : parent.elements();
}

void XmlElement::describe(rt::ClassBuilder<XmlElement>& c) {
    c.name("com.brevant.io.XmlElement")
        .method("name", &XmlElement::name)
        .method("get", &XmlElement::get)
        .method("has", &XmlElement::has)
        .method("node", &XmlElement::node)
        .method("hasNode", &XmlElement::hasNode)
        .method("elements", &XmlElement::elements)
        .rawStaticMethod("parse", [](const rt::Args& a) {
            // Wraps the root element, not the document around it.
            return wrap(rt::Xml::parse(rt::detail::argAt(a, 0).toText()).firstElement());
        });
}

}  // namespace com::brevant::io
