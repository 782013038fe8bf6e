// The two-owners sweep: two physics worlds, two engines each in a scene of
// its own, two stages; every member of an object of one owner (by name, from
// the class registry) given an object of the other owner, or one already
// ended (a destroyed body and joint, a hinge whose body was destroyed, a
// killed actor, a cleaned-up engine); then both worlds stepped and both
// engines run, one owner let go, the other run on, and everything torn down.
// Each case runs in a child forked from the built state (OwnersStage below:
// the engine demo's yard of EngineStage, the populated world of
// PopulatedWorld, and the second owner made here).
//
// The runtime's own error (rt::TextError) is an expected outcome anywhere. A
// finding is a child that crashes, is stopped by a sanitizer, leaks, runs past
// its time (it prints its stack), lets another exception escape, or lets the
// runtime's error get past an engine's frame.
//
//   sweep_owners [--shard K N] [--per-member M] [--timeout S] [--all]
//                [--only TEXT] [--case ID]... [--list]
//
// --per-member gives each member M of the shapes (default: all), the next
// ones in turn from member to member; --shard runs the cases whose number
// modulo N is K; --only those whose title holds TEXT; --case the cases named,
// with their child's output; --list prints every case; --all runs the known
// open ones.
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../SweepChild.h"
#include "../QuietStdout.h"
#include "../SweepOptions.h"
#include "../reentry/EngineStage.h"
#include "../world/PopulatedWorld.h"
#include "../../TestTempDir.h"
#include "com/brevant/EngineClasses.h"
#include "physics/PhysicsClasses.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/system/FrameClock.h"
#include "platform/system/SharedObject.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace sweep_owners {
namespace {

using sweep_reentry::EngineStage;
using sweep_world::make;
using sweep_world::PopulatedWorld;
using sweep_world::vec;
using Obj = rt::Ref<rt::Object>;
using Say = std::function<void(const std::string&)>;

// Faults found and not yet mended: the case is skipped (run with --all).
// Target, member and shape by name ("*": any; a scenario is target "",
// member its name), and the area that mends it.
struct Known {
    const char* target;
    const char* member;
    const char* shape;
    const char* area;
};
const Known knownOpen[] = {
    // Nothing open: every case ends clean.
    {nullptr, nullptr, nullptr, nullptr},
};

bool isKnown(const std::string& target, const std::string& member, const std::string& shape) {
    for (const Known& k : knownOpen) {
        if (!k.target) continue;
        if (sweep::matches(k.target, target) && sweep::matches(k.member, member) && sweep::matches(k.shape, shape))
            return true;
    }
    return false;
}

constexpr int YARD = 5;
constexpr int LOADING = 4;
constexpr int BALL_TYPE = 12;

const char* const engineName = "com.brevant.Engine";
const char* const scriptName = "com.brevant.behavior.Script";

rt::Dynamic call(const Obj& o, const char* member, const rt::Args& args = {}) {
    if (!o) return rt::Dynamic();
    return rt::callMethod(o, member, args);
}

template <class F>
void tolerant(const Say& say, const char* what, F&& f) {
    if (what) say(what);
    try {
        f();
    } catch (const rt::TextError& e) {
        say(std::string("  -> TextError: ") + e.what());
    }
}

// The engine the system names (Engine.engine and Script.engine), as the window
// makes an engine current before it runs its frame.
void makeCurrent(const Obj& engine) {
    rt::setStatic(*rt::findClass(engineName), "engine", rt::Dynamic(engine));
    rt::setStatic(*rt::findClass(scriptName), "engine", rt::Dynamic(engine));
}

// One frame of an engine, made current for it.
void frame(const Obj& engine) {
    if (!engine) return;
    makeCurrent(engine);
    platform::system::FrameClock::advanceFrame();
    try {
        rt::callMethod(engine, "onUpdate", {rt::Dynamic()});
    } catch (const rt::TextError& error) {
        // The window's loop does not catch it: the game would end here.
        std::fprintf(stderr, "%s%s\n", sweep_reentry::frameEscape(), error.what());
        throw;
    }
}

Obj bodyIn(const Obj& world, const char* type, double x, double y, double hx, double hy) {
    auto def = make("physics.dynamics.PhBodyDef");
    rt::setField(def, "type", rt::getStatic(*rt::findClass("physics.dynamics.PhBody"), type));
    rt::setField(def, "position", vec(x, y));
    Obj b = call(world, "createBody", {rt::Dynamic(def)}).object();
    auto shape = make("physics.collision.shapes.PhPolygonShape");
    call(shape, "setAsBox", {hx, hy});
    auto fd = make("physics.dynamics.PhFixtureDef");
    rt::setField(fd, "shape", rt::Dynamic(shape));
    rt::setField(fd, "density", 1.0);
    call(b, "createFixture", {rt::Dynamic(fd)});
    return b;
}

Obj jointDef(const char* kind, const rt::Args& init) {
    Obj d = make((std::string("physics.dynamics.joints.") + kind).c_str());
    call(d, "initialize", init);
    return d;
}

Obj gearDef(const Obj& a, const Obj& b, const Obj& joint1, const Obj& joint2) {
    Obj gear = make("physics.dynamics.joints.PhGearJointDef");
    rt::setField(gear, "bodyA", rt::Dynamic(a));
    rt::setField(gear, "bodyB", rt::Dynamic(b));
    rt::setField(gear, "joint1", rt::Dynamic(joint1));
    rt::setField(gear, "joint2", rt::Dynamic(joint2));
    rt::setField(gear, "ratio", rt::Dynamic(1.0));
    return gear;
}

// The built state every case forks from: owner A is the engine demo's yard
// (EngineStage) and the populated world; owner B a second engine made by name
// on a root of its own, in the same yard, a second stage, and a second world
// of a ground, two boxes, a hinge, a slider and a controller. The parts are
// named "<thing>A" and "<thing>B"; ended ones as they are.
class OwnersStage {
public:
    OwnersStage() = default;

    void build() {
        EngineStage::frames(1);
        engineA_ = EngineStage::engine();
        // Owner A's physics: the populated world with what this sweep adds.
        Obj worldA = world_.world();
        put("worldA", worldA);
        put("bodyA", world_.part("left"));
        put("body2A", world_.part("right"));
        put("fixtureA", world_.part("fixture"));
        put("contactA", world_.part("contact.PhPolygonContact"));
        put("hingeA", world_.part("joint.revolute"));
        put("sliderA", world_.part("joint.prismatic"));
        put("gearA", world_.part("joint.gear"));
        put("controllerA", world_.part("controller"));
        // Ended ones: a body destroyed, a joint destroyed, a hinge whose body was destroyed.
        Obj doomed = bodyIn(worldA, "ph_dynamicBody", 6, 3, 0.5, 0.5);
        Obj deadHinge = call(worldA, "createJoint",
                             {rt::Dynamic(jointDef("PhRevoluteJointDef",
                                                   {rt::Dynamic(world_.part("static")), rt::Dynamic(doomed), vec(6, 3)}))})
                            .object();
        Obj gone = call(worldA, "createJoint",
                        {rt::Dynamic(jointDef("PhDistanceJointDef", {rt::Dynamic(world_.part("left")),
                                                                     rt::Dynamic(world_.part("right")), vec(-3, 1),
                                                                     vec(3, 1)}))})
                       .object();
        call(worldA, "destroyJoint", {rt::Dynamic(gone)});
        call(worldA, "destroyBody", {rt::Dynamic(doomed)});
        put("endedBody", doomed);
        put("endedJoint", gone);
        put("deadHinge", deadHinge);

        // Owner B's physics.
        Obj worldB = make("physics.dynamics.PhWorld", {vec(0, -10), rt::Dynamic(true)});
        Obj groundB = bodyIn(worldB, "ph_staticBody", 0, 0, 5, 0.5);
        Obj bodyB = bodyIn(worldB, "ph_dynamicBody", -1, 1, 0.5, 0.5);
        Obj body2B = bodyIn(worldB, "ph_dynamicBody", 1, 1, 0.5, 0.5);
        // A free box on the ground: the jointed ones do not touch it.
        bodyIn(worldB, "ph_dynamicBody", 3, 1, 0.5, 0.5);
        put("worldB", worldB);
        put("groundB", groundB);
        put("bodyB", bodyB);
        put("body2B", body2B);
        put("hingeB", call(worldB, "createJoint",
                           {rt::Dynamic(jointDef("PhRevoluteJointDef",
                                                 {rt::Dynamic(groundB), rt::Dynamic(bodyB), vec(-1, 1)}))})
                          .object());
        put("sliderB", call(worldB, "createJoint",
                            {rt::Dynamic(jointDef("PhPrismaticJointDef", {rt::Dynamic(groundB), rt::Dynamic(body2B),
                                                                          vec(1, 1), vec(0, 1)}))})
                           .object());
        put("gearB", call(worldB, "createJoint",
                          {rt::Dynamic(gearDef(bodyB, body2B, part("hingeB"), part("sliderB")))})
                         .object());
        Obj controllerB = make("physics.dynamics.controllers.PhController");
        call(worldB, "addController", {rt::Dynamic(controllerB)});
        call(controllerB, "addBody", {rt::Dynamic(bodyB)});
        put("controllerB", controllerB);
        for (int i = 0; i < 3; ++i) call(worldB, "step", {1.0 / 60, 8, 3});
        put("fixtureB", call(bodyB, "getFixtureList").object());
        put("contactB", call(worldB, "getContactList").object());

        // Owner A's engine: the yard's.
        put("engineA", engineA_);
        put("sceneA", rt::getField(engineA_, "scene").object());
        put("actorA", stage_.actors()[0]);
        put("actor2A", stage_.actors()[2]);
        put("scriptA", stage_.script());
        put("behaviourA", stage_.hearing());
        put("masterA", rt::getField(engineA_, "master").object());
        Obj spriteA = make("platform.display.Sprite");
        call(rt::getField(engineA_, "root").object(), "addChild", {rt::Dynamic(spriteA)});
        call(spriteA, "addChild", {rt::Dynamic(make("platform.display.Sprite"))});
        put("spriteA", spriteA);
        put("stageA", rt::getField(spriteA, "stage").object());
        // A killed actor of A.
        const rt::Class& script = *rt::findClass(scriptName);
        Obj killed = rt::callStatic(script, "createActor",
                                    {rt::callStatic(script, "getActorType", {BALL_TYPE}), 200.0, 200.0, 0})
                         .object();
        call(killed, "die");
        EngineStage::frames(2);
        put("killedActor", killed);

        // Owner B's engine: made by name on a root of its own, in the same yard.
        Obj rootB = make("platform.display.Sprite");
        auto stageB = platform::display::Stage::create(640, 480);
        stageB->addChild(std::static_pointer_cast<platform::display::Sprite>(rootB));
        stageB_ = stageB;
        put("stageB", stageB_);
        Obj engineB = make(engineName, {rt::Dynamic(rootB)});
        engineB_ = engineB;
        rt::setField(engineB, "enter", rt::Dynamic());
        call(engineB, "switchScene", {YARD, rt::Dynamic(), rt::Dynamic()});
        for (int i = 0; i < 3; ++i) frame(engineB);
        put("engineB", engineB);
        put("sceneB", rt::getField(engineB, "scene").object());
        std::vector<Obj> actorsB;
        rt::Dynamic all = call(engineB, "getActorsOfType", {rt::callStatic(script, "getActorType", {BALL_TYPE})});
        if (all.isArray())
            for (int i = 0; i < all.array()->length(); ++i)
                if (Obj a = all.array()->get(i).object()) actorsB.push_back(a);
        if (actorsB.size() < 2) throw std::runtime_error("the second engine's yard holds fewer than two balls");
        put("actorB", actorsB[0]);
        put("actor2B", actorsB[1]);
        Obj scriptB = make("com.brevant.behavior.SceneScript");
        put("scriptB", scriptB);
        put("masterB", rt::getField(engineB, "master").object());
        put("rootB", rootB);
        Obj spriteB = make("platform.display.Sprite");
        call(rootB, "addChild", {rt::Dynamic(spriteB)});
        put("spriteB", spriteB);
        // A cleaned-up engine.
        Obj cleaned = make(engineName, {rt::Dynamic(make("platform.display.Sprite"))});
        call(cleaned, "cleanup");
        put("cleanedEngine", cleaned);
        makeCurrent(engineA_);
        EngineStage::frames(1);
    }

    PopulatedWorld& world() { return world_; }
    EngineStage& stage() { return stage_; }
    const Obj& engineA() const { return engineA_; }
    const Obj& engineB() const { return engineB_; }

    Obj part(const std::string& label) const {
        auto it = parts_.find(label);
        if (it == parts_.end()) throw std::runtime_error("the owners' stage has no " + label);
        return it->second;
    }
    bool has(const std::string& label) const { return parts_.count(label) != 0; }
    // The name a value goes by in a printed sequence.
    std::string describe(const rt::Dynamic& v) const {
        if (v.isReference())
            for (const auto& [label, o] : parts_)
                if (o.get() == v.identity()) return label;
        return world_.describe(v);
    }

    // Lets go of one owner's holds (the parts named after it).
    void dropOwner(char owner) {
        for (auto it = parts_.begin(); it != parts_.end();)
            it = it->first.back() == owner ? parts_.erase(it) : std::next(it);
        if (owner == 'B') {
            engineB_ = nullptr;
            stageB_ = nullptr;
        } else {
            engineA_ = nullptr;
        }
    }
    void dropParts() { parts_.clear(); }
    void release() {
        parts_.clear();
        engineB_ = nullptr;
        stageB_ = nullptr;
        engineA_ = nullptr;
        world_.release();
        stage_.release();
    }

private:
    // The engine first: the world's fixture makes actors of the engine's classes.
    EngineStage stage_;
    PopulatedWorld world_;
    Obj engineA_;
    Obj engineB_;
    Obj stageB_;
    std::map<std::string, Obj> parts_;

    void put(const std::string& label, const Obj& o) {
        if (!o) throw std::runtime_error("the owners' stage cannot make " + label);
        parts_[label] = o;
        world_.name(rt::Dynamic(o), label);
    }
};

char otherOf(char owner) { return owner == 'A' ? 'B' : 'A'; }

// An argument shape: what a member of owner `own`'s object is given, of the
// other owner (or ended).
struct Shape {
    const char* name;
    std::function<rt::Args(OwnersStage&, char own)> args;
};

std::string of(const char* thing, char owner) { return std::string(thing) + owner; }

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> list = {
        {"the other world's bodies",
         [](OwnersStage& s, char own) {
             char o = otherOf(own);
             return rt::Args{s.part(of("body", o)), s.part(of("body2", o)), vec(0.5, 0.5), 1.0};
         }},
        {"the other world's fixture and contact",
         [](OwnersStage& s, char own) {
             char o = otherOf(own);
             return rt::Args{s.part(of("fixture", o)), s.part(of("contact", o)), vec(0.5, 0.5), 1.0};
         }},
        {"the other world's joints",
         [](OwnersStage& s, char own) {
             char o = otherOf(own);
             return rt::Args{s.part(of("hinge", o)), s.part(of("slider", o)), s.part(of("gear", o)), 1.0};
         }},
        {"the other world and its controller",
         [](OwnersStage& s, char own) {
             char o = otherOf(own);
             return rt::Args{s.part(of("world", o)), s.part(of("controller", o)), vec(0.5, 0.5), 1.0};
         }},
        {"a hinge definition on the other world's bodies",
         [](OwnersStage& s, char own) {
             char o = otherOf(own);
             return rt::Args{jointDef("PhRevoluteJointDef",
                                      {s.part(of("body", o)), s.part(of("body2", o)), vec(0, 1)})};
         }},
        {"a distance definition on a body of each world",
         [](OwnersStage& s, char own) {
             char o = otherOf(own);
             return rt::Args{jointDef("PhDistanceJointDef", {s.part(of("body", own)), s.part(of("body", o)),
                                                              vec(0, 1), vec(1, 1)})};
         }},
        {"a gear definition of the other world's joints",
         [](OwnersStage& s, char own) {
             char o = otherOf(own);
             return rt::Args{gearDef(s.part(of("body", own)), s.part(of("body2", own)), s.part(of("hinge", o)),
                                     s.part(of("slider", o)))};
         }},
        {"a gear definition of a hinge whose body is destroyed",
         [](OwnersStage& s, char own) {
             return rt::Args{gearDef(s.part(of("body", own)), s.part(of("body2", own)), s.part("deadHinge"),
                                     s.part(of("slider", own)))};
         }},
        {"an ended body and joint",
         [](OwnersStage& s, char) {
             return rt::Args{s.part("endedBody"), s.part("endedJoint"), s.part("deadHinge"), 1.0};
         }},
        {"the other engine",
         [](OwnersStage& s, char own) { return rt::Args{s.part(of("engine", otherOf(own))), 1.0, 1.0, 0}; }},
        {"the other engine's actors",
         [](OwnersStage& s, char own) {
             char o = otherOf(own);
             return rt::Args{s.part(of("actor", o)), s.part(of("actor2", o)), 1.0, 0};
         }},
        {"the other engine's scene, script and behaviour",
         [](OwnersStage& s, char own) {
             char o = otherOf(own);
             rt::Args a{s.part(of("scene", o)), s.part(of("script", o))};
             a.push_back(s.has(of("behaviour", o)) ? rt::Dynamic(s.part(of("behaviour", o))) : rt::Dynamic(1.0));
             a.push_back(0);
             return a;
         }},
        {"the other stage's display objects",
         [](OwnersStage& s, char own) {
             char o = otherOf(own);
             return rt::Args{s.part(of("sprite", o)), s.part(of("master", o)), s.part(of("stage", o)), 0};
         }},
        {"a killed actor and a cleaned-up engine",
         [](OwnersStage& s, char) {
             return rt::Args{s.part("killedActor"), s.part("cleanedEngine"), 1.0, 0};
         }},
    };
    return list;
}

// What members are called on: an object of one owner ("" for a class's statics).
struct Target {
    const char* label;
    const char* statics;  // a class whose static functions are the members
    char owner;
};
const Target targets[] = {
    {"worldA", nullptr, 'A'},       {"bodyA", nullptr, 'A'},      {"fixtureA", nullptr, 'A'},
    {"hingeA", nullptr, 'A'},       {"gearA", nullptr, 'A'},      {"controllerA", nullptr, 'A'},
    {"worldB", nullptr, 'B'},       {"bodyB", nullptr, 'B'},      {"controllerB", nullptr, 'B'},
    {"engineA", nullptr, 'A'},      {"sceneA", nullptr, 'A'},     {"actorA", nullptr, 'A'},
    {"scriptA", nullptr, 'A'},      {"behaviourA", nullptr, 'A'}, {"spriteA", nullptr, 'A'},
    {"stageA", nullptr, 'A'},       {"engineB", nullptr, 'B'},    {"sceneB", nullptr, 'B'},
    {"actorB", nullptr, 'B'},       {"spriteB", nullptr, 'B'},
    // The scripts' statics act on the current engine, A's.
    {"Script", scriptName, 'A'},
};

// The named cases, run whole in both passes.
struct Scenario {
    const char* name;
    std::function<void(OwnersStage&, const Say&)> run;
};

rt::Dynamic invoke(OwnersStage& s, const Say& say, const Obj& on, const char* member, const rt::Args& args) {
    std::string line = s.describe(rt::Dynamic(on)) + "." + member + "(";
    for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + s.describe(args[i]);
    say(line + ")");
    try {
        return rt::callMethod(on, member, args);
    } catch (const rt::TextError& e) {
        say(std::string("  -> TextError: ") + e.what());
        return {};
    }
}

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> list = {
        {"a gear made in world A of world B's joints",
         [](OwnersStage& s, const Say& say) {
             invoke(s, say, s.part("worldA"), "createJoint",
                    {gearDef(s.part("bodyA"), s.part("body2A"), s.part("hingeB"), s.part("sliderB"))});
         }},
        {"a gear made in world A of a hinge whose body is destroyed",
         [](OwnersStage& s, const Say& say) {
             invoke(s, say, s.part("worldA"), "createJoint",
                    {gearDef(s.part("bodyA"), s.part("body2A"), s.part("deadHinge"), s.part("sliderA"))});
         }},
        {"a gear made in world A of world B's joints, world A stepped by engine A with its debug drawing",
         [](OwnersStage& s, const Say& say) {
             invoke(s, say, s.part("worldA"), "createJoint",
                    {gearDef(s.part("bodyA"), s.part("body2A"), s.part("hingeB"), s.part("sliderB"))});
             say("Engine.NO_PHYSICS = false; Engine.DEBUG_DRAW = true; engineA.world = worldA");
             rt::setStatic(*rt::findClass(engineName), "NO_PHYSICS", false);
             rt::setStatic(*rt::findClass(engineName), "DEBUG_DRAW", true);
             rt::setField(s.part("engineA"), "world", rt::Dynamic(s.part("worldA")));
         }},
        {"world A's controller given world B's body",
         [](OwnersStage& s, const Say& say) {
             invoke(s, say, s.part("controllerA"), "addBody", {s.part("bodyB")});
         }},
        {"world A's controller given a destroyed body",
         [](OwnersStage& s, const Say& say) {
             invoke(s, say, s.part("controllerA"), "addBody", {s.part("endedBody")});
         }},
        {"world B given world A's controller",
         [](OwnersStage& s, const Say& say) {
             invoke(s, say, s.part("worldB"), "addController", {s.part("controllerA")});
         }},
        {"an actor of engine A moved to a layer of engine B",
         [](OwnersStage& s, const Say& say) {
             invoke(s, say, s.part("engineB"), "moveActorToLayer", {s.part("actorA"), 0});
             invoke(s, say, s.part("engineB"), "addHUDActor", {s.part("actorA")});
         }},
        {"an actor of engine A handed to engine B's scene as its camera and its created actor",
         [](OwnersStage& s, const Say& say) {
             invoke(s, say, s.part("engineB"), "cameraFollow", {s.part("actorA"), true, true});
             invoke(s, say, s.part("engineB"), "recycleActor", {s.part("actorA")});
             invoke(s, say, s.part("engineB"), "removeActor", {s.part("actorA")});
         }},
        {"a display object moved from engine A's stage to the second stage",
         [](OwnersStage& s, const Say& say) {
             invoke(s, say, s.part("rootB"), "addChild", {s.part("spriteA")});
             invoke(s, say, s.part("masterB"), "addChild", {s.part("masterA")});
         }},
        {"engine A's root moved into engine B's",
         [](OwnersStage& s, const Say& say) {
             invoke(s, say, s.part("masterB"), "addChild", {rt::getField(s.part("engineA"), "root")});
         }},
    };
    return list;
}

struct Case {
    enum class Kind { Method, Field, Scenario };
    Kind kind = Kind::Scenario;
    std::size_t target = 0;
    std::string member;
    std::size_t shape = 0;
    std::size_t scenario = 0;
    // Which owner is let go after the call, in turn from case to case.
    char letGo = 'B';

    std::string targetName() const { return kind == Kind::Scenario ? "" : targets[target].label; }
    std::string memberName() const { return kind == Kind::Scenario ? scenarios()[scenario].name : member; }
    std::string shapeName() const { return kind == Kind::Scenario ? "" : shapes()[shape].name; }
    std::string title() const {
        const std::string tail = std::string(" (") + letGo + " let go)";
        switch (kind) {
            case Kind::Scenario: return std::string("scenario: ") + scenarios()[scenario].name + tail;
            case Kind::Field: return targetName() + "." + member + " = (" + shapeName() + ")" + tail;
            default: return targetName() + (targets[target].statics ? "::" : ".") + member + " (" + shapeName() + ")" +
                            tail;
        }
    }
};

std::vector<Case> cases(OwnersStage& s, std::size_t perMember) {
    std::vector<Case> out;
    const std::size_t n = shapes().size();
    const std::size_t per = perMember == 0 || perMember > n ? n : perMember;
    std::size_t index = 0;
    for (std::size_t t = 0; t < std::size(targets); ++t) {
        const Target& target = targets[t];
        std::vector<std::pair<std::string, Case::Kind>> members;
        if (target.statics) {
            const rt::Class* cls = rt::findClass(target.statics);
            for (const std::string& m : cls->staticNames())
                if (cls->findStaticMethod(m)) members.push_back({m, Case::Kind::Method});
        } else {
            const rt::Class* cls = s.part(target.label)->getClass();
            for (const std::string& m : cls->methodNames()) {
                bool dup = false;
                for (const auto& [name, kind] : members) dup = dup || name == m;
                if (!dup) members.push_back({m, Case::Kind::Method});
            }
            // A field that takes an object links it as a method does.
            for (const std::string& f : cls->fieldNames()) {
                const rt::FieldInfo* info = cls->findField(f);
                bool dup = false;
                for (const auto& [name, kind] : members) dup = dup || name == f;
                if (info && info->set && !dup) members.push_back({f, Case::Kind::Field});
            }
        }
        for (const auto& [m, kind] : members) {
            for (std::size_t k = 0; k < n; ++k)
                if (sweep::taken(k, n, index, per)) {
                    Case c;
                    c.kind = kind;
                    c.target = t;
                    c.member = m;
                    c.shape = k;
                    out.push_back(c);
                }
            ++index;
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) out[i].letGo = i % 2 ? 'A' : 'B';
    // A scenario is cheap: it meets each owner let go.
    for (std::size_t k = 0; k < scenarios().size(); ++k)
        for (char g : {'B', 'A'}) {
            Case c;
            c.scenario = k;
            c.letGo = g;
            out.push_back(c);
        }
    return out;
}

// Steps both worlds and runs both engines, each current for its frame.
void bothOn(const Say& say, const Obj& engineA, const Obj& engineB, const Obj& worldA, const Obj& worldB) {
    for (int i = 0; i < 2; ++i) {
        tolerant(say, nullptr, [&] { call(worldA, "step", {1.0 / 60, 8, 3}); });
        tolerant(say, nullptr, [&] { call(worldB, "step", {1.0 / 60, 8, 3}); });
        tolerant(say, nullptr, [&] { frame(engineA); });
        tolerant(say, nullptr, [&] { frame(engineB); });
    }
}

// The remaining engine's end: a switch to the loading scene, frames; then Engine.cleanup.
void endEngine(const Say& say, const Obj& engine) {
    if (!engine) return;
    tolerant(say, "switch to the loading scene, frames, Engine.cleanup", [&] {
        makeCurrent(engine);
        rt::callStatic(*rt::findClass(scriptName), "switchScene", {LOADING, rt::Dynamic(), rt::Dynamic()});
    });
    for (int i = 0; i < 3; ++i) tolerant(say, nullptr, [&] { frame(engine); });
    tolerant(say, nullptr, [&] { call(engine, "cleanup"); });
    tolerant(say, nullptr, [&] { frame(engine); });
}

// Every body of a world destroyed one by one, a step after each.
void destroyBodies(const Say& say, const Obj& world) {
    if (!world) return;
    say("// destroy every body of the world left, a step after each");
    for (int round = 0; round < 64; ++round) {
        Obj b;
        tolerant(say, nullptr, [&] { b = call(world, "getBodyList").object(); });
        if (!b) break;
        tolerant(say, nullptr, [&] { call(world, "destroyBody", {rt::Dynamic(b)}); });
        tolerant(say, nullptr, [&] { call(world, "step", {1.0 / 60, 8, 3}); });
    }
}

void callOnce(OwnersStage& s, const Case& c, const Obj& on, const rt::Args& args, const Say& say) {
    const Target& t = targets[c.target];
    std::string list;
    for (std::size_t i = 0; i < args.size(); ++i) list += (i ? ", " : "") + s.describe(args[i]);
    try {
        if (c.kind == Case::Kind::Field) {
            say(std::string(t.label) + "." + c.member + " = " + s.describe(args.empty() ? rt::Dynamic() : args[0]));
            rt::setField(on, c.member, args.empty() ? rt::Dynamic() : args[0]);
        } else if (t.statics) {
            say(std::string(t.statics) + "." + c.member + "(" + list + ")");
            rt::Dynamic r = rt::callStatic(*rt::findClass(t.statics), c.member, args);
            (void)r;
        } else {
            say(std::string(t.label) + "." + c.member + "(" + list + ")");
            rt::Dynamic r = rt::callMethod(on, c.member, args);
            (void)r;
        }
    } catch (const rt::TextError& e) {
        say(std::string("  -> TextError: ") + e.what());
    }
}

void runCase(OwnersStage& s, const Case& c, const Say& say) {
    say("// owner A: the engine demo's yard and the populated world; owner B: a second engine in the same yard,");
    say("// a second stage and a second world (tests/sweep/owners/OwnersSweep.cpp)");
    Obj engineA = s.engineA(), engineB = s.engineB();
    Obj worldA = s.part("worldA"), worldB = s.part("worldB");
    if (c.kind == Case::Kind::Scenario) {
        scenarios()[c.scenario].run(s, say);
    } else {
        const Target& t = targets[c.target];
        Obj on = t.statics ? nullptr : s.part(t.label);
        rt::Args args = shapes()[c.shape].args(s, t.owner);
        callOnce(s, c, on, args, say);
    }
    // From here the case holds the engines and worlds only.
    s.dropParts();
    say("// both worlds stepped and both engines run, twice");
    bothOn(say, engineA, engineB, worldA, worldB);
    const bool dropA = c.letGo == 'A';
    say(std::string("// owner ") + c.letGo + " let go (its engine cleaned up, its world and engine no longer held); " +
        (dropA ? "B" : "A") + " runs on");
    Obj& goneEngine = dropA ? engineA : engineB;
    tolerant(say, nullptr, [&] { call(goneEngine, "cleanup"); });
    goneEngine = nullptr;
    s.dropOwner(c.letGo);
    if (dropA) {
        s.stage().dropHolds();
        worldA = nullptr;
        s.world().dropParts();
        s.world().dropWorld();
    } else {
        worldB = nullptr;
    }
    Obj engine = dropA ? engineB : engineA;
    Obj world = dropA ? worldB : worldA;
    for (int i = 0; i < 3; ++i) {
        tolerant(say, nullptr, [&] { call(world, "step", {1.0 / 60, 8, 3}); });
        tolerant(say, nullptr, [&] { frame(engine); });
    }
    destroyBodies(say, world);
    world = nullptr;
    endEngine(say, engine);
    engine = nullptr;
    engineA = engineB = worldA = worldB = nullptr;
}

[[noreturn]] void child(OwnersStage& s, const Case& c, int timeout, bool printing) {
    sweep::startChild(timeout);
    sweep::sayWhereOnCrash();
    Say say = [printing](const std::string& line) {
        if (printing) std::fprintf(stderr, "%s\n", line.c_str());
    };
    say(c.title());
    sweep::endChild([&] {
        runCase(s, c, say);
        s.release();
    });
}

int usage() {
    std::fprintf(stderr, "usage: sweep_owners [--shard K N] [--per-member M] [--timeout S] [--all] [--only TEXT] "
                         "[--case ID]... [--list]\n");
    return 2;
}

} // namespace
} // namespace sweep_owners

int main(int argc, char** argv) {
    using namespace sweep_owners;
    sweep::Options o;
    long per = 0;
    const bool read = sweep::parse(argc, argv, o, [&](const std::string& a, int argc, char** argv, int& i) {
        if (a != "--per-member" || i + 1 >= argc) return false;
        per = std::strtol(argv[++i], nullptr, 10);
        return true;
    });
    if (!read || per < 0) return usage();

    TestTempDir storage("wg-sweep-owners");
    com::brevant::registerEngineClasses();
    physics::registerPhysicsClasses();
    auto started = std::chrono::steady_clock::now();
    sweep::Tally tally;
    {
        sweep::QuietStdout quiet;
        OwnersStage owners;
        owners.build();
        quiet.end();
        platform::system::SharedObject::setStorageDirectory(storage.str());
        const std::vector<Case> every = cases(owners, static_cast<std::size_t>(per));
        if (o.list) {
            sweep::printList(every.size(), [&](std::size_t i) { return every[i].title(); });
            owners.release();
            return 0;
        }
        sweep::Cases sweepCases{
            [&](std::size_t id) { return every[id].title(); },
            [&](std::size_t id) {
                const Case& c = every[id];
                return isKnown(c.targetName(), c.memberName(), c.shapeName());
            },
            [&](std::size_t id, bool printing) {
                return sweep::runInChild([&] { child(owners, every[id], o.timeout, printing); }, o.timeout,
                                         {{sweep_reentry::frameEscape(),
                                           "the runtime's error got past an engine's frame (the game would end)"}});
            },
            [](const std::string& output) {
                return sweep::head(output, 24, sweep::errorLines({sweep_reentry::frameEscape()}));
            }};
        sweep::runChosen(o, o.chosen(every.size()), sweepCases, tally);
        owners.release();
    }
    return sweep::summary("sweep_owners", o, tally, started);
}
