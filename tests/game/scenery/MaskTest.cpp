#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "com/brevant/graphics/BitmapWrapper.h"
#include "com/brevant/models/scene/layers/RegularLayer.h"
#include "game/movement/RiderFixture.h"
#include "platform/media/BitmapData.h"
#include "platform/media/PngCodec.h"
#include "platform/system/FileSystem.h"
#include "DataUtils.h"
#include "scripts/scoring/MapTable.h"
#include "TestTempDir.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

using com::brevant::graphics::BitmapWrapper;
using com::brevant::models::scene::layers::RegularLayer;
using platform::system::FileSystem;

// The scenery masks on a rider whose movement behaviours are frozen: each
// case puts the skater on a cell and sets the heights and the place within
// the cell they would report. The mask files of a map "map7" are written
// into a folder of the test's own, which becomes the working folder.
class MaskTest : public RiderFixture {
protected:
    void SetUp() override {
        RiderFixture::SetUp();
        previousDir = FileSystem::workingDirectory();
        std::filesystem::create_directories(dir / "assets/data/maptext/map7");
        std::filesystem::create_directories(dir / "assets/data/map7/mask");
        FileSystem::setWorkingDirectory(dir.string());
        engine->layers = std::make_shared<Engine::ObjectTable>(16, true);
        for (int id : {0, 1}) {
            layers[id] = RegularLayer::create(id, id ? "Skater" : "Map", 1 - id, 1, 1, 100, "NORMAL");
            engine->layers->set(id, layers[id]);
        }
        setGame(gameattr::MAP_CHOOSER, "map7");
        maskNumbers = rt::Array::make({"stale"});
        anchors = rt::Array::make();
        setGame(gameattr::LIST_Mask_NUMBER, maskNumbers);
        setGame(gameattr::LIST_Mask_ANCHOR, anchors);
    }
    void TearDown() override {
        RiderFixture::TearDown();
        FileSystem::setWorkingDirectory(previousDir);
    }

    void file(const std::string& suffix, const std::vector<std::string>& lines, bool finalBreak = false) {
        std::ofstream out(dir / ("assets/data/maptext/map7/map7" + suffix), std::ios::binary);
        for (std::size_t i = 0; i < lines.size(); ++i) out << (i ? "\n" : "") << lines[i];
        if (finalBreak) out << "\n";
    }
    // A per-cell table as its two run-length files.
    void table(const std::string& value, const std::string& count, const std::vector<std::string>& cells) {
        std::vector<std::string> values, counts;
        for (std::size_t i = 0; i < cells.size();) {
            std::size_t j = i;
            while (j < cells.size() && cells[j] == cells[i]) ++j;
            values.push_back(cells[i]);
            counts.push_back(std::to_string(j - i));
            i = j;
        }
        file(value, values);
        file(count, counts);
    }
    void pictures(int n) {
        for (int k = 0; k < n; ++k)
            platform::media::PngCodec::encodeFile(*platform::media::BitmapData::create(2, 2, true, 0xFF000000u + k),
                                                  (dir / ("assets/data/map7/mask/" + std::to_string(k) + ".png")).string());
    }
    // Mask types by number, the two parts of composites, offsets; every other file as given.
    void masks(const std::vector<std::string>& types) {
        std::vector<std::string> a(types.size(), "0"), b(types.size(), "0"), x(types.size(), "0"), y(types.size(), "0");
        for (std::size_t k = 10; k <= 12 && k < types.size(); ++k) {
            a[k] = "20";
            b[k] = "21";
        }
        if (types.size() > 3) {
            x[3] = "-10";
            y[3] = "4";
        }
        file("_masktype.txt", types);
        file("_maska.txt", a);
        file("_maskb.txt", b);
        file("_offsetx.txt", x);
        file("_offsety.txt", y);
        pictures(static_cast<int>(types.size()));
    }

    // The rider with NEWMASK live and the behaviours it reads frozen.
    void rider(double x, double y) {
        // A new play scene starts with empty layers.
        for (auto& layer : layers) layer->removeChildren();
        makePlayer(x, y, {"PHYSIC", "GROUND", "RAIL", "NEWMASK"});
        for (const char* b : {"PHYSIC", "GROUND", "RAIL"}) player->disableBehavior(b);
        set("PHYSIC", "_HEIGHT", 0);
        set("GROUND", "_GROUND", 0);
        set("RAIL", "_PlayerInTILEPOSX", 0.9);
        set("RAIL", "_PlayerInTILEPOSY", 0.9);
    }
    void onCell(int col, int row = 2) {
        player->setLocation(col * 32 + 10, row * 32 + 6);
        step();
    }

    struct Shown {
        int layer, mask, x, y;
        bool operator==(const Shown& o) const { return std::tie(layer, mask, x, y) == std::tie(o.layer, o.mask, o.x, o.y); }
    };
    // What the layers hold, back to front, each picture known by its mask number.
    std::vector<Shown> shown() {
        std::vector<Shown> out;
        auto pics = get("NEWMASK", "_ImgListMask").array();
        for (int id : {0, 1})
            for (int i = 0; i < layers[id]->numChildren(); ++i) {
                auto w = std::dynamic_pointer_cast<BitmapWrapper>(layers[id]->getChildAt(i));
                int n = -1;
                for (int k = 0; w && pics && k < pics->length(); ++k)
                    if (pics->get(k).objectAs<platform::media::BitmapData>() == w->img->bitmapData) n = k;
                out.push_back({id, n, w ? static_cast<int>(w->imgX) : -9, w ? static_cast<int>(w->imgY) : -9});
            }
        return out;
    }
    double mk(const char* a) { return num("NEWMASK", a); }

    std::string previousDir;
    TestTempDir dirTmp{"wg-masks"};
    std::filesystem::path dir = dirTmp.path();
    std::shared_ptr<RegularLayer> layers[2];
    rt::Ref<rt::Array> maskNumbers, anchors;
};


// The masks of map7 on row 2, column by column, and where their anchors lie.
class MaskStepTest : public MaskTest {
protected:
    void SetUp() override {
        MaskTest::SetUp();
        std::vector<std::string> cells(W * H, "-1"), anchorCells(W * H, "-1");
        const std::pair<int, const char*> row2[] = {{5, "3"},  {6, "4"},   {7, "9"},   {9, "5"},  {10, "6"}, {11, "7"},
                                                     {12, "8"}, {13, "12"}, {14, "10"}, {15, ""}, {16, "11"}};
        for (auto [col, mask] : row2) cells[2 * W + col] = mask;
        for (auto [cell, mask] : std::vector<std::pair<int, const char*>>{
                 {205, "3"}, {1010, "4"}, {1020, "9"}, {530, "20"}, {531, "21"}, {1040, "7"}, {1041, "8"}})
            anchorCells[cell] = mask;
        tileID->set(205, "1");
        table("_mask.txt", "_xmask.txt", cells);
        table("_anchor.txt", "_xanchor.txt", anchorCells);
        //      0    1    2    3    4    5    6    7    8    9    10   11   12   13...19         20   21
        masks({"1", "1", "1", "1", "1", "3", "4", "5", "7", "1", "6", "8", "2", "0", "0", "0", "0", "0", "0", "0",
               "1", "1"});
    }
};

TEST_F(MaskStepTest, TheMaskUnderTheSkaterIsLaidOverHimAtItsAnchor) {
    rider(170, 70);
    EXPECT_EQ(mk("_PlayerPOSX"), 0);
    step();
    EXPECT_EQ(mk("_PlayerPOSX"), 5);
    EXPECT_EQ(mk("_PlayerPOSY"), 2);
    EXPECT_EQ(mk("_ISOPOSX"), 2016);
    EXPECT_EQ(mk("_ISOPOSY"), 112);
    // Nothing was attached, so the first mask shows at once, at anchor plus offsets.
    std::vector<Shown> three = {{1, 3, 2006, 132}};
    EXPECT_TRUE(shown() == three);
    auto first = get("NEWMASK", "_ImgInstMask").object();
    step();
    EXPECT_TRUE(shown() == three) << "renewed in place";
    EXPECT_NE(get("NEWMASK", "_ImgInstMask").object(), first);

    // A change of mask waits one step.
    onCell(6);
    EXPECT_TRUE(shown() == three);
    EXPECT_TRUE(flag("NEWMASK", "_IMGLAG"));
    step();
    EXPECT_TRUE((shown() == std::vector<Shown>{{1, 4, 1920, 320}}));
    onCell(8);  // no mask here
    EXPECT_EQ(shown().size(), 1u);
    step();
    EXPECT_TRUE(shown().empty());
    onCell(7);  // nothing attached: the new mask shows at once
    EXPECT_TRUE((shown() == std::vector<Shown>{{1, 9, 2240, 480}}));

    // A composite mask shows both its parts at their own anchors.
    onCell(13);
    step();
    std::vector<Shown> parts = {{1, 20, 2720, 560}, {1, 21, 2752, 576}};
    EXPECT_TRUE(shown() == parts);
    EXPECT_EQ(mk("_MASKNUMBER"), 21);
    EXPECT_EQ(mk("_lastMASKNUMBER"), 12);
    EXPECT_EQ(mk("_MaskNumREF"), 12);
    step();
    EXPECT_TRUE(shown() == parts);

    // Masks placed around the skater follow his cell and ground; high above it they go on the map's layer.
    set("GROUND", "_GROUND", -188.5);
    set("PHYSIC", "_HEIGHT", -180);
    onCell(9);
    step();
    EXPECT_TRUE((shown() == std::vector<Shown>{{1, 5, 2054, 348}}));
    set("PHYSIC", "_HEIGHT", -172.5);
    step();
    EXPECT_TRUE((shown() == std::vector<Shown>{{0, 5, 2054, 348}}));
    onCell(10);
    step();
    EXPECT_TRUE((shown() == std::vector<Shown>{{0, 6, 2112, 364}}));

    // While the behaviour is off nothing is attached or removed.
    player->disableBehavior("NEWMASK");
    onCell(5);
    step();
    EXPECT_TRUE((shown() == std::vector<Shown>{{0, 6, 2112, 364}}));
    player->enableBehavior("NEWMASK");
}

TEST_F(MaskStepTest, ConditionalMasksShowOnlyInTheFirstPartOfTheCell) {
    struct Case {
        int col;
        const char* along;
        rt::Dynamic place;
        std::vector<Shown> expected;
    };
    const std::vector<Shown> none;
    const std::vector<Shown> parts = {{1, 20, 2720, 560}, {1, 21, 2752, 576}};
    const Case cases[] = {
        {11, "_PlayerInTILEPOSX", 0.45, none},
        {11, "_PlayerInTILEPOSX", 0.4499, {{1, 7, 2880, 800}}},
        {11, "_PlayerInTILEPOSY", 0.1, none},
        {12, "_PlayerInTILEPOSY", 0.2, {{1, 8, 2912, 816}}},
        {12, "_PlayerInTILEPOSX", 0.2, none},
        {14, "_PlayerInTILEPOSX", 0.3, parts},
        {16, "_PlayerInTILEPOSY", 0.3, parts},
        {16, "_PlayerInTILEPOSY", 0.5, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + c.along + " " + c.place.toText());
        rider(170, 70);
        onCell(8);
        step();
        set("RAIL", c.along, c.place);
        onCell(c.col);
        step();
        EXPECT_TRUE(shown() == c.expected) << shown().size();
    }
}

// The cell is that of the whole-pixel position: 191.6 reads as 192, the next column.
TEST_F(MaskStepTest, TheCellIsTakenFromTheWholePixelPosition) {
    rider(170, 70);
    player->setLocation(5 * 32 + 31.6, 2 * 32 + 31.4);
    step();
    EXPECT_EQ(mk("_PlayerPOSX"), 6);
    EXPECT_EQ(mk("_PlayerPOSY"), 2);
}

TEST_F(MaskStepTest, CellsWithoutAUsableNumberShowNothing) {
    rider(170, 70);
    step();
    ASSERT_EQ(shown().size(), 1u);
    // An empty entry: the images go a step later and nothing follows; the lag flips.
    onCell(15);
    step();
    EXPECT_TRUE(shown().empty());
    bool lag = flag("NEWMASK", "_IMGLAG");
    step();
    EXPECT_NE(flag("NEWMASK", "_IMGLAG"), lag);
    EXPECT_TRUE(shown().empty());
    // Above the map there is no table entry: mask 0 (a real picture here) is not shown.
    player->setLocation(170, -40);
    step();
    step();
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(mk("_MASKNUMBER"), -1);
}

TEST_F(MaskTest, StartLoadsTheMapsTablesAnchorsAndPictures) {
    file("_mask.txt", {"-1", "3", "-1"});
    file("_xmask.txt", {"130", "2", "5868"});
    std::vector<std::string> anchorCells(W * H, "-1");
    anchorCells[205] = "5";
    anchorCells[300] = "7";
    anchorCells[1999] = "7";  // the later cell gives the position
    anchorCells[2500] = "70";
    table("_anchor.txt", "_xanchor.txt", anchorCells);
    tileID->set(205, "1");
    tileID->set(1999, "-2");
    masks({"0", "1", "1", "1", "1", "1", "1", "1"});
    rider(170, 70);
    EXPECT_EQ(maskNumbers, engine->getGameAttribute(gameattr::LIST_Mask_NUMBER).array()) << "the list is kept, not replaced";
    ASSERT_EQ(maskNumbers->length(), W * H);
    for (int i : {0, 129, 132, 5999}) EXPECT_EQ(maskNumbers->get(i).toText(), "-1") << i;
    for (int i : {130, 131}) EXPECT_EQ(maskNumbers->get(i).toText(), "3") << i;
    EXPECT_EQ(anchors->length(), W * H);
    auto xs = get("NEWMASK", "_ListXPOS").array(), ys = get("NEWMASK", "_ListYPOS").array(),
         zs = get("NEWMASK", "_ListZPOS").array();
    EXPECT_EQ(xs->get(5).toNumber(), 2016);
    EXPECT_EQ(ys->get(5).toNumber(), 128);
    EXPECT_EQ(zs->get(5).toNumber(), -16);
    // Cell 1999 is row 19, column 99, level -2.
    EXPECT_EQ(xs->get(7).toNumber(), 1920 + 99 * 32 - 19 * 32);
    EXPECT_EQ(ys->get(7).toNumber(), (99 * 32 + 19 * 32) * 0.5 - 32);
    EXPECT_EQ(xs->get(6).toNumber(), -1) << "no anchor: -1, -1";
    EXPECT_EQ(xs->length(), 71) << "a mask past 63 lengthens the lists";
    EXPECT_TRUE(xs->get(64).isNull());
    EXPECT_EQ(mk("_NUMXPOS"), 0);  // the last anchor: cell 2500, row 25, column 0
    EXPECT_EQ(mk("_NUMYPOS"), 25 * 32);
    EXPECT_EQ(mk("_LOOPMASK"), 0);
    EXPECT_EQ(get("NEWMASK", "_ImgListMask").array()->length(), 8);
    EXPECT_EQ(get("NEWMASK", "_ImgListMask").array()->get(3).objectAs<platform::media::BitmapData>()->getPixel32(0, 0),
              0xFF000003u);
    EXPECT_TRUE(traces.find("ERROR") == std::string::npos) << traces;

    // Starting again gives the same tables.
    std::vector<std::string> before;
    for (const auto& v : *maskNumbers) before.push_back(v.toText());
    rider(170, 70);
    ASSERT_EQ(maskNumbers->length(), W * H);
    for (int i = 0; i < W * H; ++i) ASSERT_EQ(maskNumbers->get(i).toText(), before[i]);
}

TEST_F(MaskTest, BrokenMaskFilesAreTracedAndTheStartGoesOn) {
    file("_mask.txt", {"2"});
    file("_xmask.txt", {"99999999999"});
    file("_anchor.txt", {"2"});
    file("_xanchor.txt", {"1"});
    masks({"0", "1", "1"});
    file("_masktype.txt", {"0", "1", "1"}, true);  // a final line break: one more picture is read
    std::filesystem::remove(dir / "assets/data/maptext/map7/map7_offsetx.txt");
    rider(170, 70);
    EXPECT_EQ(maskNumbers->length(), W * H) << "a run past the map is cut there";
    EXPECT_NE(traces.find("map7_xmask.txt: its runs cover more than the map's 6000 cells"), std::string::npos) << traces;
    EXPECT_NE(traces.find("ERROR: File does not exist at: "), std::string::npos);
    EXPECT_NE(traces.find("map7_offsetx.txt"), std::string::npos);
    EXPECT_EQ(get("NEWMASK", "_ImgListMask").array()->length(), 4);
    EXPECT_EQ(get("NEWMASK", "_ListXPOS").array()->get(2).toNumber(), 1920);
    step();
    EXPECT_EQ(shown().size(), 1u) << "every cell calls for mask 2, anchored at the top-left cell";

    // Without a map width the anchor pass cannot tell rows apart: no anchors, a trace, no failure.
    setGame(gameattr::Scene_Width, 0);
    traces.clear();
    rider(170, 70);
    EXPECT_EQ(get("NEWMASK", "_ListXPOS").array()->get(2).toNumber(), -1);
    EXPECT_NE(traces.find("Scene_Width is not a positive number"), std::string::npos) << traces;
    step();
}

// The sample's masks on map0 and map1: each one, attached where a cell calls
// for it, covers the very pixels of the map pictures it was cut from.
TEST_F(MaskTest, SampleMasksLieOverTheSceneryTheyShow) {
    FileSystem::setWorkingDirectory(WG_BINARY_DIR);
    for (const char* map : {"map0", "map1"}) {
        SCOPED_TRACE(map);
        setGame(gameattr::MAP_CHOOSER, map);
        std::vector<std::string> levels;
        ASSERT_EQ(scripts::MapTable::read(map, "_id.txt", "_xid.txt", W * H, levels), "");
        for (int i = 0; i < W * H; ++i) tileID->set(i, levels[i]);
        rider(16, 16);
        auto types = get("NEWMASK", "_ListMaskType").array();
        ASSERT_GT(types->length(), 1);
        std::vector<std::shared_ptr<platform::media::BitmapData>> views;
        for (int k = 0; k < 30; ++k)
            views.push_back(DataUtils::getImageData(std::string(map) + "/view_" + std::to_string(k) + ".png"));
        auto partsA = get("NEWMASK", "_ListDupMaskA").array(), partsB = get("NEWMASK", "_ListDupMaskB").array();
        int checked = 0;
        for (int m = 1; m < types->length(); ++m) {
            // The masks laid at their anchor: alone, or as a part of a composite;
            // a rail's only while the skater is behind it.
            std::string type = types->get(m).toText();
            if (type != "1" && type != "5" && type != "7") continue;
            auto calls = [&](int n) {
                if (n == m) return true;
                int t = static_cast<int>(types->get(n).toNumber());
                bool composite = t == 2 || t == 6 || t == 8;
                return composite && (partsA->get(n).toNumber() == m || partsB->get(n).toNumber() == m);
            };
            int cell = -1;
            for (int i = 0; i < W * H && cell < 0; ++i) {
                int n = static_cast<int>(maskNumbers->get(i).toNumber());
                if (n > 0 && n < types->length() && calls(n)) cell = i;
            }
            ASSERT_GE(cell, 0) << "mask " << m << " is called for by some cell";
            rider((cell % W) * 32 + 16, (cell / W) * 32 + 16);
            set("RAIL", "_PlayerInTILEPOSX", 0.3);
            set("RAIL", "_PlayerInTILEPOSY", 0.3);
            step();
            auto now = shown();
            auto laid = std::find_if(now.begin(), now.end(), [&](const Shown& s) { return s.mask == m; });
            ASSERT_NE(laid, now.end()) << "mask " << m;
            auto pic = get("NEWMASK", "_ImgListMask").array()->get(m).objectAs<platform::media::BitmapData>();
            int opaque = 0, same = 0;
            for (int py = 0; py < pic->height(); ++py)
                for (int px = 0; px < pic->width(); ++px) {
                    uint32_t p = pic->getPixel32(px, py);
                    if ((p >> 24) != 0xFF) continue;
                    int X = laid->x + px, Y = laid->y + py;
                    if (X < 0 || Y < 0 || X >= 6 * 1024 || Y >= 5 * 704) continue;
                    ++opaque;
                    same += views[(Y / 704) * 6 + X / 1024]->getPixel32(X % 1024, Y % 704) == p;
                }
            EXPECT_GT(opaque, 100) << "mask " << m;
            EXPECT_GT(same, opaque * 9 / 10) << "mask " << m << ": " << same << " of " << opaque;
            ++checked;
        }
        EXPECT_GT(checked, 0);
    }
    EXPECT_TRUE(traces.find("ERROR") == std::string::npos) << traces;
}

// map0 calls for a mask of every type somewhere, and each is laid over the
// skater there as its type says: composites in two parts, rails only from
// behind, a trench's near edge on his own layer until he jumps above it.
TEST_F(MaskTest, SampleMap0HasAMaskOfEveryType) {
    FileSystem::setWorkingDirectory(WG_BINARY_DIR);
    setGame(gameattr::MAP_CHOOSER, "map0");
    std::vector<std::string> levels;
    ASSERT_EQ(scripts::MapTable::read("map0", "_id.txt", "_xid.txt", W * H, levels), "");
    for (int i = 0; i < W * H; ++i) tileID->set(i, levels[i]);
    rider(16, 16);
    auto types = get("NEWMASK", "_ListMaskType").array();
    struct Expect {
        int pictures;
        const char* behind;  // the place in the cell the type asks for, if any
    };
    const std::map<int, Expect> byType = {{1, {1, nullptr}}, {2, {2, nullptr}}, {3, {1, nullptr}}, {4, {1, nullptr}},
                                          {5, {1, "_PlayerInTILEPOSX"}}, {6, {2, "_PlayerInTILEPOSX"}},
                                          {7, {1, "_PlayerInTILEPOSY"}}, {8, {2, "_PlayerInTILEPOSY"}}};
    for (const auto& [type, want] : byType) {
        SCOPED_TRACE("type " + std::to_string(type));
        int cell = -1;
        for (int i = 0; i < W * H && cell < 0; ++i) {
            int m = static_cast<int>(maskNumbers->get(i).toNumber());
            if (m > 0 && types->get(m).toNumber() == type) cell = i;
        }
        ASSERT_GE(cell, 0) << "no cell calls for a mask of this type";
        int ground = -16 * std::stoi(levels[static_cast<std::size_t>(cell)]);
        rider((cell % W) * 32 + 16, (cell / W) * 32 + 16);
        set("PHYSIC", "_HEIGHT", ground);
        set("GROUND", "_GROUND", ground);
        if (want.behind) set("RAIL", want.behind, 0.3);
        step();
        auto now = shown();
        ASSERT_EQ(static_cast<int>(now.size()), want.pictures);
        for (const Shown& s : now) EXPECT_EQ(s.layer, 1);
        if (type == 3 || type == 4) {
            // Above the edge he is drawn over it.
            set("PHYSIC", "_HEIGHT", ground + 16);
            steps(2);
            now = shown();
            ASSERT_EQ(now.size(), 1u);
            EXPECT_EQ(now[0].layer, 0);
        }
        if (want.behind) {
            // In front of the rail, nothing hides him.
            set("RAIL", want.behind, 0.6);
            steps(2);
            EXPECT_TRUE(shown().empty());
        }
    }
}

}  // namespace
