#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "com/brevant/Input.h"
#include "com/brevant/InputClasses.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorClasses.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/behavior/TimedTask.h"
#include "engine/actors/ActorFixture.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "platform/system/FileSystem.h"
#include "scripts/GameClasses.h"
#include "scripts/scoring/MapTable.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

// A player actor on a 100 x 60 map of flat level-0 ground, carrying the real
// riding behaviours in the game data's order, with the controls defined and
// the suggested tuning list set as game attributes. Steps run the actor's
// update, the timed tasks and the end-of-step input bookkeeping, as the
// engine's fixed step does.
class RiderFixture : public ActorFixture {
protected:
    using Behavior = com::brevant::behavior::Behavior;
    using Input = com::brevant::Input;
    using Script = com::brevant::behavior::Script;

    static constexpr int W = 100;
    static constexpr int H = 60;

    void SetUp() override {
        ActorFixture::SetUp();
        Script::resetStatics();
        Input::resetStatics();
        com::brevant::behavior::registerBehaviorClasses();
        com::brevant::registerInputClasses();
        scripts::registerGameClasses();
        engine->tasks = rt::Array::make();
        engine->gameAttributes = rt::StringMap::make();
        Engine::engine = engine;
        Script::engine = engine;
        int code = 1;
        for (const char* c : {"left", "right", "up", "down", "Key1", "Key2", "Key3", "Key4", "KeyCTRL", "KeySHIFT",
                              "Key V", "Key T", "Key Z", "Space", "Key W", "Key E", "Key Q", "Key S", "Key A",
                              "Key D", "Key R", "Key F", "Key G", "Key P", "Key C", "Key M", "Backspace", "KeyEnter"})
            Input::define(c, rt::Array::make({rt::Dynamic(code++)}));
        settings = rt::Array::make();
        for (int i = 0; i < 150; ++i) settings->push(0);
        // The data set's suggested tuning.
        for (auto [i, v] : std::initializer_list<std::pair<int, double>>{
                 {0, 0.12}, {1, 0.02},  {2, 0.5},  {3, 0.02}, {4, 0.03},  {5, 0},    {10, 30}, {11, 0.3},
                 {12, 40},  {20, 1.5},  {21, 0.2}, {22, 0.05}, {23, 1},   {25, 0.7}, {26, 1.0}, {27, 1.3},
                 {30, 15},  {31, 10},   {33, 0.5}, {40, 0.05}, {41, 4},   {42, 2},   {43, 40}, {44, 6},
                 {45, 1},   {52, 2},    {53, 1.5}})
            settings->set(i, v);
        setGame(gameattr::GameSETTINGS, settings);
        setGame(gameattr::Scene_Width, W);
        setGame(gameattr::Scene_Height, H);
        setGame(gameattr::GOOFY, false);
        setGame(gameattr::KEYBOARD, true);
        tileSet = rt::Array::make();
        tileID = rt::Array::make();
        tileRail = rt::Array::make();
        for (int i = 0; i < W * H; ++i) {
            tileSet->push("27");
            tileID->push("0");
            tileRail->push("-1");
        }
        setGame(gameattr::MAP_TileSET, tileSet);
        setGame(gameattr::MAP_TileID, tileID);
        setGame(gameattr::MAP_TileID_RAIL, tileRail);
    }

    void TearDown() override {
        dropPlayer();
        Input::resetStatics();
        Script::resetStatics();
        ActorFixture::TearDown();
    }

    // Puts the sample data's map0 tables, expanded from their run-length
    // files by the map select's own reader, in place of the flat map. The
    // build always generates them, so a table that is missing, unreadable or
    // does not fit the map fails the test, naming the error; false then.
    bool loadMap0() {
        using platform::system::FileSystem;
        std::string previous = FileSystem::workingDirectory();
        FileSystem::setWorkingDirectory(WG_BINARY_DIR);
        std::vector<std::string> set, id, rail;
        ::testing::internal::CaptureStdout();
        std::string wrong;
        for (std::string e : {scripts::MapTable::read("map0", "_set.txt", "_xset.txt", W * H, set),
                              scripts::MapTable::read("map0", "_id.txt", "_xid.txt", W * H, id),
                              scripts::MapTable::read("map0", "_rail.txt", "_xrail.txt", W * H, rail)})
            if (!e.empty()) wrong += (wrong.empty() ? "" : "; ") + e;
        traces += ::testing::internal::GetCapturedStdout();
        FileSystem::setWorkingDirectory(previous);
        if (!wrong.empty()) {
            ADD_FAILURE() << "the sample data's map0 tables in " << WG_BINARY_DIR << ": " << wrong;
            return false;
        }
        for (int i = 0; i < W * H; ++i) {
            tileSet->set(i, set[i]);
            tileID->set(i, id[i]);
            tileRail->set(i, rail[i]);
        }
        return true;
    }

    void setGame(const std::string& name, const rt::Dynamic& value) { engine->setGameAttribute(name, value); }

    // One map cell: kind code, level and rail id.
    void cell(int c, int r, int kind, int level, int rail = -1) {
        tileSet->set(r * W + c, std::to_string(kind));
        tileID->set(r * W + c, std::to_string(level));
        tileRail->set(r * W + c, std::to_string(rail));
    }

    // The player at map point (x, y) with the named behaviours, created and
    // initialised in the order given (the game data's order by default).
    void makePlayer(double x, double y,
                    std::vector<std::string> names = {"INPUT", "SPEED", "GROUND", "TRANS", "PHYSIC", "GRIND", "TRICKS",
                                                      "RAIL", "TURN"}) {
        dropPlayer();
        player = actor(1, 0, x, y, 0, 0);
        player->physicsMode = 1;
        player->ignoreGravity = true;
        rt::Dynamic owner{rt::Ref<rt::Object>(player)};
        int id = 0;
        for (const std::string& n : names) {
            auto b = std::make_shared<Behavior>(owner, engine, ++id, n, classOf(n), true, false, rt::StringMap::make(),
                                                "actor", false);
            player->behaviors->add(b);
        }
        traces.clear();
        ::testing::internal::CaptureStdout();
        player->initScripts();
        traces += ::testing::internal::GetCapturedStdout();
    }

    // Ends the player (for a test that rides several times), letting go of every control.
    void dropPlayer() {
        if (!player) return;
        player->destroy();
        made.erase(std::remove(made.begin(), made.end(), player), made.end());
        player = nullptr;
        engine->tasks = rt::Array::make();
        ::testing::internal::CaptureStdout();
        for (const auto& [control, keys] : Input::getControlMap()->entries())
            if (Input::check(rt::Dynamic(control))) Input::simulateKeyRelease(control);
        Input::update();
        traces += ::testing::internal::GetCapturedStdout();
    }

    static std::string classOf(const std::string& name) {
        if (name == "INPUT") return "scripts.Design_1_1_INPUT";
        if (name == "PHYSIC") return "scripts.Design_5_5_PHYSIC";
        if (name == "TURN") return "scripts.Design_9_9_TURN";
        if (name == "SPEED") return "scripts.Design_10_10_SPEED";
        if (name == "GROUND") return "scripts.Design_31_31_GROUND";
        if (name == "TRANS") return "scripts.Design_33_33_TRANS";
        if (name == "RAIL") return "scripts.Design_81_81_RAIL";
        if (name == "BAIL") return "scripts.Design_85_85_BAIL";
        if (name == "GRIND") return "scripts.Design_57_57_GRIND";
        if (name == "TRICKS") return "scripts.Design_61_61_TRICKS";
        if (name == "REPLAY") return "scripts.Design_112_112_REPLAY";
        if (name == "TIMER") return "scripts.Design_96_96_TIMER";
        if (name == "GAP") return "scripts.Design_111_111_GAP";
        if (name == "ANIM") return "scripts.Design_49_49_ANIM";
        if (name == "SOUND") return "scripts.Design_50_50_SOUND";
        if (name == "NEWMASK") return "scripts.Design_106_106_NEWMASK";
        return "scripts." + name;
    }

    // Controls going down ("+Space") or up ("-Space") at the start of the next step.
    void step(std::initializer_list<const char*> inputs = {}) {
        ::testing::internal::CaptureStdout();
        for (const char* in : inputs) {
            std::string s(in);
            if (s[0] == '+') {
                Input::simulateKeyPress(s.substr(1));
            } else {
                Input::simulateKeyRelease(s.substr(1));
            }
        }
        player->innerUpdate(10, false);
        runTasks();
        Input::update();
        traces += ::testing::internal::GetCapturedStdout();
    }
    // The engine's walk over the timed tasks, one fixed step of 10 ms.
    void runTasks() {
        auto tasks = engine->tasks;
        for (int i = 0; tasks && i < tasks->length();) {
            auto t = tasks->get(i).objectAs<com::brevant::behavior::TimedTask>();
            if (t && !t->done) t->update(10);
            if (!t || t->done) {
                tasks->removeAt(i);
                continue;
            }
            ++i;
        }
    }
    // The control goes down in one step and up in the next.
    void tap(const char* control) {
        step({(std::string("+") + control).c_str()});
        step({(std::string("-") + control).c_str()});
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }

    rt::Dynamic get(const std::string& b, const std::string& a) { return player->getValue(b, a); }
    double num(const std::string& b, const std::string& a) { return get(b, a).toNumber(); }
    bool flag(const std::string& b, const std::string& a) { return get(b, a).toFlag(); }
    std::string text(const std::string& b, const std::string& a) { return get(b, a).toText(); }
    void set(const std::string& b, const std::string& a, const rt::Dynamic& v) { player->setValue(b, a, v); }
    void say(const std::string& b, const std::string& m) {
        ::testing::internal::CaptureStdout();
        player->say(b, m, rt::Dynamic());
        traces += ::testing::internal::GetCapturedStdout();
    }

    std::shared_ptr<Actor> player;
    rt::Ref<rt::Array> settings, tileSet, tileID, tileRail;
    std::string traces;
};
