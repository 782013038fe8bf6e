// Every registered class made by name with nothing else holding what it links,
// each in a child process of its own, so one fault does not hide the next:
//
//   1. the object is made by name, by its constructor with no arguments; a
//      behaviour is given an actor made for it and dropped at once, so the
//      behaviour's field is the actor's only holder;
//   2. its step-like methods run once (init, update, onUpdate, draw, the
//      custom events...), so whatever they cache is cached;
//   3. each writable field is written null, then with a fresh object of
//      another class, then a list of one, then with an empty one of the class
//      it held (or of the first class a typed link takes) and null again, each
//      object held by the field alone;
//      after each write that let go of an object or linked one, the step-like
//      methods run again, then every other method with no argument: a cached
//      pointer to what the field held is followed here;
//   4. every method is called with no argument, then with one null, then with
//      one object of another class, then a list of one; the steps run once
//      more, and the object is dropped;
//   5. one is made again; what its fields hold (objects, functions, the first
//      of a list) and what its methods answer is kept and the object dropped:
//      each kept object's methods and each kept function are called, its
//      owner gone;
//   6. one is made again, and each object a field holds has each of its own
//      fields that hold something written null, the owner's steps and every
//      other method following each write;
//   7. it is made with one argument (null, another class's object, a list of
//      one), and each one made is stepped and every method called;
//   8. between 4 and 5, and in 7, the numbers a size or count meets at its
//      worst (1e9, the largest and smallest 32-bit integers, 1e300, NaN, -1):
//      each as every argument of each method and of the constructor, and
//      written into each field that holds a number (the steps following each
//      write, every method following all of them written at once), and
//      each static function of the class with the numbers alone.
// Each class is swept twice, each time in a child of its own: made by its
// constructor, and made empty (every field at its zero value, as a store or
// a serialised text makes it, a behaviour with no actor).
//
// An rt::TextError is the runtime's by-name refusal, an expected outcome. A
// crash, a sanitizer report, a leak (LeakSanitizer at the child's normal exit),
// a hang (a time limit per child) or another exception escaping is a finding:
// the parent prints one line per failing class (and way it was made), naming
// what the child was doing.
//
//   sweep_alone [--shard K N] [--timeout S] [--times] [--known]
//                                             classes K, K+N, K+2N... (default: all);
//                                             --times prints each child's time,
//                                             --known sweeps the known open faults too,
//                                             --deal gives each member one number of
//                                             step 8 in turn (--deal-seed S: start at S)
//   sweep_alone --class NAME [--print] [--known]
//                                             one class, its traces shown; --print
//                                             prints each step before it runs
//   sweep_alone --list                        the classes and members swept
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "ApplicationMain.h"
#include "TestTempDir.h"
#include "com/brevant/Engine.h"
#include "com/brevant/models/GameModel.h"
#include "fuzz/FuzzClasses.h"
#include "platform/backend/Application.h"
#include "platform/backend/LaunchOptions.h"
#include "platform/media/BitmapData.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FrameClock.h"
#include "platform/system/SharedObject.h"
#include "platform/tween/Tweener.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"
#include "sweep/SweepChild.h"

#ifndef WG_SWEEP_DATA_DIR
#define WG_SWEEP_DATA_DIR "tests/fixtures/engine-demo"
#endif

namespace {

struct Skip {
    const char* cls;     // dotted class name; a member of a base class is named by its base
    const char* member;  // method or field name; null: the whole class
    const char* why;
};

// What cannot run in a test process: it leaves the process or its machine.
// Each is a static today, which this sweep calls with numbers only; they stay
// listed so a member of the same name is stepped round too. Everything else runs on the
// headless platform (no window, no sound device, the virtual clock).
const Skip cannotRun[] = {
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

// Faults found and reported, not yet mended: stepped round so the suite stays
// green, each naming its entry in the findings. Empty it as the mends land.
const Skip knownOpen[] = {
    {nullptr, nullptr, nullptr},
};

bool listed(const Skip* table, std::size_t n, const rt::Class* cls, std::string_view member) {
    for (const rt::Class* c = cls; c; c = c->base())
        for (std::size_t i = 0; i < n; ++i) {
            const Skip& s = table[i];
            if (!s.cls || c->name() != s.cls) continue;
            if (!s.member || member == s.member) return true;
        }
    return false;
}

// With --known the known open faults are swept too: to see whether a mend landed.
bool sweepKnown = false;

bool knownFault(const rt::Class* cls, std::string_view member) {
    return !sweepKnown && listed(knownOpen, std::size(knownOpen), cls, member);
}

bool skipped(const rt::Class* cls, std::string_view member) {
    return listed(cannotRun, std::size(cannotRun), cls, member) || knownFault(cls, member);
}

// The classes the engine's typed links hold: a field that takes no object of
// another class is tried with each, the first it keeps is used.
const char* const linkedKinds[] = {
    "com.brevant.models.Actor",        "com.brevant.models.Region",       "com.brevant.models.Scene",
    "com.brevant.models.Sound",        "com.brevant.models.actor.Sprite", "com.brevant.models.actor.Collision",
    "com.brevant.graphics.BitmapWrapper", "com.brevant.behavior.Behavior", "com.brevant.behavior.BehaviorManager",
    "physics.dynamics.PhWorld",        "physics.dynamics.PhBody",         "physics.dynamics.PhFixture",
    "platform.display.Sprite",
};

// The numbers a script may give where a size or count is taken.
struct Number {
    std::string name;
    rt::Dynamic value;
};
const std::vector<Number>& numbers() {
    static const std::vector<Number> list = {
        {"1e9", rt::Dynamic(1e9)},
        {"INT32_MAX", rt::Dynamic(std::numeric_limits<std::int32_t>::max())},
        {"INT32_MIN", rt::Dynamic(std::numeric_limits<std::int32_t>::min())},
        {"1e300", rt::Dynamic(1e300)},
        {"NaN", rt::Dynamic(std::numeric_limits<double>::quiet_NaN())},
        {"-1", rt::Dynamic(-1)},
    };
    return list;
}
// As many arguments as the longest by-name size list takes (x, y, width, height, radius...).
constexpr std::size_t numberPlaces = 6;

// With --deal each member meets one of the numbers, the next member the next
// (the sanitizer pass, where a child costs many times more); the grid is whole
// across the members. --deal-seed starts the turn elsewhere, for a second run.
bool dealing = false;
std::size_t dealSeed = 0;
// Where the class being swept starts its turn: its place in the list, so a
// class of one method does not always meet the first number.
std::size_t classTurn = 0;
bool dealt(std::size_t k, std::size_t turn) { return !dealing || k == turn % numbers().size(); }

// A step or frame: what a behaviour runs once made and then every frame.
bool stepLike(const std::string& m) {
    return m == "init" || m == "step" || m == "update" || m == "onUpdate" || m == "draw" || m == "onDraw" ||
           m.rfind("_customEvent_", 0) == 0 || m.rfind("handle", 0) == 0;
}

// ---- what the child is doing, where the parent reads it after the child ends

constexpr std::size_t noteSize = 512;
char* note = nullptr;  // shared with the parent (MAP_SHARED), or a local buffer
bool printing = false;
bool timing = false;
bool quietChildren = true;

void doing(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(note, noteSize, fmt, ap);
    va_end(ap);
    if (printing) {
        std::fprintf(stderr, "%s\n", note);
        std::fflush(stderr);
    }
}

// ---- the child: one class

// How the object is made: by its constructor (a behaviour with an actor only it
// holds), or empty, every field at its zero value, as a store or a serialised
// text makes it.
enum class Made { byConstructor, empty };
const char* madeName(Made m) { return m == Made::empty ? "empty" : "made"; }

class AloneSweep {
public:
    AloneSweep(const rt::Class& cls, Made how) : cls_(cls), name_(cls.name()), how_(how) {}

    // 0 clean; sweep::escapedException when an exception other than the runtime's own escaped.
    int run() {
        rt::Ref<rt::Object> obj = make();
        if (!obj) {
            // A class made by none of its own (a base of behaviours) has statics all the same.
            if (how_ == Made::byConstructor) staticsWithNumbers();
            return escaped_ ? sweep::escapedException : 0;
        }
        std::vector<std::string> steps, rest;
        for (const std::string& m : cls_.methodNames())
            if (!skipped(&cls_, m)) (stepLike(m) ? steps : rest).push_back(m);

        afterward(obj, steps, {}, "made");
        for (const std::string& f : cls_.fieldNames()) {
            const rt::FieldInfo* info = cls_.findField(f);
            if (!info || !info->set || skipped(&cls_, f)) continue;
            // A write that lets go of no object and links none changes nothing a
            // method could have cached: the methods run after writes that do.
            rt::Dynamic before = read(obj, f);
            bool held = before.isReference();
            std::string kind = before.isObject() && before.object()->getClass() ? before.object()->className() : "";
            before = rt::Dynamic();
            write(obj, f, rt::Dynamic(), "null");
            if (held) afterward(obj, steps, rest, (f + " = null").c_str());
            write(obj, f, other(), otherName());
            bool takesAny = read(obj, f).isReference();
            if (takesAny) afterward(obj, steps, rest, (f + " = " + otherName()).c_str());
            std::string list = std::string("[") + otherName() + "]";
            write(obj, f, rt::Dynamic(rt::Array::make({other()})), list.c_str());
            if (read(obj, f).isReference()) afterward(obj, steps, rest, (f + " = " + list).c_str());
            // One of the class the field held, or else of the first class a typed
            // link takes, made empty and held by the field alone, then let go again.
            std::vector<std::string> kinds;
            if (!kind.empty()) kinds.push_back(kind);
            if (kind.empty() && !takesAny) kinds.assign(std::begin(linkedKinds), std::end(linkedKinds));
            for (const std::string& k : kinds) {
                write(obj, f, fresh(k), ("newEmpty " + k + "()").c_str());
                if (!read(obj, f).isReference()) continue;
                afterward(obj, steps, rest, (f + " = newEmpty " + k + "()").c_str());
                write(obj, f, rt::Dynamic(), "null");
                afterward(obj, steps, rest, (f + " = null, again").c_str());
                break;
            }
        }
        for (const auto* list : {&steps, &rest})
            for (const std::string& m : *list) call(obj, m, {}, "");
        for (const auto* list : {&steps, &rest})
            for (const std::string& m : *list) call(obj, m, {rt::Dynamic()}, "null");
        for (const auto* list : {&steps, &rest})
            for (const std::string& m : *list) call(obj, m, {other()}, otherName());
        std::string list = std::string("[") + otherName() + "]";
        for (const auto* names : {&steps, &rest})
            for (const std::string& m : *names) call(obj, m, {rt::Array::make({other()})}, list.c_str());
        withNumbers(obj, steps, rest);
        afterward(obj, steps, {}, "every call");
        doing("%s: dropped", name_.c_str());
        obj = nullptr;
        heldAlone(steps);
        writtenInside(steps, rest);
        if (how_ == Made::byConstructor) {
            madeWithOne(steps, rest);
            staticsWithNumbers();
        }
        return escaped_ ? sweep::escapedException : 0;
    }

private:
    const rt::Class& cls_;
    const std::string name_;
    const Made how_;
    bool escaped_ = false;

    bool isBehaviour() const {
        static const rt::Class* actorScript = rt::findClass("com.brevant.behavior.ActorScript");
        return actorScript && cls_.isA(actorScript);
    }

    rt::Ref<rt::Object> make() {
        rt::Ref<rt::Object> obj;
        if (how_ == Made::empty) {
            doing("newEmpty %s()", name_.c_str());
            guarded([&] { obj = rt::createEmptyInstance(name_); });
            return obj;
        }
        if (isBehaviour()) {
            doing("%s: made with an actor only it holds", name_.c_str());
            guarded([&] {
                rt::Ref<rt::Object> actor = freshActor();
                obj = rt::createInstance(name_, {rt::Dynamic(0), rt::Dynamic(actor), rt::Dynamic()});
            });
            if (obj) return obj;
        }
        doing("new %s()", name_.c_str());
        guarded([&] { obj = rt::createInstance(name_); });
        return obj;
    }

    static rt::Ref<rt::Object> freshActor() {
        rt::Ref<rt::Object> actor;
        try {
            actor = rt::createInstance("com.brevant.models.Actor");
        } catch (const rt::TextError&) {
        }
        return actor ? actor : rt::createEmptyInstance("com.brevant.models.Actor");
    }

    // Another class's object, made for the write and held by the field alone.
    const char* otherName() const {
        return name_ == "physics.common.math.PhVec2" ? "com.brevant.models.Actor" : "physics.common.math.PhVec2";
    }
    rt::Dynamic other() const { return rt::Dynamic(rt::createEmptyInstance(otherName())); }

    template <class F>
    void guarded(F&& f) {
        try {
            f();
        } catch (const rt::TextError&) {
            // The runtime's by-name refusal: expected.
        } catch (const std::exception& e) {
            escaped_ = true;
            std::fprintf(stderr, "sweep alone: %s\n  escaped: %s\n", note, e.what());
        } catch (...) {
            escaped_ = true;
            std::fprintf(stderr, "sweep alone: %s\n  escaped: an exception of no standard kind\n", note);
        }
    }

    rt::Dynamic read(const rt::Ref<rt::Object>& obj, const std::string& f) {
        doing("%s.%s", name_.c_str(), f.c_str());
        rt::Dynamic v;
        guarded([&] { v = rt::getField(obj, f); });
        return v;
    }

    rt::Dynamic fresh(const std::string& kind) {
        doing("newEmpty %s()", kind.c_str());
        rt::Dynamic v;
        guarded([&] { v = rt::Dynamic(rt::createEmptyInstance(kind)); });
        return v;
    }

    void write(const rt::Ref<rt::Object>& obj, const std::string& f, const rt::Dynamic& v, const char* what) {
        doing("%s.%s = %s", name_.c_str(), f.c_str(), what);
        guarded([&] { rt::setField(obj, f, v); });
    }

    void call(const rt::Ref<rt::Object>& obj, const std::string& m, const rt::Args& a, const char* what) {
        doing("%s.%s(%s)", name_.c_str(), m.c_str(), what);
        guarded([&] { rt::callMethod(obj, m, a); });
    }

    // A number in every place a size or count could be, and (for an x, y
    // before a width and height) after two small ones.
    static rt::Args everywhere(const rt::Dynamic& n) { return rt::Args(numberPlaces, n); }
    static rt::Args afterTwoSmall(const rt::Dynamic& n) {
        rt::Args a(numberPlaces, n);
        a[0] = a[1] = rt::Dynamic(1);
        return a;
    }
    // After a picture of its own, as the image functions take their sizes.
    static rt::Args afterAPicture(const rt::Dynamic& n) {
        rt::Args a(numberPlaces, n);
        a[0] = rt::Dynamic(rt::Ref<rt::Object>(platform::media::BitmapData::create(4, 4, true, 0xFF336699u)));
        return a;
    }
    // After two, as the functions drawing one picture on another take them.
    static rt::Args afterTwoPictures(const rt::Dynamic& n) {
        rt::Args a = afterAPicture(n);
        a[1] = rt::Dynamic(rt::Ref<rt::Object>(platform::media::BitmapData::create(3, 5, true, 0x80CC3300u)));
        return a;
    }
    struct NumberForm {
        const char* name;  // printf form around the number's name
        rt::Args (*args)(const rt::Dynamic& n);
    };
    static constexpr NumberForm numberForms[] = {
        {"%s everywhere", everywhere},
        {"1, 1, then %s", afterTwoSmall},
        {"a 4 x 4 picture, then %s", afterAPicture},
        {"a 4 x 4 and a 3 x 5 picture, then %s", afterTwoPictures}};

    static std::string formName(const NumberForm& form, const Number& n) {
        char buf[64];
        std::snprintf(buf, sizeof buf, form.name, n.name.c_str());
        return buf;
    }

    // The class's static functions with the numbers (the only shapes they
    // meet here: what they do with an object is the objects' sweeps').
    void staticsWithNumbers() {
        const auto& ns = numbers();
        std::size_t turn = dealSeed + classTurn;
        for (const std::string& m : cls_.staticNames()) {
            if (!cls_.findStaticMethod(m) || skipped(&cls_, m)) continue;
            for (std::size_t k = 0; k < ns.size(); ++k) {
                if (!dealt(k, turn)) continue;
                for (const NumberForm& form : numberForms) {
                    const std::string what = formName(form, ns[k]);
                    doing("%s::%s(%s)", name_.c_str(), m.c_str(), what.c_str());
                    guarded([&] { rt::callStatic(cls_, m, form.args(ns[k].value)); });
                }
            }
            ++turn;
        }
    }

    // Huge numbers, NaN and -1 as every argument of each method, and written
    // into each field that holds a number: what reaches a driver, an
    // allocation or a loop unchecked is found here. Dealt out, each member
    // meets one of the numbers, the next member the next.
    void withNumbers(const rt::Ref<rt::Object>& obj, const std::vector<std::string>& steps,
                     const std::vector<std::string>& rest) {
        const auto& ns = numbers();
        std::size_t turn = dealSeed + classTurn;
        for (const auto* names : {&steps, &rest})
            for (const std::string& m : *names) {
                for (std::size_t k = 0; k < ns.size(); ++k) {
                    if (!dealt(k, turn)) continue;
                    for (const NumberForm& form : numberForms)
                        call(obj, m, form.args(ns[k].value), formName(form, ns[k]).c_str());
                }
                ++turn;
            }
        // Each field that holds a number, each number in turn, the steps after
        // each write; then every such field at once, and every method after.
        std::vector<std::pair<std::string, rt::Dynamic>> numeric;
        for (const std::string& f : cls_.fieldNames()) {
            const rt::FieldInfo* info = cls_.findField(f);
            if (!info || !info->set || skipped(&cls_, f)) continue;
            rt::Dynamic v = read(obj, f);
            if (v.isInt() || v.isFloat()) numeric.push_back({f, v});
        }
        for (const auto& [f, was] : numeric) {
            for (std::size_t k = 0; k < ns.size(); ++k) {
                if (!dealt(k, turn)) continue;
                write(obj, f, ns[k].value, ns[k].name.c_str());
                afterward(obj, steps, {}, (f + " = " + ns[k].name).c_str());
            }
            write(obj, f, was, "what it held");
            ++turn;
        }
        if (numeric.empty()) return;
        for (std::size_t k = 0; k < ns.size(); ++k) {
            if (!dealt(k, turn++)) continue;
            for (const auto& entry : numeric) write(obj, entry.first, ns[k].value, ns[k].name.c_str());
            afterward(obj, steps, rest, ("every number field = " + ns[k].name).c_str());
            for (const auto& [f, was] : numeric) write(obj, f, was, "what it held");
        }
    }

    // What a new one's fields hold (objects, functions, the first few of a
    // list), kept while the object itself is dropped: each kept object's
    // methods, and each function, then meet an owner that is gone.
    // One level down: in a new one, each object a field holds has each of its
    // own fields that hold something written null, and the owner's steps and
    // every other method follow, so a pointer the owner cached through it is
    // followed.
    void writtenInside(const std::vector<std::string>& steps, const std::vector<std::string>& rest) {
        rt::Ref<rt::Object> obj = make();
        if (!obj) return;
        afterward(obj, steps, {}, "made again");
        for (const std::string& f : cls_.fieldNames()) {
            rt::Dynamic v = read(obj, f);
            if (!v.isObject() || v.object() == obj || !v.object()->getClass()) continue;
            rt::Ref<rt::Object> inner = v.object();
            v = rt::Dynamic();
            const rt::Class* cls = inner->getClass();
            for (const std::string& g : cls->fieldNames()) {
                const rt::FieldInfo* info = cls->findField(g);
                if (!info || !info->set || skipped(cls, g)) continue;
                doing("%s: %s.%s", name_.c_str(), f.c_str(), g.c_str());
                bool held = false;
                guarded([&] { held = rt::getField(inner, g).isReference(); });
                if (!held) continue;
                doing("%s: %s.%s = null", name_.c_str(), f.c_str(), g.c_str());
                guarded([&] { rt::setField(inner, g, rt::Dynamic()); });
                afterward(obj, steps, rest, (f + "." + g + " = null").c_str());
            }
        }
        doing("%s: made again, written inside, dropped", name_.c_str());
    }

    // The constructor given one argument of each shape, each object then
    // stepped, called with no argument and dropped.
    void madeWithOne(const std::vector<std::string>& steps, const std::vector<std::string>& rest) {
        std::string list = std::string("[") + otherName() + "]";
        const std::pair<std::string, rt::Dynamic> shapes[] = {
            {"null", rt::Dynamic()}, {otherName(), other()}, {list, rt::Dynamic(rt::Array::make({other()}))}};
        for (const auto& shape : shapes) {
            rt::Ref<rt::Object> obj;
            doing("new %s(%s)", name_.c_str(), shape.first.c_str());
            guarded([&] { obj = rt::createInstance(name_, {shape.second}); });
            if (!obj) continue;
            afterward(obj, steps, rest, ("new " + name_ + "(" + shape.first + ")").c_str());
            doing("%s: made with (%s), dropped", name_.c_str(), shape.first.c_str());
        }
        const auto& ns = numbers();
        for (std::size_t k = 0; k < ns.size(); ++k) {
            if (!dealt(k, dealSeed + classTurn + k)) continue;
            const std::string what = ns[k].name + " everywhere";
            rt::Ref<rt::Object> obj;
            doing("new %s(%s)", name_.c_str(), what.c_str());
            guarded([&] { obj = rt::createInstance(name_, everywhere(ns[k].value)); });
            if (!obj) continue;
            afterward(obj, steps, rest, ("new " + name_ + "(" + what + ")").c_str());
            doing("%s: made with (%s), dropped", name_.c_str(), what.c_str());
        }
    }

    static constexpr std::size_t maxKept = 256;

    void heldAlone(const std::vector<std::string>& steps) {
        rt::Ref<rt::Object> obj = make();
        if (!obj) return;
        afterward(obj, steps, {}, "made again");
        std::vector<std::pair<std::string, rt::Dynamic>> kept;
        auto keep = [&](const std::string& at, const rt::Dynamic& v) {
            if (v.isObject() && v.object() == obj) return;
            if ((v.isObject() && v.object()->getClass()) || v.isFunction()) kept.push_back({at, v});
        };
        for (const std::string& f : cls_.fieldNames()) {
            rt::Dynamic v = read(obj, f);
            keep(f, v);
            if (v.isArray())
                for (int i = 0; i < v.array()->length() && i < 8; ++i)
                    keep(f + "[" + std::to_string(i) + "]", v.array()->get(i));
        }
        // And what its methods answer: handles into it, as a script gets them.
        for (const std::string& m : cls_.methodNames()) {
            if (skipped(&cls_, m) || kept.size() >= maxKept) continue;
            doing("%s: made again, %s() kept", name_.c_str(), m.c_str());
            guarded([&] { keep(m + "()", rt::callMethod(obj, m, {})); });
        }
        doing("%s: made again and dropped, what its fields held and its methods answered kept", name_.c_str());
        obj = nullptr;
        for (const auto& entry : kept) {
            const std::string& at = entry.first;
            const rt::Dynamic& v = entry.second;
            if (v.isFunction()) {
                for (const rt::Args& a : {rt::Args{}, rt::Args{rt::Dynamic()}}) {
                    doing("%s: dropped, then its %s(%s)", name_.c_str(), at.c_str(), a.empty() ? "" : "null");
                    guarded([&] { v.function()(a); });
                }
                continue;
            }
            rt::Ref<rt::Object> held = v.object();
            const rt::Class* cls = held->getClass();
            std::vector<std::string> order;
            for (const std::string& m : cls->methodNames())
                if (!skipped(cls, m) && stepLike(m)) order.push_back(m);
            for (const std::string& m : cls->methodNames())
                if (!skipped(cls, m) && !stepLike(m)) order.push_back(m);
            for (const std::string& m : order) {
                doing("%s: dropped, then its %s (a %s).%s()", name_.c_str(), at.c_str(), cls->name().c_str(), m.c_str());
                guarded([&] { rt::callMethod(held, m, {}); });
            }
        }
        doing("%s: what its fields held, let go", name_.c_str());
    }

    // The steps first, right after the write: what finds a cached pointer;
    // then every other method with no argument.
    void afterward(const rt::Ref<rt::Object>& obj, const std::vector<std::string>& steps,
                   const std::vector<std::string>& rest, const char* after) {
        for (const auto* list : {&steps, &rest})
            for (const std::string& m : *list) {
                doing("%s: after %s, %s()", name_.c_str(), after, m.c_str());
                guarded([&] { rt::callMethod(obj, m, {}); });
            }
    }
};

// The platform as a headless run has it, with no engine: a stage to add to,
// a mixer, the virtual clock.
void openHeadless() {
    using platform::backend::Application;
    platform::backend::LaunchOptions o;
    o.headless = true;
    o.frames = 1;
    o.displayWidth = 160;
    o.displayHeight = 110;
    Application::init(o);
    // Its one line a child, which names the backend, would bury the findings too.
    int err = quietChildren ? dup(STDERR_FILENO) : -1;
    int devNull = err >= 0 ? open("/dev/null", O_WRONLY) : -1;
    if (devNull >= 0) dup2(devNull, STDERR_FILENO);
    Application::createWindow(160, 110, ApplicationMain::FPS, 0, 0, ApplicationMain::TITLE, [] {});
    if (devNull >= 0) {
        dup2(err, STDERR_FILENO);
        close(devNull);
    }
    if (err >= 0) close(err);
}

// The program's end, so what is left unfreed at exit is the class's.
void closeHeadless() {
    platform::system::Assets::unregisterAll();
    platform::backend::Application::reset();
    platform::tween::Tweener::reset();
    platform::system::FrameClock::useRealClock();
    com::brevant::Engine::resetStatics();
    com::brevant::models::GameModel::instance = nullptr;
}

int sweepOne(const rt::Class& cls, Made how) {
    doing("%s: the platform opened headless", cls.name().c_str());
    openHeadless();
    int status = 0;
    {
        AloneSweep s(cls, how);
        status = s.run();
    }
    doing("%s: the process's end (teardown, static destruction, leak check)", cls.name().c_str());
    closeHeadless();
    return status;
}

// ---- the parent

std::vector<const rt::Class*> sweptClasses() {
    std::vector<const rt::Class*> out;
    for (const std::string& n : rt::classNames()) {
        const rt::Class* c = rt::findClass(n);
        if (c && !listed(cannotRun, std::size(cannotRun), c, "") && !knownFault(c, ""))
            out.push_back(c);
    }
    return out;
}

std::string describeStatus(int status, bool timedOut, int timeout) {
    if (timedOut) return "hang: no end within " + std::to_string(timeout) + " s";
    if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
    if (WIFEXITED(status)) {
        int code = WEXITSTATUS(status);
        if (code == sweep::escapedException) return "an exception other than rt::TextError escaped";
        return "exit status " + std::to_string(code);
    }
    return "ended oddly";
}

// Runs one class in a child; answers an empty text when it ended clean.
std::string runChild(const rt::Class& cls, Made how, int timeout) {
    std::memset(note, 0, noteSize);
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        // The product's traces would bury the findings: standard error, where
        // the sanitizers write, stays.
        int devNull = quietChildren ? open("/dev/null", O_WRONLY) : -1;
        if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
        int status = sweepOne(cls, how);
        std::fflush(stderr);
        std::exit(status);
    }
    auto start = std::chrono::steady_clock::now();
    int status = 0;
    bool timedOut = false;
    for (;;) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (r < 0) return "waitpid failed";
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(timeout)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            timedOut = true;
            break;
        }
        timespec ts{0, 2'000'000};
        nanosleep(&ts, nullptr);
    }
    if (timing)
        std::fprintf(stderr, "%8.3f s  %s (%s)\n",
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                     cls.name().c_str(), madeName(how));
    if (!timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    return describeStatus(status, timedOut, timeout) + ", while " + std::string(note, strnlen(note, noteSize));
}

void list() {
    for (const rt::Class* c : sweptClasses()) {
        std::printf("%s\n", c->name().c_str());
        for (const std::string& f : c->fieldNames()) {
            const rt::FieldInfo* info = c->findField(f);
            std::printf("  field %s%s%s\n", f.c_str(), info && info->set ? "" : " (read-only)",
                        skipped(c, f) ? " (skipped)" : "");
        }
        for (const std::string& m : c->methodNames())
            std::printf("  method %s%s%s\n", m.c_str(), stepLike(m) ? " (step)" : "", skipped(c, m) ? " (skipped)" : "");
    }
}

int usage() {
    std::fprintf(stderr,
                 "usage: sweep_alone [--shard K N] [--timeout S] [--times] [--known] [--deal [--deal-seed S]] |\n"
                 "       --class NAME [--print] [--known] [--deal [--deal-seed S]] | --list\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int shard = 0, shards = 1, timeout = 60;
    std::string only;
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--shard" && i + 2 < argc) {
            shard = std::atoi(argv[++i]);
            shards = std::atoi(argv[++i]);
        } else if (a == "--timeout" && i + 1 < argc) {
            timeout = std::atoi(argv[++i]);
        } else if (a == "--class" && i + 1 < argc) {
            only = argv[++i];
        } else if (a == "--print") {
            printing = true;
        } else if (a == "--known") {
            sweepKnown = true;
        } else if (a == "--deal") {
            dealing = true;
        } else if (a == "--deal-seed" && i + 1 < argc) {
            dealSeed = static_cast<std::size_t>(std::atoi(argv[++i]));
        } else if (a == "--times") {
            timing = true;
        } else if (a == "--list") {
            listing = true;
        } else {
            return usage();
        }
    }
    if (shards < 1 || shard < 0 || shard >= shards || timeout < 1) return usage();

    registerGameClassesOnce();
    if (listing) {
        list();
        return 0;
    }
    // Where the engine's data is, as the fuzz target's root has it; stores go
    // to a folder of this run's own, removed at its end.
    TestTempDir storage("wg-sweep-alone");
    platform::system::FileSystem::setWorkingDirectory(WG_SWEEP_DATA_DIR);
    platform::system::SharedObject::setStorageDirectory(storage.str());

    note = static_cast<char*>(mmap(nullptr, noteSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (note == MAP_FAILED) return 2;
    std::vector<const rt::Class*> classes;
    if (!only.empty()) {
        // One class, its traces shown: still in children, so the folder above goes whatever they do.
        const rt::Class* cls = rt::findClass(only);
        if (!cls) {
            std::fprintf(stderr, "sweep_alone: no class %s\n", only.c_str());
            return 2;
        }
        classes.push_back(cls);
        quietChildren = false;
        shard = 0;
        shards = 1;
    } else {
        classes = sweptClasses();
    }
    int swept = 0, failing = 0;
    for (std::size_t i = shard; i < classes.size(); i += shards) {
        ++swept;
        classTurn = i;
        bool failed = false;
        for (Made how : {Made::byConstructor, Made::empty}) {
            std::string fault = runChild(*classes[i], how, timeout);
            if (fault.empty()) continue;
            failed = true;
            std::printf("FAIL %s (%s): %s\n", classes[i]->name().c_str(), madeName(how), fault.c_str());
            std::fflush(stdout);
        }
        failing += failed;
    }
    std::printf("sweep alone, shard %d of %d: %d classes, %d clean, %d failing\n", shard + 1, shards, swept,
                swept - failing, failing);
    return failing ? 1 : 0;
}
