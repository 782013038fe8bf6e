#include <cstdint>
#include <cstring>
#include <string>

#include "DataUtils.h"
#include "FuzzFiles.h"
#include "platform/media/BitmapData.h"
#include "runtime/Array.h"
#include "runtime/StringMap.h"
#include "scripts/TextLines.h"
#include "scripts/loader/FrameSheets.h"

using scripts::FrameSheets;

namespace {

// The first lines of a list, enough to reach well past the sheet's edges.
rt::Ref<rt::Array> frameListHead(const rt::Ref<rt::Array>& list, int lines) {
    auto head = rt::Array::make();
    for (int i = 0; i < lines && i < list->length(); ++i) head->push(list->get(i));
    return head;
}

}  // namespace

// Two frame lists of the loader: the input up to its first NUL byte is the
// list of rows (the skater's frame keys, or the grinds), the rest the grind
// columns. Each is read as the loader reads it and cut from a sheet of two
// rows of cells, so most rows lie past the sheet's end. The list's
// first 64 rows are cut one column wide; the grind grid, rows times columns,
// only from the lists' first lines: a few hundred bytes of list lines already
// make the full grid of some 47,000 frames, 200 ms an input, a list of a
// thousand rows a thousand frames of 90 KB, and every cell past the sheet is
// cut by the same code.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    std::size_t rowsSize = nul ? static_cast<std::size_t>(nul - data) : size;
    putFuzzFile("assets/data/rows.txt", data, rowsSize);
    putFuzzFile("assets/data/columns.txt", nul ? nul + 1 : data + size, nul ? size - rowsSize - 1 : 0);
    auto rows = scripts::TextLines::list(DataUtils::getTextData("rows.txt"));
    auto columns = scripts::TextLines::list(DataUtils::getTextData("columns.txt"));
    // Only read: one sheet serves every input.
    static const auto sheet =
        platform::media::BitmapData::create(4 * FrameSheets::SKATER_CELL, 2 * FrameSheets::SKATER_CELL);
    auto frames = rt::StringMap::make();
    FrameSheets::cutRows(*frames, sheet, frameListHead(rows, 64), 1, "rows.png");
    FrameSheets::cutRows(*frames, sheet, frameListHead(rows, 4), FrameSheets::SKATER_COLUMNS, "rows.png");
    FrameSheets::cutGrind(*frames, sheet, frameListHead(rows, 8), frameListHead(columns, 8), "grind.png");
    // A list line names a further list to read, as the master list does.
    FrameSheets::line(rows, 0);
    DataUtils::getTextData(FrameSheets::line(columns, 0));
    return 0;
}
