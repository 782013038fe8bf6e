/*
 * Stateless helpers for turning attribute text into numbers, flags and pieces, and for naming the
 * file in an error. The attribute getters join a lookup to a runtime parser, so a lookup error
 * reaches the caller.
 */
#include "com/brevant/io/DataText.h"

#include <cmath>
#include <exception>

#include "com/brevant/io/DataError.h"
#include "runtime/Convert.h"
#include "runtime/TextError.h"

namespace com::brevant::io {

std::vector<std::string> DataText::split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            // After a trailing separator, start equals the text's length, which substr accepts and
            // returns as an empty piece.
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<int> DataText::roundedDurations(std::string_view text) {
    std::vector<int> out;
    for (const auto& piece : split(text, ',')) {
        long long d = rt::parseInt(piece);
        // Floor division, so -5 rounds down to -10 like the data tools expect.
        long long q = d / 10;
        // Division truncates toward zero, so only a negative with a remainder needs the step: -5
        // gives 0, then -1, while -20 stays at -2.
        if (d % 10 != 0 && d < 0) --q;
        out.push_back(static_cast<int>(q * 10));
    }
    return out;
}

int DataText::intAtt(const rt::Xml& xml, std::string_view name) { return rt::parseInt(xml.att(name)); }

double DataText::floatAtt(const rt::Xml& xml, std::string_view name) { return rt::parseFloat(xml.att(name)); }

bool DataText::boolAtt(const rt::Xml& xml, std::string_view name) { return rt::parseBool(xml.att(name)); }

std::string DataText::lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

void DataText::rethrowInFile(const std::string& fileName) {
    try {
        // Needs an exception in flight, so call this only from a catch block; without one the
        // program terminates.
        throw;
    } catch (const rt::TextError& e) {
        if (e.message().rfind(fileName, 0) == 0) throw DataError(e.message());
        throw DataError(fileName + ": " + e.message());
    }
}

}  // namespace com::brevant::io
