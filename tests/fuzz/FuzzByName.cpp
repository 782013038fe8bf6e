// Drives the runtime by name, the way behaviours, messages and stores reach it:
// from a physics world and an engine scene (actors, layers, regions, tiles),
// the input picks a sequence of operations (create an instance of a registered
// class, call a member by index, read and write fields and statics, call a
// function value, destroy, step, drop a root). Every handle it gets is kept to
// the end of the input; then the roots are torn down the way the engine does
// and everything is let go, so a leak left is the product's.
//
// Only rt::TextError, the runtime's own error, is caught. With WG_BYNAME_PRINT
// set in the environment each operation is printed to standard error before it
// runs, as a by-name sequence: run one input (a crash reproducer) that way.
// With WG_BYNAME_LIST set it first lists the classes, methods, fields and
// statics by the indices an input picks them with (for writing seeds).
//
// Two lengths from this one source: ByName reads at most 96 operations an
// input; ByNameLong (fuzz_ByNameLong, built with WG_BYNAME_LONG, and
// `fuzz_replay ByNameLong`) reads up to 4,096 the same way, for faults that
// need state built over hundreds of operations. Each operation stays as small
// as in the short mode, so a long input still runs in seconds.
//
// What an input leaves class-wide (a static it replaced, such as Engine.engine
// after a script's `new Engine`) is taken out of the static at its end, so the
// next input starts from the first values, and let go when the next input
// starts. What the last input left is put back into its statics when the
// process exits, so it meets the statics' real destruction, as in the program.
// With WG_BYNAME_EXIT_INPUT naming a file, that last input is written there
// first: a fault at exit then has its reproducer (tools/fuzz keeps it only
// when the session failed).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ApplicationMain.h"
#include "FuzzClasses.h"
#include "com/brevant/Engine.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Scene.h"
#include "platform/backend/Application.h"
#include "platform/backend/LaunchOptions.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FrameClock.h"
#include "platform/system/SharedObject.h"
#include "platform/tween/Tweener.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/IntMap.h"
#include "runtime/ObjectMap.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "runtime/TextError.h"

#ifndef WG_FUZZ_DATA_DIR
#define WG_FUZZ_DATA_DIR "tests/fixtures/engine-demo"
#endif

// A named namespace: the replay program builds every target's source in batches.
namespace fuzz_by_name {

// Members that legitimately never return or reach outside this process; every
// other registered class and member stays reachable.
struct Denied {
    const char* name;  // "dotted.Class.member", or "dotted.Class" for a whole class
    const char* why;
};
const Denied byNameDenied[] = {
    {"com.brevant.behavior.Script.openURLInBrowser", "opens the desktop's browser"},
    {"com.brevant.behavior.Script.visitURL", "sends a web request"},
    {"com.brevant.behavior.Script.postToURL", "sends a web request"},
    {"com.brevant.behavior.Script.loadImageFromURL", "sends a web request"},
    {"com.brevant.behavior.Script.defaultURLHandler", "opens the desktop's browser"},
    {"com.brevant.behavior.Script.exitGame", "ends the process"},
    {"com.brevant.behavior.Script.toggleFullScreen", "changes the window"},
    {"FileSave.saveText", "writes a file where the player chose"},
    {"FileSave.savePNG", "writes a file where the player chose"},
    {"DataUtils.appendLine", "writes a file in the game's data folder, here the source tree's demo data"},
    {"ApplicationMain.main", "makes the program's window and leaves the working folder"},
};

bool names(std::string_view n, const std::string& cls, const std::string& member) {
    return n == cls || (n.size() == cls.size() + 1 + member.size() && n.substr(0, cls.size()) == cls &&
                        n[cls.size()] == '.' && n.substr(cls.size() + 1) == member);
}

// Faults already reported can be stepped round while a session looks for new
// ones: WG_BYNAME_AVOID holds dotted names (a class, a member or a static
// field), separated by commas. Never set in the replay of the corpus.
const std::vector<std::string>& avoided() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        const char* env = std::getenv("WG_BYNAME_AVOID");
        std::string_view rest = env ? env : "";
        while (!rest.empty()) {
            std::size_t comma = rest.find(',');
            if (comma) out.emplace_back(rest.substr(0, comma));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        return out;
    }();
    return list;
}

bool denied(const std::string& cls, const std::string& member) {
    for (const Denied& d : byNameDenied)
        if (names(d.name, cls, member)) return true;
    for (const std::string& a : avoided())
        if (names(a, cls, member)) return true;
    return false;
}

// Input-asked sizes stay small so one input stays fast.
constexpr int maxOperations = 96;
constexpr int maxLongOperations = 4096;
constexpr std::size_t maxHandles = 1024;
constexpr int maxArgs = 5;
constexpr int maxExpand = 8;
constexpr int maxFrames = 4;

bool printing() {
    static const bool on = std::getenv("WG_BYNAME_PRINT") != nullptr;
    return on;
}

void say(const std::string& line) {
    if (!printing()) return;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

class Bytes {
public:
    Bytes(const std::uint8_t* p, std::size_t n) : p_(p), n_(n) {}
    bool done() const { return i_ >= n_; }
    std::uint8_t u8() { return i_ < n_ ? p_[i_++] : 0; }
    std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | (u8() << 8)); }

private:
    const std::uint8_t* p_;
    std::size_t n_;
    std::size_t i_ = 0;
};

// Every class name and static value as the process started: restored after
// each input so inputs do not depend on one another.
struct Registry {
    std::vector<std::string> classes;  // creatable or with statics, not denied
    // Writable statics with their first values; one an input replaced is put back
    // (one changed in place stays changed: inputs keep to what a script can reach).
    std::vector<std::pair<const rt::Class*, std::pair<std::string, rt::Dynamic>>> statics;
};

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

const Registry& registry() {
    static const Registry r = [] {
        Registry reg;
        registerGameClassesOnce();
        for (const std::string& n : rt::classNames()) {
            if (denied(n, "")) continue;
            reg.classes.push_back(n);
            const rt::Class* cls = rt::findClass(n);
            for (const std::string& s : cls->staticNames()) {
                if (!cls->findStaticField(s) || !cls->findStaticField(s)->set) continue;
                bool found = false;
                rt::Dynamic v = rt::getStatic(*cls, s, &found);
                if (found) reg.statics.push_back({cls, {s, v}});
            }
        }
        return reg;
    }();
    return r;
}

const std::string& storage() {
    static const std::string dir = [] {
        // Under TMPDIR when set: tools/fuzz gives each session its own, and
        // clears it even when a finding ends the process before its exit handlers.
        std::string pattern = (std::filesystem::temp_directory_path() / "wg-fuzz-byname-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    static const bool removedAtExit = std::atexit([] { std::filesystem::remove_all(storage()); }) == 0;
    (void)removedAtExit;
    return dir;
}

// What an input left in a static, out of the static once the input ended.
struct Leftover {
    const rt::Class* cls;
    std::string name;
    rt::Dynamic value;
};

// Plain pointers, never destroyed with the statics: the exit handler below
// decides when what they hold goes.
std::vector<Leftover>& leftovers() {
    static auto* list = new std::vector<Leftover>();
    return *list;
}

std::vector<std::uint8_t>& lastInput() {
    static auto* bytes = new std::vector<std::uint8_t>();
    return *bytes;
}

// Registered once the class table and the first values exist, so it runs before
// their destruction and before that of the statics the engine defines at load
// (Engine.engine among them): those then let go of the last input's leftovers
// in their own place in the process's end.
void putBackAtExit() {
    std::vector<Leftover>& list = leftovers();
    if (const char* path = std::getenv("WG_BYNAME_EXIT_INPUT"); path && !list.empty()) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(lastInput().data()), static_cast<std::streamsize>(lastInput().size()));
    }
    if (!list.empty()) say("// the process's exit: what the last input left class-wide put back");
    for (Leftover& l : list) {
        say("//   " + l.cls->name() + "." + l.name + ": what the input left, put back");
        try {
            rt::setStatic(*l.cls, l.name, l.value);
        } catch (const rt::TextError& e) {
            say("  -> TextError at exit: " + std::string(e.what()));
        }
    }
    delete &list;
    delete &lastInput();
}

// The engine as the program starts it, headless, on the engine's demo data.
class EngineRoot {
public:
    EngineRoot() {
        using platform::backend::Application;
        previousDir_ = platform::system::FileSystem::workingDirectory();
        platform::system::FileSystem::setWorkingDirectory(WG_FUZZ_DATA_DIR);
        platform::backend::LaunchOptions o;
        o.headless = true;
        o.frames = 1;
        // A small stage: every frame is drawn in software, and the picture is not what is fuzzed.
        o.displayWidth = 160;
        o.displayHeight = 110;
        Application::init(o);
        try {
            Application::createWindow(160, 110, ApplicationMain::FPS, 0, 0,
                                      ApplicationMain::TITLE, [] {
                                          if (const rt::Class* universal = rt::findClass("Universal"))
                                              rt::callStatic(*universal, "main", {});
                                      });
        } catch (...) {
            // A start that failed half-way (a script broke the game's files) left
            // its window, stage and engine up: the program would end here, and so
            // must they, or the next inputs would run beside them.
            release();
            throw;
        }
    }
    // The way the program lets its engine go at its end.
    ~EngineRoot() { release(); }
    EngineRoot(const EngineRoot&) = delete;
    EngineRoot& operator=(const EngineRoot&) = delete;

    void frame() {
        platform::system::FrameClock::advanceFrame();
        if (auto e = com::brevant::Engine::engine) e->onUpdate(rt::Dynamic());
    }

private:
    std::string previousDir_;

    void release() {
        using platform::backend::Application;
        platform::system::Assets::unregisterAll();
        Application::reset();
        platform::system::FrameClock::useRealClock();
        platform::system::FileSystem::setWorkingDirectory(previousDir_);
        com::brevant::Engine::resetStatics();
    }
};

class Session {
public:
    Session(const std::uint8_t* data, std::size_t size, int operations)
        : in_(data, size), reg_(registry()), operations_(operations) {}

    void run() {
        for (int n = 0; n < operations_ && !in_.done(); ++n) {
            std::uint8_t op = in_.u8();
            try {
                operation(op % 16);
            } catch (const rt::TextError& e) {
                say("  -> TextError: " + std::string(e.what()));
            }
        }
    }

    // Roots first, the way the engine tears them down, then every handle.
    void finish() {
        say("// end of input: the roots dropped, then every handle, its fields emptied");
        dropWorld();
        dropEngine();
        // An asset library a script's own `new Data` or `new Engine` opened with no
        // root up stays registered with what it failed to read: the next input's
        // engine would start on it and fail. Every input starts with none, as the
        // root's own end leaves it.
        platform::system::Assets::unregisterAll();
        for (rt::Dynamic& d : handles_) breakContainer(d);
        for (rt::Dynamic& d : handles_) breakLinks(d);
        handles_.clear();
        names_.clear();
        platform::tween::Tweener::reset();
        // Statics the input replaced are put back first: the engine's own reset
        // then empties the lists that belong to one run, the first values too.
        // What the input had put there is kept for the process's exit.
        for (const auto& [cls, sv] : reg_.statics) {
            try {
                rt::Dynamic now = rt::getStatic(*cls, sv.first);
                if (now == sv.second) continue;
                if (now.isReference()) leftovers().push_back({cls, sv.first, now});
                rt::setStatic(*cls, sv.first, sv.second);
            } catch (const rt::TextError&) {
            }
        }
        com::brevant::Engine::resetStatics();
        com::brevant::models::GameModel::instance = nullptr;
    }

private:
    // ---- values -----------------------------------------------------------

    std::size_t keep(const rt::Dynamic& d, const std::string& name) {
        if (d.isNull() || !d.isReference() || handles_.size() >= maxHandles) return npos;
        for (std::size_t i = 0; i < handles_.size(); ++i)
            if (handles_[i].identity() == d.identity() && handles_[i].type() == d.type()) return i;
        handles_.push_back(d);
        names_.push_back(name);
        return handles_.size() - 1;
    }

    // What a script would reach by indexing a list or a map: its first few values.
    void keepWithin(const rt::Dynamic& d, const std::string& name) {
        int n = 0;
        auto add = [&](const rt::Dynamic& v, const std::string& at) {
            if (n >= maxExpand) return;
            if (keep(v, name + at) != npos) ++n;
        };
        if (auto a = d.array()) {
            for (int i = 0; i < a->length() && n < maxExpand; ++i) add(a->get(i), "[" + std::to_string(i) + "]");
        } else if (auto m = d.intMap()) {
            for (const auto& [k, v] : m->entries()) add(v, "[" + std::to_string(k) + "]");
        } else if (auto m = d.stringMap()) {
            for (const auto& [k, v] : m->entries()) add(v, "[" + quote(k) + "]");
        } else if (auto m = d.objectMap()) {
            for (const auto& e : m->entries()) add(e.second, "[key]");
        } else if (auto o = d.anon()) {
            for (const auto& f : o->fields()) add(f.second, "." + f.first);
        }
    }

    // Lists and maps the input filled may hold themselves; clearing them at the
    // end is the input's own teardown, not the product's.
    static void breakContainer(rt::Dynamic& d) {
        if (auto a = d.array()) a->clear();
        else if (auto m = d.intMap()) m->clear();
        else if (auto m = d.stringMap()) m->clear();
        else if (auto m = d.objectMap()) m->clear();
    }

    // References are counted, not traced: a field the input pointed back at its
    // own object (an actor's list holding the actor) is a ring nothing frees.
    // A collector would; here the input's teardown empties each object field it
    // can write, once the roots are gone. What still leaks after it is a ring
    // the product made.
    static void breakLinks(const rt::Dynamic& d) {
        if (auto o = d.anon()) {
            for (const auto& f : std::vector<rt::AnonObject::Field>(o->fields()))
                if (f.second.isReference()) o->set(f.first, rt::Dynamic());
            return;
        }
        if (!d.isObject() || !d.object()) return;
        const rt::Ref<rt::Object> obj = d.object();
        for (const std::string& f : rt::fieldNames(obj)) {
            try {
                if (rt::getField(obj, f).isReference()) rt::setField(obj, f, rt::Dynamic());
            } catch (const rt::TextError&) {
            }
        }
    }

    std::string describe(const rt::Dynamic& d) const {
        if (d.isReference()) {
            for (std::size_t i = 0; i < handles_.size(); ++i)
                if (handles_[i].identity() == d.identity()) return names_[i];
            if (d.isObject() && d.object() == world_) return "world";
            if (d.isArray()) return d.array()->empty() ? "[]" : "[" + std::to_string(d.array()->length()) + " values]";
            return "<" + std::string(d.isObject() ? d.object()->className() : "value") + ">";
        }
        if (d.isString()) return quote(d.stringValue());
        if (d.isNull()) return "null";
        return d.toText();
    }

    std::string describe(const rt::Args& args) const {
        std::string s;
        for (std::size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + describe(args[i]);
        return s;
    }

    // A handle the input names: the roots first, then what it kept.
    rt::Dynamic handle(std::uint8_t b, std::string* name = nullptr) {
        std::size_t count = handles_.size() + (world_ ? 1 : 0);
        if (count == 0) return {};
        std::size_t i = b % count;
        if (world_) {
            if (i == 0) {
                if (name) *name = "world";
                return rt::Dynamic(world_);
            }
            --i;
        }
        if (name) *name = names_[i];
        return handles_[i];
    }

    rt::Ref<rt::Object> object(std::uint8_t b, std::string* name) {
        rt::Dynamic d = handle(b, name);
        return d.object();
    }

    const std::string& className(std::uint16_t b) { return reg_.classes[b % reg_.classes.size()]; }

    rt::Dynamic number() {
        static const std::int32_t ints[] = {0, 1, -1, 2, 3, 4, 5, 8, 10, 16, 32, 100, 1000, -1000, 65535,
                                            std::numeric_limits<std::int32_t>::max(),
                                            std::numeric_limits<std::int32_t>::min()};
        static const double floats[] = {0.0, 0.5, 1.0 / 60, -1.0, 1.5, 10.0, 100.5, 1e9, -1e9, 1e-9,
                                        std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity()};
        std::uint8_t b = in_.u8();
        switch (b % 4) {
            case 0: return rt::Dynamic(ints[(b / 4) % std::size(ints)]);
            case 1: return rt::Dynamic(floats[(b / 4) % std::size(floats)]);
            case 2: return rt::Dynamic(static_cast<int>(static_cast<std::int8_t>(in_.u8())));
            default: return rt::Dynamic(static_cast<double>(static_cast<std::int8_t>(in_.u8())) / 8);
        }
    }

    rt::Dynamic text() {
        static const char* const texts[] = {"", "a", "0", "1.5", "Front", "Back", "Sky", "Goal", "Walls",
                                            "_customEvent_x", "null", "ID", "x", "name", "default",
                                            "abcdefghijklmnopqrstuvwxyz0123456789", "Player"};
        std::uint8_t b = in_.u8();
        switch (b % 3) {
            case 0: return rt::Dynamic(std::string(texts[(b / 3) % std::size(texts)]));
            case 1: return rt::Dynamic(className(in_.u16()));
            default: {
                std::string s;
                for (int n = in_.u8() % 12; n > 0; --n) s += static_cast<char>(in_.u8());
                return rt::Dynamic(s);
            }
        }
    }

    rt::Dynamic value() {
        std::uint8_t b = in_.u8();
        switch (b % 8) {
            case 0: return {};
            case 1: return rt::Dynamic((b & 8) != 0);
            case 2: return number();
            case 3: return text();
            case 4: return rt::Dynamic(rt::Array::make());
            default: return handle(in_.u8());
        }
    }

    rt::Args args() {
        rt::Args a;
        for (int n = in_.u8() % (maxArgs + 1); n > 0; --n) a.push_back(value());
        return a;
    }

    // The operation was printed before it ran; its value follows it.
    void result(const rt::Dynamic& d) {
        std::string name = "h" + std::to_string(handles_.size());
        std::size_t at = keep(d, name);
        if (at != npos && at == handles_.size() - 1 && names_[at] == name) {
            say("  => " + name);
            keepWithin(d, name);
        } else if (!d.isNull()) {
            say("  => " + describe(d));
        }
    }

    // ---- operations -------------------------------------------------------

    void operation(int op) {
        switch (op) {
            case 0: case 1: return create();
            case 2: case 3: case 4: return call();
            case 5: case 6: return getField();
            case 7: return setField();
            case 8: return callStatic();
            case 9: return staticField();
            case 10: return callFunction();
            case 11: return destroy();
            case 12: return step();
            case 13: return root();
            case 14: return drop();
            default: return call();
        }
    }

    void create() {
        const std::string& cls = className(in_.u16());
        bool empty = (in_.u8() & 7) == 0;
        rt::Args a = empty ? rt::Args() : args();
        std::string text = (empty ? "newEmpty " : "new ") + cls + "(" + describe(a) + ")";
        say(text);
        result(empty ? rt::createEmptyInstance(cls) : rt::createInstance(cls, a));
    }

    // A method of the object's class (bases included) by index.
    void call() {
        std::string on;
        rt::Ref<rt::Object> obj = object(in_.u8(), &on);
        std::uint8_t m = in_.u8();
        rt::Args a = args();
        if (!obj || !obj->getClass()) return;
        const rt::Class& cls = *obj->getClass();
        std::vector<std::string> methods = cls.methodNames();
        if (methods.empty()) return;
        const std::string& name = methods[m % methods.size()];
        invoke(obj, on, name, a);
    }

    void invoke(const rt::Ref<rt::Object>& obj, const std::string& on, const std::string& name, const rt::Args& a) {
        for (const rt::Class* c = obj->getClass(); c; c = c->base())
            if (denied(c->name(), name)) return;
        std::string text = on + "." + name + "(" + describe(a) + ")";
        say(text);
        result(rt::callMethod(obj, name, a));
    }

    void getField() {
        std::string on;
        rt::Ref<rt::Object> obj = object(in_.u8(), &on);
        std::uint8_t f = in_.u8();
        if (!obj) return;
        std::vector<std::string> fields = rt::fieldNames(obj);
        if (fields.empty()) return;
        const std::string& name = fields[f % fields.size()];
        std::string text = on + "." + name;
        say(text);
        result(rt::getField(obj, name));
    }

    void setField() {
        std::string on;
        rt::Ref<rt::Object> obj = object(in_.u8(), &on);
        std::uint8_t f = in_.u8();
        rt::Dynamic v = value();
        if (!obj) return;
        std::vector<std::string> fields = rt::fieldNames(obj);
        if (fields.empty()) return;
        const std::string& name = fields[f % fields.size()];
        say(on + "." + name + " = " + describe(v));
        rt::setField(obj, name, v);
    }

    void callStatic() {
        const std::string& name = className(in_.u16());
        std::uint8_t m = in_.u8();
        rt::Args a = args();
        const rt::Class* cls = rt::findClass(name);
        std::vector<std::string> statics;
        for (const std::string& s : cls->staticNames())
            if (cls->findStaticMethod(s) && !denied(name, s)) statics.push_back(s);
        if (statics.empty()) return;
        const std::string& s = statics[m % statics.size()];
        std::string text = name + "." + s + "(" + describe(a) + ")";
        say(text);
        result(rt::callStatic(*cls, s, a));
    }

    void staticField() {
        const std::string& name = className(in_.u16());
        std::uint8_t f = in_.u8();
        bool write = (f & 1) != 0;
        rt::Dynamic v = write ? value() : rt::Dynamic();
        const rt::Class* cls = rt::findClass(name);
        std::vector<std::string> statics;
        for (const std::string& s : cls->staticNames())
            if (cls->findStaticField(s)) statics.push_back(s);
        if (statics.empty()) return;
        const std::string& s = statics[(f >> 1) % statics.size()];
        // Picked before it is stepped round, so an avoided static changes no other pick.
        if (denied(name, s)) return;
        if (write) {
            say(name + "." + s + " = " + describe(v));
            rt::setStatic(*cls, s, v);
        } else {
            std::string text = name + "." + s;
            say(text);
            result(rt::getStatic(*cls, s));
        }
    }

    // A function value the input holds (a bound method, a listener) called as a script would.
    void callFunction() {
        std::string on;
        rt::Dynamic d = handle(in_.u8(), &on);
        rt::Args a = args();
        if (!d.isFunction()) return;
        std::string text = on + "(" + describe(a) + ")";
        say(text);
        result(d.function()(a));
    }

    // The members that end something's life: destroy, remove, kill, dispose, clear, unload.
    void destroy() {
        std::string on;
        rt::Ref<rt::Object> obj = object(in_.u8(), &on);
        std::uint8_t m = in_.u8();
        rt::Dynamic target = handle(in_.u8());
        if (!obj || !obj->getClass()) return;
        std::vector<std::string> ending;
        for (const std::string& n : obj->getClass()->methodNames())
            for (const char* word : {"destroy", "Destroy", "remove", "Remove", "kill", "die", "dispose", "clear",
                                     "unload", "recycle", "cleanup"})
                if (n.find(word) != std::string::npos) {
                    ending.push_back(n);
                    break;
                }
        if (ending.empty()) return;
        const std::string& name = ending[m % ending.size()];
        rt::Args a;
        if (!target.isNull() && (m & 0x80)) a.push_back(target);
        invoke(obj, on, name, a);
    }

    void step() {
        std::uint8_t b = in_.u8();
        if ((b & 1) && world_) {
            static const double dts[] = {1.0 / 60, 1.0 / 30, 0.0, 0.25};
            rt::Args a{rt::Dynamic(dts[(b >> 1) % 4]), rt::Dynamic(1 + (b >> 3) % 8), rt::Dynamic(1 + (b >> 5) % 4)};
            say("world.step(" + describe(a) + ")");
            rt::callMethod(world_, "step", a);
        } else if (engine_) {
            int frames = 1 + (b >> 1) % maxFrames;
            say("engine.frames(" + std::to_string(frames) + ")  // frame clock advanced, engine.onUpdate");
            for (int i = 0; i < frames; ++i) engine_->frame();
        }
    }

    void root() {
        std::uint8_t b = in_.u8();
        if (b & 1) {
            if (world_) return;
            rt::Args a{rt::createInstance("physics.common.math.PhVec2", {rt::Dynamic(0.0), rt::Dynamic(10.0)}),
                       rt::Dynamic(true)};
            say("world = new physics.dynamics.PhWorld(new physics.common.math.PhVec2(0, 10), true)");
            world_ = rt::createInstance("physics.dynamics.PhWorld", a);
        } else {
            if (engine_) return;
            say("engine = start headless on the engine demo (scene 4); then its objects are kept:");
            engine_ = std::make_unique<EngineRoot>();
            engine_->frame();
            auto e = com::brevant::Engine::engine;
            if (!e) return;
            say("Engine.engine");
            result(rt::Dynamic(rt::Ref<rt::Object>(e)));
            say("engine.scene");
            result(rt::Dynamic(rt::Ref<rt::Object>(e->scene)));
            if (e->allActors)
                for (const auto& a : e->allActors->values()) {
                    say("engine.allActors[...]");
                    result(rt::Dynamic(a));
                }
            if (e->regions)
                for (const auto& r : e->regions->values()) {
                    say("engine.regions[...]");
                    result(rt::Dynamic(r));
                }
            if (e->layers)
                for (const auto& l : e->layers->values()) {
                    say("engine.layers[...]");
                    result(rt::Dynamic(l));
                }
            say("engine.world");
            result(rt::Dynamic(e->world));
        }
    }

    void drop() {
        std::uint8_t b = in_.u8();
        if (b & 1) {
            dropWorld();
        } else if (b & 2) {
            auto e = com::brevant::Engine::engine;
            if (!e || !e->scene) return;
            int id = (b & 4) ? 5 : 4;
            say("engine.switchScene(" + std::to_string(id) + ", null, null); engine.onUpdate(null)");
            e->enter = nullptr;
            e->switchScene(id, nullptr, nullptr);
            e->onUpdate(rt::Dynamic());
        } else {
            dropEngine();
        }
    }

    void dropWorld() {
        if (!world_) return;
        say("world = null  // the input's own reference dropped");
        world_ = nullptr;
    }

    void dropEngine() {
        if (!engine_) return;
        say("engine = null  // the program's end: Engine.resetStatics, platform reset");
        engine_.reset();
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    Bytes in_;
    const Registry& reg_;
    const int operations_;
    std::vector<rt::Dynamic> handles_;
    std::vector<std::string> names_;
    rt::Ref<rt::Object> world_;
    std::unique_ptr<EngineRoot> engine_;
};

void listIndices() {
    const Registry& reg = registry();
    for (std::size_t i = 0; i < reg.classes.size(); ++i) {
        const rt::Class* cls = rt::findClass(reg.classes[i]);
        std::printf("class %zu %s\n", i, reg.classes[i].c_str());
        std::vector<std::string> methods = cls->methodNames();
        for (std::size_t m = 0; m < methods.size(); ++m) std::printf("  method %zu %s\n", m, methods[m].c_str());
        std::vector<std::string> fields = cls->fieldNames();
        for (std::size_t f = 0; f < fields.size(); ++f) std::printf("  field %zu %s\n", f, fields[f].c_str());
        std::size_t sm = 0, sf = 0;
        for (const std::string& st : cls->staticNames()) {
            if (cls->findStaticMethod(st) && !denied(reg.classes[i], st)) std::printf("  static-method %zu %s\n", sm++, st.c_str());
            if (cls->findStaticField(st)) std::printf("  static-field %zu %s\n", sf++, st.c_str());
        }
    }
    std::fflush(stdout);
}

int runInput(const std::uint8_t* data, std::size_t size, int operations) {
    static const bool listed = std::getenv("WG_BYNAME_LIST") ? (listIndices(), true) : false;
    (void)listed;
    registry();
    static const bool exitHandled = std::atexit(putBackAtExit) == 0;
    (void)exitHandled;
    // The previous input's leftovers go now, before anything of this one exists.
    leftovers().clear();
    platform::system::SharedObject::setStorageDirectory(storage());
    Session s(data, size, operations);
    try {
        s.run();
    } catch (const rt::TextError& e) {
        say("  -> TextError: " + std::string(e.what()));
    }
    try {
        s.finish();
    } catch (const rt::TextError& e) {
        say("  -> TextError at the end: " + std::string(e.what()));
    }
    if (!leftovers().empty()) lastInput().assign(data, data + size);
    return 0;
}

}  // namespace fuzz_by_name

#ifdef WG_BYNAME_LONG
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_by_name::runInput(data, size, fuzz_by_name::maxLongOperations);
}
#else
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_by_name::runInput(data, size, fuzz_by_name::maxOperations);
}
#endif

// The replay program renames the entry (LLVMFuzzerTestOneInput is a macro
// there): the long mode goes in beside it under its own name.
#if defined(LLVMFuzzerTestOneInput) && !defined(WG_BYNAME_LONG)
extern "C" int wgFuzzByNameLong(const std::uint8_t* data, std::size_t size) {
    return fuzz_by_name::runInput(data, size, fuzz_by_name::maxLongOperations);
}
#endif
