// The live sweep: edge numbers on the objects of a running game. The engine's
// demo runs headless in its yard with the game's player riding (the re-entry
// sweep's EngineStage), beside the populated physics world (PopulatedWorld).
// The objects reachable from them are gathered once: the engine, its scene,
// the actors, their behaviours and scripts, and what their fields hold (lists
// too), a few links deep, display objects and the world's parts among them;
// one object of each class. Then every method of each, and every static
// function of their classes, is called by name with the numbers a size, an
// index or a count meets at its worst (1e9 as a number and as an integer,
// the largest and smallest 32-bit integers, 1e300, NaN, -1 as a number and as
// an integer), each as every argument and after two zeros (a position, then
// a size); each case in a child forked from the built state. Then the game
// plays on: frames run, the world is stepped, and both are torn down (the
// engine in one of three ways, the world's bodies in one of three orders, in
// turn from case to case) and let go.
//
// The runtime's own error (rt::TextError) is an expected outcome anywhere. A
// finding is a child that crashes, is stopped by a sanitizer, leaks, runs past
// its time (it prints its stack), lets another exception escape, or lets the
// runtime's error get past the engine's frame (the game would end there).
//
//   sweep_live [--shard K N] [--numbers-per-member M] [--members-per-case G]
//              [--timeout S] [--all] [--only TEXT] [--case ID]... [--list] [--objects]
//
// --numbers-per-member gives each member M of the numbers (default: all),
// the next ones in turn from member to member, so together the members meet
// every one; --members-per-case calls G members of a target in one child
// (default 1), a known open one alone; --fields writes every writable field
// of every target instead, one to a child, with null, another class's object,
// a text and a number (an object, list or function field holds null after any
// but its own class's value); --objects prints the objects gathered, with the path each was
// reached by; the rest as in the other sweeps.
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "../../TestTempDir.h"
#include "../SweepChild.h"
#include "../QuietStdout.h"
#include "../SweepOptions.h"
#include "../reentry/EngineStage.h"
#include "../world/PopulatedWorld.h"
#include "com/brevant/EngineClasses.h"
#include "physics/PhysicsClasses.h"
#include "physics/dynamics/PhFilterData.h"
#include "platform/system/SharedObject.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace sweep_live {
namespace {

using sweep_reentry::EngineStage;

// Faults found and not yet mended: the case is skipped (run with --all).
// Class and member by name ("*": any member), and the area that mends it.
struct Known {
    const char* cls;
    const char* member;
    const char* area;
};
const Known knownOpen[] = {
    // Nothing open: every case ends clean.
    {nullptr, nullptr, nullptr},
};

// What cannot run in a test process: it leaves the process or its machine.
const Known cannotRun[] = {
    {"com.brevant.behavior.Script", "openURLInBrowser", "opens the desktop's browser"},
    {"com.brevant.behavior.Script", "defaultURLHandler", "opens the desktop's browser"},
    {"com.brevant.behavior.Script", "visitURL", "sends a web request"},
    {"com.brevant.behavior.Script", "postToURL", "sends a web request"},
    {"com.brevant.behavior.Script", "loadImageFromURL", "sends a web request"},
    {"com.brevant.behavior.Script", "simpleTweet", "opens the desktop's browser"},
    {"com.brevant.behavior.Script", "exitGame", "ends the process"},
    {"com.brevant.behavior.Script", "toggleFullScreen", "changes the window"},
    {"FileSave", "saveText", "writes a file where the player chose"},
    {"FileSave", "savePNG", "writes a file where the player chose"},
    {"FileSave", "errorify", "opens the desktop's browser at the next press"},
    {"DataUtils", "appendLine", "writes into the game's data folder, here the source tree"},
};

template <std::size_t N>
bool listed(const Known (&table)[N], const rt::Class* cls, const std::string& member) {
    for (const rt::Class* c = cls; c; c = c->base())
        for (const Known& k : table)
            if (k.cls && c->name() == k.cls && sweep::matches(k.member, member)) return true;
    return false;
}

struct Number {
    const char* name;
    rt::Dynamic value;
};

const std::vector<Number>& numbers() {
    static const std::vector<Number> list = {
        {"1e9", rt::Dynamic(1e9)},
        {"1e9 as an integer", rt::Dynamic(1000000000)},
        {"INT32_MAX", rt::Dynamic(std::numeric_limits<std::int32_t>::max())},
        {"INT32_MIN", rt::Dynamic(std::numeric_limits<std::int32_t>::min())},
        {"1e300", rt::Dynamic(1e300)},
        {"NaN", rt::Dynamic(std::numeric_limits<double>::quiet_NaN())},
        {"-1", rt::Dynamic(-1.0)},
        {"-1 as an integer", rt::Dynamic(-1)},
    };
    return list;
}

// As many arguments as the longest by-name size list takes (x, y, width, height, ...).
constexpr std::size_t places = 6;

// The number as every argument, and after two zeros: a rectangle or range at
// the origin whose size is the number.
rt::Args everywhere(const rt::Dynamic& n) { return rt::Args(places, n); }
rt::Args afterTwoZeros(const rt::Dynamic& n) {
    rt::Args a(places, n);
    a[0] = rt::Dynamic(0);
    a[1] = rt::Dynamic(0);
    return a;
}

// An object of the running game, and the path it was reached by.
struct Target {
    std::string label;
    rt::Ref<rt::Object> object;
    bool world;  // one of the populated world's parts
};

// The objects reachable from the roots, a few links deep through the fields
// (and the first items of the lists they hold); one of each class is a target.
class Gatherer {
public:
    void root(const std::string& label, const rt::Ref<rt::Object>& o, bool world = false) { visit(label, o, 0, world); }

    void walk(int depth) {
        for (std::size_t i = 0; i < queue_.size(); ++i) {
            const Node n = queue_[i];
            if (n.depth >= depth || n.world) continue;
            const rt::Class* cls = n.object->getClass();
            for (const std::string& f : cls->fieldNames()) {
                rt::Dynamic v;
                try {
                    v = rt::getField(n.object, f);
                } catch (const rt::TextError&) {
                    continue;
                }
                if (v.isObject()) {
                    visit(n.label + "." + f, v.object(), n.depth + 1, false);
                } else if (v.isArray() && v.array()) {
                    for (int k = 0; k < v.array()->length() && k < 12; ++k) {
                        rt::Dynamic item = v.array()->get(k);
                        if (item.isObject())
                            visit(n.label + "." + f + "[" + std::to_string(k) + "]", item.object(), n.depth + 1, false);
                    }
                }
            }
        }
    }

    std::vector<Target> targets;

private:
    struct Node {
        std::string label;
        rt::Ref<rt::Object> object;
        int depth;
        bool world;
    };
    std::deque<Node> queue_;
    std::set<const void*> seen_;
    std::set<const rt::Class*> classes_;

    void visit(const std::string& label, const rt::Ref<rt::Object>& o, int depth, bool world) {
        if (!o || !o->getClass() || !seen_.insert(o.get()).second) return;
        queue_.push_back({label, o, depth, world});
        if (classes_.insert(o->getClass()).second) targets.push_back({label, o, world});
    }
};

// One member called with its numbers: a method of the target, or a static
// function of its class or of a base (owner).
struct Call {
    const rt::Class* owner;  // a static's class, else null
    std::string member;
    std::vector<std::size_t> numbers;  // the numbers it meets
};

// The calls of one child: one member, or a few of one target's (--members-per-case).
struct Case {
    std::size_t target;
    std::vector<Call> calls;
    int teardown;
    std::string field;  // --fields: the field written, with writes()[value]
    std::size_t value = 0;
};

// What a field is written with (--fields).
const std::vector<Number>& writes() {
    static const std::vector<Number> list = {
        {"null", rt::Dynamic()},
        {"another class's object", rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<physics::dynamics::PhFilterData>()))},
        {"a text", rt::Dynamic("text")},
        {"a number", rt::Dynamic(5)},
    };
    return list;
}

// Every writable field of every target with each of the writes, a child each.
std::vector<Case> fieldCases(const std::vector<Target>& ts) {
    std::vector<Case> out;
    for (std::size_t t = 0; t < ts.size(); ++t) {
        const rt::Class* cls = ts[t].object->getClass();
        for (const std::string& f : cls->fieldNames()) {
            const rt::FieldInfo* info = cls->findField(f);
            if (!info || !info->set) continue;
            for (std::size_t v = 0; v < writes().size(); ++v)
                out.push_back(Case{t, {}, static_cast<int>(out.size() % 3), f, v});
        }
    }
    return out;
}

std::string callName(const std::vector<Target>& ts, std::size_t target, const Call& c) {
    return c.owner ? c.owner->name() + "::" + c.member : ts[target].label + "." + c.member;
}

std::string title(const std::vector<Target>& ts, const Case& c) {
    std::string s;
    if (!c.field.empty()) s = ts[c.target].label + "." + c.field + " = " + writes()[c.value].name;
    for (std::size_t i = 0; i < c.calls.size(); ++i) {
        const Call& call = c.calls[i];
        s += (i ? ", " : "") + callName(ts, c.target, call);
        if (call.numbers.size() != numbers().size()) {
            s += " [";
            for (std::size_t k = 0; k < call.numbers.size(); ++k)
                s += (k ? ", " : "") + std::string(numbers()[call.numbers[k]].name);
            s += "]";
        }
    }
    return s + " (" + ts[c.target].object->getClass()->name() + ", teardown " + std::to_string(c.teardown) + ")";
}

bool known(const std::vector<Target>& ts, std::size_t target, const Call& c) {
    return listed(knownOpen, c.owner ? c.owner : ts[target].object->getClass(), c.member);
}

// Every member of every target, with `per` of the numbers each, the next in
// turn from member to member; `group` of a target's members to a case, a
// known open one in a case of its own (skipped unless --all).
std::vector<Case> cases(const std::vector<Target>& ts, std::size_t per, std::size_t group) {
    std::vector<Case> out;
    const std::size_t n = numbers().size();
    std::size_t turn = 0;
    std::set<const rt::Class*> statics;
    for (std::size_t t = 0; t < ts.size(); ++t) {
        std::vector<Call> calls;
        auto add = [&](const rt::Class* owner, const std::string& m) {
            Call c{owner, m, {}};
            for (std::size_t k = 0; k < n; ++k)
                if (sweep::taken(k, n, turn, per)) c.numbers.push_back(k);
            ++turn;
            calls.push_back(std::move(c));
        };
        const rt::Class* cls = ts[t].object->getClass();
        std::set<std::string> done;
        for (const std::string& m : cls->methodNames())
            if (done.insert(m).second && !listed(cannotRun, cls, m)) add(nullptr, m);
        for (const rt::Class* c = cls; c; c = c->base()) {
            if (!statics.insert(c).second) continue;
            for (const std::string& s : c->staticNames())
                if (c->findStaticMethod(s) && !listed(cannotRun, c, s)) add(c, s);
        }
        Case open{t, {}, 0};
        auto flush = [&](Case& c) {
            if (c.calls.empty()) return;
            c.teardown = static_cast<int>(out.size() % 3);
            out.push_back(std::move(c));
            c = Case{t, {}, 0};
        };
        for (Call& c : calls) {
            if (known(ts, t, c)) {
                Case alone{t, {std::move(c)}, 0};
                flush(alone);
                continue;
            }
            open.calls.push_back(std::move(c));
            if (open.calls.size() >= group) flush(open);
        }
        flush(open);
    }
    return out;
}

bool isKnown(const std::vector<Target>& ts, const Case& c) {
    for (const Call& call : c.calls)
        if (known(ts, c.target, call)) return true;
    return false;
}

const char* const endings[] = {
    "every actor killed, frames, a switch to the loading scene, frames",
    "a switch to the loading scene at once, frames",
    "Engine.cleanup by name, frames",
};

template <class F>
void step(const char* what, F&& f) {
    std::fprintf(stderr, "%s\n", what);
    try {
        f();
    } catch (const rt::TextError& e) {
        std::fprintf(stderr, "  -> TextError: %s\n", e.what());
    }
}

// The game plays on after the calls, then both it and the world are torn down.
void playOn(sweep_world::PopulatedWorld& w, EngineStage& stage, int teardown) {
    std::fprintf(stderr, "// the game plays on: frames, the world stepped; then %s; the world's bodies destroyed\n",
                 endings[teardown]);
    step("frames", [] { EngineStage::frames(3); });
    step("the world stepped", [&] {
        if (w.world()) w.step();
    });
    const char* actors[] = {"ball", "ball2", "crate", "crate2"};
    if (teardown == 0) {
        std::vector<std::weak_ptr<rt::Object>> held(stage.actors().begin(), stage.actors().end());
        for (std::size_t i = 0; i < held.size(); ++i)
            step(actors[i % 4], [&] {
                if (auto a = held[i].lock()) rt::callMethod(a, "die", {});
            });
        step("frames", [] { EngineStage::frames(2); });
    }
    if (teardown < 2) {
        step("switch to the loading scene", [] {
            rt::callStatic(*rt::findClass(sweep_reentry::scriptClass()), "switchScene", {4, rt::Dynamic(), rt::Dynamic()});
            EngineStage::frames(3);
        });
    } else {
        step("Engine.cleanup", [] {
            if (auto e = EngineStage::engine()) rt::callMethod(e, "cleanup", {});
            EngineStage::frames(2);
        });
    }
    if (w.world()) w.destroyEveryBody(teardown);
    w.dropWorld();
}

[[noreturn]] void child(sweep_world::PopulatedWorld& w, EngineStage& stage, std::vector<Target>& ts, const Case& c,
                        int timeout) {
    sweep::startChild(timeout);
    sweep::sayWhereOnCrash();
    sweep::endChild([&] {
        // The case holds its target as a script's variable would; the rest is
        // held by the game and the world alone.
        rt::Ref<rt::Object> on = ts[c.target].object;
        std::vector<std::string> names;
        for (const Call& call : c.calls) names.push_back(call.owner ? call.owner->name() : ts[c.target].label);
        if (!c.field.empty()) names.push_back(ts[c.target].label);
        ts.clear();
        w.dropParts();
        if (!c.field.empty()) {
            std::fprintf(stderr, "call %s.%s = %s\n", names.empty() ? "target" : names[0].c_str(), c.field.c_str(),
                         writes()[c.value].name);
            try {
                rt::setField(on, c.field, writes()[c.value].value);
                std::fprintf(stderr, "  -> reads %s\n", rt::getField(on, c.field).isNull() ? "null" : "a value");
            } catch (const rt::TextError& e) {
                std::fprintf(stderr, "  -> TextError: %s\n", e.what());
            }
        }
        for (std::size_t i = 0; i < c.calls.size(); ++i) {
            const Call& call = c.calls[i];
            for (std::size_t k : call.numbers) {
                const Number& n = numbers()[k];
                for (int form = 0; form < 2; ++form) {
                    std::fprintf(stderr, "call %s.%s(%s%s)\n", names[i].c_str(), call.member.c_str(),
                                 form ? "0, 0, then " : "", n.name);
                    const rt::Args args = form ? afterTwoZeros(n.value) : everywhere(n.value);
                    try {
                        if (call.owner) {
                            rt::callStatic(*call.owner, call.member, args);
                        } else {
                            rt::callMethod(on, call.member, args);
                        }
                    } catch (const rt::TextError& e) {
                        std::fprintf(stderr, "  -> TextError: %s\n", e.what());
                    }
                }
            }
        }
        on = nullptr;
        playOn(w, stage, c.teardown);
        w.release();
        stage.release();
    });
}

// The last call made before the report, and the report's first lines.
std::string head(const std::string& s, int lines) {
    std::size_t from = std::string::npos;
    for (const char* mark : {"ERROR:", "runtime error:", "no end in time", "the child crashed at",
                             "an exception escaped", sweep_reentry::frameEscape()}) {
        std::size_t at = s.find(mark);
        if (at < from) from = at;
    }
    if (from == std::string::npos) from = s.size();
    std::size_t lineStart = s.rfind('\n', from);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    std::string out;
    const std::string before = "\n" + s.substr(0, lineStart);
    std::size_t call = before.rfind("\ncall ");
    if (call != std::string::npos) out = before.substr(call + 1, before.find('\n', call + 1) - call);
    std::size_t at = lineStart;
    for (int n = 0; n < lines && at != std::string::npos && at < s.size(); ++n) {
        at = s.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    return out + (at == std::string::npos ? s.substr(lineStart) : s.substr(lineStart, at - lineStart) + "  ...\n");
}

int usage() {
    std::fprintf(stderr,
                 "usage: sweep_live [--shard K N] [--numbers-per-member M] [--members-per-case G] [--timeout S] [--all] [--only TEXT] "
                 "[--case ID]... [--list] [--objects] [--fields]\n");
    return 2;
}

} // namespace
} // namespace sweep_live

int main(int argc, char** argv) {
    using namespace sweep_live;
    sweep::Options o;
    long per = 0, group = 1;
    bool objects = false, fields = false;
    const bool read = sweep::parse(argc, argv, o, [&](const std::string& a, int argc, char** argv, int& i) {
        if (a == "--numbers-per-member" && i + 1 < argc) {
            per = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--members-per-case" && i + 1 < argc) {
            group = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--fields") {
            fields = true;
        } else if (a == "--objects") {
            objects = true;
        } else {
            return false;
        }
        return true;
    });
    if (!read || per < 0 || group < 1) return usage();
    const std::size_t n = numbers().size();
    const std::size_t p = per == 0 || static_cast<std::size_t>(per) > n ? n : static_cast<std::size_t>(per);

    // Stores the cases write go to a folder of this run's own, removed at its end.
    TestTempDir storage("wg-sweep-live");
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

        Gatherer g;
        // The player first, so its riding behaviours are reached through it.
        const char* actorNames[] = {"ball", "player", "crate", "crate2"};
        g.root("player", stage.actors()[1]);
        g.root("engine", EngineStage::engine());
        g.root("sceneScript", stage.script());
        // A region over the yard's floor, as a scene's script makes one.
        g.root("region", rt::callStatic(*rt::findClass(sweep_reentry::scriptClass()), "createBoxRegion",
                                        {40.0, 40.0, 120.0, 80.0})
                             .object());
        for (std::size_t i = 0; i < stage.actors().size(); ++i) g.root(actorNames[i % 4], stage.actors()[i]);
        for (const auto& part : world.targets()) g.root("world:" + part.label, part.object, true);
        g.walk(4);
        std::vector<Target>& ts = g.targets;
        const std::vector<Case> every = fields ? fieldCases(ts) : cases(ts, p, static_cast<std::size_t>(group));
        if (objects) {
            for (const Target& t : ts) std::printf("%s %s\n", t.label.c_str(), t.object->getClass()->name().c_str());
            return 0;
        }
        if (o.list) {
            sweep::printList(every.size(), [&](std::size_t i) { return title(ts, every[i]); });
            return 0;
        }
        sweep::Cases sweepCases{
            [&](std::size_t id) { return title(ts, every[id]); },
            [&](std::size_t id) { return isKnown(ts, every[id]); },
            [&](std::size_t id, bool) {
                return sweep::runInChild([&] { child(world, stage, ts, every[id], o.timeout); }, o.timeout,
                                         {{sweep_reentry::frameEscape(),
                                           "the runtime's error got past the engine's frame (the game would end)"}});
            },
            [](const std::string& output) { return head(output, 24); }};
        sweep::runChosen(o, o.chosen(every.size()), sweepCases, tally);
        world.release();
    }
    return sweep::summary("sweep_live", o, tally, started);
}
