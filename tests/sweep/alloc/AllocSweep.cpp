// The allocation sweep: each member called by name with the Nth allocation of
// its call failing (std::bad_alloc), for N = 1, 2, ... until the call makes
// fewer than N; and each locking scope of the world with its call-out raising.
// Each case runs in a child forked from the built engine and world; after the
// call the world must be unlocked and step, the engine must run frames, and
// everything must be let go cleanly (no leak, no escaping exception).
//
//   sweep_alloc --list | --case ID | --only TEXT | --max-n K

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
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
#include "platform/system/SharedObject.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

// Allocation failure: armed on the calling thread only, the Nth allocation throws.
namespace {
// Counts down the allocations left before one fails, with zero meaning unarmed. Set to 3, two
// allocations succeed and the third throws, leaving zero, so whatever is allocated while the
// exception unwinds succeeds again.
thread_local long failIn = 0;
// Stays set once an injected failure has fired, so a call that swallowed the exception can be told
// from one that made too few allocations to reach it.
thread_local bool failed = false;

// The zero size is raised to one because malloc(0) may answer null, which would read here as
// memory running out.
void* allocate(std::size_t n) {
    if (failIn > 0 && --failIn == 0) {
        failed = true;
        throw std::bad_alloc();
    }
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
} // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
// An injected failure counts here too, but must become null: an exception leaving a noexcept
// function ends the process.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
// The replaced forms of new take their memory from malloc, so each form of delete must give it
// back with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace sweep_alloc {
namespace {

using sweep_reentry::EngineStage;
using sweep_world::PopulatedWorld;
using sweep_world::make;
using sweep_world::vec;

// For preparation and clean-up: it leaves the count unarmed, and a null object gives an empty
// value instead of a call.
rt::Dynamic call(const rt::Ref<rt::Object>& o, const char* member, const rt::Args& args = {}) {
    if (!o) return rt::Dynamic();
    return rt::callMethod(o, member, args);
}
// The class must already be registered, since the answer of the lookup is dereferenced at once.
rt::Dynamic statics(const char* cls, const char* member, const rt::Args& args = {}) {
    return rt::callStatic(*rt::findClass(cls), member, args);
}

// The case's one call by name, with the failure armed for it alone (its
// arguments are made before).
// Across several calls of one case the count goes on from call to call.
thread_local long leftN = 0;
// Hands the case's remaining count to the allocator for one scope and takes back what is left,
// also when the scope ends by an exception. With N = 50 and calls of 3 allocations each, 16 calls
// use 48, so the 17th starts with 2 left and fails at its second allocation.
struct Armed {
    Armed() { failIn = leftN; }
    ~Armed() {
        leftN = failIn;
        failIn = 0;
    }
};
// The arguments are complete before the body starts, so what building them allocates is not
// counted, only what the call by name does.
rt::Dynamic hit(const rt::Ref<rt::Object>& o, const char* member, const rt::Args& args = {}) {
    Armed a;
    return rt::callMethod(o, member, args);
}
rt::Dynamic hitStatic(const char* cls, const char* member, const rt::Args& args = {}) {
    // Looked up before arming, so that the first counted allocation belongs to the call and not to
    // finding its class.
    const rt::Class* c = rt::findClass(cls);
    Armed a;
    return rt::callStatic(*c, member, args);
}

// Borrows the world and the stage, which must outlive each function a case builds around it.
struct Ctx {
    PopulatedWorld& w;
    EngineStage& stage;
    rt::Ref<rt::Object> part(const char* label) const { return w.part(label); }
};

struct Case {
    std::string title;
    // The member the runtime's error must name.
    std::string member;
    // Whether the case injects allocation failures (else its call-out raises).
    bool inject;
    std::function<void(Ctx&)> run;
};

rt::Dynamic box(double x1, double y1, double x2, double y2) {
    auto aabb = make("physics.collision.PhAABB");
    rt::setField(aabb, "lowerBound", vec(x1, y1));
    rt::setField(aabb, "upperBound", vec(x2, y2));
    return rt::Dynamic(aabb);
}

rt::Dynamic bodyDef(double x, double y) {
    auto def = make("physics.dynamics.PhBodyDef");
    rt::setField(def, "type", rt::getStatic(*rt::findClass("physics.dynamics.PhBody"), "ph_dynamicBody"));
    rt::setField(def, "position", vec(x, y));
    return rt::Dynamic(def);
}

// Null when there is no engine or it holds no world; locked() takes that as not locked.
rt::Ref<rt::Object> engineWorld() {
    auto e = EngineStage::engine();
    return e ? rt::getField(e, "world").object() : nullptr;
}

// Ways a call-out raises.
struct Raise {
    const char* name;
    std::function<void(Ctx&)> raise;
};
// The last kind is not the runtime's own error. The child accepts only rt::TextError from a case,
// so a standard exception has to be turned into one on its way out of the call by name, or it goes
// on to endChild.
std::vector<Raise> raises() {
    return {
        {"the runtime's error", [](Ctx&) { throw rt::TextError("raised by the script"); }},
        {"a refused nested step, then the runtime's error",
         [](Ctx& c) {
             try {
                 // The refusal is caught inside the call-out, so the outer call sees only the
                 // second error. This tests that a refused step leaves the outer call's lock as it
                 // was.
                 call(c.w.world(), "step", {1.0 / 60, 8, 3});
             } catch (const rt::TextError&) {
             }
             throw rt::TextError("raised after the nested step");
         }},
        {"a member refused by name (destroyBody while locked)",
         [](Ctx& c) { call(c.w.world(), "destroyBody", {rt::Dynamic(c.part("dynamic"))}); }},
        {"a standard exception (an index out of range)", [](Ctx&) { throw std::out_of_range("index 7 of 2"); }},
    };
}

// The function a call-out runs: the raise, once.
rt::Function raising(Ctx& c, const Raise& r) {
    // Shared, because a function value may be copied on its way into the world, and the copies
    // must agree on whether the raise has happened.
    auto done = std::make_shared<bool>(false);
    return rt::Function([&c, r, done](const rt::Args&) -> rt::Dynamic {
        if (*done) return rt::Dynamic(true);
        *done = true;
        // The flag is set before this, so a raise that leads back into the same call-out gets true
        // instead of raising again. The line after it is reached only when the raise itself
        // returned, as when a member expected to refuse did not.
        r.raise(c);
        return rt::Dynamic(true);
    });
}

// A case's number is its place in this list, so inserting one shifts the numbers that --case and
// --shard use for those after it. main builds the list before the classes are registered: look
// classes up and make objects inside the run functions, not while building the list.
std::vector<Case> cases() {
    std::vector<Case> out;
    auto add = [&](std::string title, std::string member, std::function<void(Ctx&)> run) {
        out.push_back({std::move(title), std::move(member), true, std::move(run)});
    };
    // The world's members.
    add("PhWorld.step", "PhWorld.step", [](Ctx& c) { hit(c.w.world(), "step", {1.0 / 60, 8, 3}); });
    add("PhWorld.destroyBody", "PhWorld.destroyBody",
        [](Ctx& c) { hit(c.w.world(), "destroyBody", {rt::Dynamic(c.part("dynamic"))}); });
    add("PhWorld.createBody", "PhWorld.createBody", [](Ctx& c) { hit(c.w.world(), "createBody", {bodyDef(0, 5)}); });
    add("PhWorld.destroyJoint", "PhWorld.destroyJoint",
        [](Ctx& c) { hit(c.w.world(), "destroyJoint", {rt::Dynamic(c.part("joint.revolute"))}); });
    add("PhWorld.queryAABB", "PhWorld.queryAABB", [](Ctx& c) {
        hit(c.w.world(), "queryAABB",
             {rt::Dynamic(rt::Function([](const rt::Args&) { return rt::Dynamic(true); })), box(-10, -10, 10, 10)});
    });
    add("PhWorld.rayCast", "PhWorld.rayCast", [](Ctx& c) {
        hit(c.w.world(), "rayCast",
             {rt::Dynamic(rt::Function([](const rt::Args&) { return rt::Dynamic(1.0); })), vec(-5, 1), vec(5, 1)});
    });
    add("PhBody.DestroyFixture", "PhBody.DestroyFixture", [](Ctx& c) {
        // The fixture is fetched by the unarmed call while the arguments are built, so only the
        // destruction is counted.
        hit(c.part("dynamic"), "DestroyFixture", {call(c.part("dynamic"), "getFixtureList")});
    });
    add("PhBody.createFixture2", "PhBody.createFixture2", [](Ctx& c) {
        hit(c.part("dynamic"), "createFixture2",
             {rt::Dynamic(make("physics.collision.shapes.PhCircleShape", {0.3})), 1.0});
    });
    add("PhBody.setActive(false)", "PhBody.setActive", [](Ctx& c) { hit(c.part("ball"), "setActive", {false}); });
    add("PhBody.setType(static)", "PhBody.setType", [](Ctx& c) {
        hit(c.part("ball"), "setType", {rt::getStatic(*rt::findClass("physics.dynamics.PhBody"), "ph_staticBody")});
    });
    add("PhBody.merge", "PhBody.merge", [](Ctx& c) { hit(c.part("dynamic"), "merge", {rt::Dynamic(c.part("ball"))}); });
    add("PhBody.split", "PhBody.split", [](Ctx& c) {
        // Answers true to the first question and false to later ones, so both answers occur when
        // split asks more than once.
        auto n = std::make_shared<int>(0);
        hit(c.part("dynamic"), "split",
             {rt::Dynamic(rt::Function([n](const rt::Args&) { return rt::Dynamic(++*n == 1); }))});
    });
    // The engine's.
    add("Engine.update", "Engine.update", [](Ctx&) { hit(EngineStage::engine(), "update", {10.0}); });
    add("Engine.cleanup", "Engine.cleanup", [](Ctx&) { hit(EngineStage::engine(), "cleanup"); });
    add("Engine.loadScene", "Engine.loadScene", [](Ctx&) { hit(EngineStage::engine(), "loadScene", {5}); });
    add("Actor.die", "Actor.die", [](Ctx& c) { hit(c.stage.actors()[0], "die"); });
    add("Actor.shout", "Actor.shout", [](Ctx& c) {
        hit(c.stage.actors()[0], "shout", {"_customEvent_heard", rt::Dynamic(rt::Array::make())});
    });
    add("Script.createActor", "Script.createActor", [](Ctx&) {
        const char* s = sweep_reentry::scriptClass();
        // Fetched unarmed, so the count starts at createActor and not at the lookup of the type.
        rt::Dynamic type = statics(s, "getActorType", {12});
        hitStatic(s, "createActor", {type, 200.0, 200.0, 0});
    });
    add("Script.saveGame", "Script.saveGame",
        [](Ctx&) { hitStatic(sweep_reentry::scriptClass(), "saveGame", {"sweep-alloc", rt::Dynamic()}); });
    add("rt.Serializer.run", "Serializer.run", [](Ctx&) {
        auto a = rt::Array::make();
        for (int i = 0; i < 4; ++i) a->push(rt::Dynamic(rt::Array::make()));
        hitStatic("rt.Serializer", "run", {rt::Dynamic(a)});
    });
    add("rt.Unserializer.run", "Unserializer.run", [](Ctx&) { hitStatic("rt.Unserializer", "run", {"aai1i2hoy1:ai3ghh"}); });

    // Reads by name: a field read, a method's function value, a static function's value.
    add("a field read (PhWorld.s_stack)", "PhWorld.s_stack", [](Ctx& c) {
        auto w = c.w.world();
        // The world is already in hand, so the count covers the field read alone; the same order
        // is kept in the two cases that follow.
        Armed armed;
        rt::getField(w, "s_stack");
    });
    add("a method's function value (PhWorld.step)", "PhWorld.step", [](Ctx& c) {
        auto w = c.w.world();
        Armed armed;
        rt::getField(w, "step");
    });
    add("a static function's value (Script.createActor)", "Script.createActor", [](Ctx&) {
        const rt::Class* cls = rt::findClass(sweep_reentry::scriptClass());
        Armed armed;
        rt::getStatic(*cls, "createActor");
    });

    // Enough at once that the world's stores grow inside the call.
    add("PhBody.createFixture2, 40 times", "PhBody.createFixture2", [](Ctx& c) {
        std::vector<rt::Args> args;
        // The shapes are made before the first armed call. The count then runs on through the 40
        // calls, so a later N reaches a later fixture, where a store that fills up has to grow.
        for (int i = 0; i < 40; ++i) args.push_back({rt::Dynamic(make("physics.collision.shapes.PhCircleShape", {0.1})), 1.0});
        auto b = c.part("dynamic");
        for (const rt::Args& a : args) hit(b, "createFixture2", a);
    });
    add("PhWorld.createJoint, 40 times", "PhWorld.createJoint", [](Ctx& c) {
        std::vector<rt::Args> args;
        for (int i = 0; i < 40; ++i) {
            auto d = make("physics.dynamics.joints.PhDistanceJointDef");
            // The definitions are filled in unarmed, so a failure lands in createJoint and not in
            // preparing its argument.
            call(d, "initialize", {rt::Dynamic(c.part("dynamic")), rt::Dynamic(c.part("ball")), vec(0, 1), vec(0, 2)});
            args.push_back({rt::Dynamic(d)});
        }
        for (const rt::Args& a : args) hit(c.w.world(), "createJoint", a);
    });
    add("PhWorld.createBody, 40 times", "PhWorld.createBody", [](Ctx& c) {
        std::vector<rt::Args> args;
        for (int i = 0; i < 40; ++i) args.push_back({bodyDef(i, 8)});
        for (const rt::Args& a : args) hit(c.w.world(), "createBody", a);
    });

    // Freeing runs in destructors, where memory running out must not end the process.
    add("a list of lists, a map and a closure let go", "", [](Ctx&) {
        auto a = rt::Array::make();
        for (int i = 0; i < 40; ++i) {
            auto inner = rt::Array::make();
            inner->push(rt::Dynamic(rt::Array::make()));
            a->push(rt::Dynamic(inner));
        }
        rt::Dynamic held(a);
        a = nullptr;
        rt::Function f([held](const rt::Args&) { return held; });
        // With the local list and this value cleared, the closure's captured copy is the last
        // holder of the 81 lists: the outer one, its 40 and the one inside each of those.
        held = rt::Dynamic();
        Armed armed;
        // Letting go of the closure frees the whole nest inside the armed scope. An allocation
        // failing in a destructor that lets nothing escape aborts the child, which is a finding;
        // when freeing allocates nothing, the case ends at N = 1.
        f = rt::Function();
    });

    // Each locking scope with its call-out raising.
    struct Scope {
        const char* name;
        std::function<void(Ctx&, rt::Function)> run;
    };
    // Each of these runs once for each way of raising: 11 scopes by 4 raises give 44 cases.
    std::vector<Scope> scopes{
        {"PhWorld.queryAABB", [](Ctx& c, rt::Function f) { call(c.w.world(), "queryAABB", {rt::Dynamic(f), box(-10, -10, 10, 10)}); }},
        {"PhWorld.rayCast", [](Ctx& c, rt::Function f) { call(c.w.world(), "rayCast", {rt::Dynamic(f), vec(-5, 1), vec(5, 1)}); }},
        {"PhWorld.queryPoint", [](Ctx& c, rt::Function f) { call(c.w.world(), "queryPoint", {rt::Dynamic(f), vec(0, 1)}); }},
        {"IBroadPhase.query", [](Ctx& c, rt::Function f) { call(c.part("broadPhase"), "query", {rt::Dynamic(f), box(-10, -10, 10, 10)}); }},
        {"PhBody.split", [](Ctx& c, rt::Function f) { call(c.part("dynamic"), "split", {rt::Dynamic(f)}); }},
        {"the contact factory's destruction in PhWorld.destroyBody",
         [](Ctx& c, rt::Function f) {
             // Registers each pair of shape types again with its own creator and the raising
             // function as destroyer, so the raise comes whichever pair the lost contact belongs
             // to.
             sweep_world::eachRegister(c.part("contactFactory"), [&](rt::Dynamic create, rt::Dynamic, int a, int b) {
                 call(c.part("contactFactory"), "addType", {create, rt::Dynamic(f), a, b});
             });
             call(c.w.world(), "destroyBody", {rt::Dynamic(c.part("dynamic"))});
         }},
        {"the contact factory's destruction in PhBody.setActive(false)",
         [](Ctx& c, rt::Function f) {
             sweep_world::eachRegister(c.part("contactFactory"), [&](rt::Dynamic create, rt::Dynamic, int a, int b) {
                 call(c.part("contactFactory"), "addType", {create, rt::Dynamic(f), a, b});
             });
             call(c.part("ball"), "setActive", {false});
         }},
        {"the contact factory's destruction in PhBody.DestroyFixture",
         [](Ctx& c, rt::Function f) {
             sweep_world::eachRegister(c.part("contactFactory"), [&](rt::Dynamic create, rt::Dynamic, int a, int b) {
                 call(c.part("contactFactory"), "addType", {create, rt::Dynamic(f), a, b});
             });
             call(c.part("dynamic"), "DestroyFixture", {call(c.part("dynamic"), "getFixtureList")});
         }},
        {"the contact factory's destruction in PhBody.merge",
         [](Ctx& c, rt::Function f) {
             sweep_world::eachRegister(c.part("contactFactory"), [&](rt::Dynamic create, rt::Dynamic, int a, int b) {
                 call(c.part("contactFactory"), "addType", {create, rt::Dynamic(f), a, b});
             });
             call(c.part("dynamic"), "merge", {rt::Dynamic(c.part("ball"))});
         }},
        {"the contact factory's creation in PhWorld.step",
         [](Ctx& c, rt::Function f) {
             // The reverse of the cases above: the destroyer is kept and the creator replaced.
             sweep_world::eachRegister(c.part("contactFactory"), [&](rt::Dynamic, rt::Dynamic destroy, int a, int b) {
                 call(c.part("contactFactory"), "addType", {rt::Dynamic(f), destroy, a, b});
             });
             // Moves the ball among the other bodies so that a step has a new contact to create;
             // the first step to raise ends the loop.
             call(c.part("ball"), "setPosition", {vec(0, 1)});
             for (int i = 0; i < 3; ++i) call(c.w.world(), "step", {1.0 / 60, 8, 3});
         }},
        {"the contact factory's destruction in PhWorld.step",
         [](Ctx& c, rt::Function f) {
             sweep_world::eachRegister(c.part("contactFactory"), [&](rt::Dynamic create, rt::Dynamic, int a, int b) {
                 call(c.part("contactFactory"), "addType", {create, rt::Dynamic(f), a, b});
             });
             // Moves the ball far from the rest, so that its contacts end during a step and not by
             // a direct destruction.
             call(c.part("ball"), "setPosition", {vec(30, 30)});
             for (int i = 0; i < 3; ++i) call(c.w.world(), "step", {1.0 / 60, 8, 3});
         }},
    };
    for (const Scope& s : scopes) {
        for (const Raise& r : raises()) {
            // Copied, as is the raise, because the case runs after this function has returned and
            // the scope list and the raises are gone.
            auto run = s.run;
            out.push_back({std::string(s.name) + " whose call-out raises " + r.name, "", false,
                           [run, r](Ctx& c) { run(c, raising(c, r)); }});
        }
    }
    return out;
}

// These lines are the child's only way to tell the parent what it saw: it prints them and main
// looks for the same text in the output. Having both sides call one function keeps them alike.
const char* lockKept() { return "ALLOC-SWEEP: a world stayed locked after the call"; }
const char* unnamed() { return "ALLOC-SWEEP: the runtime's error does not name the member"; }
const char* notReached() { return "ALLOC-SWEEP: no allocation failed"; }

// A null world counts as unlocked, for an engine that holds none.
bool locked(const rt::Ref<rt::Object>& world) {
    return world && call(world, "isLocked").boolValue();
}

// Runs one case with one N in the forked process: the call first, then the checks on its error and
// the locks, then further use and release of the world and the engine.
void child(Ctx& c, const Case& k, long n, int timeout, bool printing) {
    sweep::startChild(timeout);
    // A crash or an abort (an exception met where none may leave) prints where it was.
    sweep::sayWhereOnCrash(false, {SIGSEGV, SIGABRT});
    sweep::endChild([&] {
        // Both worlds are held from before the call, since a call such as loadScene or cleanup may
        // leave the engine with another; the locks checked are those of the worlds the call met.
        rt::Ref<rt::Object> world = c.w.world();
        rt::Ref<rt::Object> eworld = engineWorld();
        std::string error;
        bool threw = false;
        failed = false;
        // Zero leaves Armed without effect, so a case whose call-out raises meets no injected
        // failure.
        leftN = k.inject ? n : 0;
        try {
            k.run(c);
        } catch (const rt::TextError& e) {
            failIn = 0;
            threw = true;
            error = e.what();
        } catch (...) {
            // What is not the runtime's error is passed on to endChild, including a std::bad_alloc
            // that reached here unconverted.
            failIn = 0;
            throw;
        }
        failIn = 0;
        if (printing) std::printf("call: %s; error: %s\n", threw ? "raised" : "returned", error.c_str());
        // Tells main that the call made fewer than N allocations, so that no higher N is tried.
        if (k.inject && !failed) std::printf("%s\n", notReached());
        // A failure the call absorbed, returning normally, is accepted. One that was raised must
        // name the member or say that it ran out of memory.
        if (k.inject && failed && threw && error.find(k.member) == std::string::npos &&
            error.find(": ran out of memory") == std::string::npos)
            std::printf("%s (%s): %s\n", unnamed(), k.member.c_str(), error.c_str());
        if (locked(world) || locked(eworld)) std::printf("%s\n", lockKept());
        // Written out now because a crash in the steps below would lose what is still buffered,
        // and with it the lines the parent looks for.
        std::fflush(stdout);
        // The world and the engine go on, then everything is let go.
        auto tolerant = [&](const char* what, const std::function<void()>& f) {
            // The state after a failure may make a later step refuse by name, which is accepted;
            // another kind of exception still leaves for endChild.
            try {
                f();
            } catch (const rt::TextError& e) {
                if (printing) std::printf("%s: %s\n", what, e.what());
            }
        };
        tolerant("step", [&] { c.w.step(); });
        // The argument turns with N, giving 1, 2, 0 for N = 1, 2, 3, so neighbouring runs of a
        // case tear the world down in different ways.
        tolerant("teardown", [&] { c.w.destroyEveryBody(static_cast<int>(n % 3)); });
        tolerant("frames", [&] { EngineStage::frames(3); });
        tolerant("cleanup", [&] { call(EngineStage::engine(), "cleanup"); });
        tolerant("frames", [&] { EngineStage::frames(2); });
        // These two references must go before the releases, or they would keep the worlds alive
        // past them.
        world = nullptr;
        eworld = nullptr;
        c.w.release();
        c.stage.release();
    });
}

int usage() {
    std::fprintf(stderr, "usage: sweep_alloc [--shard K N] [--timeout S] [--max-n K] [--all] [--only TEXT] [--case ID]... [--list]\n");
    return 2;
}

} // namespace
} // namespace sweep_alloc

int main(int argc, char** argv) {
    using namespace sweep_alloc;
    sweep::Options o;
    // A ceiling for a call whose allocations do not run out; the case then ends without having met
    // its last one.
    long maxN = 400;
    long firstN = 1;
    const bool read = sweep::parse(argc, argv, o, [&](const std::string& a, int argc, char** argv, int& i) {
        // Starts the count later: for a finding reported at allocation 37, --n 37 meets it in the
        // first child. A missing value falls through to false and so to the usage text.
        if (a == "--n" && i + 1 < argc) {
            firstN = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--max-n" && i + 1 < argc) {
            maxN = std::strtol(argv[++i], nullptr, 10);
        } else {
            return false;
        }
        return true;
    });
    if (!read || maxN < 1) return usage();
    const std::vector<Case> every = cases();
    if (o.list) {
        sweep::printList(every.size(), [&](std::size_t i) { return every[i].title; });
        return 0;
    }
    const std::vector<std::size_t> run = o.chosen(every.size());
    // Declared outside the block below, so the folder is still there while the engine and the
    // world are let go.
    TestTempDir storage("wg-sweep-alloc");
    com::brevant::registerEngineClasses();
    physics::registerPhysicsClasses();
    auto started = std::chrono::steady_clock::now();
    sweep::Tally tally;
    {
        // Silences standard output only while the engine is built; it is ended before the findings
        // are printed.
        sweep::QuietStdout quiet;
        EngineStage stage;
        quiet.end();
        platform::system::SharedObject::setStorageDirectory(storage.str());
        // Built once in the parent. Each child works on its forked copy, so what a failed call
        // leaves behind does not reach the next N or the next case.
        PopulatedWorld world;
        Ctx c{world, stage};
        for (std::size_t id : run) {
            const Case& k = every[id];
            if (!o.only.empty() && k.title.find(o.only) == std::string::npos) continue;
            const bool printing = !o.picked.empty();
            // A call making 12 allocations takes 13 children: N = 1 to 12 fail one each, and the
            // 13th reports that none failed and ends the case. A raising case runs a single time.
            for (long n = firstN; n <= (k.inject ? maxN : firstN); ++n) {
                sweep::Outcome r = sweep::runInChild([&] { child(c, k, n, o.timeout, printing); }, o.timeout,
                                                     {{lockKept(), "a world stayed locked after the call"},
                                                      {unnamed(), "the runtime's error does not name the member"}});
                const bool ended = r.output.find(notReached()) != std::string::npos;
                // Counts children, not cases, so one case can add many.
                ++tally.ran;
                if (!r.clean) {
                    ++tally.findings;
                    std::printf("FINDING %zu %s (allocation %ld): %s\n", id, k.title.c_str(), n, r.what.c_str());
                    std::string head = r.output.substr(0, 3000);
                    std::printf("%s\n", head.c_str());
                    // Flushed before the next fork, since a child would inherit the unwritten text
                    // and could print it a second time.
                    std::fflush(stdout);
                    // One finding ends the case: higher allocations are not tried, as they would
                    // often repeat the same fault.
                    break;
                } else if (printing) {
                    std::printf("%zu %s (allocation %ld): clean\n%s", id, k.title.c_str(), n, r.output.c_str());
                }
                if (ended) break;
            }
        }
        // The world is released here while the stage still stands, the same order the child keeps.
        world.release();
    }
    return sweep::summary("sweep_alloc", o, tally, started);
}
