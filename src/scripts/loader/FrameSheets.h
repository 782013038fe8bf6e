#pragma once

#include <memory>
#include <string>

#include "runtime/Array.h"
#include "runtime/StringMap.h"

namespace platform::media {
class BitmapData;
}

namespace scripts {

// Cuts the skater, grind, board and bail sheets into the frames the animation
// looks up by key. The loader and the skater creator's rebuild cut by the same
// rules, so both go through here.
class FrameSheets {
public:
    using Image = std::shared_ptr<platform::media::BitmapData>;

    static constexpr int SKATER_CELL = 75;
    static constexpr int SKATER_COLUMNS = 32;
    static constexpr int BAIL_COLUMNS = 8;
    static constexpr int BOARD_CELL = 50;
    static constexpr int BOARD_COLUMNS = 20;
    static constexpr int BOARD_ROWS = 7;

    // A frame-list text (line ends already "\r") split at every "\r", nothing trimmed.
    static rt::Ref<rt::Array> split(const std::string& text);
    // Line i as text; a line the list lacks prints as "null", as the lists always did.
    static std::string line(const rt::Ref<rt::Array>& list, int i);
    // The map a frame-map game attribute holds; one is made when it holds none.
    static rt::Ref<rt::StringMap> gameMap(const char* name);

    // Row r, column c of the sheet under key rows[r] + "dir" + c.
    static void cutRows(rt::StringMap& map, const Image& sheet, const rt::Ref<rt::Array>& rows, int columns,
                        const std::string& file);
    // The grind sheet: "grind_none_" + row name + column name + "dir0".
    static void cutGrind(rt::StringMap& map, const Image& sheet, const rt::Ref<rt::Array>& rows,
                         const rt::Ref<rt::Array>& columns, const std::string& file);
    // Board sheet b: "flip" + column + "_a" + row + "_dir" + b.
    static void cutBoard(rt::StringMap& map, const Image& sheet, int b, const std::string& file);

    static constexpr const char* ALL = "MAP_ALLAnim";
    static constexpr const char* SWITCH = "MAP_ALLAnim_SWITCH";
    static constexpr const char* GRIND = "MAP_GrindAnim";
    static constexpr const char* BOARD = "MAP_BoardAnim";

private:
    // Traces a sheet smaller than its grid once: its outer frames come out empty.
    static void checkSize(const Image& sheet, int width, int height, const std::string& file);
};

}  // namespace scripts
