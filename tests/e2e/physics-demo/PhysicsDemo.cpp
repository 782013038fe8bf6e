// The engine with physics on, for the end-to-end tests: the real program entry
// with project settings of its own (the game itself keeps physics off) and a
// scene behaviour that traces what the world does: collisions, region events
// and where every actor came to rest.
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
#include "physics/dynamics/PhBody.h"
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
    void loadResources(const rt::Ref<rt::StringMap>&) override {}
    void loadScenes(const rt::Ref<rt::IntMap>& scenes) override {
        if (scenes) scenes->set(1, std::string("Physics"));
    }
};

std::string label(const Actor& a) { return a.name() + "#" + std::to_string(a.ID); }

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

    void init() override {
        auto e = Engine::engine;
        if (!e) return;
        if (e->regions)
            e->regions->forEach([&](int, const Engine::ObjRef& r) {
                auto region = std::dynamic_pointer_cast<Region>(r);
                if (!region) return;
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
                if (!actor || actor->isRegion || actor->isTerrainRegion || actor->isTerrain) return;
                addCollisionListener(rt::Dynamic(o), rt::Function([this](const rt::Args& a) {
                    auto c = a.empty() ? nullptr : a[0].objectAs<com::brevant::models::actor::Collision>();
                    if (c && c->thisActor && c->otherActor) reportHit(*c);
                    return rt::Dynamic();
                }));
            });
        addWhenUpdatedListener(rt::Dynamic(), rt::Function([this](const rt::Args&) {
            if (++steps == static_cast<int>(reportStep)) reportPlaces();
            return rt::Dynamic();
        }));
    }

    double reportStep = 300;

private:
    void reportHit(const com::brevant::models::actor::Collision& c) {
        std::string one = label(*c.thisActor), two = label(*c.otherActor);
        if (!seen.insert({one, two}).second) return;
        rt::traceHere("hit " + one + " -> " + two + (c.thisCollidedWithTerrain ? " (terrain)" : ""));
    }

    void reportPlaces() {
        auto e = Engine::engine;
        if (!e || !e->allActors) return;
        e->allActors->forEach([](int, const Engine::ObjRef& o) {
            auto a = std::dynamic_pointer_cast<Actor>(o);
            if (!a || !a->body || a->isRegion || a->isTerrainRegion) return;
            rt::traceHere("rest " + label(*a) + " x=" + number(a->getX(false)) + " y=" + number(a->getY(false)) +
                          " angle=" + number(a->getAngleInDegrees()) + " awake=" + (a->body->isAwake() ? "1" : "0"));
        });
    }

    int steps = 0;
    std::set<std::pair<std::string, std::string>> seen;
};

void registerDemo() {
    physics::registerPhysicsClasses();
    rt::registerClass<Settings>();
    rt::registerClass<Probe>();
}

}  // namespace physicsdemo

int main(int argc, char** argv) { return ApplicationMain::run(argc, argv, physicsdemo::registerDemo); }
