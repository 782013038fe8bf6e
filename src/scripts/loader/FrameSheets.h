#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DataUtils.h"
#include "platform/media/BitmapData.h"
#include "runtime/Array.h"
#include "runtime/StringMap.h"
#include "scripts/TextLines.h"
#include "scripts/loader/LookPictures.h"
#include "scripts/GameAttributes.h"

namespace scripts {

// Cuts the skater, grind, board and bail sheets into the frames the animation
// looks up by key. The loader and the skater creator's rebuild cut by the same
// rules, so both go through here.
class FrameSheets {
public:
    using Image = std::shared_ptr<platform::media::BitmapData>;
    // One walk's frames: a frame equal to one cut before in the walk shares its pixels.
    using Index = std::shared_ptr<platform::media::BitmapData::SectionIndex>;

    static constexpr int SKATER_CELL = 75;
    static constexpr int SKATER_COLUMNS = 32;
    static constexpr int BAIL_COLUMNS = 8;
    static constexpr int BOARD_CELL = 50;
    static constexpr int BOARD_COLUMNS = 20;
    static constexpr int BOARD_ROWS = 7;

    // A sheet as the walk gets it: a picture at hand, or (streamed) only the
    // cut's file, decoded a row of cells at a time as it is cut. A sheet in
    // the plain PNG form is inflated whole first, so its inflated image is
    // held while it is cut; any other keeps only a row of cells at a time.
    struct Sheet {
        Sheet(Image picture = nullptr) : image(std::move(picture)) {}  // NOLINT: a picture is a sheet
        static Sheet streamed() {
            Sheet s;
            s.fromFile = true;
            return s;
        }
        Image image;
        bool fromFile = false;
    };

    // Line i as text; a line the list lacks prints as "null", as the lists always did.
    static std::string line(const rt::Ref<rt::Array>& list, int i);
    // The map a frame-map game attribute holds; one is made when it holds none.
    static rt::Ref<rt::StringMap> gameMap(const char* name);

    // Row r, column c of the sheet under key rows[r] + "dir" + c.
    static void cutRows(rt::StringMap& map, const Sheet& sheet, const rt::Ref<rt::Array>& rows, int columns,
                        const std::string& file, const Index& index = nullptr);
    // The grind sheet: "grind_none_" + row name + column name + "dir0".
    static void cutGrind(rt::StringMap& map, const Sheet& sheet, const rt::Ref<rt::Array>& rows,
                         const rt::Ref<rt::Array>& columns, const std::string& file, const Index& index = nullptr);
    // Board sheet b: "flip" + column + "_a" + row + "_dir" + b.
    static void cutBoard(rt::StringMap& map, const Sheet& sheet, int b, const std::string& file,
                         const Index& index = nullptr);

    // The loader and the creator's rebuild walk the skater sheets the same
    // way, in the attributes of the same names, each change announced by the
    // script as its own.
    // Reads the master list and the two sheet lists, and starts the walk.
    template <class Walker>
    static void startWalk(Walker& s) {
        s.set("_gettext", s._gettext, DataUtils::getTextData("animtext/master.txt"));
        s.set("_MASTERlist", s._MASTERlist, TextLines::list(s._gettext));
        s.set("_gettext", s._gettext, DataUtils::getTextData("animtext/img_reg.txt"));
        s.set("_IMGLISTREG", s._IMGLISTREG, TextLines::list(s._gettext));
        s.set("_gettext", s._gettext, DataUtils::getTextData("animtext/img_swi.txt"));
        s.set("_IMGLISTSWI", s._IMGLISTSWI, TextLines::list(s._gettext));
        s.set("_BIGLOADING", s._BIGLOADING, true);
        s.frameIndex_ = platform::media::BitmapData::sectionIndex();
    }
    // One step: the next master entry's two sheets, got from `read`, cut into
    // the skater maps, then a wait; past the last entry, the remaining sheets.
    template <class Walker, class Read>
    static void walkStep(Walker& s, Read read) {
        if (!s._BIGLOADING || s._FRAMEWAIT) return;
        int entries = s._MASTERlist ? s._MASTERlist->length() : 0;
        if (entries > s._LOOPMASTER) {
            int i = static_cast<int>(s._LOOPMASTER);
            s.set("_gettext", s._gettext, DataUtils::getTextData(line(s._MASTERlist, i)));
            s.set("_AnimLISTGETTER", s._AnimLISTGETTER, TextLines::list(s._gettext));
            std::string reg = line(s._IMGLISTREG, i), swi = line(s._IMGLISTSWI, i);
            Sheet regSheet = read(reg), swiSheet = read(swi);
            s.set("_imgLOOP", s._imgLOOP, regSheet.image);
            s.set("_imgLOOPSWITCH", s._imgLOOPSWITCH, swiSheet.image);
            s.set("_LOOPMASTER", s._LOOPMASTER, s._LOOPMASTER + 1);
            cutRows(*gameMap(ALL), regSheet, s._AnimLISTGETTER, SKATER_COLUMNS, reg, s.frameIndex_);
            cutRows(*gameMap(SWITCH), swiSheet, s._AnimLISTGETTER, SKATER_COLUMNS, swi, s.frameIndex_);
            s._AnimLISTGETTER->clear();
            s.set("_NUMLOADING", s._NUMLOADING, s._NUMLOADING + 1);
            s.set("_FRAMEWAIT", s._FRAMEWAIT, true);
            s._customEvent_wait();
        } else if (entries == s._LOOPMASTER) {
            s.set("_BIGLOADING", s._BIGLOADING, false);
            s._customEvent_extra();
        }
    }

    // After the walk, the remaining sheets (switch-stance no-lands, grinds,
    // boards and bails), each got from `read(file, parts)` with the picture
    // parts that sheet shows, cut into their maps; the walk's index ends.
    template <class Walker, class Read>
    static void cutExtras(Walker& s, Read read) {
        s.set("_gettext", s._gettext, DataUtils::getTextData("animtext/anim_nolland.txt"));
        s.set("_AnimLISTGETTER", s._AnimLISTGETTER, TextLines::list(s._gettext));
        Sheet sheet = read("anim/anim_nolland.png", LookPictures::ALL_PARTS);
        s.set("_imgLOOPSWITCH", s._imgLOOPSWITCH, sheet.image);
        cutRows(*gameMap(SWITCH), sheet, s._AnimLISTGETTER, SKATER_COLUMNS, "anim/anim_nolland.png",
                s.frameIndex_);
        s._AnimLISTGETTER->clear();

        s.set("_gettext", s._gettext, DataUtils::getTextData("animtext/anim_grind_all.txt"));
        s.set("_AnimLISTgrind", s._AnimLISTgrind, TextLines::list(s._gettext));
        s.set("_gettext", s._gettext, DataUtils::getTextData("animtext/anim_grind1.txt"));
        s.set("_AnimLISTgrind1", s._AnimLISTgrind1, TextLines::list(s._gettext));
        sheet = read("anim/allgrind2.png", LookPictures::ALL_PARTS);
        s.set("_imgLOOP", s._imgLOOP, sheet.image);
        cutGrind(*gameMap(GRIND), sheet, s._AnimLISTgrind, s._AnimLISTgrind1, "anim/allgrind2.png",
                 s.frameIndex_);

        s.set("_gettext", s._gettext, DataUtils::getTextData("animtext/anim_board.txt"));
        s.set("_AnimLISTBoard", s._AnimLISTBoard, TextLines::list(s._gettext));
        auto boards = gameMap(BOARD);
        for (int b = 0; b < s._AnimLISTBoard->length(); ++b) {
            std::string file = "board/" + s._AnimLISTBoard->get(b).toText() + ".png";
            sheet = read(file, LookPictures::DECK_ONLY);
            s.set("_imgLOOP", s._imgLOOP, sheet.image);
            cutBoard(*boards, sheet, b, file, s.frameIndex_);
        }

        s.set("_gettext", s._gettext, DataUtils::getTextData("animtext/anim_bail.txt"));
        s.set("_AnimLISTBail", s._AnimLISTBail, TextLines::list(s._gettext));
        sheet = read("anim/bail_all.png", LookPictures::RIDER_ONLY);
        s.set("_imgLOOP", s._imgLOOP, sheet.image);
        cutRows(*gameMap(ALL), sheet, s._AnimLISTBail, BAIL_COLUMNS, "anim/bail_all.png", s.frameIndex_);
        s.frameIndex_.reset();
    }

    static constexpr const char* ALL = gameattr::MAP_ALLAnim;
    static constexpr const char* SWITCH = gameattr::MAP_ALLAnim_SWITCH;
    static constexpr const char* GRIND = gameattr::MAP_GrindAnim;
    static constexpr const char* BOARD = gameattr::MAP_BoardAnim;

private:
    // A frame's key and its cell.
    struct Cell {
        std::string key;
        int column;
        int row;
    };
    // Cuts each cell (in order of rows) of `side` pixels under its key from
    // the sheet, which should be width x height pixels; a file is read by `file`.
    static void cutCells(rt::StringMap& map, const Sheet& sheet, const std::vector<Cell>& cells, int side, int width,
                         int height, const std::string& file, const Index& index);
    // Traces a sheet smaller than its grid once: its outer frames come out empty.
    static void checkSize(int sheetWidth, int sheetHeight, int width, int height, const std::string& file);
};

}  // namespace scripts
