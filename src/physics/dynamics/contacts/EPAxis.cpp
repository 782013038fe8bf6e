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
                  // Only a Type value (or null) is an axis kind.
                  [](EPAxis& a, const rt::Dynamic& v) {
                      auto value = v.objectAs<rt::EnumValue>();
                      if (!v.isNull() && (!value || &value->enumType() != &typeEnum())) {
                          throw rt::TextError("EPAxis.type: the value is not a Type");
                      }
                      a.type = value;
                  })
        .field("index", &EPAxis::index)
        .field("separation", &EPAxis::separation);
}

} // namespace physics::dynamics::contacts
