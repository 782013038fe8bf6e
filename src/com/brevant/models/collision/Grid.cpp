/*
 * Stores solid flags for the cells of a tile layer and tests boxes against them. The constructor
 * fixes the cell counts, and setTile, setRect or setDataRows then fill the flags. Both working
 * collision tests turn the other party into a box and hand it to scan, which finds the first solid
 * cell. A hitbox test also records that cell's rectangle and the group, while a general mask test
 * only answers yes or no.
 */
#include "com/brevant/models/collision/Grid.h"

#include <algorithm>
#include <cmath>

#include "com/brevant/models/Actor.h"
#include "com/brevant/models/actor/ByNameValues.h"
#include "com/brevant/models/collision/Pixelmask.h"
#include "com/brevant/utils/Utils.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"

namespace com::brevant::models::collision {

namespace {
constexpr int TERRAIN_GROUP = 1;

// Integer part toward zero, held inside the int range so far-away boxes stay defined.
int cell(double v) {
    double t = std::trunc(v);
    // Written as a negation so that NaN, which fails every comparison, also ends at the lower
    // limit instead of reaching the cast.
    if (!(t > -2.0e9)) return -2000000000;
    if (t > 2.0e9) return 2000000000;
    return static_cast<int>(t);
}
}  // namespace

Grid::Grid(int width, int height, int tileWidth_, int tileHeight_, int x, int y)
    : Hitbox(width, height, x, y, true, TERRAIN_GROUP), tileWidth(tileWidth_), tileHeight(tileHeight_) {
    // Checked before the divisions below, which a tile size of 0 would break.
    if (width == 0 || height == 0 || tileWidth == 0 || tileHeight == 0)
        throw rt::TextError("Illegal Grid, sizes cannot be 0.");
    // A negative size would give a negative cell count; refuse it the same way.
    if (width < 0 || height < 0 || tileWidth < 0 || tileHeight < 0)
        throw rt::TextError("Illegal Grid, sizes cannot be negative.");
    // A partial tile at the edge gets no cell: width 100 with tiles of 32 gives 3 columns.
    columns = width / tileWidth;
    rows = height / tileHeight;
    // The product is taken in 64 bits, so it cannot wrap and slip under the limit.
    if (static_cast<long long>(columns) * rows > MAX_CELLS) throw rt::TextError("Illegal Grid, too many cells.");
    cells_.assign(static_cast<size_t>(columns) * rows, 0);
}

bool Grid::handles(Kind other) const { return other != Kind::Grid; }

bool Grid::checkTile(int column, int row) const { return column >= 0 && column < columns && row >= 0 && row < rows; }

bool Grid::getTile(int column, int row) const {
    if (!checkTile(column, row)) return false;
    // Cells lie row by row: with 10 columns, column 3 of row 2 is index 23.
    return cells_[static_cast<size_t>(row) * columns + column] != 0;
}

void Grid::setTile(int column, int row, bool solid_) {
    // Writes outside the grid are ignored, just as getTile reads false there.
    if (!checkTile(column, row)) return;
    cells_[static_cast<size_t>(row) * columns + column] = solid_ ? 1 : 0;
}

void Grid::setRect(int column, int row, int width, int height, bool solid_) {
    // Only cells of the grid change: the loops walk the rectangle's part inside it, in 64 bits so
    // a width near the int range cannot wrap column + width.
    const std::int64_t c0 = std::max<std::int64_t>(column, 0);
    // Column -2 with width 5 ends at 3, so only columns 0 to 2 change. A negative width changes
    // nothing.
    const std::int64_t c1 = std::min<std::int64_t>(std::int64_t(column) + width, columns);
    const std::int64_t r0 = std::max<std::int64_t>(row, 0);
    const std::int64_t r1 = std::min<std::int64_t>(std::int64_t(row) + height, rows);
    for (std::int64_t r = r0; r < r1; ++r)
        for (std::int64_t c = c0; c < c1; ++c) setTile(static_cast<int>(c), static_cast<int>(r), solid_);
}

rt::Dynamic Grid::dataRows() const {
    // These lists are copies; to change cells through them, the whole value must be assigned back
    // to data.
    auto out = rt::Array::make();
    for (int r = 0; r < rows; ++r) {
        auto row = rt::Array::make();
        for (int c = 0; c < columns; ++c) row->push(getTile(c, r));
        out->push(row);
    }
    return out;
}

void Grid::setDataRows(const rt::Dynamic& rowsValue) {
    // Clearing comes first, so a value that is not a list leaves the grid empty, and a row that is
    // not a list stays clear.
    std::fill(cells_.begin(), cells_.end(), std::uint8_t{0});
    auto list = rowsValue.array();
    if (!list) return;
    for (int r = 0; r < std::min(rows, list->length()); ++r)
        if (auto row = list->get(r).array())
            for (int c = 0; c < std::min(columns, row->length()); ++c) setTile(c, r, row->get(c).toFlag());
}

bool Grid::scan(double x, double y, double w, double h, int& column, int& row) const {
    // The -1 keeps a box that only touches the next tile out of it: x 32, width 32 and tiles of 32
    // give 63 / 32, column 1. Without it, column 2 would be tested too.
    int x2 = cell((x + w - 1) / tileWidth);
    int y2 = cell((y + h - 1) / tileHeight);
    int x1 = cell(x / tileWidth);
    int y1 = cell(y / tileHeight);
    // Cells outside the grid never answer true, so the walk stays inside it.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    // A grid with no columns or rows gets an upper bound of -1, so the loops do not run.
    x2 = std::min(x2, columns - 1);
    y2 = std::min(y2, rows - 1);
    for (int r = y1; r <= y2; ++r)
        for (int c = x1; c <= x2; ++c)
            if (getTile(c, r)) {
                // The outputs are written only on a hit; callers must not use them after false.
                column = c;
                row = r;
                return true;
            }
    return false;
}

bool Grid::collideHitbox(Hitbox& other) {
    // Only the other side needs an actor here. The grid's own position is not subtracted, so cell
    // (0, 0) counts as lying at the origin.
    Actor* b = other.parentPtr();
    if (!b) return false;
    int c = 0, r = 0;
    if (!scan(b->colX + other._x, b->colY + other._y, other._width, other._height, c, r)) return false;
    // Column 3, row 2 with tiles of 32 x 32 gives the rectangle (96, 64, 32, 32). Only the first
    // solid cell in row order is recorded, even if the box covers several.
    lastBounds.setTo(c * static_cast<double>(tileWidth), r * static_cast<double>(tileHeight), tileWidth, tileHeight);
    other.lastColID = groupID;
    return true;
}

bool Grid::collideMask(Mask& other) {
    // Both actors are needed, since the box is placed relative to the grid's actor. Its size is
    // the other actor's cached width and height, not the shape of its mask.
    Actor* a = parentPtr();
    Actor* b = other.parentPtr();
    if (!a || !b) return false;
    int c = 0, r = 0;
    return scan(b->colX - a->colX, b->colY - a->colY, b->cacheWidth, b->cacheHeight, c, r);
}

bool Grid::collidePixelmask(Pixelmask&) {
    // Each call leaves a trace message and then reports no hit, whatever the cells hold.
    rt::trace("Grid", 299, "Pixel masks need a pixel hit test, which this display framework does not provide.");
    return false;
}

void Grid::squareProjection(double axisX, double axisY, double& pointX, double& pointY) {
    // Axes (3, 5) and (5, 3) both give point (3, 5).
    if (axisY > axisX) {
        pointX = axisX;
        pointY = axisY;
    } else {
        pointY = axisX;
        pointX = axisY;
    }
}

void Grid::describe(rt::ClassBuilder<Grid>& c) {
    c.name("com.brevant.models.collision.Grid")
        .base<Hitbox>()
        .factory([](const rt::Args& a) {
            // Omitted arguments become 0, so a call with fewer than four ends in the constructor's
            // size error.
            auto num = [&](std::size_t i) { return i < a.size() ? a[i].toInt() : 0; };
            return std::make_shared<Grid>(num(0), num(1), num(2), num(3), num(4), num(5));
        })
        .field("usePositions", &Grid::usePositions)
        .field("columns", &Grid::columns)
        .field("rows", &Grid::rows)
        .property("data", [](Grid& g) { return g.dataRows(); }, [](Grid& g, const rt::Dynamic& v) { g.setDataRows(v); })
        .property("_tile",
                  [](Grid& g) {
                      return actor::rectToDynamic(platform::geom::Rectangle(0, 0, g.tileWidth, g.tileHeight));
                  })
        // The scratch objects are shared by every grid and pixel mask.
        .property("_rect", [](Grid&) { return actor::rectToDynamic(utils::Utils::rect); })
        .property("_point", [](Grid&) { return actor::pointToDynamic(utils::Utils::point); })
        .property("_point2", [](Grid&) { return actor::pointToDynamic(utils::Utils::point2); })
        .property("tileWidth", [](Grid& g) { return rt::Dynamic(g.tileWidth); })
        .property("tileHeight", [](Grid& g) { return rt::Dynamic(g.tileHeight); })
        .method("setTile", &Grid::setTile, {0, 0, true})
        .method("clearTile", &Grid::clearTile, {0, 0})
        .method("checkTile", &Grid::checkTile)
        .method("getTile", &Grid::getTile, {0, 0})
        .method("setRect", &Grid::setRect, {0, 0, 1, 1, true})
        .method("clearRect", &Grid::clearRect, {0, 0, 1, 1})
        .method("get_tileWidth", &Grid::get_tileWidth)
        .method("get_tileHeight", &Grid::get_tileHeight)
        .rawMethod("collidePixelmask",
                   [](Grid& g, const rt::Args& a) {
                       auto other = rt::detail::argAt(a, 0).objectAs<Pixelmask>();
                       // An argument that is not a pixel mask answers false without a trace.
                       return rt::Dynamic(other && g.collidePixelmask(*other));
                   })
        .rawMethod("squareProjection", [](Grid&, const rt::Args& a) {
            const rt::Dynamic& axis = rt::detail::argAt(a, 0);
            const rt::Dynamic& point = rt::detail::argAt(a, 1);
            double x = 0, y = 0;
            // Both components are read before either is written back, so axis and point may be the
            // same object.
            squareProjection(rt::getProperty(axis, "x").toNumber(), rt::getProperty(axis, "y").toNumber(), x, y);
            rt::setProperty(point, "x", x);
            rt::setProperty(point, "y", y);
            return rt::Dynamic();
        });
}

}  // namespace com::brevant::models::collision
