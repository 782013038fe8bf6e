#pragma once

#include <memory>

#include "physics/collision/ClipVertex.h"
#include "runtime/Object.h"
#include "runtime/ValueTraits.h"

namespace physics::collision {

// How a clip vertex is seen by name ("physics.collision.ClipVertex"). The engine keeps these as plain values
// inside the objects that own them, so the by-name object holds either a value of its own or one
// that lives inside its owner (sharing the owner's lifetime), and changes by name reach the owner.
class ClipVertexObject : public rt::Object {
public:
    rt::Ref<ClipVertex> value;

    ClipVertexObject() : value(std::make_shared<ClipVertex>()) {}
    explicit ClipVertexObject(rt::Ref<ClipVertex> shared) : value(shared ? std::move(shared) : std::make_shared<ClipVertex>()) {}

    static void describe(rt::ClassBuilder<ClipVertexObject>& c);
};

} // namespace physics::collision

namespace rt {

template <>
struct ValueTraits<Ref<physics::collision::ClipVertex>> {
    static Dynamic toDynamic(const Ref<physics::collision::ClipVertex>& v) {
        if (!v) return Dynamic();
        return Dynamic(Ref<Object>(std::make_shared<physics::collision::ClipVertexObject>(v)));
    }
    // Anything but such an object reads as null.
    static Ref<physics::collision::ClipVertex> fromDynamic(const Dynamic& v) {
        auto object = v.objectAs<physics::collision::ClipVertexObject>();
        return object ? object->value : nullptr;
    }
};

} // namespace rt
