// The places where the physics world calls what a script gave it, and what a
// script may do inside such a call, all by name as a script does it.
#include <initializer_list>
#include <string>
#include <vector>

#include "../world/PopulatedWorld.h"
#include "Sites.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace sweep_reentry {

namespace {

using sweep_world::make;
using sweep_world::vec;

// A null receiver answers null instead of raising, so a chain such as a fixture list asked of a
// body that was never made carries on. Errors raised by the method itself still reach the caller.
rt::Dynamic call(const rt::Ref<rt::Object>& o, const char* member, const rt::Args& args = {}) {
    if (!o) return rt::Dynamic();
    return rt::callMethod(o, member, args);
}

// The context's own hold comes first; once it is null the world is looked up by its part name. The
// lookup is made afresh on each use, so a caller sees what holds at that moment.
rt::Ref<rt::Object> worldOf(Ctx& c) {
    if (c.heldWorld) return c.heldWorld;
    return c.part("world");
}

// Null stands for "no body here": the value is no object, or asking it for its body raised the
// runtime's error. Callers can therefore pass whatever argument a callback was given.
rt::Ref<rt::Object> bodyOf(const rt::Dynamic& fixture) {
    if (!fixture.isObject() || !fixture.object()) return nullptr;
    try {
        return rt::callMethod(fixture.object(), "getBody", {}).object();
    } catch (const rt::TextError&) {
        return nullptr;
    }
}

// Makes a dynamic body with one circle on it. When the world gives no body back, the fixture is
// skipped and the result is null, so callers must expect that.
rt::Ref<rt::Object> newBody(const rt::Ref<rt::Object>& world, double x, double y, double radius) {
    auto def = make("physics.dynamics.PhBodyDef");
    rt::setField(def, "type", rt::getStatic(*rt::findClass("physics.dynamics.PhBody"), "ph_dynamicBody"));
    rt::setField(def, "position", vec(x, y));
    auto b = call(world, "createBody", {def}).object();
    if (b) call(b, "createFixture2", {rt::Dynamic(make("physics.collision.shapes.PhCircleShape", {radius})), 1.0});
    return b;
}

// The lower corner comes first and nothing here swaps the two: box(-10, -10, 10, 10) is a square
// of side 20 around the origin.
rt::Dynamic box(double x1, double y1, double x2, double y2) {
    auto aabb = make("physics.collision.PhAABB");
    rt::setField(aabb, "lowerBound", vec(x1, y1));
    rt::setField(aabb, "upperBound", vec(x2, y2));
    return rt::Dynamic(aabb);
}

// The same segment the world's own ray cast uses, from x = -5 to x = 5 at height 1, so both ray
// sites cross the same part of the scene.
rt::Dynamic rayInput() {
    auto in = make("physics.collision.PhRayCastInput");
    rt::setField(in, "p1", vec(-5, 1));
    rt::setField(in, "p2", vec(5, 1));
    rt::setField(in, "maxFraction", 1.0);
    return rt::Dynamic(in);
}

// The factory's rows of registers, each cell (creation, destruction, a, b).
template <class F>
void everyCell(Ctx& c, F&& f) {
    // Without a factory no cell is visited and nothing is armed.
    auto factory = c.part("contactFactory");
    if (!factory) return;
    sweep_world::eachRegister(factory, [&](rt::Dynamic create, rt::Dynamic destroy, int a, int b) {
        f(factory, create, destroy, a, b);
    });
}

// Every creation function runs the hook first, then answers as it did.
void armCreation(Ctx& c) {
    // Copied out of the context, because the wrappers stay in the factory after this function has
    // returned and must own what they call.
    rt::Function hook = c.hook;
    everyCell(c, [&](const rt::Ref<rt::Object>& factory, rt::Dynamic create, rt::Dynamic destroy, int a, int b) {
        // An empty cell stays empty: a wrapper there would have no original to take its answer
        // from.
        if (!create.isFunction()) return;
        rt::Function original = create.function();
        rt::Function wrapped([hook, original](const rt::Args& args) {
            hook(args);
            return original(args);
        });
        // The cell is written back with its destruction function untouched. Arming the same
        // factory twice would wrap the wrapper, and the hook would then run twice for one
        // creation.
        rt::callMethod(factory, "addType", {rt::Dynamic(wrapped), destroy, a, b});
    });
}

// Every destruction function runs the hook first, then does what it did.
void armDestruction(Ctx& c) {
    rt::Function hook = c.hook;
    everyCell(c, [&](const rt::Ref<rt::Object>& factory, rt::Dynamic create, rt::Dynamic destroy, int a, int b) {
        // Unlike creation, a cell without a destruction function is wrapped too. The null function
        // marks that case, so the hook still runs and nothing follows it.
        rt::Function original = destroy.isFunction() ? destroy.function() : rt::Function();
        rt::Function wrapped([hook, original](const rt::Args& args) {
            hook(args);
            // The original comes after the hook, so the hook gets the contact before its
            // destruction function has worked on it.
            if (!original.isNull()) original(args);
            return rt::Dynamic();
        });
        rt::callMethod(factory, "addType", {create, rt::Dynamic(wrapped), a, b});
    });
}

// Takes the call's first argument as a fixture and notes its body as the subject. If no body can
// be read from it, the subject noted earlier stays.
void fixtureParty(Ctx& c, const rt::Args& a) {
    if (a.empty()) return;
    if (auto b = bodyOf(a[0])) c.subject = b;
}

// Fixture A's body becomes the subject and fixture B's the other party. They are noted one at a
// time, so an error while reading B leaves A's body in place.
void contactParties(Ctx& c, const rt::Args& a) {
    if (a.empty() || !a[0].isObject() || !a[0].object()) return;
    try {
        if (auto b = bodyOf(rt::callMethod(a[0].object(), "getFixtureA", {}))) c.subject = b;
        if (auto b = bodyOf(rt::callMethod(a[0].object(), "getFixtureB", {}))) c.other = b;
    } catch (const rt::TextError&) {
    }
}

// What a query walks: the world's manager, its broad phase and tree.
Followed queryFields(Ctx& c) {
    // Each entry is an owner and the name of a field on it, and each field leads to the next
    // owner: world, manager, broad phase, tree. Owners are looked up when this is called, not when
    // the list of sites is built.
    return {{worldOf(c), "m_contactManager"}, {c.part("contactManager"), "m_broadPhase"},
            {c.part("broadPhase"), "m_tree"}};
}

// What a pair search and a contact's end walk.
Followed contactFields(Ctx& c) {
    return {{worldOf(c), "m_contactManager"}, {c.part("contactManager"), "m_contactFactory"},
            {c.part("contactManager"), "m_broadPhase"}, {c.part("contactManager"), "m_contactListener"},
            {c.part("contactManager"), "m_contactFilter"}, {worldOf(c), "m_island"}};
}

// Fixed answers for the hook. `none` is enough wherever a factory function is armed, since the
// wrappers drop what the hook returns and answer for themselves.
rt::Dynamic yes(Ctx&, const rt::Args&) { return rt::Dynamic(true); }
rt::Dynamic whole(Ctx&, const rt::Args&) { return rt::Dynamic(1.0); }
rt::Dynamic none(Ctx&, const rt::Args&) { return rt::Dynamic(); }
void noArm(Ctx&) {}
void noParties(Ctx&, const rt::Args&) {}

// Serves both to reach a site and as a disruption, so one of these steps can run inside another.
void stepWorld(Ctx& c) { call(worldOf(c), "step", {1.0 / 60, 8, 3}); }

// What the destruction sites share: arming, answer, parties and followed fields. Only the name and
// the way of ending a contact differ.
Site destructionSite(const char* name, std::function<void(Ctx&)> reach) {
    return {name, true, armDestruction, std::move(reach), none, contactParties, contactFields};
}

} // namespace

// Built on the first call and shared afterwards. The functions capture nothing and work on the
// context they are given, so one list serves any number of worlds. Query rows hand the hook
// straight to the call; creation and destruction rows reach it only through the factory, so those
// must be armed before they are reached.
const std::vector<Site>& physicsSites() {
    static const std::vector<Site> list = {
        {"PhWorld.queryAABB's callback", true, noArm,
         [](Ctx& c) { call(worldOf(c), "queryAABB", {rt::Dynamic(c.hook), box(-10, -10, 10, 10)}); }, yes, fixtureParty,
         queryFields},
        {"PhWorld.queryShape's callback", true, noArm,
         [](Ctx& c) {
             call(worldOf(c), "queryShape",
                  {rt::Dynamic(c.hook), rt::Dynamic(make("physics.collision.shapes.PhCircleShape", {3.0})), rt::Dynamic()});
         },
         yes, fixtureParty, queryFields},
        {"PhWorld.queryPoint's callback", true, noArm,
         [](Ctx& c) { call(worldOf(c), "queryPoint", {rt::Dynamic(c.hook), vec(0, 1)}); }, yes, fixtureParty,
         queryFields},
        {"PhWorld.rayCast's callback", true, noArm,
         [](Ctx& c) { call(worldOf(c), "rayCast", {rt::Dynamic(c.hook), vec(-5, 1), vec(5, 1)}); }, whole, fixtureParty,
         queryFields},
        {"PhBody.split's choice", true, noArm,
         [](Ctx& c) { call(c.part("dynamic"), "split", {rt::Dynamic(c.hook)}); },
         [](Ctx& c, const rt::Args&) { return rt::Dynamic(c.calls == 1); }, fixtureParty,
         [](Ctx& c) -> Followed { return {{c.part("dynamic"), "m_fixtureList"}, {worldOf(c), "m_contactManager"}}; }},
        {"IBroadPhase.query's callback", true, noArm,
         [](Ctx& c) { call(c.part("broadPhase"), "query", {rt::Dynamic(c.hook), box(-10, -10, 10, 10)}); }, yes,
         noParties, [](Ctx& c) -> Followed { return {{c.part("broadPhase"), "m_tree"}}; }},
        {"IBroadPhase.updatePairs's callback", true,
         [](Ctx& c) {
             // The ball's proxy buffered as moved, so the broad phase holds pairs to report.
             auto f = call(c.part("ball"), "getFixtureList").object();
             // Without a fixture there is no proxy to buffer, and the pair update is then reached
             // with only what was already waiting.
             if (f) call(c.part("broadPhase"), "bufferMove", {rt::getField(f, "m_proxy")});
         },
         [](Ctx& c) { call(c.part("broadPhase"), "updatePairs", {rt::Dynamic(c.hook)}); }, none, fixtureParty,
         [](Ctx& c) -> Followed { return {{c.part("broadPhase"), "m_tree"}}; }},
        {"IBroadPhase.rayCast's callback", true, noArm,
         [](Ctx& c) { call(c.part("broadPhase"), "rayCast", {rt::Dynamic(c.hook), rayInput()}); }, whole, noParties,
         [](Ctx& c) -> Followed { return {{c.part("broadPhase"), "m_tree"}}; }},
        {"a creation function in the step's pair search", true, armCreation,
         [](Ctx& c) {
             // Added right before the step, so its pairs are new to the pair search. A radius of
             // 0.6 around (0, 1.5) covers heights 0.9 to 2.1.
             c.made = newBody(worldOf(c), 0, 1.5, 0.6);
             stepWorld(c);
         },
         none, noParties, contactFields},
        {"a creation function in the continuous pass", true, armCreation,
         [](Ctx& c) {
             // A bullet resting just above the ball, paired with it, then fired down through
             // it: the continuous pass meets the ball and, moving the pair on, pairs anew.
             auto w = worldOf(c);
             // A static of the class, so it holds for every world in the process and not just this
             // one.
             rt::setStatic(*rt::findClass("physics.dynamics.PhWorld"), "m_continuousPhysics", true);
             // Not made through newBody, because the bullet flag has to be in the definition
             // before the body is created.
             auto def = make("physics.dynamics.PhBodyDef");
             rt::setField(def, "type", rt::getStatic(*rt::findClass("physics.dynamics.PhBody"), "ph_dynamicBody"));
             rt::setField(def, "position", vec(0, 2.65));
             rt::setField(def, "bullet", true);
             auto b = call(w, "createBody", {def}).object();
             // With no body there is nothing to fire, so neither step is run.
             if (!b) return;
             call(b, "createFixture2", {rt::Dynamic(make("physics.collision.shapes.PhCircleShape", {0.1})), 1.0});
             c.made = b;
             // This site reads no parties from the call, so the subject is named here; otherwise
             // subjectOf would fall back to the ball.
             c.subject = b;
             // The first pairing is not the call this site is about.
             c.fired = true;
             stepWorld(c);
             c.fired = false;
             // Cleared along with the flag, so the second step starts from a count of zero
             // whatever the first pairing added.
             c.calls = 0;
             // At 600 units a second, a step of 1/60 asks for 10 units of travel, a hundred times
             // the bullet's radius of 0.1. Testing only the end position could miss the ball
             // altogether.
             call(b, "setLinearVelocity", {vec(0, -600)});
             stepWorld(c);
         },
         none, noParties, contactFields},
        {"a creation function in PhContactManager.addPair", true, armCreation,
         [](Ctx& c) {
             // No step is run here: the pair is handed to the manager directly, so the new body
             // can stand off at (6, 6) without having to touch the ball.
             auto b = newBody(worldOf(c), 6, 6, 0.5);
             c.made = b;
             call(c.part("contactManager"), "addPair",
                  {call(b, "getFixtureList"), call(c.part("ball"), "getFixtureList")});
         },
         none, noParties, contactFields},
        destructionSite("a destruction function in PhWorld.destroyBody",
                        [](Ctx& c) { call(worldOf(c), "destroyBody", {rt::Dynamic(c.part("ball"))}); }),
        destructionSite("a destruction function in PhBody.DestroyFixture",
                        [](Ctx& c) {
                            auto d = c.part("dynamic");
                            // Takes the head of the list only; further fixtures on the body stay.
                            call(d, "DestroyFixture", {call(d, "getFixtureList")});
                        }),
        destructionSite("a destruction function in PhBody.setActive(false)",
                        [](Ctx& c) { call(c.part("ball"), "setActive", {false}); }),
        destructionSite("a destruction function in PhBody.merge",
                        [](Ctx& c) { call(c.part("dynamic"), "merge", {rt::Dynamic(c.part("ball"))}); }),
        destructionSite("a destruction function in PhBody.setType(static)",
                        [](Ctx& c) {
                            call(c.part("ball"), "setType", {0});
                            // The step belongs to the site, so a contact that outlasts the change
                            // of type can still end while the site is being reached.
                            stepWorld(c);
                        }),
        destructionSite("a destruction function in the step (bodies apart)",
                        [](Ctx& c) {
                            // Moves the ball away from its neighbours; two steps follow, so a
                            // contact still standing after the first has another in which to end.
                            call(c.part("ball"), "setPosition", {vec(8, 8)});
                            stepWorld(c);
                            stepWorld(c);
                        }),
    };
    return list;
}

namespace {

// The subject is held weakly. When none was noted, or its body is already gone, the ball stands
// in, so a disruption may act on a body that was not a party to the call.
rt::Ref<rt::Object> subjectOf(Ctx& c) {
    if (auto s = c.subject.lock()) return s;
    return c.part("ball");
}

// Falls back to the part named "dynamic". If that same body is the subject and no other party was
// noted, as in a fixture query, both lookups give one body.
rt::Ref<rt::Object> otherOf(Ctx& c) {
    if (auto o = c.other.lock()) return o;
    return c.part("dynamic");
}

void destroy(Ctx& c, const rt::Ref<rt::Object>& body) { call(worldOf(c), "destroyBody", {rt::Dynamic(body)}); }

} // namespace

// What the hook may do in the middle of a call. Entries work through subjectOf, otherOf and
// worldOf, so they fit sites that report two parties, one or none.
const std::vector<Disruption>& physicsDisruptions() {
    static const std::vector<Disruption> list = {
        {"destroys the subject's body", [](Ctx& c, const Site&, const rt::Args&) { destroy(c, subjectOf(c)); }},
        {"destroys the other party's body", [](Ctx& c, const Site&, const rt::Args&) { destroy(c, otherOf(c)); }},
        {"destroys every body",
         [](Ctx& c, const Site&, const rt::Args&) {
             auto w = worldOf(c);
             // The list is walked to its end before anything is destroyed, because destroying a
             // body changes the links being followed. These references also keep the objects alive
             // through the second loop. The limit of 64 ends the walk even if the links form a
             // ring.
             std::vector<rt::Ref<rt::Object>> bodies;
             for (rt::Dynamic b = call(w, "getBodyList"); b.isObject() && b.object() && bodies.size() < 64;
                  b = call(b.object(), "getNext"))
                 bodies.push_back(b.object());
             for (auto& b : bodies) {
                 // Caught for each body, so one refusal is reported and the remaining bodies are
                 // still tried.
                 try {
                     destroy(c, b);
                 } catch (const rt::TextError& e) {
                     c.say(std::string("  -> TextError: ") + e.what());
                 }
             }
         }},
        {"lets go of the world, its last hold",
         [](Ctx& c, const Site&, const rt::Args&) {
             // Both holds have to go, or the world would live on through the other. No local
             // reference to it is taken here for the same reason.
             c.heldWorld = nullptr;
             c.world->dropWorld();
         }},
        {"steps the world", [](Ctx& c, const Site&, const rt::Args&) { stepWorld(c); }},
        {"makes the same call again", [](Ctx& c, const Site& s, const rt::Args&) { s.reach(c); }},
        {"makes a joint on the parties' bodies",
         [](Ctx& c, const Site&, const rt::Args&) {
             // One of them may be the body being destroyed.
             auto def = make("physics.dynamics.joints.PhRevoluteJointDef");
             // The other party is the first body and the subject the second, joined at (0, 1).
             // When both lookups fall back to one body, the joint is asked to tie it to itself.
             call(def, "initialize", {rt::Dynamic(otherOf(c)), rt::Dynamic(subjectOf(c)), vec(0, 1)});
             call(worldOf(c), "createJoint", {def});
         }},
        {"makes a fixture on the subject's body",
         [](Ctx& c, const Site&, const rt::Args&) {
             call(subjectOf(c), "createFixture2",
                  {rt::Dynamic(make("physics.collision.shapes.PhCircleShape", {0.4})), 1.0});
         }},
        {"makes a body", [](Ctx& c, const Site&, const rt::Args&) { newBody(worldOf(c), 0, 1.2, 0.5); }},
        {"replaces the contact listener",
         [](Ctx& c, const Site&, const rt::Args&) {
             // Goes through the world's setter, yet changes a field listed in contactFields, so
             // the running caller may have read the old listener before this and the new one
             // after.
             call(worldOf(c), "setContactListener", {rt::Dynamic(make("physics.dynamics.PhContactListener"))});
         }},
        {"replaces the contact filter",
         [](Ctx& c, const Site&, const rt::Args&) {
             call(worldOf(c), "setContactFilter", {rt::Dynamic(make("physics.dynamics.PhContactFilter"))});
         }},
        {"replaces the factory's functions",
         [](Ctx& c, const Site&, const rt::Args&) {
             // The creation function goes back as it was found, armed or not, while the
             // destruction function becomes null. Contacts can still be made, but a later one
             // finds no destruction function in its cell.
             everyCell(c, [](const rt::Ref<rt::Object>& factory, rt::Dynamic create, rt::Dynamic, int a, int b) {
                 rt::callMethod(factory, "addType", {create, rt::Dynamic(), a, b});
             });
         }},
        {"moves a proxy (PhFixture.synchronize)",
         [](Ctx& c, const Site&, const rt::Args&) {
             auto b = subjectOf(c);
             // Null when the body has no fixture, in which case the call below does nothing.
             auto f = call(b, "getFixtureList").object();
             auto xf = call(b, "getTransform");
             auto far = make("physics.common.math.PhTransform");
             // Only the position is set, and only on this transform. The fixture is told of a move
             // from the body's present place to (7, 7), while the body itself is given no new
             // position.
             rt::setField(far, "position", vec(7, 7));
             call(f, "synchronize", {rt::Dynamic(c.part("broadPhase")), xf, rt::Dynamic(far)});
         }},
        {"moves a proxy and replaces the contact listener",
         [](Ctx& c, const Site&, const rt::Args&) {
             auto b = subjectOf(c);
             auto f = call(b, "getFixtureList").object();
             auto far = make("physics.common.math.PhTransform");
             // A short move this time, to (0.3, 1.4) instead of (7, 7), which keeps the proxy
             // among its neighbours.
             rt::setField(far, "position", vec(0.3, 1.4));
             // An error from the move must not end the disruption, since the listener is still to
             // be replaced after it.
             try {
                 call(f, "synchronize", {rt::Dynamic(c.part("broadPhase")), call(b, "getTransform"), rt::Dynamic(far)});
             } catch (const rt::TextError& e) {
                 c.say(std::string("  -> TextError: ") + e.what());
             }
             call(worldOf(c), "setContactListener", {rt::Dynamic(make("physics.dynamics.PhContactListener"))});
         }},
        {"writes the fields the caller follows to null",
         [](Ctx& c, const Site& s, const rt::Args&) { writeFollowed(c, s, rt::Dynamic()); }},
        {"writes the fields the caller follows to another class's object",
         [](Ctx& c, const Site& s, const rt::Args&) {
             // A real object of an unrelated class gets past a test for null, so it tries the
             // caller in a way the entry above cannot.
             writeFollowed(c, s, rt::Dynamic(make("com.brevant.models.Actor")));
         }},
        {"raises the runtime's error",
         [](Ctx&, const Site&, const rt::Args&) { throw rt::TextError("a script's error inside the call"); }},
        {"makes the subject's body inactive",
         [](Ctx& c, const Site&, const rt::Args&) { call(subjectOf(c), "setActive", {false}); }},
        {"makes the subject's body static",
         [](Ctx& c, const Site&, const rt::Args&) {
             call(subjectOf(c), "setType", {rt::getStatic(*rt::findClass("physics.dynamics.PhBody"), "ph_staticBody")});
         }},
        {"merges the subject's body into the other",
         [](Ctx& c, const Site&, const rt::Args&) { call(otherOf(c), "merge", {rt::Dynamic(subjectOf(c))}); }},
        {"splits the subject's body",
         [](Ctx& c, const Site&, const rt::Args&) {
             // Answers true for every fixture, so all of them are chosen, whereas the split site's
             // own answer is true only while the call count is 1.
             call(subjectOf(c), "split",
                  {rt::Dynamic(rt::Function([](const rt::Args&) { return rt::Dynamic(true); }))});
         }},
    };
    return list;
}

namespace {

// Copies entries in the order of the names, not of the list. Names are compared by their text, and
// one that matches nothing is passed over without a word.
std::vector<Disruption> picked(const std::vector<Disruption>& from, std::initializer_list<const char*> names) {
    std::vector<Disruption> out;
    for (const char* n : names)
        for (const Disruption& d : from)
            if (std::string(d.name) == n) out.push_back(d);
    return out;
}

} // namespace

// The entries are found by name, so a rename in physicsDisruptions has to be repeated here. An
// inner name that no longer matches just drops out, but "steps the world" is taken with [0] and
// must match, or an empty vector is indexed.
const std::vector<Disruption>& physicsDeepDisruptions() {
    // The world's own step nested inside the call (the call may be inside a
    // step already), then what a nested step's end must not make safe.
    static const std::vector<Disruption> list =
        twoDeep({keepingLock(picked(physicsDisruptions(), {"steps the world"})[0], worldOf)},
                picked(physicsDisruptions(), {"destroys the subject's body", "destroys every body", "makes a body",
                                              "makes a joint on the parties' bodies",
                                              "lets go of the world, its last hold"}));
    return list;
}

} // namespace sweep_reentry
