#include "Sites.h"

#include <cstdio>

#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace sweep_reentry {

const char* fieldDropsWrite() { return "a field took a write it does not hold: "; }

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
        if (back.isNull() || (back.isReference() && back.identity() == value.identity())) continue;
        std::fprintf(stderr, "%s%s.%s reads %s\n", fieldDropsWrite(), owner->className().c_str(), field.c_str(),
                     back.isNull() ? "null" : back.toText().c_str());
    }
}

} // namespace sweep_reentry
