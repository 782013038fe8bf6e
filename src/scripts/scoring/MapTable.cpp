/*
 * Turns a map's two run-length texts, one of values and one of counts, into one string per cell.
 * read builds both paths, loads and splits the texts and passes the lines to expand, which makes
 * every check before it writes a cell. Problems come back as returned text naming the file; the
 * output was cleared first, so after a refusal it is empty rather than half filled.
 */
#include "scripts/scoring/MapTable.h"

#include <cmath>

#include "DataUtils.h"
#include "FileSave.h"
#include "runtime/Convert.h"
#include "scripts/TextLines.h"

namespace scripts {

namespace {

bool allDigits(const std::string& s, std::size_t from) {
    if (s.size() <= from) return false;
    for (std::size_t i = from; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// A leading minus moves the digit check on by one, so "-1" passes, while a lone "-" and the empty
// text fail for having no digit.
bool wholeNumber(const std::string& s) { return allDigits(s, !s.empty() && s[0] == '-' ? 1 : 0); }

// A count is the number its text starts with, cut to a whole number: "3x" is
// 3, "2.9" is 2; no number at all, or one below 1, adds no cell.
double mapTableRunCount(const std::string& text) {
    double n = std::trunc(rt::parseFloat(text));
    return std::isnan(n) || n < 1 ? 0 : n;
}

// Lines after the last one that holds anything are the file's final line end.
std::size_t usedLines(const std::vector<std::string>& lines) {
    std::size_t n = lines.size();
    while (n > 0 && lines[n - 1].empty()) --n;
    return n;
}

std::string quoted(const std::string& s) {
    constexpr std::size_t SHOWN = 24;
    return "\"" + (s.size() > SHOWN ? s.substr(0, SHOWN) + "..." : s) + "\"";
}

std::string where(const std::string& file) { return "Map table " + std::string(FileSave::DATA_FOLDER) + file + ": "; }

}  // namespace

std::string MapTable::expand(const std::vector<std::string>& values, const std::vector<std::string>& counts,
                             long long cells, const std::string& valueFile, const std::string& countFile,
                             std::vector<std::string>& out) {
    out.clear();
    std::size_t runs = usedLines(values);
    std::size_t countLines = usedLines(counts);
    if (runs == 0) return where(valueFile) + "missing or empty";
    if (countLines == 0) return where(countFile) + "missing or empty";
    if (countLines != runs)
        return where(countFile) + std::to_string(countLines) + " runs, but " + valueFile + " has " +
               std::to_string(runs);
    std::vector<long long> runCells(runs);
    long long total = 0;
    for (std::size_t k = 0; k < runs; ++k) {
        if (!wholeNumber(values[k]))
            return where(valueFile) + "line " + std::to_string(k + 1) + " is " + quoted(values[k]) +
                   ", not a whole number";
        double count = mapTableRunCount(counts[k]);
        // The count is compared as a double before the cast, so a huge one is refused instead of
        // overflowing. With 10 cells and 7 already covered, 3 is accepted and 4 refused.
        if (count > static_cast<double>(cells - total))
            return where(countFile) + "its runs cover more than the map's " + std::to_string(cells) + " cells";
        runCells[k] = static_cast<long long>(count);
        total += runCells[k];
    }
    // Too many cells were already refused in the loop, so past this check the total equals the
    // map's cells exactly.
    if (total < cells)
        return where(countFile) + "its runs cover " + std::to_string(total) + " cells, the map has " +
               std::to_string(cells);
    out.reserve(static_cast<std::size_t>(cells));
    // A run whose count came out as 0 inserts nothing, though its value still had to be a whole
    // number.
    for (std::size_t k = 0; k < runs; ++k) out.insert(out.end(), runCells[k], values[k]);
    return "";
}

std::string MapTable::path(const std::string& map, const std::string& suffix) {
    return "maptext/" + map + "/" + map + suffix;
}

std::string MapTable::read(const std::string& map, const std::string& valueSuffix, const std::string& countSuffix,
                           long long cells, std::vector<std::string>& out) {
    std::string valueFile = path(map, valueSuffix), countFile = path(map, countSuffix);
    return expand(TextLines::split(DataUtils::getTextData(valueFile)), TextLines::split(DataUtils::getTextData(countFile)), cells,
                  valueFile, countFile, out);
}

}  // namespace scripts
