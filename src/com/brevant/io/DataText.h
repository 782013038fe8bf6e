#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/Xml.h"

namespace com::brevant::io {

// Text helpers shared by the game-data readers.
class DataText {
public:
    // Splits at every separator: "a,b," gives "a", "b", "" and "" gives one empty piece.
    static std::vector<std::string> split(std::string_view text, char separator);
    // Frame durations: each piece an integer, rounded down to a multiple of 10 ms.
    static std::vector<int> roundedDurations(std::string_view text);
    // The integer of an attribute's text (0 when it has no leading number).
    static int intAtt(const rt::Xml& xml, std::string_view name);
    static double floatAtt(const rt::Xml& xml, std::string_view name);
    static bool boolAtt(const rt::Xml& xml, std::string_view name);
    // Lower-case copy of an element name (ASCII).
    static std::string lower(std::string_view text);
    // Rethrows a reader error as a data error prefixed with the file it came from,
    // unless it already names it.
    [[noreturn]] static void rethrowInFile(const std::string& fileName);
};

}  // namespace com::brevant::io
