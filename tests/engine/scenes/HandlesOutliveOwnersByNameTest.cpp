// A script may keep whatever it reached by name for as long as it likes: an
// actor, a region, a layer, a tile layer, the engine's world. Whatever ended
// their owner (the scene's cleanup, the engine going, the actor killed or
// removed, the layer removed), reading, writing and calling through the handle
// by name gives a sane value or the runtime's error naming class and member,
// never freed memory (the sanitizer pass checks the "never").
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/scene/Layer.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "engine/scenes/HeadlessSample.h"
#include "runtime/Class.h"
#include "runtime/IntHashTable.h"
#include "runtime/IntMap.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace {

using com::brevant::Engine;
using Handle = rt::Ref<rt::Object>;

// What the scene made that a script can reach, taken the way a script takes it.
struct Held {
    Handle actor, region, layer, tileLayer, scene, world;
};

Held takeHandles(Engine& e) {
    Held h;
    if (e.allActors)
        for (const Engine::ObjRef& a : e.allActors->values())
            if (!h.actor) h.actor = a;
    if (e.regions)
        for (const Engine::ObjRef& r : e.regions->values())
            if (!h.region) h.region = r;
    if (e.layers)
        for (const Engine::ObjRef& l : e.layers->values()) {
            auto layer = std::dynamic_pointer_cast<com::brevant::models::scene::Layer>(l);
            if (!layer) continue;
            if (!h.layer) h.layer = layer;
            if (!h.tileLayer && layer->tiles) h.tileLayer = layer->tiles;
        }
    h.scene = e.scene;
    h.world = e.world;
    return h;
}

// How the owner ended: each leaves the game running, or gone, as it says.
enum class Ending { SceneCleanup, EngineGone, ActorKilled, ActorRemoved, LayerRemoved };

const char* nameOf(Ending e) {
    switch (e) {
        case Ending::SceneCleanup: return "scene cleanup";
        case Ending::EngineGone: return "engine gone";
        case Ending::ActorKilled: return "actor killed";
        case Ending::ActorRemoved: return "actor removed";
        case Ending::LayerRemoved: return "layer removed";
    }
    return "?";
}

// One access by name: a value, or the runtime's error, which must name the member.
struct Access {
    const char* handle;  // which handle of Held
    const char* what;    // "read x", "write x", "call m"
    std::function<rt::Dynamic(const Handle&)> run;
    const char* member;  // what an error must name
};

Handle pick(const Held& h, const std::string& which) {
    if (which == "actor") return h.actor;
    if (which == "region") return h.region;
    if (which == "layer") return h.layer;
    if (which == "tileLayer") return h.tileLayer;
    if (which == "scene") return h.scene;
    return h.world;
}

std::vector<Access> accesses() {
    using D = rt::Dynamic;
    return {
        {"actor", "read engine", [](const Handle& o) { return rt::getField(o, "engine"); }, "Actor.engine"},
        {"actor", "write engine null", [](const Handle& o) { return rt::setField(o, "engine", D()); }, "Actor.engine"},
        {"actor", "read body", [](const Handle& o) { return rt::getField(o, "body"); }, "Actor.body"},
        {"actor", "read realX", [](const Handle& o) { return rt::getField(o, "realX"); }, "realX"},
        {"actor", "write realX", [](const Handle& o) { return rt::setField(o, "realX", D(3.5)); }, "realX"},
        {"actor", "call getX", [](const Handle& o) { return rt::callMethod(o, "getX", {}); }, "Actor.getX"},
        {"actor", "call setX", [](const Handle& o) { return rt::callMethod(o, "setX", {D(4.0)}); }, "Actor.setX"},
        {"actor", "call moveBy", [](const Handle& o) { return rt::callMethod(o, "moveBy", {D(1.0), D(1.0)}); },
         "Actor.moveBy"},
        {"actor", "call getGroup", [](const Handle& o) { return rt::callMethod(o, "getGroup", {}); },
         "Actor.getGroup"},
        {"actor", "call moveToTop", [](const Handle& o) { return rt::callMethod(o, "moveToTop", {}); },
         "Actor.moveToTop"},
        {"actor", "call makeAlwaysSimulate", [](const Handle& o) { return rt::callMethod(o, "makeAlwaysSimulate", {}); },
         "Actor.makeAlwaysSimulate"},
        {"actor", "call anchorToScreen", [](const Handle& o) { return rt::callMethod(o, "anchorToScreen", {}); },
         "Actor.anchorToScreen"},
        {"actor", "call die", [](const Handle& o) { return rt::callMethod(o, "die", {}); }, "Actor.die"},
        {"region", "read engine", [](const Handle& o) { return rt::getField(o, "engine"); }, "engine"},
        {"region", "call getX", [](const Handle& o) { return rt::callMethod(o, "getX", {}); }, "getX"},
        {"region", "call every member", nullptr, ""},
        {"actor", "call every member", nullptr, ""},
        {"layer", "read name", [](const Handle& o) { return rt::getField(o, "layerName"); }, "layerName"},
        {"layer", "call every member", nullptr, ""},
        {"tileLayer", "read scene", [](const Handle& o) { return rt::getField(o, "scene"); }, "TileLayer.scene"},
        {"tileLayer", "write scene", [](const Handle& o) { return rt::setField(o, "scene", D()); },
         "TileLayer.scene"},
        {"tileLayer", "call draw", [](const Handle& o) { return rt::callMethod(o, "draw", {D(0), D(0)}); },
         "TileLayer.draw"},
        {"scene", "read ID", [](const Handle& o) { return rt::getField(o, "ID"); }, "Scene.ID"},
    };
}

// Ends the owner of the held handles the way the row says, by name where a script could.
void end(HeadlessSample& game, const Held& h, Ending how, std::unique_ptr<HeadlessSample>& owner) {
    Handle engine = game.engine;
    switch (how) {
        case Ending::SceneCleanup: rt::callMethod(engine, "cleanup", {}); break;
        case Ending::EngineGone: owner.reset(); break;
        case Ending::ActorKilled:
            if (h.actor) rt::callMethod(h.actor, "die", {});
            game.frame();
            break;
        case Ending::ActorRemoved:
            if (h.actor) rt::callMethod(engine, "removeActor", {rt::Dynamic(h.actor)});
            game.frame();
            break;
        case Ending::LayerRemoved:
            if (h.layer) rt::callMethod(engine, "removeLayer", {rt::Dynamic(h.layer)});
            game.frame();
            break;
    }
}

// A value, or an error naming the member; anything else (another exception) fails.
void expectSaneOrNamed(const Access& a, const Handle& o, Ending how) {
    SCOPED_TRACE(std::string(nameOf(how)) + ": " + a.handle + " " + a.what);
    try {
        a.run(o);
    } catch (const rt::TextError& e) {
        EXPECT_NE(std::string(e.what()).find(a.member), std::string::npos) << e.what();
    }
}

// Every member of a held object, called with no arguments: nothing may follow
// a link that is gone; a refusal is the runtime's error.
void callEveryMember(const Handle& o, Ending how) {
    for (const std::string& m : o->getClass()->methodNames()) {
        SCOPED_TRACE(std::string(nameOf(how)) + ": " + o->getClass()->name() + "." + m);
        try {
            rt::callMethod(o, m, {});
        } catch (const rt::TextError&) {
        }
    }
}

class HandlesOutliveOwnersByNameTest : public ::testing::TestWithParam<Ending> {};

TEST_P(HandlesOutliveOwnersByNameTest, ReadWriteAndCallGiveAValueOrTheRuntimeError) {
    const Ending how = GetParam();
    for (const Access& a : accesses()) {
        auto game = std::make_unique<HeadlessSample>();
        ASSERT_TRUE(game->engine && game->engine->scene);
        game->frame();
        Held h = takeHandles(*game->engine);
        ASSERT_TRUE(h.actor && h.layer && h.scene) << "the demo scene has actors and layers";
        Handle o = pick(h, a.handle);
        if (!o) continue;
        end(*game, h, how, game);
        if (!a.run) {
            callEveryMember(o, how);
        } else {
            expectSaneOrNamed(a, o, how);
        }
        if (a.handle == std::string("actor") && how == Ending::EngineGone) {
            EXPECT_TRUE(rt::getField(o, "engine").isNull()) << "the engine cut its actor's link as it went";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, HandlesOutliveOwnersByNameTest,
                         ::testing::Values(Ending::SceneCleanup, Ending::EngineGone, Ending::ActorKilled,
                                           Ending::ActorRemoved, Ending::LayerRemoved),
                         [](const ::testing::TestParamInfo<Ending>& i) {
                             std::string n = nameOf(i.param);
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

// The link an actor keeps to its engine, written by name to an engine nobody
// keeps, reads null once that engine is gone: it cut the link as it went.
TEST(ActorEngineLinkByNameTest, AnEngineNobodyKeepsLeavesNoLinkBehind) {
    HeadlessSample game;
    ASSERT_TRUE(game.engine && game.engine->allActors);
    Handle actor;
    for (const Engine::ObjRef& a : game.engine->allActors->values()) actor = a;
    ASSERT_TRUE(actor);
    EXPECT_EQ(rt::getField(actor, "engine").object(), game.engine);
    rt::setField(actor, "engine", rt::Dynamic(rt::createEmptyInstance("com.brevant.Engine")));
    EXPECT_TRUE(rt::getField(actor, "engine").isNull());
    rt::callMethod(actor, "getX", {});
    // A number is no engine: it stores null.
    rt::setField(actor, "engine", rt::Dynamic(rt::Ref<rt::Object>(game.engine)));
    EXPECT_EQ(rt::setField(actor, "engine", rt::Dynamic(3)), rt::Dynamic(3));
    EXPECT_TRUE(rt::getField(actor, "engine").isNull());
    rt::setField(actor, "engine", rt::Dynamic(rt::Ref<rt::Object>(game.engine)));
    EXPECT_EQ(rt::getField(actor, "engine").object(), game.engine);
    auto made = rt::createInstance("com.brevant.models.Actor",
                                   {rt::Dynamic(rt::createEmptyInstance("com.brevant.Engine"))});
    EXPECT_TRUE(rt::getField(made, "engine").isNull());
}

}  // namespace
