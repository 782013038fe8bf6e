#pragma once

#include "runtime/Object.h"

namespace physics::dynamics {
class PhBody;
class PhFixture;
class PhWorld;
namespace contacts {
class PhContact;
}
namespace joints {
class PhJoint;
}
} // namespace physics::dynamics

// The world a by-name member of a world object walks: the runtime holds it for the call and,
// while the world is locked, lets through only the members their registration marks.
namespace physics::dynamics::byname {

inline constexpr const char* lockedReason = "the world is locked: it is stepping or pairing its fixtures";

// The world's lock, as the runtime asks it of the owner.
bool worldLocked(const rt::Object& world);

// Each object's world, held; null when it has none or it is gone.
rt::Ref<rt::Object> heldWorld(const PhWorld* world);
rt::Ref<rt::Object> worldOfBody(const PhBody* body);
rt::Ref<rt::Object> worldOfFixture(const PhFixture* fixture);
rt::Ref<rt::Object> worldOfJoint(const joints::PhJoint* joint);
rt::Ref<rt::Object> worldOfContact(const contacts::PhContact* contact);

// One level of the world's lock, taken (true) and given back (false) in pairs by a by-name member
// that calls out (see rt::OwnerLock).
void setWorldLocked(rt::Object& world, bool locked);

} // namespace physics::dynamics::byname
