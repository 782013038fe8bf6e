// The re-entry sweep: every place where the system calls what a script gave
// it (Sites: the physics world's callbacks, creation and destruction
// functions; the engine's listeners, behaviour events, timers, input, stores,
// sound) crossed with what a script may do inside that call (the
// disruptions: destroy the parties, let go of the world or the engine, step
// or run the frame again, make and replace things, write the fields the
// caller follows, switch or reset, raise the runtime's error). Each case runs
// in a child forked from the built state: the site is armed with a hook, the
// system made to call it, the hook disrupts once, the system goes on a few
// steps or frames, then everything is destroyed and let go.
//
// The runtime's own error (rt::TextError) is an expected outcome anywhere. A
// finding is a child that crashes, is stopped by a sanitizer, leaks, runs past
// its time (it prints its stack), lets another exception escape, lets the
// runtime's error get past the engine's frame (the game would end there), or
// finds a field that took a write by name and reads otherwise.
//
//   sweep_reentry [--shard K N] [--two-deep] [--per-site D] [--every-teardown] [--timeout S]
//                 [--all] [--only TEXT] [--case ID]... [--list]
//
// --two-deep makes each disruption two actions deep: a nested frame
// (Engine.update by name) or step of the world, then a destroy, a create or a
// let-go, in the state the nested one left;
// --per-site gives each site D of its disruptions (default: all), the next
// ones in turn from site to site; --every-teardown runs each case with each
// order of the teardown (else the orders in turn); --shard runs the cases whose number modulo
// N is K; --only those whose title holds TEXT; --case the cases named, with
// their child's output; --list prints every case; --all runs the known open ones.
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../SweepChild.h"
#include "../QuietStdout.h"
#include "../SweepOptions.h"
#include "../world/PopulatedWorld.h"
#include "../../TestTempDir.h"
#include "EngineStage.h"
#include "Sites.h"
#include "com/brevant/EngineClasses.h"
#include "physics/PhysicsClasses.h"
#include "platform/system/SharedObject.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace sweep_reentry {
namespace {

// Faults found and not yet mended: the case is skipped (run with --all).
// Site and disruption by name ("*": any), and the area that mends it.
struct Known {
    const char* site;
    const char* disruption;
    const char* note;
};
const Known knownOpen[] = {
    // Nothing open: every case ends clean.
    {nullptr, nullptr, nullptr},
};

// A disruption's name, or the start of one followed by "*".
bool matchesDisruption(const std::string& entry, const std::string& name) {
    if (entry.size() > 1 && entry.back() == '*') return name.rfind(entry.substr(0, entry.size() - 1), 0) == 0;
    return sweep::matches(entry.c_str(), name);
}

bool isKnown(const std::string& site, const std::string& disruption) {
    for (const Known& k : knownOpen) {
        if (!k.site) continue;
        if (sweep::matches(k.site, site) && matchesDisruption(k.disruption, disruption)) return true;
    }
    return false;
}

// Two actions deep: the disruptions are a nested frame or step, then a second action.
bool twoDeepCases = false;

const std::vector<Disruption>& disruptions(bool physics) {
    if (twoDeepCases) return physics ? physicsDeepDisruptions() : engineDeepDisruptions();
    return physics ? physicsDisruptions() : engineDisruptions();
}

struct Case {
    bool physics;
    std::size_t site;
    std::size_t disruption;
    int teardown;

    const Site& theSite() const { return (physics ? physicsSites() : engineSites())[site]; }
    const Disruption& theDisruption() const { return disruptions(physics)[disruption]; }
    std::string title() const {
        return std::string(physics ? "physics: " : "engine: ") + theSite().name + " / " + theDisruption().name +
               " (teardown " + std::to_string(teardown) + ")";
    }
};

// everyTeardown: each case once in each order of the teardown, else the orders in turn.
std::vector<Case> cases(std::size_t per, bool everyTeardown) {
    std::vector<Case> out;
    std::size_t index = 0;
    for (bool physics : {true, false}) {
        const std::size_t sites = physics ? physicsSites().size() : engineSites().size();
        const std::size_t n = disruptions(physics).size();
        const std::size_t p = per == 0 || per > n ? n : per;
        for (std::size_t s = 0; s < sites; ++s, ++index)
            for (std::size_t d = 0; d < n; ++d)
                // A site's `per` disruptions in turn: together the sites still meet every one.
                if (sweep::taken(d, n, index, p)) {
                    if (!everyTeardown) {
                        out.push_back({physics, s, d, static_cast<int>(out.size() % 3)});
                        continue;
                    }
                    for (int t = 0; t < 3; ++t) out.push_back({physics, s, d, t});
                }
    }
    return out;
}

const char* const physicsParts[] = {"world",       "ball",        "dynamic",        "static",        "kinematic",
                                    "fixture",     "broadPhase",  "contactManager", "contactFactory", "tree"};

// The hook a site is given: it notes its parties, disrupts on its first call
// (not inside its own disruption), then answers as the site needs.
rt::Function hookFor(Ctx& c, const Site& s, const Disruption& d) {
    return rt::Function([&c, &s, &d](const rt::Args& a) {
        ++c.calls;
        s.parties(c, a);
        if (c.reaching && c.pending && c.depth == 0) {
            // A second action kept for the next call, which may come later in the same step.
            const std::function<void(const rt::Args&)> later = std::move(c.pending);
            c.pending = nullptr;
            c.say("  at the next call:");
            struct Depth {
                int& d;
                ~Depth() { --d; }
            } depth{++c.depth};
            try {
                later(a);
            } catch (const rt::TextError& e) {
                c.say(std::string("  -> TextError inside the call: ") + e.what());
            }
        } else if (c.reaching && !c.fired && c.depth == 0) {
            c.fired = true;
            c.say(std::string("  inside the call (") + std::to_string(a.size()) + " arguments): " + d.name);
            struct Depth {
                int& d;
                ~Depth() { --d; }
            } depth{++c.depth};
            const bool raising = std::string(d.name) == "raises the runtime's error";
            if (raising) {
                d.run(c, s, a);
            } else {
                try {
                    d.run(c, s, a);
                } catch (const rt::TextError& e) {
                    c.say(std::string("  -> TextError inside the call: ") + e.what());
                }
            }
        }
        return s.answer(c, a);
    });
}

template <class F>
void step(Ctx& c, const char* what, F&& f) {
    c.say(what);
    try {
        f();
    } catch (const rt::TextError& e) {
        c.say(std::string("  -> TextError: ") + e.what());
    }
}

void runPhysics(Ctx& c, sweep_world::PopulatedWorld& w, const Case& k) {
    const Site& s = k.theSite();
    c.say("// the populated world of tests/sweep/world/PopulatedWorld.cpp; the script holds only the world");
    for (const char* p : physicsParts) c.parts[p] = w.part(p);
    c.heldWorld = w.world();
    w.dropParts();
    step(c, "arm the site", [&] { s.arm(c); });
    c.reaching = true;
    step(c, "reach the site", [&] { s.reach(c); });
    c.reaching = false;
    c.say("  the hook was called " + std::to_string(c.calls) + " times");
    c.heldWorld = nullptr;
    c.say("// the world goes on: step, destroy every body, step; then it is let go");
    w.destroyEveryBody(k.teardown);
    w.dropWorld();
}

struct Teardown {
    const char* what;
};
const Teardown engineTeardowns[] = {
    {"every actor killed, frames, a switch to the loading scene, frames"},
    {"a switch to the loading scene at once, frames"},
    {"Engine.cleanup by name, frames"},
};

void runEngine(Ctx& c, EngineStage& stage, sweep_world::PopulatedWorld& w, const Case& k) {
    const Site& s = k.theSite();
    c.say("// the engine's demo run headless, in its yard; the script holds its actors and a scene script");
    const char* names[] = {"ball", "ball2", "crate", "crate2"};
    for (int i = 0; i < 4; ++i) c.parts[names[i]] = stage.actors()[static_cast<std::size_t>(i)];
    c.parts["hearing"] = stage.hearing();
    c.parts["playerHearing"] = stage.playerHearing();
    // The populated world, for the sites where the engine steps it.
    c.parts["world"] = w.world();
    c.parts["ballBody"] = w.part("ball");
    c.parts["dynamicBody"] = w.part("dynamic");
    c.parts["script"] = stage.script();
    // The scene script is held as a behaviour holds itself; the actors by the scene.
    rt::Ref<rt::Object> script = stage.script();
    step(c, "arm the site", [&] { s.arm(c); });
    c.reaching = true;
    step(c, "reach the site", [&] { s.reach(c); });
    c.reaching = false;
    c.say("  the hook was called " + std::to_string(c.calls) + " times");
    // The engine goes on, then ends in one of three ways, in turn from case to case.
    const Teardown t = engineTeardowns[k.teardown];
    c.say(std::string("// the engine goes on: frames, ") + t.what + "; then it is let go");
    step(c, "frames", [&] { EngineStage::frames(3); });
    if (k.teardown == 0) {
        for (const char* p : names) step(c, "kill", [&] {
            if (auto a = c.part(p)) rt::callMethod(a, "die", {});
        });
        step(c, "frames", [&] { EngineStage::frames(2); });
    }
    if (k.teardown < 2) {
        step(c, "switch to the loading scene", [&] {
            rt::callStatic(*rt::findClass(scriptClass()), "switchScene", {4, rt::Dynamic(), rt::Dynamic()});
            EngineStage::frames(3);
        });
    } else {
        step(c, "Engine.cleanup", [&] {
            if (auto e = EngineStage::engine()) rt::callMethod(e, "cleanup", {});
            EngineStage::frames(2);
        });
    }
    script = nullptr;
    c.keep = nullptr;
    stage.release();
}

[[noreturn]] void child(sweep_world::PopulatedWorld& w, EngineStage& stage, const Case& k, int timeout,
                        bool printing) {
    sweep::startChild(timeout);
    sweep::sayWhereOnCrash();
    // Lives to the child's end (it never returns): the system may call the hook while it is let go.
    Ctx c;
    c.world = &w;
    c.stage = &stage;
    c.say = [printing](const std::string& line) {
        if (printing) std::fprintf(stderr, "%s\n", line.c_str());
    };
    c.hook = hookFor(c, k.theSite(), k.theDisruption());
    c.say(k.title());
    sweep::endChild([&] {
        if (k.physics) {
            runPhysics(c, w, k);
        } else {
            runEngine(c, stage, w, k);
        }
        c.hook = rt::Function();
        c.parts.clear();
        w.release();
        stage.release();
    });
}

sweep::Outcome runInChild(sweep_world::PopulatedWorld& w, EngineStage& stage, const Case& k, int timeout,
                          bool printing) {
    return sweep::runInChild([&] { child(w, stage, k, timeout, printing); }, timeout,
                             {{fieldDropsWrite(), "a field set by name took a write it does not hold"},
                              {frameEscape(), "the runtime's error got past the engine's frame (the game would end)"},
                              {lockLost(), "a nested frame or step left its world unlocked inside the world's step"}});
}

int usage() {
    std::fprintf(stderr,
                 "usage: sweep_reentry [--shard K N] [--two-deep] [--per-site D] [--every-teardown] [--timeout S] [--all] [--only TEXT] [--case ID]... "
                 "[--list]\n");
    return 2;
}

} // namespace
} // namespace sweep_reentry

int main(int argc, char** argv) {
    using namespace sweep_reentry;
    sweep::Options o;
    long per = 0;
    bool everyTeardown = false;
    const bool read = sweep::parse(argc, argv, o, [&](const std::string& a, int argc, char** argv, int& i) {
        if (a == "--per-site" && i + 1 < argc) {
            per = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--every-teardown") {
            everyTeardown = true;
        } else if (a == "--two-deep") {
            twoDeepCases = true;
        } else {
            return false;
        }
        return true;
    });
    if (!read || per < 0) return usage();
    const std::vector<Case> every = cases(static_cast<std::size_t>(per), everyTeardown);
    if (o.list) {
        sweep::printList(every.size(), [&](std::size_t i) { return every[i].title(); });
        return 0;
    }
    const std::vector<std::size_t> run = o.chosen(every.size());

    // Stores the cases write go to a folder of this run's own, removed at its end.
    TestTempDir storage("wg-sweep-reentry");
    com::brevant::registerEngineClasses();
    physics::registerPhysicsClasses();
    auto started = std::chrono::steady_clock::now();
    sweep::Tally tally;
    {
        sweep::QuietStdout quiet;
        EngineStage stage;
        quiet.end();
        platform::system::SharedObject::setStorageDirectory(storage.str());
        sweep_world::PopulatedWorld world;
        sweep::Cases sweepCases{
            [&](std::size_t id) { return every[id].title(); },
            [&](std::size_t id) { return isKnown(every[id].theSite().name, every[id].theDisruption().name); },
            [&](std::size_t id, bool printing) { return runInChild(world, stage, every[id], o.timeout, printing); },
            [](const std::string& output) {
                // The error lines less an escaped exception's, then this sweep's marks.
                return sweep::head(output, 24,
                                   {"ERROR:", "runtime error:", "no end in time", "the child crashed at", frameEscape(),
                                    fieldDropsWrite(), lockLost()});
            }};
        sweep::runChosen(o, run, sweepCases, tally);
        world.release();
    }
    return sweep::summary("sweep_reentry", o, tally, started);
}
