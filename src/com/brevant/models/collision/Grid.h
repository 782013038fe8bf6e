#pragma once

#include <cstdint>
#include <vector>

#include "com/brevant/models/collision/Hitbox.h"
#include "runtime/Dynamic.h"

namespace com::brevant::models::collision {

// The collision grid of one tile layer: one solid flag per tile cell.
class Grid : public Hitbox {
public:
    static void describe(rt::ClassBuilder<Grid>& c);

    // A grid beyond this many cells is refused rather than allocated.
    static constexpr long long MAX_CELLS = 1LL << 24;

    Grid(int width, int height, int tileWidth, int tileHeight, int x = 0, int y = 0);

    Kind kind() const override { return Kind::Grid; }
    bool handles(Kind other) const override;

    bool checkTile(int column, int row) const;
    bool getTile(int column = 0, int row = 0) const;
    void setTile(int column = 0, int row = 0, bool solid = true);
    void clearTile(int column = 0, int row = 0) { setTile(column, row, false); }
    void setRect(int column = 0, int row = 0, int width = 1, int height = 1, bool solid = true);
    void clearRect(int column = 0, int row = 0, int width = 1, int height = 1) {
        setRect(column, row, width, height, false);
    }
    int get_tileWidth() const { return tileWidth; }
    int get_tileHeight() const { return tileHeight; }

    bool collideMask(Mask& other) override;
    bool collideHitbox(Hitbox& other) override;
    bool collidePixelmask(Pixelmask& other) override;
    // Writes the axis into point, larger component last.
    static void squareProjection(double axisX, double axisY, double& pointX, double& pointY);
    // The cells by name: one list of flags per row. Writing sets every cell from
    // such lists; cells the lists do not reach become clear.
    rt::Dynamic dataRows() const;
    void setDataRows(const rt::Dynamic& rowsValue);

    bool usePositions = false;
    int columns = 0;
    int rows = 0;
    int tileWidth = 0;
    int tileHeight = 0;

private:
    // The first solid cell under a scene box, row by row; false when none.
    bool scan(double x, double y, double w, double h, int& column, int& row) const;

    std::vector<std::uint8_t> cells_;
};

}  // namespace com::brevant::models::collision
