// The populated-world sweep: a physics world made by name (PopulatedWorld),
// then every method and static method of one object of each kind the world
// holds called with the argument shapes below, and every writable field
// written with their first values, each call in a child process forked from
// the built world; and whole sequences (scenarios) the same way.
//
// During the call the child holds only the world, the target and the
// arguments, so what the world lets go is freed as in a script. Then the world
// is stepped, every body destroyed one by one (a new body made after the
// first, so its fixture takes the freed proxy node) and stepped again; the
// world is let go and the same call made again on the target, which the child
// still holds as a script holds a variable; then the child lets go of
// everything, the leak check runs, and it exits.
//
// The runtime's own error (rt::TextError) is an expected outcome anywhere. A
// finding is a child that crashes, is stopped by a sanitizer, leaks, runs past
// its time (it prints its stack), or lets another exception escape.
//
//   sweep_world [--shard K N] [--shapes-per-member M] [--shapes-per-field F]
//               [--timeout S] [--all] [--only TEXT] [--case ID]... [--list]
//
// --shapes-per-member gives each method M of the shapes, --shapes-per-field
// each field F (default: all), the next ones in turn from member to member;
// --shard runs the cases whose number modulo N is K; --only those whose title
// holds TEXT; --case the cases named, printed as by-name sequences with their
// child's output; --list prints every case; --all runs the known open ones.
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../SweepChild.h"
#include "../SweepOptions.h"
#include "PopulatedWorld.h"
#include "com/brevant/EngineClasses.h"
#include "physics/PhysicsClasses.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace sweep_world {
namespace {

// Faults found and not yet mended: the case is skipped (run with --all), each
// naming its entry in the physics findings. Target, member, shape ("*": any);
// a scenario is target "", member its name, shape "".
struct Known {
    const char* target;
    const char* member;
    const char* shape;
    const char* finding;
};
const Known knownOpen[] = {
    {nullptr, nullptr, nullptr, nullptr},
};

bool isKnown(const std::string& target, const std::string& member, const std::string& shape) {
    for (const Known& k : knownOpen) {
        if (!k.target) continue;
        if (target == k.target && member == k.member && sweep::matches(k.shape, shape)) return true;
    }
    return false;
}

rt::Dynamic fn(bool answer) {
    return rt::Dynamic(rt::Function([answer](const rt::Args&) { return rt::Dynamic(answer); }));
}

rt::Dynamic meddling(PopulatedWorld& w, std::size_t kind, bool answer);

// An argument shape: the values given to a member, taken from the world.
struct Shape {
    const char* name;
    std::function<rt::Args(PopulatedWorld&, const std::string& target)> args;
};

// The first n of the labelled parts that are not the target.
rt::Args others(PopulatedWorld& w, const std::string& target, std::vector<std::string> labels, std::size_t n) {
    rt::Args out;
    for (const std::string& l : labels)
        if (l != target && out.size() < n) out.push_back(rt::Dynamic(w.part(l)));
    return out;
}

rt::Args with(rt::Args a, const rt::Args& tail) {
    a.insert(a.end(), tail.begin(), tail.end());
    return a;
}

rt::Dynamic box(PopulatedWorld& w) {
    auto aabb = make("physics.collision.PhAABB");
    rt::setField(aabb, "lowerBound", vec(-10, -10));
    rt::setField(aabb, "upperBound", vec(10, 10));
    w.name(rt::Dynamic(aabb), "aabb(-10,-10,10,10)");
    return rt::Dynamic(aabb);
}

rt::Dynamic timeStep(PopulatedWorld& w) {
    auto s = make("physics.dynamics.PhTimeStep");
    rt::setField(s, "dt", 1.0 / 60);
    rt::setField(s, "inv_dt", 60.0);
    rt::setField(s, "dtRatio", 1.0);
    rt::setField(s, "velocityIterations", 8);
    rt::setField(s, "positionIterations", 3);
    rt::setField(s, "warmStarting", true);
    w.name(rt::Dynamic(s), "timeStep(1/60)");
    return rt::Dynamic(s);
}

rt::Dynamic function(PopulatedWorld& w, bool answer) {
    rt::Dynamic f = fn(answer);
    w.name(f, answer ? "acceptAll" : "refuseAll");
    return f;
}

rt::Dynamic named(PopulatedWorld& w, rt::Dynamic v, const char* label) {
    w.name(v, label);
    return v;
}

const std::vector<Shape>& shapes() {
    static const double nan = std::numeric_limits<double>::quiet_NaN();
    static const std::vector<Shape> list = {
        {"nothing", [](PopulatedWorld&, const std::string&) { return rt::Args{}; }},
        {"null", [](PopulatedWorld&, const std::string&) { return rt::Args(4); }},
        {"zero", [](PopulatedWorld&, const std::string&) { return rt::Args(4, rt::Dynamic(0)); }},
        {"minus one", [](PopulatedWorld&, const std::string&) { return rt::Args(4, rt::Dynamic(-1)); }},
        {"NaN", [](PopulatedWorld&, const std::string&) { return rt::Args(4, rt::Dynamic(nan)); }},
        {"huge",
         [](PopulatedWorld&, const std::string&) {
             return rt::Args{1e300, INT_MAX, -1e300, INT_MIN};
         }},
        // A count or size a loop or an allocation would take as it is.
        {"a billion", [](PopulatedWorld&, const std::string&) { return rt::Args{1e9, 1000000000, 1e9, 1000000000}; }},
        {"plain", [](PopulatedWorld&, const std::string&) { return rt::Args{1.0 / 60, 8, 3, true}; }},
        {"bodies",
         [](PopulatedWorld& w, const std::string& t) {
             return with(others(w, t, {"dynamic", "ball", "static", "kinematic"}, 2),
                         {named(w, vec(0.5, 0.5), "vec(0.5,0.5)"), 1.0});
         }},
        {"fixtures",
         [](PopulatedWorld& w, const std::string& t) {
             // The ball's fixture touches the box fixture the target list holds.
             rt::Args a{rt::Dynamic(named(w, rt::callMethod(w.part("ball"), "getFixtureList", {}), "ballFixture"))};
             a.push_back(t == "fixture" ? named(w, rt::callMethod(w.part("static"), "getFixtureList", {}), "groundFixture")
                                        : rt::Dynamic(w.part("fixture")));
             return with(a, {named(w, vec(0.5, 0.5), "vec(0.5,0.5)"), 1.0});
         }},
        {"contacts",
         [](PopulatedWorld& w, const std::string& t) {
             return with(others(w, t, {"contact.PhPolygonContact", "contact.PhCircleContact",
                                       "contact.PhPolyAndCircleContact"}, 2),
                         {named(w, vec(0.5, 0.5), "vec(0.5,0.5)"), 1.0});
         }},
        {"joints",
         [](PopulatedWorld& w, const std::string& t) {
             return with(others(w, t, {"joint.revolute", "joint.prismatic", "joint.distance"}, 2),
                         {named(w, vec(0.5, 0.5), "vec(0.5,0.5)"), 1.0});
         }},
        {"accepting",
         [](PopulatedWorld& w, const std::string&) {
             return rt::Args{function(w, true), box(w), named(w, vec(-5, 1), "vec(-5,1)"), named(w, vec(5, 1), "vec(5,1)")};
         }},
        {"refusing",
         [](PopulatedWorld& w, const std::string&) {
             return rt::Args{function(w, false), box(w), named(w, vec(-5, 1), "vec(-5,1)"), named(w, vec(5, 1), "vec(5,1)")};
         }},
        {"proxies",
         [](PopulatedWorld& w, const std::string&) {
             rt::Dynamic ball = rt::callMethod(w.part("ball"), "getFixtureList", {});
             return rt::Args{named(w, rt::getField(w.part("fixture"), "m_proxy"), "fixtureProxy"),
                             named(w, rt::getField(ball.object(), "m_proxy"), "ballProxy"), box(w),
                             named(w, vec(0.5, 0.5), "vec(0.5,0.5)")};
         }},
        {"destroying",
         [](PopulatedWorld& w, const std::string&) {
             return rt::Args{meddling(w, 0, true), box(w), named(w, vec(-5, 1), "vec(-5,1)"), named(w, vec(5, 1), "vec(5,1)")};
         }},
        {"stepping",
         [](PopulatedWorld& w, const std::string&) {
             return rt::Args{meddling(w, 1, true), box(w), named(w, vec(-5, 1), "vec(-5,1)"), named(w, vec(5, 1), "vec(5,1)")};
         }},
        {"merging",
         [](PopulatedWorld& w, const std::string&) {
             return rt::Args{meddling(w, 6, true), box(w), named(w, vec(-5, 1), "vec(-5,1)"), named(w, vec(5, 1), "vec(5,1)")};
         }},
        {"other kinds",
         [](PopulatedWorld& w, const std::string&) {
             return rt::Args{named(w, rt::Dynamic(make("physics.dynamics.PhDestructionListener")), "destructionListener"),
                             rt::Dynamic(w.part("debugDraw")),
                             named(w, rt::Dynamic(make("physics.dynamics.PhFilterData")), "filterData"),
                             rt::Dynamic(w.part("actor"))};
         }},
        {"another world's",
         [](PopulatedWorld& w, const std::string&) {
             return rt::Args{rt::Dynamic(w.part("otherBody")), rt::Dynamic(w.part("otherFixture")),
                             rt::Dynamic(w.part("otherContact")), rt::Dynamic(w.part("otherJoint"))};
         }},
        {"world parts",
         [](PopulatedWorld& w, const std::string&) {
             return rt::Args{rt::Dynamic(w.world()), timeStep(w), box(w), rt::Dynamic(w.part("broadPhase"))};
         }},
    };
    return list;
}

const char* const teardownLine =
    "// teardown: step, destroy the first body, a new box where it was, step, every other body destroyed one by "
    "one with a step after each, step";
const char* const teardownVariant[] = {
    "//   (the bodies first to last)",
    "//   (every joint destroyed first, a step after each; the bodies last to first)",
    "//   (each body's fixtures destroyed one by one, a step after each, before the body)",
};

// Sequences the sweep also runs whole: bodies in contact merged and split; the
// world's contact factory given creation functions that answer what it must
// not take, and creation and destroy functions that change the world.
struct Scenario {
    const char* name;
    std::function<void(PopulatedWorld&, const std::function<void(const std::string&)>& say)> run;
};

rt::Dynamic invoke(PopulatedWorld& w, const std::function<void(const std::string&)>& say,
                   const rt::Ref<rt::Object>& on, const std::string& member, const rt::Args& args) {
    std::string line = w.describe(rt::Dynamic(on)) + "." + member + "(";
    for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + w.describe(args[i]);
    say(line + ")");
    try {
        return rt::callMethod(on, member, args);
    } catch (const rt::TextError& e) {
        say(std::string("  -> TextError: ") + e.what());
        return {};
    }
}

// A creation function for the world's factory answering the contact given, held weakly.
rt::Dynamic answering(PopulatedWorld& w, const rt::Ref<rt::Object>& contact, const char* label) {
    std::weak_ptr<rt::Object> weak = contact;
    rt::Dynamic f = rt::Dynamic(rt::Function([weak](const rt::Args&) { return rt::Dynamic(weak.lock()); }));
    w.name(f, label);
    return f;
}

void everyPair(PopulatedWorld& w, const std::function<void(const std::string&)>& say, const rt::Dynamic& create) {
    auto factory = w.part("contactFactory");
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) invoke(w, say, factory, "addType", {create, rt::Dynamic(), a, b});
}

// What a meddling function does to the world, and the name it prints as.
struct Meddling {
    const char* what;
    const char* label;
};
const Meddling meddlings[] = {
    {"destroys a touching body", "destroyBall"},
    {"steps the world", "stepWorld"},
    {"adds a body", "addBody"},
    {"destroys a touching fixture", "destroyBallFixture"},
    {"makes a touching body inactive", "deactivateBall"},
    {"makes a touching body static", "makeBallStatic"},
    {"merges two touching bodies", "mergeBall"},
    {"splits a touching body", "splitBall"},
    {"makes a joint on a touching body", "jointBall"},
    {"replaces the contact listener", "replaceListener"},
    {"replaces the contact filter", "replaceFilter"},
    {"moves a touching fixture's proxy", "moveBallProxy"},
    {"raises the runtime's error", "raiseError"},
    {"lets go of the world, the last hold on it", "letGoOfWorld"},
};

// A function that does something to the world each time it is called (while
// the world pairs fixtures, destroys a contact, or runs a query), then
// answers null, or true with `answer`.
rt::Dynamic meddling(PopulatedWorld& w, std::size_t kind, bool answer) {
    std::weak_ptr<rt::Object> world = w.world();
    std::weak_ptr<rt::Object> ball = w.part("ball");
    std::weak_ptr<rt::Object> keeper = w.part("dynamic");
    PopulatedWorld* holder = &w;
    rt::Dynamic f = rt::Dynamic(rt::Function([world, ball, keeper, kind, answer, holder](const rt::Args&) {
        const rt::Dynamic answered = answer ? rt::Dynamic(true) : rt::Dynamic();
        if (kind == 12) throw rt::TextError("the meddling function's own error");
        if (kind == 13) {
            // The child's own hold was the last: from here only what runs holds the world.
            holder->dropWorld();
            return answered;
        }
        rt::Ref<rt::Object> wd = world.lock();
        rt::Ref<rt::Object> b = ball.lock();
        if (!wd || !b) return answered;
        try {
            switch (kind) {
                case 0: rt::callMethod(wd, "destroyBody", {rt::Dynamic(b)}); break;
                case 1: rt::callMethod(wd, "step", {1.0 / 60, 8, 3}); break;
                case 2: {
                    auto def = make("physics.dynamics.PhBodyDef");
                    rt::setField(def, "type",
                                 rt::getStatic(*rt::findClass("physics.dynamics.PhBody"), "ph_dynamicBody"));
                    rt::setField(def, "position", vec(0, 1));
                    rt::Ref<rt::Object> nb = rt::callMethod(wd, "createBody", {def}).object();
                    auto shape = make("physics.collision.shapes.PhCircleShape", {0.5});
                    if (nb) rt::callMethod(nb, "createFixture2", {rt::Dynamic(shape), 1.0});
                    break;
                }
                case 3: rt::callMethod(b, "DestroyFixture", {rt::callMethod(b, "getFixtureList", {})}); break;
                case 4: rt::callMethod(b, "setActive", {false}); break;
                case 5: rt::callMethod(b, "setType", {0}); break;
                case 6:
                    if (rt::Ref<rt::Object> k = keeper.lock()) rt::callMethod(k, "merge", {rt::Dynamic(b)});
                    break;
                case 7:
                    rt::callMethod(b, "split",
                                   {rt::Dynamic(rt::Function([](const rt::Args&) { return rt::Dynamic(true); }))});
                    break;
                case 8:
                    if (rt::Ref<rt::Object> k = keeper.lock()) {
                        auto def = make("physics.dynamics.joints.PhRevoluteJointDef");
                        rt::callMethod(def, "initialize", {rt::Dynamic(b), rt::Dynamic(k), vec(0, 1.5)});
                        rt::callMethod(wd, "createJoint", {rt::Dynamic(def)});
                    }
                    break;
                case 9:
                    rt::callMethod(wd, "setContactListener", {rt::Dynamic(make("physics.dynamics.PhContactListener"))});
                    break;
                case 10:
                    rt::callMethod(wd, "setContactFilter", {rt::Dynamic(make("physics.dynamics.PhContactFilter"))});
                    break;
                default: {
                    rt::Ref<rt::Object> moved = make("physics.common.math.PhTransform");
                    rt::setField(moved, "position", vec(20, 20));
                    rt::Dynamic broadPhase = rt::getField(rt::getField(wd, "m_contactManager").object(), "m_broadPhase");
                    rt::callMethod(rt::callMethod(b, "getFixtureList", {}).object(), "synchronize",
                                   {broadPhase, rt::callMethod(b, "getTransform", {}), rt::Dynamic(moved)});
                    break;
                }
            }
        } catch (const rt::TextError&) {
        }
        return answered;
    }));
    w.name(f, std::string(meddlings[kind].label) + (answer ? "ThenTrue" : "ThenNull"));
    return f;
}

// Every pair keeps its creation function and is given the destroy function.
void everyDestroy(PopulatedWorld& w, const std::function<void(const std::string&)>& say, const rt::Dynamic& destroy) {
    auto factory = w.part("contactFactory");
    eachRegister(factory, [&](rt::Dynamic create, rt::Dynamic, int a, int b) {
        if (create.isFunction()) w.name(create, "itsCreateFcn");
        invoke(w, say, factory, "addType", {create, destroy, a, b});
    });
}

// The world's pairing asks a creation function, or a contact's destroy
// function is called, that changes the world in each of the meddling ways.
std::vector<Scenario> meddlingScenarios() {
    using Say = std::function<void(const std::string&)>;
    std::vector<Scenario> out;
    static std::vector<std::string> names;
    for (std::size_t k = 0; k < std::size(meddlings); ++k) {
        names.push_back(std::string("the world's pairing asks a creation function that ") + meddlings[k].what);
        names.push_back(std::string("a contact's destroy function ") + meddlings[k].what);
    }
    for (std::size_t k = 0; k < std::size(meddlings); ++k) {
        out.push_back({names[2 * k].c_str(),
                       [k](PopulatedWorld& w, const Say& say) { everyPair(w, say, meddling(w, k, false)); }});
        out.push_back({names[2 * k + 1].c_str(),
                       [k](PopulatedWorld& w, const Say& say) { everyDestroy(w, say, meddling(w, k, false)); }});
    }
    return out;
}

std::vector<Scenario> wholeSequences() {
    using Say = std::function<void(const std::string&)>;
    return {
        {"merge ball into dynamic", [](PopulatedWorld& w, const Say& say) {
             invoke(w, say, w.part("dynamic"), "merge", {rt::Dynamic(w.part("ball"))});
         }},
        {"merge dynamic into ball", [](PopulatedWorld& w, const Say& say) {
             invoke(w, say, w.part("ball"), "merge", {rt::Dynamic(w.part("dynamic"))});
         }},
        {"merge dynamic into static", [](PopulatedWorld& w, const Say& say) {
             invoke(w, say, w.part("static"), "merge", {rt::Dynamic(w.part("dynamic"))});
         }},
        {"merge kinematic into dynamic", [](PopulatedWorld& w, const Say& say) {
             invoke(w, say, w.part("dynamic"), "merge", {rt::Dynamic(w.part("kinematic"))});
         }},
        {"merge stacked into left (welded)", [](PopulatedWorld& w, const Say& say) {
             invoke(w, say, w.part("left"), "merge", {rt::Dynamic(w.part("stacked"))});
         }},
        {"split dynamic taking every fixture", [](PopulatedWorld& w, const Say& say) {
             invoke(w, say, w.part("dynamic"), "split", {function(w, true)});
         }},
        {"split static taking every fixture", [](PopulatedWorld& w, const Say& say) {
             invoke(w, say, w.part("static"), "split", {function(w, true)});
         }},
        {"split ball taking every fixture, then step", [](PopulatedWorld& w, const Say& say) {
             invoke(w, say, w.part("ball"), "split", {function(w, true)});
             invoke(w, say, w.world(), "step", {1.0 / 60, 8, 3});
         }},
        {"factory creates a pair answering a linked contact", [](PopulatedWorld& w, const Say& say) {
             auto factory = w.part("contactFactory");
             rt::Dynamic linked = answering(w, w.part("contact.PhPolygonContact"), "answerLinkedPolygonContact");
             invoke(w, say, factory, "addType", {linked, rt::Dynamic(), 1, 1});
             rt::Dynamic ground = named(w, rt::callMethod(w.part("static"), "getFixtureList", {}), "groundFixture");
             invoke(w, say, factory, "create", {rt::Dynamic(w.part("fixture")), ground});
         }},
        {"world's new pairs answered a linked contact", [](PopulatedWorld& w, const Say& say) {
             everyPair(w, say, answering(w, w.part("contact.PhPolygonContact"), "answerLinkedPolygonContact"));
         }},
        {"world's new pairs answered a contact of another kind", [](PopulatedWorld& w, const Say& say) {
             auto fresh = invoke(w, say, w.part("contactFactory"), "create",
                                 {named(w, rt::callMethod(w.part("ball"), "getFixtureList", {}), "ballFixture"),
                                  rt::Dynamic(w.part("fixture"))});
             if (fresh.isObject()) w.name(fresh, "freshContact");
             everyPair(w, say, answering(w, fresh.object(), "answerFreshContact"));
         }},
        {"world's new pairs answered a pooled contact", [](PopulatedWorld& w, const Say& say) {
             auto factory = w.part("contactFactory");
             auto fresh = invoke(w, say, factory, "create",
                                 {named(w, rt::callMethod(w.part("ball"), "getFixtureList", {}), "ballFixture"),
                                  rt::Dynamic(w.part("fixture"))});
             if (fresh.isObject()) w.name(fresh, "pooledContact");
             invoke(w, say, factory, "destroy", {fresh});
             everyPair(w, say, answering(w, fresh.object(), "answerPooledContact"));
         }},
        {"world's new pairs answered null", [](PopulatedWorld& w, const Say& say) {
             everyPair(w, say, function(w, false));
         }},
        {"a contact the factory made, its body destroyed, then given back to the factory",
         [](PopulatedWorld& w, const Say& say) {
             auto factory = w.part("contactFactory");
             rt::Ref<rt::Object> ball = w.part("ball");
             rt::Dynamic fresh = invoke(w, say, factory, "create",
                                        {named(w, rt::callMethod(ball, "getFixtureList", {}), "ballFixture"),
                                         rt::Dynamic(w.part("fixture"))});
             w.name(fresh, "freshContact");
             w.dropParts();
             invoke(w, say, w.world(), "destroyBody", {rt::Dynamic(ball)});
             say("ball = null");
             ball = nullptr;
             invoke(w, say, factory, "destroy", {fresh});
         }},
        {"a contact the factory made: every member once its bodies and world are gone",
         [](PopulatedWorld& w, const Say& say) {
             rt::Dynamic fresh = invoke(w, say, w.part("contactFactory"), "create",
                                        {named(w, rt::callMethod(w.part("ball"), "getFixtureList", {}), "ballFixture"),
                                         rt::Dynamic(w.part("fixture"))});
             if (!fresh.isObject() || !fresh.object()) return;
             w.name(fresh, "freshContact");
             w.dropParts();
             say(teardownLine);
             w.destroyEveryBody();
             say("world = null");
             w.dropWorld();
             for (const std::string& m : fresh.object()->getClass()->methodNames())
                 for (const rt::Args& a : {rt::Args{}, rt::Args(4)}) invoke(w, say, fresh.object(), m, a);
         }},
    };
}

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> list = [] {
        std::vector<Scenario> all = wholeSequences();
        for (Scenario& s : meddlingScenarios()) all.push_back(std::move(s));
        return all;
    }();
    return list;
}

// One call of the sweep: a member of a target with a shape, a field of a
// target written with a shape's first value, or a scenario.
struct Case {
    enum class Kind { Method, Static, Field, Scenario };
    Kind kind = Kind::Scenario;
    std::string target;
    std::string member;
    std::size_t shape = 0;
    std::size_t scenario = 0;
    int teardown = 0;  // the teardown's variant, in turn from case to case

    std::string title() const {
        switch (kind) {
            case Kind::Scenario:
                return std::string("scenario: ") + scenarios()[scenario].name + " (teardown " +
                       std::to_string(teardown) + ")";
            case Kind::Static: return target + "::" + member + " (" + shapes()[shape].name + ")";
            case Kind::Field: return target + "." + member + " = (" + shapes()[shape].name + ")";
            default: return target + "." + member + " (" + shapes()[shape].name + ")";
        }
    }
};

// Every method and static method with every shape (or perMember of them in
// turn), every writable field with perField of the shapes' first values: a
// member's share is the next shapes in turn, so together the members still
// meet every shape.
std::vector<Case> cases(const PopulatedWorld& w, std::size_t perMember, std::size_t perField) {
    std::vector<Case> out;
    const std::size_t n = shapes().size();
    std::size_t memberIndex = 0, fieldIndex = 0;
    for (const PopulatedWorld::Part& p : w.targets()) {
        const rt::Class* cls = p.object->getClass();
        if (!cls) continue;
        std::vector<std::pair<std::string, Case::Kind>> members;
        for (const std::string& m : cls->methodNames()) {
            bool dup = false;
            for (const auto& [name, kind] : members) dup = dup || name == m;
            if (!dup) members.push_back({m, Case::Kind::Method});
        }
        for (const rt::Class* c = cls; c; c = c->base())
            for (const std::string& s : c->staticNames())
                if (c->findStaticMethod(s)) members.push_back({s, Case::Kind::Static});
        for (const auto& [m, kind] : members) {
            for (std::size_t k = 0; k < n; ++k)
                if (sweep::taken(k, n, memberIndex, perMember)) out.push_back({kind, p.label, m, k, 0});
            ++memberIndex;
        }
        std::vector<std::string> fields;
        for (const std::string& f : cls->fieldNames()) {
            const rt::FieldInfo* info = cls->findField(f);
            bool dup = false;
            for (const std::string& g : fields) dup = dup || g == f;
            if (info && info->set && !dup) fields.push_back(f);
        }
        // A field takes a value, never the empty shape.
        for (const std::string& f : fields) {
            for (std::size_t k = 1; k < n; ++k)
                if (sweep::taken(k - 1, n - 1, fieldIndex, perField)) out.push_back({Case::Kind::Field, p.label, f, k, 0});
            ++fieldIndex;
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) out[i].teardown = static_cast<int>(i % 3);
    // A scenario is cheap: it meets each order of the teardown.
    for (std::size_t k = 0; k < scenarios().size(); ++k)
        for (int t = 0; t < 3; ++t) out.push_back({Case::Kind::Scenario, "", "", 0, k, t});
    return out;
}

const rt::Class* staticOwner(const rt::Class* cls, const std::string& name) {
    for (const rt::Class* c = cls; c; c = c->base())
        if (c->findStaticMethod(name)) return c;
    return nullptr;
}

// again: the field is read back instead of written.
void callOnce(PopulatedWorld& w, const Case& c, const rt::Ref<rt::Object>& on, const rt::Args& args,
              const std::function<void(const std::string&)>& say, bool again) {
    std::string list;
    for (std::size_t i = 0; i < args.size(); ++i) list += (i ? ", " : "") + w.describe(args[i]);
    try {
        if (c.kind == Case::Kind::Field && again) {
            say(c.target + "." + c.member);
            rt::Dynamic r = rt::getField(on, c.member);
            (void)r;
        } else if (c.kind == Case::Kind::Field) {
            say(c.target + "." + c.member + " = " + w.describe(args.empty() ? rt::Dynamic() : args[0]));
            rt::setField(on, c.member, args.empty() ? rt::Dynamic() : args[0]);
        } else if (c.kind == Case::Kind::Static) {
            const rt::Class* owner = staticOwner(on->getClass(), c.member);
            say(owner->name() + "." + c.member + "(" + list + ")");
            rt::Dynamic r = rt::callStatic(*owner, c.member, args);
            (void)r;
        } else {
            say(c.target + "." + c.member + "(" + list + ")");
            rt::Dynamic r = rt::callMethod(on, c.member, args);
            (void)r;
        }
    } catch (const rt::TextError& e) {
        say(std::string("  -> TextError: ") + e.what());
    }
}

// The case in the child. A call holds only its target and its arguments (the
// sweep lets go of the rest first); after the teardown the world is let go
// too, and the same call made again on what the script still holds.
void runCase(PopulatedWorld& w, const Case& c, const std::function<void(const std::string&)>& say) {
    say("// the populated world of tests/sweep/world/PopulatedWorld.cpp, stepped 3 times;");
    say("// the sweep then holds only the world and what the call is given");
    if (c.kind == Case::Kind::Scenario) {
        scenarios()[c.scenario].run(w, say);
        w.dropParts();
        say(teardownLine);
        say(teardownVariant[c.teardown]);
        w.destroyEveryBody(c.teardown);
        return;
    }
    rt::Ref<rt::Object> on = w.part(c.target);
    rt::Args args = shapes()[c.shape].args(w, c.target);
    w.dropParts();
    callOnce(w, c, on, args, say, false);
    say(teardownLine);
    say(teardownVariant[c.teardown]);
    w.destroyEveryBody(c.teardown);
    if (on == w.world()) return;
    say("world = null  // the world let go; the call again on what is still held");
    w.dropWorld();
    callOnce(w, c, on, args, say, true);
}

[[noreturn]] void child(PopulatedWorld& w, const Case& c, int timeout, bool printing) {
    sweep::startChild(timeout);
    auto say = [printing](const std::string& line) {
        if (printing) std::fprintf(stderr, "%s\n", line.c_str());
    };
    sweep::endChild([&] {
        runCase(w, c, say);
        w.release();
    });
}

// The first lines of a child's output: the top of a sanitizer's report.
std::string head(const std::string& s, int lines) {
    std::size_t at = 0;
    for (int n = 0; n < lines && at != std::string::npos; ++n) {
        at = s.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    return at == std::string::npos ? s : s.substr(0, at) + "  ...\n";
}

int usage() {
    std::fprintf(stderr, "usage: sweep_world [--shard K N] [--shapes-per-member M] [--shapes-per-field F] [--timeout S] [--all] [--only TEXT] [--case ID]... [--list]\n");
    return 2;
}

} // namespace
} // namespace sweep_world

int main(int argc, char** argv) {
    using namespace sweep_world;
    sweep::Options o;
    long perMember = 0, perField = 0;
    const bool read = sweep::parse(argc, argv, o, [&](const std::string& a, int argc, char** argv, int& i) {
        if (a == "--shapes-per-member" && i + 1 < argc) {
            perMember = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--shapes-per-field" && i + 1 < argc) {
            perField = std::strtol(argv[++i], nullptr, 10);
        } else {
            return false;
        }
        return true;
    });
    if (!read || perMember < 0 || perField < 0) return usage();
    const std::size_t n = shapes().size();
    const std::size_t per = perMember == 0 || static_cast<std::size_t>(perMember) > n ? n : static_cast<std::size_t>(perMember);

    com::brevant::registerEngineClasses();
    physics::registerPhysicsClasses();
    rt::runStaticInitializers();
    auto started = std::chrono::steady_clock::now();
    sweep::Tally tally;
    {
        PopulatedWorld world;
        const std::size_t fieldShapes = n - 1;
        const std::size_t perF = perField == 0 || static_cast<std::size_t>(perField) > fieldShapes
                                     ? fieldShapes
                                     : static_cast<std::size_t>(perField);
        const std::vector<Case> every = cases(world, per, perF);
        if (o.list) {
            sweep::printList(every.size(), [&](std::size_t i) { return every[i].title(); });
            return 0;
        }
        auto known = [&](std::size_t id) {
            const Case& c = every[id];
            const bool scenario = c.kind == Case::Kind::Scenario;
            const std::string shapeName = scenario ? "" : shapes()[c.shape].name;
            const std::string memberName = scenario ? scenarios()[c.scenario].name : c.member;
            return isKnown(c.target, memberName, shapeName);
        };
        sweep::Cases sweepCases{
            [&](std::size_t id) { return every[id].title(); }, known,
            [&](std::size_t id, bool printing) {
                return sweep::runInChild([&] { child(world, every[id], o.timeout, printing); }, o.timeout);
            },
            [](const std::string& output) { return head(output, 40); }};
        sweep::runChosen(o, o.chosen(every.size()), sweepCases, tally);
        world.release();
    }
    return sweep::summary("sweep_world", o, tally, started);
}
