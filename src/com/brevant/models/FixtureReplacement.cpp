/*
 * Swaps a body's fixtures for a single new one. Refusals come before the first destruction, so a
 * refused call leaves the body as it was, and errors during destruction are held back until the
 * new fixture exists.
 */
#include "com/brevant/models/FixtureReplacement.h"

#include <vector>

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhLockedByName.h"
#include "physics/dynamics/PhWorld.h"
#include "runtime/ByNameError.h"

namespace com::brevant::models {

using physics::dynamics::PhFixture;
using physics::dynamics::PhWorld;

std::exception_ptr FixtureReplacement::replaceAll(rt::Ref<physics::dynamics::PhBody> body,
                                                  const physics::dynamics::PhFixtureDef& def,
                                                  const std::string& member) {
    if (!body) return nullptr;
    PhWorld* w = body->getWorld();
    // The destruction functions may let go of the body's world: it is held to the end.
    const rt::Ref<rt::Object> world = w ? w->weak_from_this().lock() : nullptr;
    // A null result here means nothing was done; after a full replacement it means no destruction
    // raised an error.
    if (!world) return nullptr;
    if (w->isLocked()) rt::memberError(member, physics::dynamics::byname::lockedReason);
    if (body->m_dying) rt::memberError(member, "the body is being destroyed");
    // Collected first because destroying a fixture changes the list being walked; the references
    // keep each one alive until its turn.
    std::vector<rt::Ref<PhFixture>> old;
    for (PhFixture* f = body->getFixtureList(); f; f = f->getNext())
        old.push_back(std::static_pointer_cast<PhFixture>(f->shared_from_this()));
    std::exception_ptr first;
    for (const auto& f : old) {
        try {
            body->DestroyFixture(f.get());
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    body->createFixture(def);
    return first;
}

}  // namespace com::brevant::models
