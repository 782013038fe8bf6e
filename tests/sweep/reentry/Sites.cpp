/*
 * Builds and checks disruptions, the actions a hook runs inside a system call. One wrapper
 * compares a world's lock before and after an action, one helper writes the fields a site follows
 * and reads them back, and one combiner pairs two lists into two-step disruptions. Findings go to
 * stderr behind fixed marker texts, which the driver looks for in the child's output, while
 * refused writes and runtime errors are only logged through the context.
 */
#include "Sites.h"

#include <execinfo.h>

#include <cstdio>
#include <deque>

#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"
#include "../SweepChild.h"
#ifdef WG_SWEEP_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace sweep_reentry {

const char* fieldDropsWrite() { return "a field took a write it does not hold: "; }

const char* lockLost() { return "a world locked in its step is unlocked after a nested one: "; }

namespace {

// Where the call-out is: the outer step's frames under the hook.
void printStack() {
    std::fflush(stderr);
#ifdef WG_SWEEP_ASAN
    __sanitizer_print_stack_trace();
#else
    void* frames[40];
    backtrace_symbols_fd(frames, backtrace(frames, 40), 2);
#endif
}

// A null world, or one that refuses the query, counts as unlocked. Catching the error also matters
// because a destructor calls this, and an exception leaving it would end the process.
bool lockedNow(const rt::Ref<rt::Object>& world) {
    if (!world) return false;
    try {
        return rt::callMethod(world, "isLocked", {}).toFlag();
    } catch (const rt::TextError&) {
        return false;
    }
}

} // namespace

// Keeps the name, so the hook's comparison by name still works on the wrapped disruption.
Disruption keepingLock(const Disruption& d, rt::Ref<rt::Object> (*world)(Ctx&)) {
    return {d.name, [d, world](Ctx& c, const Site& s, const rt::Args& a) {
                // Held weakly so that the check does not itself keep alive a world the disruption
                // lets go of.
                std::weak_ptr<rt::Object> held = world(c);
                const bool before = lockedNow(held.lock());
                struct Check {
                    std::weak_ptr<rt::Object>& held;
                    bool before;
                    const char* name;
                    ~Check() {
                        // Runs on a throw too. Only locked before and unlocked after is reported;
                        // a world that is gone is not.
                        if (!before || !held.lock() || lockedNow(held.lock())) return;
                        std::fprintf(stderr, "%s%s, at:\n", lockLost(), name);
                        printStack();
                    }
                } check{held, before, d.name};
                d.run(c, s, a);
            }};
}

void writeFollowed(Ctx& c, const Site& s, const rt::Dynamic& value) {
    for (const auto& [owner, field] : s.followed(c)) {
        if (!owner) continue;
        try {
            rt::setField(owner, field, value);
        } catch (const rt::TextError& e) {
            c.say(std::string("  -> TextError: ") + e.what());
            continue;
        }
        // A field set by name holds what was written, or null for a value of another class.
        if (!value.isObject()) continue;
        rt::Dynamic back = rt::getField(owner, field);
        // Writing object A passes if the field reads A or null; still reading an earlier object B
        // is reported.
        if (back.isNull() || (back.isReference() && back.identity() == value.identity())) continue;
        std::fprintf(stderr, "%s%s.%s reads %s\n", fieldDropsWrite(), owner->className().c_str(), field.c_str(),
                     back.isNull() ? "null" : back.toText().c_str());
    }
}

// Each pair gives two entries: 2 first and 3 second actions make 12, six immediate ones, then six
// deferred.
std::vector<Disruption> twoDeep(const std::vector<Disruption>& first, const std::vector<Disruption>& second) {
    // The names outlive the lists made from them.
    static std::deque<std::string> names;
    std::vector<Disruption> out;
    for (const Disruption& f : first)
        for (const Disruption& s : second) {
            // A deque's push_back leaves existing strings in place, so earlier c_str pointers stay
            // valid.
            names.push_back(std::string(f.name) + ", then " + s.name);
            out.push_back({names.back().c_str(), [f, s](Ctx& c, const Site& site, const rt::Args& a) {
                               // The nested one refused still leaves the call's state to the second.
                               try {
                                   f.run(c, site, a);
                               } catch (const rt::TextError& e) {
                                   c.say(std::string("  -> TextError in the nested one: ") + e.what());
                               }
                               c.say(std::string("  then: ") + s.name);
                               s.run(c, site, a);
                           }});
        }
    for (const Disruption& f : first)
        for (const Disruption& s : second) {
            names.push_back(std::string(f.name) + ", then at the next call " + s.name);
            out.push_back({names.back().c_str(), [f, s](Ctx& c, const Site& site, const rt::Args& a) {
                               try {
                                   f.run(c, site, a);
                               } catch (const rt::TextError& e) {
                                   c.say(std::string("  -> TextError in the nested one: ") + e.what());
                               }
                               // Set even if the first action was refused. The hook runs it once,
                               // with the later call's arguments, and not at all if no further
                               // call comes while the site is being reached. The site is captured
                               // by reference and must outlive it.
                               c.pending = [&c, &site, s](const rt::Args& next) {
                                   c.say(std::string("  ") + s.name);
                                   s.run(c, site, next);
                               };
                           }});
        }
    return out;
}

} // namespace sweep_reentry
