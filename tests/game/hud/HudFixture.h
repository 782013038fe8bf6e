#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DefaultAssetLibrary.h"
#include "com/brevant/Data.h"
#include "com/brevant/models/actor/ActorType.h"
#include "game/movement/RiderFixture.h"
#include "platform/display/Sprite.h"
#include "platform/media/BitmapData.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"
#include "runtime/IntMap.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

// The player actor (type 0) with the real riding, trick and timer behaviours,
// and display actors of the given types carrying their real sheets and the
// sample data's animations (names and frame counts). The data set's folder is
// the working directory, so the sheets find their pictures. held() makes the
// player's behaviours hold what a test writes into them without stepping;
// ride() runs them all.
class HudFixture : public RiderFixture {
protected:
    using ActorType = com::brevant::models::actor::ActorType;
    using Data = com::brevant::Data;

    void SetUp() override {
        RiderFixture::SetUp();
        previousDir = platform::system::FileSystem::workingDirectory();
        platform::system::FileSystem::setWorkingDirectory(std::string(WG_BINARY_DIR) + "/sample");
        platform::system::Assets::unregisterAll();
        DefaultAssetLibrary::install();
        Data::instance = std::make_shared<Data>();
        Data::instance->resources = rt::IntMap::make();
        Data::instance->resources->set(
            0, rt::Ref<rt::Object>(std::make_shared<ActorType>(0, 0, "Skater", 0, 1, com::brevant::io::BehaviorValues{},
                                                               nullptr, 1, true, true, true)));
        engine->actorsOfType = rt::IntMap::make();
        engine->hudLayer = std::make_shared<platform::display::Sprite>();
        setGame(gameattr::MAP_CHOOSER, "map0");
        setGame(gameattr::LIST_TARGET, rt::Array::make());
        setGame(gameattr::LIST_HIGHSCORE, rt::Array::make());
        setGame(gameattr::LIST_PTS, rt::Array::make());
    }

    void TearDown() override {
        huds.clear();
        RiderFixture::TearDown();
        Data::reset();
        platform::system::Assets::unregisterAll();
        platform::system::FileSystem::setWorkingDirectory(previousDir);
    }

    // The animations of each display actor type in the sample data: names and frame counts.
    static const std::vector<std::pair<std::string, int>>& animationsOf(int type) {
        static const std::map<int, std::vector<std::pair<std::string, int>>> table = {
            {36, {{"shadow", 160}}},
            {71, {{"flipspeed", 4}}},
            {73, {{"stance", 8}}},
            {75, {{"left", 2}, {"right", 2}, {"none", 1}}},
            {94, {{"shuv", 12}}},
            {96, {{"flip", 2}}},
            {101, {{"tile", 12}}},
            {103, {{"green", 3}, {"blue", 2}, {"red", 4}, {"yellow", 5}, {"empty", 1}}},
            {105, {{"speed", 13}}},
            {107, {{"timer", 19}}},
            {109, {{"timer", 12}, {"onspot", 3}}},
            {111, {{"digit", 10}}},
            {113, {{"digit", 10}}},
            {183, {{"bumper", 4}}},
            {185, {{"digit", 10}}},
            {187, {{"digit", 10}}},
        };
        return table.at(type);
    }

    // A display actor of the type at (x, y), its sheet created and started; on
    // the given layer container when there is one, as the scene puts it there.
    std::shared_ptr<Actor> hud(int type, double x = 0, double y = 0,
                               const std::shared_ptr<platform::display::Sprite>& layer = nullptr) {
        auto a = actor(100 + static_cast<int>(huds.size()), 3, x, y, 0, 0);
        a->typeID = type;
        int id = 0;
        for (const auto& [name, frames] : animationsOf(type)) {
            auto sheet = platform::media::BitmapData::create(4 * frames, 4, true, 0xFF808080);
            a->addAnim(id++, name, rt::Dynamic(rt::Ref<rt::Object>(sheet)), frames, frames, 1, 2, 2,
                       std::vector<int>(static_cast<std::size_t>(frames), 1000), false, nullptr);
        }
        a->switchAnimation(animationsOf(type).front().first);
        if (layer) layer->addChild(a->view);
        auto b = std::make_shared<Behavior>(rt::Dynamic(rt::Ref<rt::Object>(a)), engine, 1,
                                            "ActorEvents_" + std::to_string(type),
                                            "scripts.ActorEvents_" + std::to_string(type), true, false,
                                            rt::StringMap::make(), "actor", false);
        a->behaviors->add(b);
        ofType(type, a);
        ::testing::internal::CaptureStdout();
        a->initScripts();
        traces += ::testing::internal::GetCapturedStdout();
        huds[type] = a;
        return a;
    }

    // The player on flat ground with every behaviour the sheets read; only `live` ones step.
    void held(double x = 1600, double y = 960, std::vector<std::string> live = {}) {
        build(x, y, live, false);
        set("INPUT", "_TrickSTATE", "none");
        set("INPUT", "_RotationSTATE", "none");
        set("INPUT", "_FlipSpeedSTATE", "none");
        set("GROUND", "_TransTYPE", "none");
        set("PHYSIC", "_isGrounded", true);
    }
    // The whole player, every behaviour stepping, in the game data's order.
    void ride(double x = 1600, double y = 960) { build(x, y, {}, true); }

    // One engine step: the player first, then the display actors in the order they were made.
    void frame() {
        if (player) step();
        else runTasks();
        ::testing::internal::CaptureStdout();
        for (auto& a : order) a->innerUpdate(10, false);
        traces += ::testing::internal::GetCapturedStdout();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    bool shown(int type) { return huds.at(type)->drawsImage(); }
    int frameOf(int type) { return huds.at(type)->getCurrentFrame(); }
    std::string animationOf(int type) { return huds.at(type)->getAnimation(); }
    rt::Dynamic sheet(int type, const std::string& attribute) {
        return huds.at(type)->getValue("ActorEvents_" + std::to_string(type), attribute);
    }

    void ofType(int type, const std::shared_ptr<Actor>& a) {
        rt::Ref<rt::Array> list = engine->actorsOfType->get(type).array();
        if (!list) {
            list = rt::Array::make();
            engine->actorsOfType->set(type, list);
        }
        list->push(rt::Ref<rt::Object>(a));
        if (type != 0) order.push_back(a);
    }

    std::map<int, std::shared_ptr<Actor>> huds;
    std::vector<std::shared_ptr<Actor>> order;
    std::string previousDir;

    // Another player actor, all its behaviours held, after the first in the list of type 0.
    std::shared_ptr<Actor> anotherPlayer() {
        auto a = rider(2, 1600, 960, {}, false);
        a->setValue("INPUT", "_TrickSTATE", "none");
        a->setValue("GROUND", "_TransTYPE", "none");
        return a;
    }

private:
    void build(double x, double y, const std::vector<std::string>& live, bool all) {
        if (player)
            if (auto list = engine->actorsOfType->get(0).array()) list->remove(rt::Dynamic(rt::Ref<rt::Object>(player)));
        dropPlayer();
        player = rider(1, x, y, live, all);
    }
    std::shared_ptr<Actor> rider(int id, double x, double y, const std::vector<std::string>& live, bool all) {
        auto a = actor(id, 0, x, y, 0, 0);
        a->physicsMode = 1;
        a->ignoreGravity = true;
        a->typeID = 0;
        rt::Dynamic owner{rt::Ref<rt::Object>(a)};
        int n = 0;
        for (std::string name :
             {"INPUT", "SPEED", "GROUND", "TRANS", "PHYSIC", "GRIND", "TRICKS", "RAIL", "TURN", "TIMER"}) {
            bool runs = all;
            for (const std::string& l : live) runs = runs || l == name;
            // A behaviour made disabled is created without its init; it is switched on below to answer.
            auto b = std::make_shared<Behavior>(owner, engine, ++n, name, classOf(name), runs, false,
                                                rt::StringMap::make(), "actor", false);
            a->behaviors->add(b);
        }
        ::testing::internal::CaptureStdout();
        a->initScripts();
        traces += ::testing::internal::GetCapturedStdout();
        for (const rt::Dynamic& v : a->behaviors->behaviors->items()) v.objectAs<Behavior>()->enabled = true;
        ofType(0, a);
        return a;
    }
};
