#include "EngineStage.h"

#include <stdexcept>

#include "com/brevant/Engine.h"
#include "com/brevant/behavior/ActorScript.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/models/Actor.h"
#include "engine/scenes/HeadlessSample.h"
#include "physics/PhysicsClasses.h"
#include "platform/system/FrameClock.h"
#include "runtime/Class.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "scripts/GameClasses.h"

namespace sweep_reentry {

namespace {

using com::brevant::behavior::ActorScript;
using com::brevant::behavior::Behavior;

constexpr int YARD = 5;

// An actor behaviour as a script writes one: its custom event calls what its
// attribute holds, so the event is a call out to a function a script gave.
class Hearing : public ActorScript {
public:
    explicit Hearing(rt::Ref<rt::Object> owner) : ActorScript(std::move(owner)) { fillNameMapFromClass(); }

    void _customEvent_heard() {
        // Held for the call: the function may write the attribute.
        rt::Dynamic f = _Heard;
        if (f.isFunction()) f.function()({});
    }

    rt::Dynamic _Heard;

    static void describe(rt::ClassBuilder<Hearing>& c) {
        c.name("sweep.reentry.Hearing")
            .base<ActorScript>()
            .factory(&ActorScript::create<Hearing>)
            .attribute("_Heard", "Heard", &Hearing::_Heard)
            .event("_customEvent_heard", &Hearing::_customEvent_heard);
    }
};

const rt::Class& engineType() {
    const rt::Class* c = rt::findClass(engineClass());
    if (!c) throw std::runtime_error("the engine's class is not registered");
    return *c;
}

} // namespace

const char* engineClass() { return "com.brevant.Engine"; }
const char* scriptClass() { return "com.brevant.behavior.Script"; }

EngineStage::EngineStage() {
    physics::registerPhysicsClasses();
    scripts::registerGameClasses();
    if (!rt::findClass("sweep.reentry.Hearing")) rt::registerClass<Hearing>();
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
    auto b = std::make_shared<Behavior>(rt::Dynamic(actors_[0]), e, 90, hearingName(), "sweep.reentry.Hearing", true,
                                        false, rt::StringMap::make(), "actor", false);
    ball->behaviors->add(b);
    b->initScript(false);
    hearing_ = b->script;
    script_ = rt::createInstance("com.brevant.behavior.SceneScript", {});
    if (!script_ || !hearing_) throw std::runtime_error("the stage's scripts cannot be made");
    frames(2);
}

EngineStage::~EngineStage() { release(); }

rt::Ref<rt::Object> EngineStage::engine() { return rt::getStatic(engineType(), "engine").object(); }

void EngineStage::frame() {
    rt::Ref<rt::Object> e = engine();
    if (!e) return;
    platform::system::FrameClock::advanceFrame();
    rt::callMethod(e, "onUpdate", {rt::Dynamic()});
}

void EngineStage::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void EngineStage::dropHolds() {
    script_ = nullptr;
    hearing_ = nullptr;
    actors_.clear();
    if (game_) game_->engine = nullptr;
}

void EngineStage::release() {
    dropHolds();
    game_.reset();
}

} // namespace sweep_reentry
