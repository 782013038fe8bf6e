#include "EngineStage.h"

#include "Hearing.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "com/brevant/Engine.h"
#include "com/brevant/behavior/ActorScript.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/models/Actor.h"
#include "engine/scenes/HeadlessSample.h"
#include "physics/PhysicsClasses.h"
#include "platform/gl/GlSurface.h"
#include "platform/system/FrameClock.h"
#include "runtime/Class.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "runtime/TextError.h"
#include "com/brevant/Input.h"
#include "runtime/Array.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameClasses.h"

namespace sweep_reentry {

namespace {

using com::brevant::behavior::Behavior;

constexpr int YARD = 5;
constexpr int MAP_W = 100;
constexpr int MAP_H = 60;

// The game's riding behaviours, in its data's order.
const char* const riding[][2] = {
    {"INPUT", "scripts.Design_1_1_INPUT"},   {"SPEED", "scripts.Design_10_10_SPEED"},
    {"GROUND", "scripts.Design_31_31_GROUND"}, {"TRANS", "scripts.Design_33_33_TRANS"},
    {"PHYSIC", "scripts.Design_5_5_PHYSIC"}, {"GRIND", "scripts.Design_57_57_GRIND"},
    {"TRICKS", "scripts.Design_61_61_TRICKS"}, {"RAIL", "scripts.Design_81_81_RAIL"},
    {"TURN", "scripts.Design_9_9_TURN"},
};

// What the riding behaviours read of the game: its controls, its tuning list
// and a flat map of level ground.
void gameSettings(com::brevant::Engine& e) {
    int code = 1;
    for (const char* c : {"left", "right", "up", "down", "Key1", "Key2", "Key3", "Key4", "KeyCTRL", "KeySHIFT",
                          "Key V", "Key T", "Key Z", "Space", "Key W", "Key E", "Key Q", "Key S", "Key A", "Key D",
                          "Key R", "Key F", "Key G", "Key P", "Key C", "Key M", "Backspace", "KeyEnter"})
        com::brevant::Input::define(c, rt::Array::make({rt::Dynamic(code++)}));
    auto settings = rt::Array::make();
    for (int i = 0; i < 150; ++i) settings->push(0);
    e.setGameAttribute(scripts::gameattr::GameSETTINGS, rt::Dynamic(settings));
    e.setGameAttribute(scripts::gameattr::Scene_Width, MAP_W);
    e.setGameAttribute(scripts::gameattr::Scene_Height, MAP_H);
    e.setGameAttribute(scripts::gameattr::GOOFY, false);
    e.setGameAttribute(scripts::gameattr::KEYBOARD, true);
    auto set = rt::Array::make(), id = rt::Array::make(), rail = rt::Array::make();
    for (int i = 0; i < MAP_W * MAP_H; ++i) {
        set->push("27");
        id->push("0");
        rail->push("-1");
    }
    e.setGameAttribute(scripts::gameattr::MAP_TileSET, rt::Dynamic(set));
    e.setGameAttribute(scripts::gameattr::MAP_TileID, rt::Dynamic(id));
    e.setGameAttribute(scripts::gameattr::MAP_TileID_RAIL, rt::Dynamic(rail));
}

const rt::Class& engineType() {
    const rt::Class* c = rt::findClass(engineClass());
    if (!c) throw std::runtime_error("the engine's class is not registered");
    return *c;
}

} // namespace

const char* frameEscape() { return "the runtime's error got past the engine's frame: "; }

const char* engineClass() { return "com.brevant.Engine"; }
const char* scriptClass() { return "com.brevant.behavior.Script"; }

EngineStage::EngineStage() {
    physics::registerPhysicsClasses();
    scripts::registerGameClasses();
    if (!rt::findClass(Hearing::className)) rt::registerClass<Hearing>();
    game_ = std::make_unique<HeadlessSample>(WG_SWEEP_DATA_DIR);
    if (!game_->engine || !game_->switchTo(YARD)) throw std::runtime_error("the demo's yard did not load");
    game_->frame();
    auto e = game_->engine;
    e->allActors->forEach([&](int, const com::brevant::Engine::ObjRef& o) {
        auto a = std::dynamic_pointer_cast<com::brevant::models::Actor>(o);
        if (a && !a->dead && a->typeID >= 0) actors_.push_back(a);
    });
    if (actors_.size() < 4) throw std::runtime_error("the demo's yard holds fewer than four actors");
    auto ball = std::static_pointer_cast<com::brevant::models::Actor>(actors_[0]);
    auto b = std::make_shared<Behavior>(rt::Dynamic(actors_[0]), e, 90, hearingName(), Hearing::className, true,
                                        false, rt::StringMap::make(), "actor", false);
    ball->behaviors->add(b);
    b->initScript(false);
    hearing_ = b->script;
    // The second ball rides as the game's player: a script's behaviour first,
    // so a shout meets it before the game's, then the game's riding behaviours.
    gameSettings(*e);
    auto player = std::static_pointer_cast<com::brevant::models::Actor>(actors_[1]);
    auto first = std::make_shared<Behavior>(rt::Dynamic(actors_[1]), e, 91, hearingName(), Hearing::className,
                                            true, false, rt::StringMap::make(), "actor", false);
    player->behaviors->add(first);
    int n = 0;
    for (const auto& r : riding)
        player->behaviors->add(std::make_shared<Behavior>(rt::Dynamic(actors_[1]), e, ++n, r[0], r[1], true, false,
                                                          rt::StringMap::make(), "actor", false));
    player->initScripts();
    playerHearing_ = first->script;
    script_ = rt::createInstance("com.brevant.behavior.SceneScript", {});
    // The GL context a pass draws with is made once, before the children are
    // forked from here; a software driver's worker threads would not be in a
    // child, so it draws on the calling thread and keeps no disk cache.
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    platform::gl::GlSurface::shared();
    if (!script_ || !hearing_) throw std::runtime_error("the stage's scripts cannot be made");
    frames(2);
}

EngineStage::~EngineStage() { release(); }

rt::Ref<rt::Object> EngineStage::engine() { return rt::getStatic(engineType(), "engine").object(); }

void EngineStage::frame() {
    rt::Ref<rt::Object> e = engine();
    if (!e) return;
    platform::system::FrameClock::advanceFrame();
    // A frame a script runs inside a call hands the error to the script; only
    // the window's own frame, the outermost, ends the game with it.
    static int running = 0;
    struct Nesting {
        Nesting() { ++running; }
        ~Nesting() { --running; }
    } nesting;
    try {
        rt::callMethod(e, "onUpdate", {rt::Dynamic()});
    } catch (const rt::TextError& error) {
        // The window's loop does not catch it: the game would end here.
        if (running == 1) std::fprintf(stderr, "%s%s\n", frameEscape(), error.what());
        throw;
    }
}

void EngineStage::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void EngineStage::dropHolds() {
    script_ = nullptr;
    hearing_ = nullptr;
    playerHearing_ = nullptr;
    actors_.clear();
    if (game_) game_->engine = nullptr;
}

void EngineStage::release() {
    dropHolds();
    game_.reset();
}

} // namespace sweep_reentry
