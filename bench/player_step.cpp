// Time of one full step of the player actor: every behaviour it carries, in
// the sample data's order (input, movement, animation, sound, grinds, tricks,
// rails, bails, timer, scenery masks, gaps, replay) and the attribute holder,
// with their by-name reads and writes of one another, on map0 with its
// scenery masks, the sounds started on the engine's channels of the null audio
// device. A steady ride pushes, steers, crouches, jumps and lands; scripted
// rides, each from a fresh skater, flip, heelflip and shove-it off the fun
// box's ramp and land, grind the curb to its end and roll on behind the box
// under its mask, and grind the rail of row 40 to its end.
// Goal: at most 80 microseconds a step.
#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DefaultAssetLibrary.h"
#include "com/brevant/Data.h"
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
#include "com/brevant/models/Sound.h"
#include "com/brevant/models/SoundChannel.h"
#include "com/brevant/models/actor/Group.h"
#include "com/brevant/models/scene/layers/RegularLayer.h"
#include "platform/display/Sprite.h"
#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"
#include "platform/system/FileSystem.h"
#include "runtime/Array.h"
#include "runtime/IntMap.h"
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

Map readMap0() {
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

const Map& map0() {
    static const Map m = readMap0();
    return m;
}

rt::Ref<rt::Array> listOf(const std::vector<std::string>& items) {
    auto a = rt::Array::make();
    for (const std::string& s : items) a->push(s);
    return a;
}

// A short constant tone: what each of the game's sound resources plays here.
std::shared_ptr<platform::media::Sound> tone() {
    platform::media::SoundData data;
    data.channels = 1;
    data.rate = platform::media::Mixer::RATE;
    data.samples.assign(platform::media::Mixer::RATE / 2, 0.1f);
    return platform::media::Sound::fromData(std::move(data));
}

class Rider {
public:
    Rider(double x, double y) {
        Engine::resetStatics();
        Engine::NO_PHYSICS = true;
        Engine::SCALE = 1;
        Script::resetStatics();
        Input::resetStatics();
        com::brevant::models::registerActorClasses();
        com::brevant::behavior::registerBehaviorClasses();
        com::brevant::registerInputClasses();
        scripts::registerGameClasses();
        // The masks, music and icon pictures come from the built sample data.
        platform::system::FileSystem::setWorkingDirectory(WG_BINARY_DIR);
        DefaultAssetLibrary::install();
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
        // The play scene's map layer and the skater's layer, in front of it, and the display.
        using com::brevant::models::scene::layers::RegularLayer;
        engine->layers = std::make_shared<Engine::ObjectTable>(16, true);
        for (int id : {0, 1}) engine->layers->set(id, RegularLayer::create(id, id ? "Skater" : "Map", 1 - id, 1, 1, 100, "NORMAL"));
        engine->hudLayer = std::make_shared<platform::display::Sprite>();
        // The engine's 32 sound channels on the null device, and the game's sound resources.
        platform::media::Mixer::reset();
        engine->channels = rt::Array::make();
        for (int i = 0; i < 32; ++i)
            engine->channels->push(rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<com::brevant::models::SoundChannel>(engine, i))));
        com::brevant::Data::instance = std::make_shared<com::brevant::Data>();
        com::brevant::Data::instance->resources = rt::IntMap::make();
        auto sound = tone();
        for (int id = 129; id <= 202; ++id) {
            auto s = std::make_shared<com::brevant::models::Sound>(id, "sound" + std::to_string(id), true, false, 0, 1, "ogg");
            s->streaming = false;
            s->src = sound;
            com::brevant::Data::instance->resources->set(id, rt::Dynamic(rt::Ref<rt::Object>(s)));
        }
        Engine::engine = engine;
        Script::engine = engine;
        int code = 1;
        for (const char* c : {"left", "right", "up", "down", "Key1", "Key2", "Key3", "Key4", "KeyCTRL", "Space", "Key W",
                              "Key E", "Key Q", "Key S", "Key A", "Key D", "Key R", "Key F", "Key G", "Key C",
                              "Key T", "Key V", "Key Z"})
            Input::define(c, rt::Array::make({rt::Dynamic(code++)}));
        auto settings = rt::Array::make();
        for (int i = 0; i < 150; ++i) settings->push(0);
        // The suggested tuning without rolling friction, so a ride keeps the speed it is given.
        const std::vector<std::pair<int, double>> tuning = {
            {0, 0.12}, {2, 0.5},  {4, 0.03}, {8, 50},  {10, 30}, {11, 0.3}, {12, 40}, {16, 80}, {20, 1.5},
            {21, 0.2}, {22, 0.05}, {23, 1},  {25, 0.7}, {26, 1.0}, {27, 1.3}, {30, 15}, {31, 10}, {33, 0.5},
            {41, 4},   {42, 2},   {43, 40},  {44, 6},   {45, 1},  {50, 0.3}, {51, 1.5}, {52, 2},  {53, 1.5}};
        for (auto [i, v] : tuning) settings->set(i, v);
        // Every trick set: lift, its fade, fall, its growth, roll and its fade, spin and its fade.
        for (int b = 60; b <= 140; b += 10) {
            const double set[] = {0.8, 40, 3, 20, 1.0, 25, 0.8, 25};
            for (int i = 0; i < 8; ++i) settings->set(b + i, set[i]);
        }
        engine->setGameAttribute("GameSETTINGS", settings);
        engine->setGameAttribute("Scene_Width", W);
        engine->setGameAttribute("Scene_Height", H);
        engine->setGameAttribute("GOOFY", false);
        engine->setGameAttribute("KEYBOARD", true);
        engine->setGameAttribute("MAP_CHOOSER", "map0");
        engine->setGameAttribute("LIST_Mask_NUMBER", rt::Array::make());
        engine->setGameAttribute("LIST_Mask_ANCHOR", rt::Array::make());
        const Map& m = map0();
        engine->setGameAttribute("MAP_TileSET", listOf(m.set));
        engine->setGameAttribute("MAP_TileID", listOf(m.id));
        engine->setGameAttribute("MAP_TileID_RAIL", listOf(m.rail));

        Actor::Args args;
        args.engine = engine.get();
        args.ID = 1;
        player = Actor::create(args);
        player->physicsMode = 1;
        player->ignoreGravity = true;
        player->resetReal(x, y);
        rt::Dynamic owner{rt::Ref<rt::Object>(player)};
        // The player's behaviours in the sample data's order, the attribute holder
        // at its place among them; one whose class is missing stands as a
        // behaviour without attributes, so reads of it are plain misses.
        const std::vector<std::pair<std::string, std::string>> order = {
            {"INPUT", "scripts.Design_1_1_INPUT"},    {"PHYSIC", "scripts.Design_5_5_PHYSIC"},
            {"TURN", "scripts.Design_9_9_TURN"},      {"SPEED", "scripts.Design_10_10_SPEED"},
            {"GROUND", "scripts.Design_31_31_GROUND"}, {"TRANS", "scripts.Design_33_33_TRANS"},
            {"ANIM", "scripts.Design_49_49_ANIM"},    {"SOUND", "scripts.Design_50_50_SOUND"},
            {"GRIND", "scripts.Design_57_57_GRIND"},  {"TRICKS", "scripts.Design_61_61_TRICKS"},
            {"NAMED", "scripts.Design_67_67_NAMED"},  {"RAIL", "scripts.Design_81_81_RAIL"},
            {"BAIL", "scripts.Design_85_85_BAIL"},    {"TIMER", "scripts.Design_96_96_TIMER"},
            {"NEWMASK", "scripts.Design_106_106_NEWMASK"}, {"GAP", "scripts.Design_111_111_GAP"},
            {"REPLAY", "scripts.Design_112_112_REPLAY"}};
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
        com::brevant::Data::reset();
        platform::media::Mixer::reset();
    }

    // One engine step: the actor's update, the timed tasks and the end-of-step input bookkeeping.
    void step() {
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
        platform::media::Mixer::advanceVirtualClock(10);
        platform::media::Mixer::deliverCompletions();
    }

    void set(const char* b, const char* a, const rt::Dynamic& v) { player->setValue(b, a, v); }
    bool flag(const char* b, const char* a) { return player->getValue(b, a).toFlag(); }

    std::shared_ptr<Engine> engine;
    std::shared_ptr<Actor> player;
};

void down(const char* c) { Input::simulateKeyPress(c); }
void up(const char* c) { Input::simulateKeyRelease(c); }

// The steady ride: push twice, steer a little each way, crouch and jump, press "Space" in the air.
void steady(int t) {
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

// What a scripted ride went through, counted in steps.
struct Seen {
    int steps = 0, boardShown = 0, caught = 0, grinding = 0, masked = 0, landed = 0, bailed = 0;
};

// A scripted ride from a fresh skater; `look`, when given, counts what each step shows.
struct Ride {
    double x, y, speed, direction;
    const char* trick;  // a trick control held at the take-off, or a grind control after it
    bool grind;
    int after;          // steps ridden on once the trick or grind is over

    int run(Rider& r, Seen* look) const {
        r.set("SPEED", "_SPEED", speed);
        r.set("TURN", "_DIRECTION", direction);
        r.set("TURN", "_ROTATION", direction);
        int n = 0;
        auto go = [&](int steps, const std::function<bool()>& until = nullptr) {
            for (int i = 0; i < steps && !(until && until()); ++i) {
                r.step();
                ++n;
                if (!look) continue;
                ++look->steps;
                look->boardShown += r.flag("ANIM", "_DISPLAYBOARD");
                look->caught += r.flag("TRICKS", "_TRICKCATCHED");
                look->grinding += r.flag("GRIND", "_isGrinding");
                look->masked += r.flag("NEWMASK", "_IMGisATTACH");
                look->bailed += r.flag("PHYSIC", "_isBAILING");
            }
        };
        // A full crouch; the trick control goes down just before the release.
        down("Space");
        go(45);
        if (!grind) down(trick);
        go(1);
        up("Space");
        go(1);
        if (!grind) up(trick);
        if (grind) {
            go(14);
            down(trick);
            go(100, [&] { return r.flag("GRIND", "_isGrinding"); });
            up(trick);
            go(400, [&] { return !r.flag("GRIND", "_isGrinding"); });
            // Down from the drop, a push to ride on.
            go(60);
            if (look) look->landed += r.flag("PHYSIC", "_isGrounded") && !r.flag("PHYSIC", "_isBAILING");
            down("Key E");
            go(3);
            up("Key E");
        } else {
            go(100, [&] { return r.flag("TRICKS", "_TRICKCATCHED") || r.flag("PHYSIC", "_isBAILING"); });
            // The landing control in the fall.
            down("Space");
            go(200, [&] { return r.flag("PHYSIC", "_isGrounded"); });
            if (look) look->landed += r.flag("PHYSIC", "_isGrounded") && !r.flag("PHYSIC", "_isBAILING");
            up("Space");
        }
        go(after);
        return n;
    }
};

const Ride RIDES[] = {
    {870, 13 * 32 + 16, 15, 0, "Key2", false, 100},  // flip off the fun box's ramp
    {870, 13 * 32 + 16, 15, 0, "Key3", false, 100},  // heelflip
    {870, 13 * 32 + 16, 15, 0, "Key1", false, 100},  // shove-it
    {400, 730, 15, 30, "Key E", true, 400},          // the curb, then behind the box
    {400, 1210, 15, 45, "Key E", true, 100},         // the rail of row 40
};

void BM_PlayerStep(benchmark::State& state) {
    Rider rider(180, 500);
    long tick = 0;
    for (int i = 0; i < 100; ++i) {
        steady(tick++ % 600);
        rider.step();
    }
    for (auto _ : state) {
        steady(tick++ % 600);
        rider.step();
    }
    state.counters["x"] = rider.player->getX();
    state.counters["sampleMap"] = sampleMap;
}
BENCHMARK(BM_PlayerStep)->Unit(benchmark::kMicrosecond);

// Each iteration rides one scripted ride from a fresh skater; the skater's
// making is not timed. "step" is the time of one step.
void BM_PlayerStepScriptedRide(benchmark::State& state) {
    const Ride& ride = RIDES[state.range(0)];
    Seen seen;
    {
        Rider r(ride.x, ride.y);
        ride.run(r, &seen);
    }
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto r = std::make_unique<Rider>(ride.x, ride.y);
        state.ResumeTiming();
        steps += ride.run(*r, nullptr);
        state.PauseTiming();
        r.reset();
        state.ResumeTiming();
    }
    state.counters["step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["steps"] = seen.steps;
    state.counters["boardShown"] = seen.boardShown;
    state.counters["caught"] = seen.caught;
    state.counters["landed"] = seen.landed;
    state.counters["grinding"] = seen.grinding;
    state.counters["masked"] = seen.masked;
    state.counters["bailed"] = seen.bailed;
}
// A few rides each: making a skater (reading the masks and the music) takes longer than his ride.
BENCHMARK(BM_PlayerStepScriptedRide)->DenseRange(0, 4)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
