#include "physics/collision/PhContactPoint.h"

#include "physics/collision/PhContactIDObject.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void PhContactPoint::describe(rt::ClassBuilder<PhContactPoint>& c) {
    using T = PhContactPoint;
    c.name("physics.collision.PhContactPoint")
        .field("shape1", &T::shape1)
        .field("shape2", &T::shape2)
        .field("position", &T::position)
        .field("velocity", &T::velocity)
        .field("normal", &T::normal)
        .field("separation", &T::separation)
        .field("friction", &T::friction)
        .field("restitution", &T::restitution)
        // The record's own id while the record is held, else a copy.
        .property("id",
                  [](T& p) {
                      rt::Ref<rt::Object> held = p.weak_from_this().lock();
                      return rt::toDynamic(held ? rt::Ref<PhContactID>(held, &p.id) : std::make_shared<PhContactID>(p.id));
                  },
                  [](T& p, const rt::Dynamic& v) {
                      if (auto id = rt::fromDynamic<rt::Ref<PhContactID>>(v)) p.id = *id;
                  });
}

} // namespace physics::collision
