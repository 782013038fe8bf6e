#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/ActorClasses.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/actor/Group.h"
#include "com/brevant/models/collision/Grid.h"
#include "com/brevant/models/collision/Hitbox.h"
#include "com/brevant/models/collision/Masklist.h"
#include "engine/io/MemoryGameData.h"
#include "com/brevant/behavior/Script.h"
#include "physics/PhysicsClasses.h"
#include "physics/dynamics/PhWorld.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tweener.h"
#include "runtime/IntMap.h"
#include "runtime/ObjectMap.h"

// An engine with the built-in groups and a collision table in which players
// (0) collide with terrain (1) and actors (3), and actors with terrain.
class ActorFixture : public ::testing::Test {
protected:
    using Actor = com::brevant::models::Actor;
    using Engine = com::brevant::Engine;
    using GameModel = com::brevant::models::GameModel;
    using Group = com::brevant::models::actor::Group;
    using Hitbox = com::brevant::models::collision::Hitbox;
    using Masklist = com::brevant::models::collision::Masklist;
    using Grid = com::brevant::models::collision::Grid;

    void SetUp() override {
        Engine::resetStatics();
        Engine::NO_PHYSICS = true;
        Engine::SCALE = 1;
        com::brevant::models::registerActorClasses();
        savedModel = GameModel::instance;
        savedMap = GameModel::collisionMap;
        GameModel::instance = std::make_shared<GameModel>(xmlRoot(
            "<game name=\"G\" width=\"640\" height=\"480\" awidth=\"640\" aheight=\"480\" scale=\"1\"><collisions/>"
            "<atlases/><autotileFormats/><groups/><cgroups><p g1=\"0\" g2=\"1\"/><p g1=\"0\" g2=\"3\"/>"
            "<p g1=\"3\" g2=\"1\"/></cgroups><attributes/></game>"));
        engine = std::make_shared<Engine>();
        engine->groups = rt::IntMap::make();
        for (int id : {-2, 0, 1, 2, 3}) engine->groups->set(id, rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<Group>(id, "g"))));
        engine->regions = std::make_shared<Engine::ObjectTable>(16, true);
        engine->allActors = std::make_shared<Engine::ObjectTable>(16, true);
        engine->hudActors = std::make_shared<Engine::ObjectTable>(16, true);
    }

    void TearDown() override {
        for (auto& a : made) a->destroy();
        made.clear();
        platform::tween::Tweener::reset();
        GameModel::instance = savedModel;
        GameModel::collisionMap = savedMap;
        Engine::resetStatics();
    }

    // Physics on: the engine's own world (gravity down the screen), listener and
    // filter; with no screen here, nothing is put to rest for being off it.
    physics::dynamics::PhWorld* startPhysics() {
        physics::registerPhysicsClasses();
        Engine::NO_PHYSICS = false;
        engine->gravityY = 10;
        engine->initPhysics();
        auto* world = dynamic_cast<physics::dynamics::PhWorld*>(engine->world.get());
        world->setScreenBounds(nullptr);
        return world;
    }

    // The actors a test made go first; the terrain and joints go with the scene,
    // as at a switch, and the world with them.
    void endPhysics() {
        for (auto& a : made) a->destroy();
        made.clear();
        engine->cleanup();
        com::brevant::behavior::Script::engine = nullptr;
        platform::tween::Tweener::setClock(nullptr);
    }

    // The tables creating, recycling and killing actors of a type use.
    void useActorTables() {
        engine->actorsOfType = rt::IntMap::make();
        engine->recycledActorsOfType = rt::IntMap::make();
        engine->actorsPerLayer = rt::IntMap::make();
        engine->defaultGroup = std::make_shared<platform::display::Sprite>();
        engine->whenTypeGroupDiesListeners = rt::ObjectMap::make();
        engine->whenTypeGroupCreatedListeners = rt::ObjectMap::make();
    }

    // What fn prints, through std::cout and to standard output alike.
    template <class F>
    static std::string output(F fn) {
        std::ostringstream captured;
        auto* old = std::cout.rdbuf(captured.rdbuf());
        testing::internal::CaptureStdout();
        fn();
        std::string text = testing::internal::GetCapturedStdout();
        std::cout.rdbuf(old);
        return text + captured.str();
    }

    Group& group(int id) { return *engine->groups->get(id).objectAs<Group>(); }

    // A w x h actor with one solid hitbox of its size, its top-left corner at (x, y).
    std::shared_ptr<Actor> actor(int id, int groupID, double x, double y, int w, int h, bool solid = true) {
        Actor::Args args;
        args.engine = engine.get();
        args.ID = id;
        args.groupID = groupID;
        auto a = Actor::create(args);
        a->cacheWidth = w;
        a->cacheHeight = h;
        std::vector<std::shared_ptr<com::brevant::models::collision::Mask>> boxes{
            std::make_shared<Hitbox>(w, h, 0, 0, solid, GameModel::INHERIT_ID)};
        a->set_shape(Masklist::make(boxes, a));
        a->HITBOX = a->_mask;
        a->resetReal(x + w / 2, y + h / 2);
        group(groupID).addChild(a);
        engine->allActors->set(id, a);
        made.push_back(a);
        return a;
    }

    // The tile-collision actor of a grid of 16 x 16 tiles with the given solid cells.
    std::shared_ptr<Actor> tiles(int columns, int rows, const std::vector<std::pair<int, int>>& solid) {
        auto grid = std::make_shared<Grid>(columns * 16, rows * 16, 16, 16);
        for (auto [c, r] : solid) grid->setTile(c, r);
        Actor::Args args;
        args.engine = engine.get();
        args.ID = Actor::TILE_ACTOR_ID;
        args.groupID = GameModel::TERRAIN_ID;
        args.width = columns * 16;
        args.height = rows * 16;
        args.shape = rt::Dynamic(rt::Ref<rt::Object>(grid));
        auto a = Actor::create(args);
        a->resetReal(0, 0);
        a->colX = a->colY = 0;
        group(GameModel::TERRAIN_ID).addChild(a);
        made.push_back(a);
        return a;
    }

    std::shared_ptr<Engine> engine;
    std::vector<std::shared_ptr<Actor>> made;
    std::shared_ptr<GameModel> savedModel;
    std::vector<std::vector<bool>> savedMap;
};
