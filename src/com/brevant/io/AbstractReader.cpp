/*
 * Registers the resource reader base with the runtime so that accepts and read can be called by
 * name; it sets no factory, as the class is abstract.
 */
#include "com/brevant/io/AbstractReader.h"

#include "com/brevant/io/XmlElement.h"
#include "com/brevant/models/Resource.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::io {

void AbstractReader::describe(rt::ClassBuilder<AbstractReader>& c) {
    c.name("com.brevant.io.AbstractReader")
        .method("accepts", &AbstractReader::accepts)
        .rawMethod("read", [](AbstractReader& r, const rt::Args& a) {
            using rt::detail::argAt;
            // The element must be unwrapped from XmlElement, because read takes plain XML.
            return rt::toDynamic(r.read(argAt(a, 0).toInt(), argAt(a, 1).toInt(), argAt(a, 2).toText(),
                                        argAt(a, 3).toText(), XmlElement::unwrap(argAt(a, 4))));
        });
}

}  // namespace com::brevant::io
