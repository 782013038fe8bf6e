#include "scripts/loader/FrameSheets.h"

#include <cstdint>

#include "FileSave.h"
#include "com/brevant/Engine.h"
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

void FrameSheets::checkSize(int sheetWidth, int sheetHeight, int width, int height, const std::string& file) {
    if (sheetWidth >= width && sheetHeight >= height) return;
    // A missing file was traced by the reader already.
    if (sheetWidth == 1 && sheetHeight == 1) return;
    rt::traceHere("ERROR: " + file + " is " + std::to_string(sheetWidth) + "x" + std::to_string(sheetHeight) +
                  " pixels, its frame list needs " + std::to_string(width) + "x" + std::to_string(height) +
                  "; the frames outside it stay empty");
}

void FrameSheets::cutCells(rt::StringMap& map, const Sheet& sheet, const std::vector<Cell>& cells, int side,
                           int width, int height, const std::string& file, const Index& index) {
    // Cuts the cells from `next` on that start above `bottom` from a picture whose first row is the sheet's `top`.
    size_t next = 0;
    auto cutFrom = [&](const Image& picture, int top, int64_t bottom) {
        Indexed indexed(picture, index);
        for (; next < cells.size() && int64_t(cells[next].row) * side < bottom; ++next) {
            const Cell& c = cells[next];
            map.set(c.key, Script::getSubImage(picture, c.column * side, c.row * side - top, side, side));
        }
    };
    constexpr int64_t END = INT64_MAX;
    // Cut by rows of cells only where a cell's pixels are those its coordinates give.
    if (sheet.fromFile && com::brevant::Engine::SCALE == 1) {
        Image last;
        int lastTop = 0;
        bool read = LookPictures::readRows(file, side, [&](const Image& rows, int top) {
            // A copy that failed part way is followed by the data's picture, from the top.
            if (top == 0) next = 0;
            cutFrom(rows, top, int64_t(top) + rows->height());
            last = rows;
            lastTop = top;
        });
        if (read && last) {
            // Cells below the sheet, from its last rows, as from the whole sheet.
            cutFrom(last, lastTop, END);
            checkSize(last->width(), lastTop + last->height(), width, height, file);
            return;
        }
        next = 0;
        cutFrom(platform::media::BitmapData::create(1, 1), 0, END);
        return;
    }
    Image picture = sheet.fromFile ? LookPictures::read(file) : sheet.image;
    cutFrom(picture, 0, END);
    if (picture) checkSize(picture->width(), picture->height(), width, height, file);
}

void FrameSheets::cutRows(rt::StringMap& map, const Sheet& sheet, const rt::Ref<rt::Array>& rows, int columns,
                          const std::string& file, const Index& index) {
    int n = boundedCells(rows ? rows->length() : 0, file, "rows");
    std::vector<Cell> cells;
    cells.reserve(size_t(n) * columns);
    for (int r = 0; r < n; ++r) {
        std::string prefix = rows->get(r).toText() + "dir";
        for (int c = 0; c < columns; ++c) cells.push_back({prefix + std::to_string(c), c, r});
    }
    cutCells(map, sheet, cells, SKATER_CELL, columns * SKATER_CELL, n * SKATER_CELL, file, index);
}

void FrameSheets::cutGrind(rt::StringMap& map, const Sheet& sheet, const rt::Ref<rt::Array>& rows,
                           const rt::Ref<rt::Array>& columns, const std::string& file, const Index& index) {
    int n = boundedCells(rows ? rows->length() : 0, file, "rows");
    int m = boundedCells(columns ? columns->length() : 0, file, "columns");
    std::vector<Cell> cells;
    cells.reserve(size_t(n) * m);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < m; ++c)
            cells.push_back({"grind_none_" + rows->get(r).toText() + columns->get(c).toText() + "dir0", c, r});
    cutCells(map, sheet, cells, SKATER_CELL, m * SKATER_CELL, n * SKATER_CELL, file, index);
}

void FrameSheets::cutBoard(rt::StringMap& map, const Sheet& sheet, int b, const std::string& file,
                           const Index& index) {
    std::string facing = "_dir" + std::to_string(b);
    std::vector<Cell> cells;
    cells.reserve(size_t(BOARD_ROWS) * BOARD_COLUMNS);
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLUMNS; ++c)
            cells.push_back({"flip" + std::to_string(c) + "_a" + std::to_string(r) + facing, c, r});
    cutCells(map, sheet, cells, BOARD_CELL, BOARD_COLUMNS * BOARD_CELL, BOARD_ROWS * BOARD_CELL, file, index);
}

}  // namespace scripts
