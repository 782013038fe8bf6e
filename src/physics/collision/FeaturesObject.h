#pragma once

#include <memory>

#include "physics/collision/Features.h"
#include "runtime/Object.h"
#include "runtime/ValueTraits.h"

namespace physics::collision {

// How a contact id's features is seen by name ("physics.collision.Features"). The engine keeps these as plain values
// inside the objects that own them, so the by-name object holds either a value of its own or one
// that lives inside its owner (sharing the owner's lifetime), and changes by name reach the owner.
class FeaturesObject : public rt::Object {
public:
    rt::Ref<Features> value;

    FeaturesObject() : value(std::make_shared<Features>()) {}
    explicit FeaturesObject(rt::Ref<Features> shared) : value(shared ? std::move(shared) : std::make_shared<Features>()) {}

    static void describe(rt::ClassBuilder<FeaturesObject>& c);
};

} // namespace physics::collision

namespace rt {

template <>
struct ValueTraits<Ref<physics::collision::Features>> {
    static Dynamic toDynamic(const Ref<physics::collision::Features>& v) {
        if (!v) return Dynamic();
        return Dynamic(Ref<Object>(std::make_shared<physics::collision::FeaturesObject>(v)));
    }
    // Anything but such an object reads as null.
    static Ref<physics::collision::Features> fromDynamic(const Dynamic& v) {
        auto object = v.objectAs<physics::collision::FeaturesObject>();
        return object ? object->value : nullptr;
    }
};

} // namespace rt
