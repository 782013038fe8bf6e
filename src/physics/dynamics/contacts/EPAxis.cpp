/*
 * Makes the axis record reachable by name, with its kind as an enumeration value and the index and
 * separation as plain fields.
 */
#include "physics/dynamics/contacts/EPAxis.h"

#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"

namespace physics::dynamics::contacts {

const rt::EnumType& EPAxis::typeEnum() {
    return rt::registerEnum("physics.dynamics.contacts.Type", {{"UNKNOWN"}, {"EDGE_A"}, {"EDGE_B"}});
}

void EPAxis::describe(rt::ClassBuilder<EPAxis>& c) {
    typeEnum();
    c.name("physics.dynamics.contacts.EPAxis")
        .property("type", [](EPAxis& a) { return a.type ? rt::Dynamic(rt::Ref<rt::Object>(a.type)) : rt::Dynamic(); },
                  // Only a Type value is an axis kind: any other value stores null.
                  [](EPAxis& a, const rt::Dynamic& v) {
                      auto value = v.objectAs<rt::EnumValue>();
                      // Enumerations are compared by address, so this relies on typeEnum answering
                      // the same object each time; a value of another enumeration, or no
                      // enumeration value, leaves null.
                      a.type = value && &value->enumType() == &typeEnum() ? value : nullptr;
                  })
        .field("index", &EPAxis::index)
        .field("separation", &EPAxis::separation);
}

} // namespace physics::dynamics::contacts
