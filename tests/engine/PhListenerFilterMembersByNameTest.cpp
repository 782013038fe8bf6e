#include <gtest/gtest.h>

#include "com/brevant/models/ActorClasses.h"
#include "physics/PhysicsClasses.h"
#include "MemberTable.h"

// The engine gives the physics its contact listener and filter, so their member tables are
// checked where both layers are registered; the rest of the dynamics tables live with the physics.
namespace {

TEST(PhListenerFilterMembersByName, ListenerAndFilterAnswerToTheirNames) {
    physics::registerPhysicsClasses();
    com::brevant::models::registerActorClasses();
    wgtest::expectMembers({
        {"physics.dynamics.PhContactListener",
         {"beginContact", "endContact", "preSolve", "postSolve", "KEY_LOCK", "ph_defaultListener"}},
        {"physics.dynamics.PhContactFilter", {"shouldCollide", "rayCollide", "ph_defaultFilter"}},
    });
}

} // namespace
