// Time of one full step of the player actor: every riding behaviour it
// carries, in the game data's order, with their by-name reads and writes of
// one another, on map0 (the sample's tables when built, else the same
// park laid out here), under a scripted ride that pushes, steers, crouches,
// jumps and lands. Goal: at most 50 microseconds a step.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/Input.h"
#include "com/brevant/InputClasses.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorClasses.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/behavior/TimedTask.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/ActorClasses.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/actor/Group.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "runtime/Xml.h"
#include "scripts/GameClasses.h"

using com::brevant::Engine;
using com::brevant::Input;
using com::brevant::behavior::Behavior;
using com::brevant::behavior::Script;
using com::brevant::models::Actor;

namespace {

constexpr int W = 100;
constexpr int H = 60;

struct Map {
    std::vector<std::string> set = std::vector<std::string>(W * H, "27");
    std::vector<std::string> id = std::vector<std::string>(W * H, "0");
    std::vector<std::string> rail = std::vector<std::string>(W * H, "-1");

    void fill(int c0, int c1, int r0, int r1, int kind, int level, int railID = -1) {
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                set[r * W + c] = std::to_string(kind);
                id[r * W + c] = std::to_string(level);
                if (railID != -1) rail[r * W + c] = std::to_string(railID);
            }
    }
};

// A run-length table: line k of the value file repeated as the count file's line k says.
bool readTable(const std::string& dir, const std::string& value, const std::string& count,
               std::vector<std::string>& out) {
    std::ifstream v(dir + value), n(dir + count);
    if (!v || !n) return false;
    out.clear();
    std::string a, b;
    while (std::getline(v, a) && std::getline(n, b)) {
        if (!a.empty() && a.back() == '\r') a.pop_back();
        if (b.empty()) continue;
        for (int i = 0; i < std::atoi(b.c_str()); ++i) out.push_back(a);
    }
    return out.size() == static_cast<std::size_t>(W * H);
}

bool sampleMap = false;

Map map0() {
    Map m;
    std::string dir = std::string(WG_BINARY_DIR) + "/assets/data/maptext/map0/";
    if (readTable(dir, "map0_set.txt", "map0_xset.txt", m.set) && readTable(dir, "map0_id.txt", "map0_xid.txt", m.id) &&
        readTable(dir, "map0_rail.txt", "map0_xrail.txt", m.rail)) {
        sampleMap = true;
        return m;
    }
    m = Map();
    m.fill(30, 33, 12, 15, 27, -1);  // fun box and its ramps and corners
    m.fill(29, 29, 12, 15, 38, -1);
    m.fill(34, 34, 12, 15, 39, -1);
    m.fill(30, 33, 11, 11, 40, -1);
    m.fill(30, 33, 16, 16, 41, -1);
    m.fill(29, 29, 11, 11, 44, -1);
    m.fill(34, 34, 11, 11, 45, -1);
    m.fill(29, 29, 16, 16, 42, -1);
    m.fill(34, 34, 16, 16, 43, -1);
    m.fill(10, 25, 25, 25, 27, -1);  // curb
    m.fill(40, 45, 24, 26, 27, -2);  // box
    m.fill(10, 14, 30, 33, 28, 0);   // grass
    m.fill(55, 55, 10, 14, 38, -1);  // deck ramps and deck
    m.fill(56, 56, 10, 14, 38, -2);
    m.fill(57, 57, 10, 14, 38, -3);
    m.fill(58, 62, 10, 14, 27, -3);
    m.fill(10, 20, 40, 40, 27, 0, 0);  // rails
    m.fill(30, 30, 36, 44, 27, 0, 3);
    return m;
}

rt::Ref<rt::Array> listOf(const std::vector<std::string>& items) {
    auto a = rt::Array::make();
    for (const std::string& s : items) a->push(s);
    return a;
}

class Rider {
public:
    Rider() {
        Engine::resetStatics();
        Engine::NO_PHYSICS = true;
        Engine::SCALE = 1;
        Script::resetStatics();
        Input::resetStatics();
        com::brevant::models::registerActorClasses();
        com::brevant::behavior::registerBehaviorClasses();
        com::brevant::registerInputClasses();
        scripts::registerGameClasses();
        using com::brevant::models::GameModel;
        GameModel::instance = std::make_shared<GameModel>(
            rt::Xml::parse("<game name=\"G\" width=\"1024\" height=\"704\" awidth=\"1024\" aheight=\"704\" scale=\"1\">"
                           "<collisions/><atlases/><autotileFormats/><groups/><cgroups/><attributes/></game>",
                           "bench.xml")
                .firstElement());
        engine = std::make_shared<Engine>();
        engine->groups = rt::IntMap::make();
        for (int id : {-2, 0, 1, 2, 3})
            engine->groups->set(
                id, rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<com::brevant::models::actor::Group>(id, "g"))));
        engine->regions = std::make_shared<Engine::ObjectTable>(16, true);
        engine->allActors = std::make_shared<Engine::ObjectTable>(16, true);
        engine->hudActors = std::make_shared<Engine::ObjectTable>(16, true);
        engine->tasks = rt::Array::make();
        engine->gameAttributes = rt::StringMap::make();
        Engine::engine = engine;
        Script::engine = engine;
        int code = 1;
        for (const char* c : {"left", "right", "up", "down", "Key1", "Key2", "Key3", "Key4", "KeyCTRL", "Space", "Key W",
                              "Key E", "Key Q", "Key S", "Key A", "Key D", "Key R", "Key F", "Key G", "Key C",
                              "Key T", "Key V", "Key Z"})
            Input::define(c, rt::Array::make({rt::Dynamic(code++)}));
        auto settings = rt::Array::make();
        for (int i = 0; i < 150; ++i) settings->push(0);
        const std::vector<std::pair<int, double>> tuning = {
            {0, 0.12}, {1, 0.02}, {2, 0.5},  {3, 0.02}, {4, 0.03}, {10, 30}, {11, 0.3}, {12, 40}, {20, 1.5},
            {21, 0.2}, {22, 0.05}, {23, 1},  {25, 0.7}, {26, 1.0}, {27, 1.3}, {30, 15}, {31, 10}, {33, 0.5},
            {40, 0.05}, {41, 4},  {42, 2},   {43, 40},  {44, 6},   {45, 1},  {52, 2},   {53, 1.5}};
        for (auto [i, v] : tuning) settings->set(i, v);
        engine->setGameAttribute("GameSETTINGS", settings);
        engine->setGameAttribute("Scene_Width", W);
        engine->setGameAttribute("Scene_Height", H);
        engine->setGameAttribute("GOOFY", false);
        engine->setGameAttribute("KEYBOARD", true);
        Map m = map0();
        engine->setGameAttribute("MAP_TileSET", listOf(m.set));
        engine->setGameAttribute("MAP_TileID", listOf(m.id));
        engine->setGameAttribute("MAP_TileID_RAIL", listOf(m.rail));

        Actor::Args args;
        args.engine = engine.get();
        args.ID = 1;
        player = Actor::create(args);
        player->physicsMode = 1;
        player->ignoreGravity = true;
        player->resetReal(180, 500);
        rt::Dynamic owner{rt::Ref<rt::Object>(player)};
        // The player's behaviours in the data's order; those of other areas not built yet
        // stand as behaviours without attributes, so reads of them are plain misses.
        const std::vector<std::pair<std::string, std::string>> order = {
            {"INPUT", "scripts.Design_1_1_INPUT"},   {"SPEED", "scripts.Design_10_10_SPEED"},
            {"GAP", "scripts.Design_111_111_GAP"},   {"GROUND", "scripts.Design_31_31_GROUND"},
            {"TRANS", "scripts.Design_33_33_TRANS"}, {"ANIM", "scripts.Design_49_49_ANIM"},
            {"PHYSIC", "scripts.Design_5_5_PHYSIC"}, {"SOUND", "scripts.Design_50_50_SOUND"},
            {"GRIND", "scripts.Design_57_57_GRIND"}, {"TRICKS", "scripts.Design_61_61_TRICKS"},
            {"RAIL", "scripts.Design_81_81_RAIL"},   {"TURN", "scripts.Design_9_9_TURN"},
            {"TIMER", "scripts.Design_96_96_TIMER"}};
        int id = 0;
        for (const auto& [name, cls] : order) {
            std::string use = rt::findClass(cls) ? cls : "com.brevant.behavior.ActorScript";
            player->behaviors->add(std::make_shared<Behavior>(owner, engine, ++id, name, use, true, false,
                                                              rt::StringMap::make(), "actor", false));
        }
        player->initScripts();
    }

    ~Rider() {
        player->destroy();
        Input::resetStatics();
        Script::resetStatics();
        Engine::resetStatics();
    }

    // One engine step: the controls of this step of the ride, the actor's update,
    // the timed tasks and the end-of-step input bookkeeping.
    void step() {
        script(tick++ % 600);
        player->innerUpdate(10, false);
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
        Input::update();
    }

    std::shared_ptr<Engine> engine;
    std::shared_ptr<Actor> player;

private:
    // Push twice, steer a little each way, crouch and jump, press "Space" in the air.
    static void script(int t) {
        auto down = [](const char* c) { Input::simulateKeyPress(c); };
        auto up = [](const char* c) { Input::simulateKeyRelease(c); };
        switch (t) {
        case 0: case 120: down("Key E"); break;
        case 15: case 135: up("Key E"); break;
        case 250: down("right"); break;
        case 280: up("right"); break;
        case 300: down("left"); break;
        case 340: up("left"); break;
        case 380: down("Space"); break;
        case 420: up("Space"); break;
        case 455: down("Space"); break;
        case 460: up("Space"); break;
        default: break;
        }
    }
    long tick = 0;
};

void BM_PlayerStep(benchmark::State& state) {
    Rider rider;
    for (int i = 0; i < 100; ++i) rider.step();
    for (auto _ : state) rider.step();
    state.counters["x"] = rider.player->getX();
    state.counters["sampleMap"] = sampleMap;
}
BENCHMARK(BM_PlayerStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
