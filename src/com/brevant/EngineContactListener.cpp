#include "com/brevant/EngineContactListener.h"

#include "com/brevant/models/Actor.h"
#include "com/brevant/models/Region.h"
#include "com/brevant/models/Terrain.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant {

using models::Actor;
using models::Region;
using physics::dynamics::PhFixture;
using physics::dynamics::contacts::PhContact;

int32_t EngineContactListener::KEY_LOCK = 0;


const std::shared_ptr<EngineContactListener>& EngineContactListener::ph_defaultListener() {
    static const auto instance = std::make_shared<EngineContactListener>();
    return instance;
}

namespace {

// A contact's fixtures are plain pointers a script may write (or leave naming a fixture that has
// gone since): each is followed only while it is a live fixture.
std::shared_ptr<Actor> contactActorOf(const PhFixture* f) {
    const rt::Ref<PhFixture> fixture = rt::lockAs<PhFixture>(f);
    return fixture ? fixture->getUserData().objectAs<Actor>() : nullptr;
}

std::shared_ptr<Region> regionOf(const std::shared_ptr<Actor>& a) { return std::dynamic_pointer_cast<Region>(a); }

// An ordinary actor: neither a region nor terrain, by kind (the terrain flag is a field anyone may write).
bool ordinary(const std::shared_ptr<Actor>& a) {
    return a && !regionOf(a) && !std::dynamic_pointer_cast<models::Terrain>(a);
}

Actor::ContactRef refOf(PhContact* contact) { return std::static_pointer_cast<PhContact>(contact->shared_from_this()); }

// Whether an actor still has a region contact with the region.
bool stillTouches(const Actor& actor, const std::shared_ptr<Region>& region) {
    bool found = false;
    if (!actor.regionContacts) return false;
    actor.regionContacts->forEach([&](int, const Actor::ContactRef& c) {
        if (found || !c) return;
        found = contactActorOf(c->getFixtureA()) == region || contactActorOf(c->getFixtureB()) == region;
    });
    return found;
}

}  // namespace

int32_t EngineContactListener::nextKey(const PhContact* contact) {
    for (int32_t tries = 0; tries <= KEY_WRAP; ++tries) {
        if (KEY_LOCK > KEY_WRAP) KEY_LOCK = 0;
        int32_t key = KEY_LOCK++;
        if (!holders_[static_cast<std::size_t>(key)]) {
            holders_[static_cast<std::size_t>(key)] = contact;
            return key;
        }
    }
    // Every key of the cycle is held: go beyond it rather than share one.
    holders_.push_back(contact);
    return static_cast<int32_t>(holders_.size() - 1);
}

void EngineContactListener::beginContact(PhContact* contact) {
    contact->key = nextKey(contact);
    auto a1 = contactActorOf(contact->getFixtureA());
    auto a2 = contactActorOf(contact->getFixtureB());
    auto r1 = regionOf(a1), r2 = regionOf(a2);
    auto ref = refOf(contact);
    if (r1 && ordinary(a2)) {
        r1->addActor(a2);
        a2->addRegionContact(ref);
        return;
    }
    if (r2 && ordinary(a1)) {
        r2->addActor(a1);
        a1->addRegionContact(ref);
        return;
    }
    // A side without an actor has nobody to tell.
    if (a1) a1->addContact(ref);
    if (a2) a2->addContact(ref);
}

void EngineContactListener::endContact(PhContact* contact) {
    // Only a contact that began ends. Recycling an actor or rebuilding its fixtures ends every contact
    // of its body, and one that never touched carries no key of its own (0, or one from the pool's
    // last use): ending it would free a key and drop a record that a live contact holds.
    const auto slot = static_cast<std::size_t>(contact->key);
    if (contact->key < 0 || slot >= holders_.size() || holders_[slot] != contact) return;
    holders_[slot] = nullptr;
    auto a1 = contactActorOf(contact->getFixtureA());
    auto a2 = contactActorOf(contact->getFixtureB());
    auto r1 = regionOf(a1), r2 = regionOf(a2);
    auto ref = refOf(contact);
    if (r1 && ordinary(a2)) {
        a2->removeRegionContact(ref);
        if (!stillTouches(*a2, r1) || a2->recycled) r1->removeActor(a2);
        return;
    }
    if (r2 && ordinary(a1)) {
        a1->removeRegionContact(ref);
        if (!stillTouches(*a1, r2) || a1->recycled) r2->removeActor(a1);
        return;
    }
    if (a1) a1->removeContact(ref);
    if (a2) a2->removeContact(ref);
}

void EngineContactListener::describe(rt::ClassBuilder<EngineContactListener>& c) {
    c.name("physics.dynamics.PhContactListener")
        .staticField("KEY_LOCK", &KEY_LOCK)
        .staticProperty("ph_defaultListener", [] { return rt::Dynamic(rt::Ref<rt::Object>(ph_defaultListener())); })
        .rawMethod("beginContact",
                   [](EngineContactListener& l, const rt::Args& a) {
                       if (auto c = a.empty() ? nullptr : a[0].objectAs<PhContact>()) l.beginContact(c.get());
                       return rt::Dynamic();
                   })
        .rawMethod("endContact",
                   [](EngineContactListener& l, const rt::Args& a) {
                       if (auto c = a.empty() ? nullptr : a[0].objectAs<PhContact>()) l.endContact(c.get());
                       return rt::Dynamic();
                   })
        .rawMethod("preSolve", [](EngineContactListener&, const rt::Args&) { return rt::Dynamic(); })
        .rawMethod("postSolve", [](EngineContactListener&, const rt::Args&) { return rt::Dynamic(); });
}

}  // namespace com::brevant
