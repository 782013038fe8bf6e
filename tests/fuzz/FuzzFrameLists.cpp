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
// rows of cells, so most rows lie past the sheet's end. Only the lists' first
// lines are cut (16 rows one column wide, 2 the full width, a grind grid of 4
// by 4): a few hundred bytes of list lines already make a full grind grid of
// some 47,000 frames, and every cell past the sheet is cut by the same code,
// so more lines only make each input slower to fuzz.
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
    FrameSheets::cutRows(*frames, sheet, frameListHead(rows, 16), 1, "rows.png");
    FrameSheets::cutRows(*frames, sheet, frameListHead(rows, 2), FrameSheets::SKATER_COLUMNS, "rows.png");
    FrameSheets::cutGrind(*frames, sheet, frameListHead(rows, 4), frameListHead(columns, 4), "grind.png");
    // A list line names a further list to read, as the master list does.
    FrameSheets::line(rows, 0);
    DataUtils::getTextData(FrameSheets::line(columns, 0));
    return 0;
}
