#include "scripts/loader/FrameSheets.h"

#include "FileSave.h"
#include "com/brevant/behavior/Script.h"
#include "platform/media/BitmapData.h"
#include "runtime/Trace.h"

namespace scripts {

using com::brevant::behavior::Script;

namespace {

// No sheet the game reads is taller or wider than FileSave::MAX_IMAGE_SIDE:
// list lines past the cells that fit could only make empty frames, and a long
// list (two lists, for the grinds) would fill memory with them.
int boundedCells(int count, const std::string& file, const char* lines) {
    constexpr int MOST = FileSave::MAX_IMAGE_SIDE / FrameSheets::SKATER_CELL;
    if (count <= MOST) return count;
    rt::traceHere("ERROR: " + file + ": its frame list names " + std::to_string(count) + " " + lines +
                  ", a sheet holds at most " + std::to_string(MOST) + "; the rest are left out");
    return MOST;
}

// The sheet's frames go through the walk's index while it is cut.
class Indexed {
public:
    Indexed(const FrameSheets::Image& sheet, const FrameSheets::Index& index) : sheet_(sheet) {
        if (sheet_ && index) sheet_->indexSections(index);
    }
    ~Indexed() {
        if (sheet_) sheet_->indexSections(nullptr);
    }
    Indexed(const Indexed&) = delete;
    Indexed& operator=(const Indexed&) = delete;

private:
    const FrameSheets::Image& sheet_;
};

}  // namespace

std::string FrameSheets::line(const rt::Ref<rt::Array>& list, int i) {
    if (!list || i < 0 || i >= list->length()) return "null";
    return list->get(i).toText();
}

rt::Ref<rt::StringMap> FrameSheets::gameMap(const char* name) {
    rt::Dynamic held = Script::getGameAttribute(name);
    if (auto map = held.stringMap()) return map;
    // The data should start every frame map empty; without one the frames still need a home.
    auto map = rt::StringMap::make();
    Script::setGameAttribute(name, map);
    return map;
}

void FrameSheets::checkSize(const Image& sheet, int width, int height, const std::string& file) {
    if (!sheet || (sheet->width() >= width && sheet->height() >= height)) return;
    // A missing file was traced by the reader already.
    if (sheet->width() == 1 && sheet->height() == 1) return;
    rt::traceHere("ERROR: " + file + " is " + std::to_string(sheet->width()) + "x" +
                  std::to_string(sheet->height()) + " pixels, its frame list needs " + std::to_string(width) + "x" +
                  std::to_string(height) + "; the frames outside it stay empty");
}

void FrameSheets::cutRows(rt::StringMap& map, const Image& sheet, const rt::Ref<rt::Array>& rows, int columns,
                          const std::string& file, const Index& index) {
    Indexed indexed(sheet, index);
    int n = boundedCells(rows ? rows->length() : 0, file, "rows");
    checkSize(sheet, columns * SKATER_CELL, n * SKATER_CELL, file);
    for (int r = 0; r < n; ++r) {
        std::string prefix = rows->get(r).toText() + "dir";
        for (int c = 0; c < columns; ++c)
            map.set(prefix + std::to_string(c),
                    Script::getSubImage(sheet, c * SKATER_CELL, r * SKATER_CELL, SKATER_CELL, SKATER_CELL));
    }
}

void FrameSheets::cutGrind(rt::StringMap& map, const Image& sheet, const rt::Ref<rt::Array>& rows,
                           const rt::Ref<rt::Array>& columns, const std::string& file, const Index& index) {
    Indexed indexed(sheet, index);
    int n = boundedCells(rows ? rows->length() : 0, file, "rows");
    int m = boundedCells(columns ? columns->length() : 0, file, "columns");
    checkSize(sheet, m * SKATER_CELL, n * SKATER_CELL, file);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < m; ++c)
            map.set("grind_none_" + rows->get(r).toText() + columns->get(c).toText() + "dir0",
                    Script::getSubImage(sheet, c * SKATER_CELL, r * SKATER_CELL, SKATER_CELL, SKATER_CELL));
}

void FrameSheets::cutBoard(rt::StringMap& map, const Image& sheet, int b, const std::string& file,
                           const Index& index) {
    Indexed indexed(sheet, index);
    checkSize(sheet, BOARD_COLUMNS * BOARD_CELL, BOARD_ROWS * BOARD_CELL, file);
    std::string facing = "_dir" + std::to_string(b);
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLUMNS; ++c)
            map.set("flip" + std::to_string(c) + "_a" + std::to_string(r) + facing,
                    Script::getSubImage(sheet, c * BOARD_CELL, r * BOARD_CELL, BOARD_CELL, BOARD_CELL));
}

}  // namespace scripts
