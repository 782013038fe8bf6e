// The engine with physics on, for the end-to-end tests: the real program entry
// with project settings of its own (the game itself keeps physics off), a
// scene behaviour that traces what the world does (collisions, region events
// and where every actor came to rest) and one that acts on the world through
// the scripting interface the way a game's behaviours would.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "ApplicationMain.h"
#include "com/brevant/AssetLoader.h"
#include "com/brevant/Engine.h"
#include "com/brevant/behavior/SceneScript.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/Region.h"
#include "com/brevant/models/actor/Collision.h"
#include "physics/PhysicsClasses.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/joints/PhLineJoint.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/IntMap.h"
#include "runtime/Trace.h"

namespace physicsdemo {

using com::brevant::Engine;
using com::brevant::models::Actor;
using com::brevant::models::Region;

// Project settings: the demo's one scene, with the physics world on.
class Settings : public com::brevant::AssetLoader {
public:
    // The initSceneID given here has to be a key that loadScenes puts in its map; both are 1, so
    // changing one means changing the other.
    static void describe(rt::ClassBuilder<Settings>& c) {
        c.name("scripts.MyAssets")
            .base<com::brevant::AssetLoader>()
            .staticProperty("stageWidth", [] { return rt::Dynamic(1024); })
            .staticProperty("stageHeight", [] { return rt::Dynamic(704); })
            .staticProperty("initSceneID", [] { return rt::Dynamic(1); })
            .staticProperty("physicsMode", [] { return rt::Dynamic(0); })
            .staticProperty("gameScale", [] { return rt::Dynamic(1.0); })
            .staticProperty("gameImageBase", [] { return rt::Dynamic(std::string("1x")); })
            .staticProperty("startInFullScreen", [] { return rt::Dynamic(false); })
            .staticProperty("debugDraw", [] { return rt::Dynamic(true); })
            .factory([](const rt::Args&) { return std::make_shared<Settings>(); });
    }
    // Leaves the map as it came: the demo adds no resources of its own.
    void loadResources(const rt::Ref<rt::StringMap>&) override {}
    void loadScenes(const rt::Ref<rt::IntMap>& scenes) override {
        if (scenes) scenes->set(1, std::string("Physics"));
    }
};

// The ID keeps two actors of one name apart, both in the trace and in the pairs Probe remembers:
// "Crate#8" and "Crate#9".
std::string label(const Actor& a) { return a.name() + "#" + std::to_string(a.ID); }

// One decimal keeps tiny differences in the simulation out of the trace: 12.34 becomes "12.3". A
// value too long for the buffer is cut short by snprintf rather than written past its end.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// Traces each first collision of a pair, each region event, and at the report step the
// place of every actor: "rest <name>#<id> x=<left> y=<top> angle=<degrees>".
class Probe : public com::brevant::behavior::SceneScript {
public:
    static void describe(rt::ClassBuilder<Probe>& c) {
        c.name("scripts.PhysicsProbe")
            .base<com::brevant::behavior::SceneScript>()
            .attribute("_ReportStep", "ReportStep", &Probe::reportStep);
    }

    // Listeners go to the regions and actors the engine holds at this moment; one made later gets
    // none from here, which is why Show watches its own regions. Without an engine it returns
    // before the update listener is added, so no report is made either.
    void init() override {
        auto e = Engine::engine;
        if (!e) return;
        if (e->regions)
            e->regions->forEach([&](int, const Engine::ObjRef& r) {
                auto region = std::dynamic_pointer_cast<Region>(r);
                if (!region) return;
                // Copied into both listeners, which run long after this loop has ended and so
                // cannot refer to its locals.
                std::string name = region->name();
                addActorEntersRegionListener(rt::Dynamic(r), rt::Function([name](const rt::Args& a) {
                    if (auto actor = a.empty() ? nullptr : a[0].objectAs<Actor>())
                        rt::traceHere("enters " + name + ": " + label(*actor));
                    return rt::Dynamic();
                }));
                addActorExitsRegionListener(rt::Dynamic(r), rt::Function([name](const rt::Args& a) {
                    if (auto actor = a.empty() ? nullptr : a[0].objectAs<Actor>())
                        rt::traceHere("leaves " + name + ": " + label(*actor));
                    return rt::Dynamic();
                }));
            });
        if (e->allActors)
            e->allActors->forEach([&](int, const Engine::ObjRef& o) {
                auto actor = std::dynamic_pointer_cast<Actor>(o);
                // Terrain gets no listener of its own; a crate landing on it is still traced from
                // the crate's side, marked "(terrain)".
                if (!actor || actor->isRegion || actor->isTerrainRegion || actor->isTerrain) return;
                addCollisionListener(rt::Dynamic(o), rt::Function([this](const rt::Args& a) {
                    auto c = a.empty() ? nullptr : a[0].objectAs<com::brevant::models::actor::Collision>();
                    // reportHit dereferences both actors, so a collision lacking either one is
                    // dropped here.
                    if (c && c->thisActor && c->otherActor) reportHit(*c);
                    return rt::Dynamic();
                }));
            });
        addWhenUpdatedListener(rt::Dynamic(), rt::Function([this](const rt::Args&) {
            // The counter goes up before the comparison, so the first update is step 1 and the
            // report comes once, on the update whose number equals reportStep. The cast drops
            // fractions (300.9 acts as 300), and a value below 1 gives no report.
            if (++steps == static_cast<int>(reportStep)) reportPlaces();
            return rt::Dynamic();
        }));
    }

    double reportStep = 300;

private:
    void reportHit(const com::brevant::models::actor::Collision& c) {
        std::string one = label(*c.thisActor), two = label(*c.otherActor);
        // The pair is ordered: A hitting B and B hitting A are two entries, so each side's
        // listener can trace its own line once. Later contacts of the same pair find their entry
        // and stop here.
        if (!seen.insert({one, two}).second) return;
        rt::traceHere("hit " + one + " -> " + two + (c.thisCollidedWithTerrain ? " (terrain)" : ""));
    }

    void reportPlaces() {
        auto e = Engine::engine;
        if (!e || !e->allActors) return;
        e->allActors->forEach([](int, const Engine::ObjRef& o) {
            auto a = std::dynamic_pointer_cast<Actor>(o);
            // The body is needed for the awake flag below. Unlike the filter in init, this one
            // lets actors marked isTerrain through, so those with a body are listed too.
            if (!a || !a->body || a->isRegion || a->isTerrainRegion) return;
            rt::traceHere("rest " + label(*a) + " x=" + number(a->getX(false)) + " y=" + number(a->getY(false)) +
                          " angle=" + number(a->getAngleInDegrees()) + " awake=" + (a->body->isAwake() ? "1" : "0"));
        });
    }

    int steps = 0;
    std::set<std::pair<std::string, std::string>> seen;
};

std::string restOf(const Actor& a) {
    return label(a) + " x=" + number(a.getX(false)) + " y=" + number(a.getY(false));
}

// Acts through the scripting interface: makes a box and a circular region (tracing their sizes
// and who enters and leaves them), moves and grows a crate by tweens, places a colliding tile
// under a crate, and at ActStep takes the tile away and switches a slider's limit off.
class Show : public com::brevant::behavior::SceneScript {
public:
    // The attributes tie the step numbers to fields, whose initial values serve as defaults.
    // actStep should leave the tweens started at tweenStep time to finish, since act traces their
    // outcome as "grown".
    static void describe(rt::ClassBuilder<Show>& c) {
        c.name("scripts.PhysicsShow")
            .base<com::brevant::behavior::SceneScript>()
            .attribute("_TweenStep", "TweenStep", &Show::tweenStep)
            .attribute("_ActStep", "ActStep", &Show::actStep);
    }

    void init() override {
        watch(createBoxRegion(20, 200, 60, 40), "Box");
        watch(createCircularRegion(30, 300, 20), "Round");
        // Row 15, column 8 of the main layer, under the ledge: the crate above lands on it.
        setTileAt(15, 8, 0, "1", 19, 0);
        addWhenUpdatedListener(rt::Dynamic(), rt::Function([this](const rt::Args&) {
            ++steps;
            // Two separate tests rather than an else: if both fields name the same step, the
            // tweens start first and act follows in the same update.
            if (steps == static_cast<int>(tweenStep)) startTweens();
            if (steps == static_cast<int>(actStep)) act();
            return rt::Dynamic();
        }));
    }

    double tweenStep = 100;
    double actStep = 350;

private:
    void watch(const rt::Dynamic& made, const std::string& name) {
        auto region = made.objectAs<Region>();
        // A failed creation is traced, so a test sees a line saying so instead of merely missing
        // the region's events.
        if (!region) {
            rt::traceHere("no region " + name);
            return;
        }
        rt::traceHere("region " + name + " " + restOf(*region) + " w=" + number(region->getWidth()) +
                      " h=" + number(region->getHeight()));
        addActorEntersRegionListener(made, rt::Function([name](const rt::Args& a) {
            if (auto actor = a.empty() ? nullptr : a[0].objectAs<Actor>()) rt::traceHere("enters " + name + ": " + label(*actor));
            return rt::Dynamic();
        }));
        addActorExitsRegionListener(made, rt::Function([name](const rt::Args& a) {
            if (auto actor = a.empty() ? nullptr : a[0].objectAs<Actor>()) rt::traceHere("leaves " + name + ": " + label(*actor));
            return rt::Dynamic();
        }));
    }

    // Looks the actor up afresh on each call, so Show keeps no pointer between steps. The result
    // is null without an engine or when the ID gives no Actor, and callers have to check it.
    static std::shared_ptr<Actor> actor(int id) {
        return Engine::engine ? Engine::engine->getActor(id).objectAs<Actor>() : nullptr;
    }

    void startTweens() {
        auto mover = actor(8);
        if (!mover) return;
        // Traced before the tweens begin, as the starting place to compare with the "grown" line
        // from act.
        rt::traceHere("moving " + restOf(*mover));
        mover->moveTo(380, 450, 1, rt::Dynamic());
        mover->growTo(2, 2, 1, rt::Dynamic());
    }

    // The size of an actor's body in pixels, from its first fixture's polygon.
    static std::string bodySize(const Actor& a) {
        // Gives "none" when there is no body, no fixture, or a first fixture that is not a
        // polygon, such as a circle. Further fixtures are not measured.
        auto* fixture = a.body ? a.body->getFixtureList() : nullptr;
        auto* poly = fixture ? dynamic_cast<physics::collision::shapes::PhPolygonShape*>(fixture->getShape()) : nullptr;
        if (!poly || poly->getVertexCount() == 0) return "none";
        // The bounds start inside out, so the first vertex replaces all four. Vertices are
        // relative to the body, so turning it does not change the result. With a scale of 10, a
        // box from -1.6 to 1.6 both ways gives "32.0x32.0".
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (int i = 0; i < poly->getVertexCount(); ++i) {
            const auto& v = poly->getVertices()[i];
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        return number((x1 - x0) * Engine::physicsScale) + "x" + number((y1 - y0) * Engine::physicsScale);
    }

    // Each state is traced before it is undone: the crate's place while the tile still holds it,
    // then the lift's while the limit still does. A missing mover or crate just leaves out its
    // line; a missing lift or joint is traced and ends the method, by which time the tile is
    // already gone.
    void act() {
        if (auto mover = actor(8))
            rt::traceHere("grown " + restOf(*mover) + " body=" + bodySize(*mover) +
                          " contacts=" + std::to_string(mover->contactCount));
        if (auto crate = actor(9)) rt::traceHere("tile holds " + restOf(*crate));
        // Row, column and layer must match those given to setTileAt in init, or the crate keeps
        // its support.
        removeTileAt(15, 8, 0, "1");
        auto lift = actor(10);
        auto joint = Engine::engine ? Engine::engine->getJoint(2).objectAs<physics::dynamics::joints::PhLineJoint>()
                                    : nullptr;
        if (!lift || !joint) {
            rt::traceHere("no lift or no joint");
            return;
        }
        // The factor of 10 turns the joint's physics units into pixels, like the places beside it:
        // 1.5 is traced as 15.0.
        rt::traceHere("limit holds " + restOf(*lift) + " translation=" + number(joint->getJointTranslation() * 10));
        joint->enableLimit(false);
    }

    int steps = 0;
};

// Handed to ApplicationMain::run as a callback, not called in main. A new demo class needs a line
// here to be registered under the name its describe gives.
void registerDemo() {
    physics::registerPhysicsClasses();
    rt::registerClass<Settings>();
    rt::registerClass<Probe>();
    rt::registerClass<Show>();
}

}  // namespace physicsdemo

int main(int argc, char** argv) { return ApplicationMain::run(argc, argv, physicsdemo::registerDemo); }
