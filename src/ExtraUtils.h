#pragma once

#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

// Two value tests for the game's scripts.
class ExtraUtils : public rt::Object {
public:
    static bool equalsOr(const rt::Dynamic& value, const rt::Dynamic& a, const rt::Dynamic& b);
    // Whether the value is of the named type ("String", "Int", "Actor", "BitmapData", ...).
    static bool is(const rt::Dynamic& value, const std::string& typeName);

    static void describe(rt::ClassBuilder<ExtraUtils>& c);
};
