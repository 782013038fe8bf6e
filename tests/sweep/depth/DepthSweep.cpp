// The depth and sharing sweep: structures a script can build by name that
// are deep (lists, maps, anonymous objects, chains of sprites, texts in the
// serialiser's format, 10^4 deep and, where the pass has the room, 10^6) or
// share their parts (a list holding the same list twice at each of 24 or 40
// levels; a list holding itself twice), the shallow ones built once in the
// parent, the deep ones in the child of a case that takes one:
//
//   1. each handed to every member of the engine demo's yard (the engine, an
//      actor, the scene script, a behaviour, the engine's display container)
//      and of a populated world (the world, a body, a fixture, a joint), and
//      to the static functions of the classes that take lists, maps and
//      texts, as every argument; then the engine runs two frames (drawn),
//      the game's store is written (Script.saveGame), and everything is let
//      go (freed) and torn down;
//   2. each put through what walks a whole structure: let go alone, drawn
//      while the engine holds it, written by AttributeSaving.saveData, by
//      rt.Serializer.run and with the game (Script.saveGame), turned to text
//      (a text field written with it), compared (Utils.contains, indexOf,
//      mapContainsValue), copied (Utils.copyMap, mapToList); a chain of
//      sprites also measured (getBounds), emptied (Utils.removeAllChildren)
//      and added to the stage.
// Each case runs in a child forked from the built state, with a store folder
// of its own.
//
// The runtime's own error (rt::TextError) is an expected outcome anywhere. A
// finding is a child that crashes (a stack overflow among them), is stopped by
// a sanitizer, leaks, runs past its time (it prints its stack), lets another
// exception escape (std::bad_alloc among them), or lets the runtime's error
// get past the engine's frame.
//
//   sweep_depth [--shard K N] [--per-member M] [--deep D] [--deep-sprites D]
//               [--deep-stride S] [--timeout S] [--all] [--only TEXT] [--case ID]... [--list]
//
// --per-member gives each member M of the shallow structures (default: all),
// the next ones in turn from member to member, --deep-stride each deep one
// every S-th member (default: every one); --deep D makes the deep ones D
// levels (0: none; default 1000000), --deep-sprites the deep chain of sprites
// (default 300000); --shard runs the cases whose number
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
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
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
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/Function.h"
#include "runtime/IntMap.h"
#include "runtime/Reflect.h"
#include "runtime/Serializer.h"
#include "runtime/StringMap.h"
#include "runtime/TextError.h"

namespace sweep_depth {
namespace {

using sweep_reentry::EngineStage;
using sweep_world::PopulatedWorld;
using Obj = rt::Ref<rt::Object>;
using Say = std::function<void(const std::string&)>;

// Faults found and not yet mended: the case is skipped (run with --all).
// Target, member and structure by name ("*": any; a structure's own case is
// target "" and member the operation), and the area that mends it.
struct Known {
    const char* target;
    const char* member;
    const char* structure;
    const char* area;
};
const Known knownOpen[] = {
    // Nothing open: every case ends clean.
    {nullptr, nullptr, nullptr, nullptr},
};

bool isKnown(const std::string& target, const std::string& member, const std::string& structure) {
    for (const Known& k : knownOpen) {
        if (!k.target) continue;
        if (sweep::matches(k.target, target) && sweep::matches(k.member, member) &&
            sweep::matches(k.structure, structure))
            return true;
    }
    return false;
}

constexpr int LOADING = 4;
const char* const scriptName = "com.brevant.behavior.Script";
const char* const utilsName = "com.brevant.utils.Utils";

// A structure of the sweep. A shallow one is built once in the parent; a
// deep one only in the child of a case that takes it (a parent of a gigabyte
// makes every fork dear).
struct Structure {
    std::string name;
    rt::Dynamic value;
    bool display = false;
    // A list that holds itself: the child empties it at its end, as its owner would.
    bool selfHolding = false;
    std::function<rt::Dynamic()> build;
    bool deep = false;
};

std::string levels(long n) {
    int exponent = 0;
    long m = n;
    while (m >= 10 && m % 10 == 0) {
        m /= 10;
        ++exponent;
    }
    if (exponent < 3) return std::to_string(n);
    return (m == 1 ? std::string() : std::to_string(m) + "x") + "10^" + std::to_string(exponent);
}

rt::Dynamic listChain(long depth) {
    rt::Ref<rt::Array> inner = rt::Array::make({1, "leaf"});
    for (long i = 1; i < depth; ++i) inner = rt::Array::make({rt::Dynamic(inner)});
    return rt::Dynamic(inner);
}

rt::Dynamic mapChain(long depth) {
    auto inner = rt::StringMap::make();
    inner->set("leaf", 1);
    for (long i = 1; i < depth; ++i) {
        auto outer = rt::StringMap::make();
        outer->set("next", rt::Dynamic(inner));
        inner = outer;
    }
    return rt::Dynamic(inner);
}

rt::Dynamic intMapChain(long depth) {
    auto inner = rt::IntMap::make();
    inner->set(0, 1);
    for (long i = 1; i < depth; ++i) {
        auto outer = rt::IntMap::make();
        outer->set(1, rt::Dynamic(inner));
        inner = outer;
    }
    return rt::Dynamic(inner);
}

rt::Dynamic anonChain(long depth) {
    auto inner = rt::AnonObject::make();
    rt::setProperty(rt::Dynamic(inner), "leaf", 1);
    for (long i = 1; i < depth; ++i) {
        auto outer = rt::AnonObject::make();
        rt::setProperty(rt::Dynamic(outer), "next", rt::Dynamic(inner));
        inner = outer;
    }
    return rt::Dynamic(inner);
}

// Built from the leaf up, so no addition walks a long parent path.
rt::Dynamic spriteChain(long depth) {
    Obj inner = rt::createInstance("platform.display.Sprite");
    for (long i = 1; i < depth; ++i) {
        Obj outer = rt::createInstance("platform.display.Sprite");
        rt::callMethod(outer, "addChild", {rt::Dynamic(inner)});
        inner = outer;
    }
    return rt::Dynamic(inner);
}

// The list holding one list twice, which holds one list twice... `levels` deep.
rt::Dynamic sharedList(int depth) {
    rt::Ref<rt::Array> inner = rt::Array::make({1, "leaf"});
    for (int i = 1; i < depth; ++i) inner = rt::Array::make({rt::Dynamic(inner), rt::Dynamic(inner)});
    return rt::Dynamic(inner);
}

rt::Dynamic selfHolding() {
    rt::Ref<rt::Array> list = rt::Array::make({1});
    list->push(rt::Dynamic(list));
    list->push(rt::Dynamic(list));
    return rt::Dynamic(list);
}

// A list nested `depth` deep in the serialiser's format: "aa...a" "hh...h".
rt::Dynamic nestedText(long depth) {
    std::string s(static_cast<std::size_t>(depth), 'a');
    s += "i1";
    s.append(static_cast<std::size_t>(depth), 'h');
    return rt::Dynamic(s);
}

std::vector<Structure> structures(long shallow, long deep, long deepSprites) {
    std::vector<Structure> out;
    auto add = [&](std::string name, rt::Dynamic v, bool display = false, bool self = false) {
        out.push_back({std::move(name), std::move(v), display, self, {}, false});
    };
    auto later = [&](std::string name, std::function<rt::Dynamic()> build, bool display = false) {
        out.push_back({std::move(name), rt::Dynamic(), display, false, std::move(build), true});
    };
    add("a list of lists " + levels(shallow) + " deep", listChain(shallow));
    add("a string map chain " + levels(shallow) + " deep", mapChain(shallow));
    add("an int map chain " + levels(shallow) + " deep", intMapChain(shallow));
    add("an anonymous object chain " + levels(shallow) + " deep", anonChain(shallow));
    add("a chain of sprites " + levels(shallow) + " deep", spriteChain(shallow), true);
    add("a list sharing its parts, 24 levels", sharedList(24));
    add("a list sharing its parts, 40 levels", sharedList(40));
    add("a list holding itself twice", selfHolding(), false, true);
    add("a text of a list " + levels(shallow) + " deep", nestedText(shallow));
    if (deep) {
        later("a list of lists " + levels(deep) + " deep", [deep] { return listChain(deep); });
        later("a string map chain " + levels(deep) + " deep", [deep] { return mapChain(deep); });
        later("a text of a list " + levels(deep) + " deep", [deep] { return nestedText(deep); });
    }
    if (deepSprites)
        later("a chain of sprites " + levels(deepSprites) + " deep", [deepSprites] { return spriteChain(deepSprites); },
              true);
    return out;
}

// What members are called on: a part of the yard or the world, or a class's statics.
struct Target {
    const char* label;
    const char* statics;
    bool world;
};
const Target targets[] = {
    {"engine", nullptr, false},
    {"actor", nullptr, false},
    {"script", nullptr, false},
    {"behaviour", nullptr, false},
    {"master", nullptr, false},
    {"world", nullptr, true},
    {"dynamic", nullptr, true},
    {"fixture", nullptr, true},
    {"joint.revolute", nullptr, true},
    {"Utils", utilsName, false},
    {"Script", scriptName, false},
    {"AttributeSaving", "AttributeSaving", false},
    {"Serializer", "rt.Serializer", false},
    {"Unserializer", "rt.Unserializer", false},
    {"DataUtils", "DataUtils", false},
    {"ExtraUtils", "ExtraUtils", false},
};

// Members that leave the process or its machine, as the alone sweep lists them.
bool cannotRun(const std::string& target, const std::string& m) {
    static const char* const script[] = {"openURLInBrowser", "defaultURLHandler", "visitURL", "postToURL",
                                         "loadImageFromURL", "simpleTweet", "exitGame", "toggleFullScreen"};
    if (target == "Script" || target == "script" || target == "behaviour")
        for (const char* s : script)
            if (m == s) return true;
    return target == "DataUtils" && m == "appendLine";
}

// The built state every case forks from.
class DepthStage {
public:
    DepthStage(long shallow, long deep, long deepSprites) : structures_(structures(shallow, deep, deepSprites)) {
        EngineStage::frames(1);
        Obj engine = EngineStage::engine();
        parts_.push_back({"engine", engine});
        parts_.push_back({"actor", stage_.actors()[0]});
        parts_.push_back({"script", stage_.script()});
        parts_.push_back({"behaviour", stage_.hearing()});
        parts_.push_back({"master", rt::getField(engine, "master").object()});
        for (const char* w : {"world", "dynamic", "fixture", "joint.revolute"}) parts_.push_back({w, world_.part(w)});
    }

    Obj part(const std::string& label) const {
        for (const auto& [l, o] : parts_)
            if (l == label) return o;
        return nullptr;
    }
    const std::vector<Structure>& all() const { return structures_; }
    std::vector<Structure>& all() { return structures_; }
    EngineStage& stage() { return stage_; }
    PopulatedWorld& world() { return world_; }

    // What the child holds: the structure it was given only. The others stay
    // aside, held from a global so they are neither freed (a deep one's own
    // case frees it) nor taken for a leak.
    void dropAll() {
        static std::vector<Structure>* aside = new std::vector<Structure>();
        parts_.clear();
        for (Structure& s : structures_) aside->push_back(std::move(s));
        structures_.clear();
    }
    void release() {
        dropAll();
        world_.release();
        stage_.release();
    }

private:
    EngineStage stage_;
    PopulatedWorld world_;
    std::vector<std::pair<std::string, Obj>> parts_;
    std::vector<Structure> structures_;
};

// What walks a whole structure, each a case of its own per structure.
struct Operation {
    const char* name;
    bool displayOnly;
    std::function<void(const rt::Dynamic& s, const Say& say)> run;
};

// What a child prints when a writer wrote past its limit, and the case's store folder.
const char* pastLimit() { return "a writer went past its limit: "; }
std::string caseFolder;

// A text or store written past the writer's 16 MB limit is a finding too.
void checkWritten(std::size_t bytes, const char* writer) {
    if (bytes > rt::Serializer::MAX_TEXT)
        std::fprintf(stderr, "%s%s wrote %zu bytes\n", pastLimit(), writer, bytes);
}

std::size_t storeBytes() {
    std::size_t total = 0;
    std::error_code e;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(caseFolder, e))
        if (entry.is_regular_file(e)) total += static_cast<std::size_t>(entry.file_size(e));
    return total;
}

rt::Dynamic statics(const char* cls, const char* member, const rt::Args& args) {
    return rt::callStatic(*rt::findClass(cls), member, args);
}

template <class F>
void tolerant(const Say& say, const std::string& what, F&& f) {
    say(what);
    try {
        f();
    } catch (const rt::TextError& e) {
        say(std::string("  -> TextError: ") + e.what());
    }
}

const std::vector<Operation>& operations() {
    static const std::vector<Operation> list = {
        {"let go", false, [](const rt::Dynamic&, const Say&) {}},
        {"drawn while the engine holds it", false,
         [](const rt::Dynamic& s, const Say& say) {
             Obj engine = EngineStage::engine();
             tolerant(say, "engine.setGameAttribute(\"depth\", it); an actor's sprite given it; two frames", [&] {
                 rt::callMethod(engine, "setGameAttribute", {"depth", s});
                 if (s.isObject()) rt::callMethod(rt::getField(engine, "master").object(), "addChild", {s});
                 EngineStage::frames(2);
             });
         }},
        {"written by AttributeSaving.saveData", false,
         [](const rt::Dynamic& s, const Say& say) {
             tolerant(say, "AttributeSaving.saveData(\"depth\", it, \"sweep-depth\")",
                      [&] { statics("AttributeSaving", "saveData", {"depth", s, "sweep-depth"}); });
             checkWritten(storeBytes(), "AttributeSaving.saveData");
             tolerant(say, "AttributeSaving.printData(\"depth\", \"sweep-depth\")",
                      [&] { statics("AttributeSaving", "printData", {"depth", "sweep-depth"}); });
         }},
        {"written by rt.Serializer.run", false,
         [](const rt::Dynamic& s, const Say& say) {
             tolerant(say, "rt.Serializer.run(it)", [&] {
                 checkWritten(statics("rt.Serializer", "run", {s}).stringValue().size(), "rt.Serializer.run");
             });
         }},
        {"saved with the game (Script.saveGame)", false,
         [](const rt::Dynamic& s, const Say& say) {
             tolerant(say, "engine.setGameAttribute(\"depth\", it); Script.saveGame(\"sweep-depth\"); loadGame", [&] {
                 rt::callMethod(EngineStage::engine(), "setGameAttribute", {"depth", s});
                 statics(scriptName, "saveGame", {"sweep-depth", rt::Dynamic()});
                 EngineStage::frames(1);
                 checkWritten(storeBytes(), "Script.saveGame");
                 statics(scriptName, "loadGame", {"sweep-depth", rt::Dynamic()});
                 EngineStage::frames(1);
             });
         }},
        {"turned to text", false,
         [](const rt::Dynamic& s, const Say& say) {
             Obj sprite = rt::createInstance("platform.display.Sprite");
             tolerant(say, "sprite.name = it", [&] { rt::setField(sprite, "name", s); });
             tolerant(say, "Script.trace... (rt.Serializer.run of [it])",
                      [&] { statics("rt.Serializer", "run", {rt::Dynamic(rt::Array::make({s}))}); });
         }},
        {"compared", false,
         [](const rt::Dynamic& s, const Say& say) {
             rt::Dynamic list = rt::Dynamic(rt::Array::make({s, 1, s}));
             tolerant(say,
                      "Utils.contains([it, 1, it], it); Utils.indexOf(...); Utils.mapContainsValue(it, it); "
                      "ExtraUtils.equalsOr(it, it, it)",
                      [&] {
                          statics(utilsName, "contains", {list, s});
                          statics(utilsName, "indexOf", {list, s});
                          statics(utilsName, "mapContainsValue", {s, s});
                          statics("ExtraUtils", "equalsOr", {s, s, s});
                      });
         }},
        {"copied", false,
         [](const rt::Dynamic& s, const Say& say) {
             tolerant(say, "Utils.copyMap(it); Utils.mapToList(it); Utils.mapCount(it)", [&] {
                 statics(utilsName, "copyMap", {s});
                 statics(utilsName, "mapToList", {s});
                 statics(utilsName, "mapCount", {s});
             });
         }},
        {"measured (getBounds)", true,
         [](const rt::Dynamic& s, const Say& say) {
             tolerant(say, "it.getBounds(it)", [&] { rt::callMethod(s.object(), "getBounds", {s}); });
             tolerant(say, "it.width", [&] { rt::getField(s.object(), "width"); });
         }},
        {"emptied (Utils.removeAllChildren)", true,
         [](const rt::Dynamic& s, const Say& say) {
             tolerant(say, "Utils.removeAllChildren(it)", [&] { statics(utilsName, "removeAllChildren", {s}); });
         }},
        {"added to the stage, a frame, taken off", true,
         [](const rt::Dynamic& s, const Say& say) {
             Obj engine = EngineStage::engine();
             tolerant(say, "engine.root.stage.addChild(it); a frame; removeChild(it)", [&] {
                 Obj stage = rt::getField(rt::getField(engine, "root").object(), "stage").object();
                 if (!stage) throw rt::TextError("the engine's root is on no stage");
                 rt::callMethod(stage, "addChild", {s});
                 EngineStage::frames(1);
                 rt::callMethod(stage, "removeChild", {s});
             });
         }},
    };
    return list;
}

struct Case {
    enum class Kind { Method, Field, Operation };
    Kind kind = Kind::Operation;
    std::size_t target = 0;
    std::string member;
    std::size_t structure = 0;
    std::size_t operation = 0;

    std::string targetName() const { return kind == Kind::Operation ? "" : targets[target].label; }
    std::string memberName() const { return kind == Kind::Operation ? operations()[operation].name : member; }
    std::string title(const std::vector<std::string>& names) const {
        const std::string& s = names[structure];
        switch (kind) {
            case Kind::Operation: return s + ": " + operations()[operation].name;
            case Kind::Field: return targetName() + "." + member + " = " + s;
            default: return targetName() + (targets[target].statics ? "::" : ".") + member + " (" + s + ")";
        }
    }
};

// Each member meets perMember of the shallow structures, the next ones in
// turn from member to member; each deep one meets every deepStride-th member
// (the deep ones in turn), as a deep one costs its child the building.
std::vector<Case> cases(const DepthStage& d, std::size_t perMember, std::size_t deepStride) {
    std::vector<Case> out;
    const std::vector<Structure>& all = d.all();
    std::vector<std::size_t> shallow, deep;
    for (std::size_t k = 0; k < all.size(); ++k) (all[k].deep ? deep : shallow).push_back(k);
    const std::size_t n = shallow.size();
    const std::size_t per = perMember == 0 || perMember > n ? n : perMember;
    const std::size_t stride = deepStride == 0 ? 1 : deepStride;
    std::size_t index = 0;
    for (std::size_t t = 0; t < std::size(targets); ++t) {
        const Target& target = targets[t];
        std::vector<std::pair<std::string, Case::Kind>> members;
        auto fresh = [&](const std::string& m) {
            for (const auto& [name, kind] : members)
                if (name == m) return false;
            return !cannotRun(target.label, m);
        };
        if (target.statics) {
            const rt::Class* cls = rt::findClass(target.statics);
            if (!cls) continue;
            for (const std::string& m : cls->staticNames())
                if (cls->findStaticMethod(m) && fresh(m)) members.push_back({m, Case::Kind::Method});
        } else {
            const rt::Class* cls = d.part(target.label)->getClass();
            for (const std::string& m : cls->methodNames())
                if (fresh(m)) members.push_back({m, Case::Kind::Method});
            for (const std::string& f : cls->fieldNames()) {
                const rt::FieldInfo* info = cls->findField(f);
                if (info && info->set && fresh(f)) members.push_back({f, Case::Kind::Field});
            }
        }
        for (const auto& [m, kind] : members) {
            auto take = [&, m = m, kind = kind](std::size_t k) {
                Case c;
                c.kind = kind;
                c.target = t;
                c.member = m;
                c.structure = k;
                out.push_back(c);
            };
            for (std::size_t k = 0; k < n; ++k)
                if (sweep::taken(k, n, index, per)) take(shallow[k]);
            for (std::size_t k = 0; k < deep.size(); ++k)
                if ((index + k) % stride == 0) take(deep[k]);
            ++index;
        }
    }
    for (std::size_t k = 0; k < all.size(); ++k)
        for (std::size_t op = 0; op < operations().size(); ++op) {
            if (operations()[op].displayOnly && !all[k].display) continue;
            Case c;
            c.structure = k;
            c.operation = op;
            out.push_back(c);
        }
    return out;
}

// The engine's end: a switch to the loading scene, frames, Engine.cleanup; the world's bodies destroyed.
void teardown(DepthStage& d, const Say& say) {
    tolerant(say, "two frames; the game saved (Script.saveGame)", [&] {
        EngineStage::frames(2);
        statics(scriptName, "saveGame", {"sweep-depth", rt::Dynamic()});
        EngineStage::frames(1);
    });
    tolerant(say, "switch to the loading scene, frames, Engine.cleanup, a frame", [&] {
        statics(scriptName, "switchScene", {LOADING, rt::Dynamic(), rt::Dynamic()});
        EngineStage::frames(3);
        if (Obj e = EngineStage::engine()) rt::callMethod(e, "cleanup", {});
        EngineStage::frames(1);
    });
    say("// the world: every body destroyed one by one, a step after each");
    d.world().destroyEveryBody(0);
}

void runCase(DepthStage& d, const Case& c, const Say& say) {
    say("// the engine demo's yard and the populated world; the structure built before the case:");
    say("// " + d.all()[c.structure].name);
    Structure& chosen = d.all()[c.structure];
    rt::Dynamic s = chosen.build ? chosen.build() : std::exchange(chosen.value, rt::Dynamic());
    // The list that holds itself, emptied at the end as its owner would.
    rt::Ref<rt::Array> self = d.all()[c.structure].selfHolding ? s.array() : nullptr;
    Obj on = c.kind == Case::Kind::Operation || targets[c.target].statics ? nullptr : d.part(targets[c.target].label);
    d.dropAll();
    if (c.kind == Case::Kind::Operation) {
        operations()[c.operation].run(s, say);
    } else {
        const Target& t = targets[c.target];
        rt::Args args(4, s);
        tolerant(say,
                 c.kind == Case::Kind::Field ? std::string(t.label) + "." + c.member + " = it"
                                             : std::string(t.label) + "." + c.member + "(it, it, it, it)",
                 [&] {
                     if (c.kind == Case::Kind::Field) rt::setField(on, c.member, s);
                     else if (t.statics) rt::callStatic(*rt::findClass(t.statics), c.member, args);
                     else rt::callMethod(on, c.member, args);
                 });
    }
    say("// the child lets go of the structure and the target");
    s = rt::Dynamic();
    on = nullptr;
    teardown(d, say);
    if (self) {
        say("// the list holding itself emptied");
        self->clear();
        self = nullptr;
    }
}

[[noreturn]] void child(DepthStage& d, const Case& c, const std::vector<std::string>& names,
                        const std::string& storage, std::size_t id, int timeout, bool printing) {
    sweep::startChild(timeout);
    // A stack overflow is reported too.
    sweep::sayWhereOnCrash(true);
    Say say = [printing](const std::string& line) {
        if (printing) std::fprintf(stderr, "%s\n", line.c_str());
    };
    say(c.title(names));
    // A store folder of the case's own: one case's store is not the next one's to read.
    const std::string folder = storage + "/case-" + std::to_string(id);
    caseFolder = folder;
    std::filesystem::create_directories(folder);
    platform::system::SharedObject::setStorageDirectory(folder);
    sweep::endChild([&] {
        runCase(d, c, say);
        d.release();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
}

int usage() {
    std::fprintf(stderr, "usage: sweep_depth [--shard K N] [--per-member M] [--deep D] [--deep-sprites D] [--deep-stride S] [--timeout S] [--all] "
                         "[--only TEXT] [--case ID]... [--list]\n");
    return 2;
}

} // namespace
} // namespace sweep_depth

int main(int argc, char** argv) {
    using namespace sweep_depth;
    sweep::Options o;
    long per = 0;
    long deep = 1000000;
    // A sprite weighs some hundred times a list: 3x10^5 of them already take a third of a gigabyte.
    long deepSprites = 300000;
    long deepStride = 1;
    const long shallow = 10000;
    const bool read = sweep::parse(argc, argv, o, [&](const std::string& a, int argc, char** argv, int& i) {
        if (a == "--per-member" && i + 1 < argc) {
            per = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--deep" && i + 1 < argc) {
            deep = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--deep-stride" && i + 1 < argc) {
            deepStride = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--deep-sprites" && i + 1 < argc) {
            deepSprites = std::strtol(argv[++i], nullptr, 10);
        } else {
            return false;
        }
        return true;
    });
    if (!read || per < 0 || deep < 0 || deepSprites < 0 || deepStride < 1) return usage();

    TestTempDir storage("wg-sweep-depth");
    com::brevant::registerEngineClasses();
    physics::registerPhysicsClasses();
    auto started = std::chrono::steady_clock::now();
    sweep::Tally tally;
    {
        sweep::QuietStdout quiet;
        DepthStage stage(shallow, deep, deepSprites);
        quiet.end();
        const std::vector<Case> every = cases(stage, static_cast<std::size_t>(per), static_cast<std::size_t>(deepStride));
        // Names only: a child lets go of the structures, and nothing else may hold them.
        std::vector<std::string> names;
        for (const Structure& st : stage.all()) names.push_back(st.name);
        if (o.list) {
            sweep::printList(every.size(), [&](std::size_t i) { return every[i].title(names); });
            std::fflush(stdout);
            std::error_code ignored;
            std::filesystem::remove_all(storage.str(), ignored);
            std::_Exit(0);
        }
        sweep::Cases sweepCases{
            [&](std::size_t id) { return every[id].title(names); },
            [&](std::size_t id) {
                const Case& c = every[id];
                return isKnown(c.targetName(), c.memberName(), names[c.structure]);
            },
            [&](std::size_t id, bool printing) {
                return sweep::runInChild(
                    [&] { child(stage, every[id], names, storage.str(), id, o.timeout, printing); },
                                         o.timeout,
                                         {{sweep_reentry::frameEscape(),
                                           "the runtime's error got past the engine's frame (the game would end)"},
                                          {pastLimit(), "a writer went past its 16 MB limit"}});
            },
            [](const std::string& output) {
                return sweep::head(output, 24, sweep::errorLines({sweep_reentry::frameEscape(), pastLimit()}));
            }};
        sweep::runChosen(o, o.chosen(every.size()), sweepCases, tally);
        // The parent never frees its structures (each child does): a deep one would take the
        // parent down. Its store folder goes all the same.
        const int status = sweep::summary("sweep_depth", o, tally, started);
        std::fflush(stdout);
        std::error_code ignored;
        std::filesystem::remove_all(storage.str(), ignored);
        std::_Exit(status);
    }
}
