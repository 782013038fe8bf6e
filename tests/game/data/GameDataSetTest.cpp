// Walks the generated sample data set the way the game reads it: behaviour
// classes and the attributes the data configures, every file a list names,
// frame lists against their sheets, and the map tables the loader expands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "platform/media/BitmapData.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/Dynamic.h"
#include "runtime/Reflect.h"
#include "runtime/Unserializer.h"
#include "runtime/Xml.h"
#include "scripts/GameClasses.h"

namespace {

// Ends in a slash so relative paths can be appended directly. It must stay above DATA: objects at
// namespace scope in one source file are initialised in order of definition, and DATA is built
// from it.
const std::string ROOT = std::string(WG_BINARY_DIR) + "/sample/";
const std::string DATA = ROOT + "assets/data/";

// Behaviour classes the data names that later work still has to write:
// none, every class the data names is registered.
const std::set<std::string> NOT_YET_BUILT = {};
// With the set empty this is false for each class, so the test below demands that each one is
// registered. Adding a name reverses the demand for that class: it must then be absent from the
// registry.
bool notYetBuilt(const std::string& cls) { return NOT_YET_BUILT.count(cls) > 0; }

// Binary mode keeps carriage returns and picture bytes as they are on disk. A file that can't be
// opened yields an empty string rather than an error, so callers notice it through a wrong line
// count or a size of -1.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// False for a directory as well as for a missing path, so a folder with the expected name does not
// count as the file.
bool exists(const std::string& path) { return std::filesystem::is_regular_file(path); }

// Lines as the game splits them: at every line break, nothing trimmed.
std::vector<std::string> lines(const std::string& text) {
    // Whatever follows the last break is pushed too, even when it is empty. So "a\nb\n" gives
    // three entries, the last one empty, and an empty text gives one empty entry; the result is
    // never an empty vector.
    std::vector<std::string> out;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            out.push_back(cur);
            cur.clear();
            // Two different break characters in a row count as one break, two equal ones as two.
            // "a\r\n\r\nb" therefore gives "a", "" and "b", and "a\n\nb" gives the same three
            // entries.
            if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) ++i;
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Reads the size from the file header without decoding the picture: a PNG stores width at byte 16
// and height at byte 20, which is why 24 bytes are required. A missing, short or foreign file
// gives -1 for both, which no expected size equals.
std::pair<int, int> pngSize(const std::string& path) {
    std::string b = readFile(path);
    if (b.size() < 24 || b.compare(1, 3, "PNG") != 0) return {-1, -1};
    auto be = [&](std::size_t at) {
        uint32_t v = 0;
        // Big-endian assembly, so the bytes 00 00 04 00 become 1024. The cast to an unsigned byte
        // stops values from 0x80 up being sign-extended where char is signed, which would set all
        // the higher bits.
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
        return static_cast<int>(v);
    };
    return {be(16), be(20)};
}

class GameDataSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // GoogleTest runs this once before the first test of the suite. The class lookups by name
        // in the first test depend on these registrations having been made.
        com::brevant::registerEngineClasses();
        registerRootClasses();
        scripts::registerGameClasses();
    }
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so without generated data
        // each test stops with this one message instead of a long list of missing files.
        ASSERT_TRUE(exists(ROOT + "manifest")) << "the sample data is not generated in " << ROOT;
    }
};

// Works in two passes. The first reads the behaviour declarations into a table by id and compares
// them with the registered classes; the second walks actors and scenes and looks up in that table
// each behaviour they attach. The table must be complete before the second pass starts.
TEST_F(GameDataSetTest, BehaviourClassesAndConfiguredAttributesResolve) {
    rt::Xml behaviors = rt::Xml::parseFile(DATA + "behaviors.xml").firstElement();
    struct Declared {
        std::string cls;
        std::map<std::string, std::string> attributeNames;  // id -> name
    };
    std::map<std::string, Declared> byId;
    for (const rt::Xml& b : behaviors.elements()) {
        Declared d{b.att("class"), {}};
        const rt::Class* cls = rt::findClass(d.cls);
        if (notYetBuilt(d.cls)) {
            EXPECT_EQ(cls, nullptr) << d.cls << " is registered now: take it off the not-yet-built list";
        } else {
            EXPECT_NE(cls, nullptr) << "behavior " << b.att("name") << " names an unknown class " << d.cls;
        }
        for (const rt::Xml& a : b.elements()) {
            // A behaviour may hold a nested snippets element among its attributes; it declares no
            // attribute, so it is passed over.
            if (a.name() == "snippets") continue;
            d.attributeNames[a.att("id")] = a.att("name");
            // The id is already recorded above, so configured values can still be looked up later.
            // Skipping here leaves an unknown class with one failure instead of one more per
            // attribute.
            if (!cls) continue;
            // The data may name an attribute by the field itself, by the attribute's display name
            // or by its field name in the class's attribute list; one match is enough.
            bool found = cls->findField(a.att("name")) != nullptr;
            for (const auto& info : cls->attributes())
                found = found || info.displayName == a.att("name") || info.fieldName == a.att("name");
            EXPECT_TRUE(found) << d.cls << " has no attribute \"" << a.att("name") << "\"";
        }
        // emplace leaves an existing entry alone and reports false, so with a repeated id the
        // first declaration stays in the table and the second is reported.
        EXPECT_TRUE(byId.emplace(b.att("id"), d).second) << "behaviour id " << b.att("id") << " is used twice";
    }

    // Every snippet and sheet the data attaches is declared, and so is each attribute it configures.
    auto checkSnippets = [&](const rt::Xml& owner, const std::string& where) {
        if (!owner.hasNode("snippets")) return;
        for (const rt::Xml& s : owner.node("snippets").elementsNamed("snippet")) {
            auto it = byId.find(s.att("id"));
            // The assertion returns from the lambda only: the remaining snippets of this owner are
            // skipped, while the test goes on with the next actor or scene. It has to be fatal
            // because the loop below dereferences the iterator.
            ASSERT_NE(it, byId.end()) << where << " attaches undeclared behaviour " << s.att("id");
            for (const rt::Xml& a : s.elementsNamed("attribute"))
                EXPECT_TRUE(it->second.attributeNames.count(a.att("id")))
                    << where << " configures attribute " << a.att("id") << " that " << it->second.cls << " does not declare";
        }
    };
    rt::Xml resources = rt::Xml::parseFile(DATA + "resources.xml").firstElement();
    int actors = 0;
    for (const rt::Xml& actor : resources.elementsNamed("actor")) {
        ++actors;
        checkSnippets(actor, "actor type " + actor.att("id"));
        EXPECT_TRUE(byId.count(actor.att("eventsnippetid"))) << "actor type " << actor.att("id") << " has no sheet";
    }
    // The exact count keeps the loop from passing on nothing: if no actor elements were found, the
    // checks inside it would never run.
    EXPECT_EQ(actors, 20);
    rt::Xml scenes = rt::Xml::parseFile(DATA + "scenes.xml").firstElement();
    int sceneCount = 0;
    for (const rt::Xml& s : scenes.elementsNamed("scene")) {
        ++sceneCount;
        // The scene list supplies only the id here. The snippets and the sheet id come from the
        // scene's own file, named after that id.
        rt::Xml scene = rt::Xml::parseFile(DATA + "scene-" + s.att("id") + ".xml").firstElement();
        checkSnippets(scene, "scene " + s.att("id"));
        EXPECT_TRUE(byId.count(scene.att("eventsnippetid"))) << "scene " << s.att("id") << " has no sheet";
        EXPECT_TRUE(exists(DATA + "scene-" + s.att("id") + ".scn"));
    }
    EXPECT_EQ(sceneCount, 9);
}

TEST_F(GameDataSetTest, EveryListedFileExists) {
    rt::Dynamic manifest = rt::Unserializer::run(readFile(ROOT + "manifest"));
    // Fatal, because the loop below takes the array out of the value and needs it to be one.
    ASSERT_TRUE(manifest.isArray());
    std::set<std::string> listed;
    for (const rt::Dynamic& entry : manifest.array()->items()) {
        std::string path = entry.anon()->get("path").stringValue();
        // Paths are kept as the manifest spells them, relative to ROOT and starting with
        // "assets/". The lookups below must use the same form, not the DATA prefix.
        listed.insert(path);
        EXPECT_TRUE(exists(ROOT + path)) << "the manifest names a missing file " << path;
    }
    // What the engine fetches by id must be listed: sprite sheets, the font, sounds.
    rt::Xml resources = rt::Xml::parseFile(DATA + "resources.xml").firstElement();
    for (const rt::Xml& sprite : resources.elementsNamed("sprite"))
        for (const rt::Xml& anim : sprite.elementsNamed("anim")) {
            std::string path = "assets/graphics/1x/sprite-" + sprite.att("id") + "-" + anim.att("id") + ".png";
            EXPECT_TRUE(listed.count(path)) << path;
            // The picture's real size must equal the declared one. A missing file reads as -1 by
            // -1 and so fails here too.
            auto [w, h] = pngSize(ROOT + path);
            EXPECT_EQ(w, std::stoi(anim.att("width"))) << path;
            EXPECT_EQ(h, std::stoi(anim.att("height"))) << path;
        }
    for (const rt::Xml& sound : resources.elementsNamed("sound"))
        EXPECT_TRUE(listed.count("assets/sfx/sound-" + sound.att("id") + ".ogg")) << sound.att("id");
    for (const char* f : {"assets/graphics/1x/font-98.fnt", "assets/graphics/1x/font-98.png",
                          "assets/graphics/default-font.fnt", "assets/graphics/default-font.png",
                          "assets/data/sound/intro_all.ogg", "assets/data/sound/menu.ogg", "assets/data/sound/music_1.ogg",
                          "assets/data/sound/music_2.ogg", "assets/data/sound/beat_1.ogg", "assets/data/sound/beat_2.ogg"})
        EXPECT_TRUE(listed.count(f)) << f;

    // Pictures and tables the screens read straight from the folder.
    std::vector<std::string> screens = {
        "menu/intro/intro.png", "menu/intro/start.png", "menu/intro/nosave.png", "menu/intro/k_nosave.png",
        "testsave.png", "testsave.txt", "menu/menu.png", "menu/menu_nosave.png", "menu/intro/create.png",
        "menu/intro/create2.png", "menu/intro/k_create2.png", "menu/sk8er.png", "menu/controller.png",
        "menu/controller/config.png", "menu/controller/gamepad1.png", "menu/controller/gamepad2.png",
        "menu/controller/duplicate.png", "menu/controller/complete0.png", "menu/controller/complete1.png",
        "menu/x.png", "menu/over/endgame.png", "menu/gapinfo1.png", "menu/gapinfo2.png", "BG_Tile.png",
        "ui/tune.png", "ui/gap.png", "ui/gapnum.png", "ui/gap_plus.png", "menu/ui_trickmem.png",
        "menu/ui_trickmemlock.png", "menu/start/resume.png", "menu/start/map.png", "menu/start/menu.png",
        "menu/start/setting.png", "menu/setting/yesno.png", "menu/setting/k_yesno.png", "menu/feedback.png",
        "menu/k_feedback.png", "map0/thumb.png"};
    // Each name is needed plain and with the k_ prefix: eight names, sixteen pictures.
    for (const char* k : {"", "k_"}) {
        for (const char* f : {"map", "playshow", "playselect", "unlock", "yesno", "notenough"})
            screens.push_back(std::string("menu/over/") + k + f + ".png");
        for (const char* f : {"settings", "settings_nosave"}) screens.push_back(std::string("menu/setting/") + k + f + ".png");
    }
    for (const char* id : {"0", "0a", "0b", "1", "1a", "1b", "1c", "1d", "2", "2a", "2b", "2c", "2d", "3", "3a", "3b", "3c"})
        for (const char* k : {"", "k_"}) screens.push_back(std::string("menu/how/") + k + id + ".png");
    for (const char* id : {"0a", "0b", "1", "1a", "1c", "1d", "2a", "2b", "2d"})
        screens.push_back(std::string("menu/how/g_") + id + ".png");
    // Not the same ids as the g_ group above: 2c is required with kg_ but not with g_, so the two
    // loops can't share one list.
    for (const char* id : {"0a", "0b", "1", "1a", "1c", "1d", "2a", "2b", "2c", "2d"})
        screens.push_back(std::string("menu/how/kg_") + id + ".png");
    // These are looked for on disk only; unlike the files above, they need not appear in the
    // manifest.
    for (const auto& f : screens) EXPECT_TRUE(exists(DATA + f)) << f;
    EXPECT_EQ(pngSize(DATA + "menu/intro/intro.png"), std::make_pair(1024, 704));

    // The numbers count entries as lines() returns them, so a final line break adds one: ten lines
    // of text that end in a break would count as eleven.
    const std::pair<const char*, std::size_t> tables[] = {{"text/pts.txt", 10},          {"text/gap.txt", 10},
                                                          {"text/set_textList.txt", 150}, {"text/set_defaultList.txt", 150},
                                                          {"menu/xoffset_x.txt", 24},     {"menu/xoffset_y.txt", 24}};
    for (const auto& [f, n] : tables) EXPECT_EQ(lines(readFile(DATA + f)).size(), n) << f;
}

TEST_F(GameDataSetTest, FrameListsMatchTheirSheets) {
    // A list with a final line break would gain an empty entry: a stray master entry or row.
    auto list = [](const std::string& f) {
        auto l = lines(readFile(DATA + f));
        for (const auto& e : l) EXPECT_FALSE(e.empty()) << f << " has an empty line";
        return l;
    };
    // The names mostly come out of list files, so the ending is tested as well as the size. A
    // wrong entry, such as a text file's name, then fails with a clear message.
    auto sheet = [](const std::string& f, int w, int h) {
        EXPECT_TRUE(f.size() > 4 && f.compare(f.size() - 4, 4, ".png") == 0) << f;
        EXPECT_EQ(pngSize(DATA + f), std::make_pair(w, h)) << f;
    };
    auto master = list("animtext/master.txt");
    auto reg = list("animtext/img_reg.txt"), swi = list("animtext/img_swi.txt");
    // The three lists are parallel: entry i of each belongs together. The assertions are fatal
    // because the loop below indexes reg and swi by master's length.
    ASSERT_EQ(reg.size(), master.size());
    ASSERT_EQ(swi.size(), master.size());
    EXPECT_LE(master.size(), 35u) << "the loading bar has room for 35 entries";
    std::set<std::string> keys;
    for (std::size_t i = 0; i < master.size(); ++i) {
        // Each master entry is itself the path of another list under DATA, with one row of the
        // sheets per line. Twelve lines, for example, call for two sheets of 32 * 75 = 2400 by 12
        // * 75 = 900 pixels.
        auto rows = list(master[i]);
        for (const auto& r : rows) keys.insert(r);
        sheet(reg[i], 32 * 75, static_cast<int>(rows.size()) * 75);
        sheet(swi[i], 32 * 75, static_cast<int>(rows.size()) * 75);
    }
    // A few keys the animation composes, on flat ground, on ramps and in the air.
    for (const char* k : {"flat_none_pushhold3", "flat_none_duck4", "flat_none_ghost0", "trans_up_landend2",
                          "trans_left_nolridehighright0", "air_board_nolfall2", "air_heel_nolhang1"})
        EXPECT_TRUE(keys.count(k)) << k;
    // Keys from all row lists go into one set, so this counts distinct keys. A key repeated in two
    // lists adds nothing, and a misspelt one shifts the total.
    EXPECT_EQ(keys.size(), 433u);
    sheet("anim/anim_nolland.png", 32 * 75, static_cast<int>(list("animtext/anim_nolland.txt").size()) * 75);
    // Both dimensions come from lists here: the first gives the columns, the second the rows, each
    // 75 pixels per entry.
    sheet("anim/allgrind2.png", static_cast<int>(list("animtext/anim_grind1.txt").size()) * 75,
          static_cast<int>(list("animtext/anim_grind_all.txt").size()) * 75);
    sheet("anim/bail_all.png", 8 * 75, static_cast<int>(list("animtext/anim_bail.txt").size()) * 75);
    auto boards = list("animtext/anim_board.txt");
    EXPECT_EQ(boards.size(), 32u);
    for (const auto& b : boards) sheet("board/" + b + ".png", 1000, 350);
}

TEST_F(GameDataSetTest, RecolouredPicturesCarryOnlyTheirPartsInPaletteColours) {
    const std::set<uint32_t> palette = {
        0xE1A989, 0x976A46, 0x654018, 0xFBD9A9, 0xC17053, 0x583806, 0xA37704, 0xDCC869, 0xDC7D4D, 0xB7BABD,
        0x181409, 0xE1E6E3, 0x4A4945, 0x4CD726, 0x830D0D, 0x0F2BCA, 0xE9EC66, 0x6BA4E6, 0xA8A8A8, 0x232323,
        0xD5C38C, 0x0B501C, 0x162F71, 0x252525, 0x6E5920, 0x27A305, 0xD11717, 0x2F4BE6, 0xE0E611, 0xD5AD2F,
        0x00E14F, 0x27D1FF, 0xFF7FE3, 0xDFDFDF, 0xF0F014, 0xE1772D, 0x000099};
    // Each of these also has to be in the palette above, since the scan below reports palette
    // colours only.
    const uint32_t skin = 0xE1A989, hair = 0x583806, shirt = 0xE1E6E3, pants = 0x6BA4E6, shoes = 0x252525, deck = 0xD5AD2F;
    auto paletteColoursIn = [&](const std::string& f) {
        auto image = platform::media::BitmapData::fromPngFile(DATA + f);
        std::set<uint32_t> seen;
        const uint32_t* p = image->data();
        // Pixels are read as alpha in the top byte and colour in the lower 24 bits. Only fully
        // opaque pixels with an exact palette colour are collected, so blended edges and other
        // scenery colours do not count.
        for (int i = 0; i < image->width() * image->height(); ++i)
            if ((p[i] >> 24) == 0xFF && palette.count(p[i] & 0xFFFFFF)) seen.insert(p[i] & 0xFFFFFF);
        return seen;
    };
    // The sets are compared for equality, so a missing part fails, and so does a single stray
    // pixel in another palette colour.
    EXPECT_EQ(paletteColoursIn("menu/sk8er.png"), (std::set<uint32_t>{skin, hair, shirt, pants, shoes, deck}));
    EXPECT_EQ(paletteColoursIn("menu/intro/intro.png"), (std::set<uint32_t>{pants, shoes}));
    EXPECT_EQ(paletteColoursIn("board/board_d0.png"), (std::set<uint32_t>{deck}));
    EXPECT_EQ(paletteColoursIn("anim/bail_all.png"), (std::set<uint32_t>{skin, hair, shirt, pants, shoes}));
    EXPECT_EQ(paletteColoursIn("anim/reg_flat_1.png"), (std::set<uint32_t>{skin, hair, shirt, pants, shoes, deck}));
}

TEST_F(GameDataSetTest, MapTablesHoldEveryCellTheLoaderReads) {
    const std::set<int> kinds = {27, 28, 38, 39, 40, 41, 42, 43, 44, 45, 54, 56, 57};
    for (const std::string m : {"map0", "map1"}) {
        std::string dir = DATA + "maptext/" + m + "/" + m;
        auto masks = lines(readFile(dir + "_masktype.txt"));
        const int maskCount = static_cast<int>(masks.size());
        // Expands a run-length table kept in two parallel files: values 27 and 38 with counts 3
        // and 2 become 27, 27, 27, 38, 38. Neither file may end in a line break when both are read
        // to the end, because std::stoi throws on an empty entry.
        auto expand = [&](const char* value, const char* count) {
            auto v = lines(readFile(dir + value)), c = lines(readFile(dir + count));
            EXPECT_EQ(v.size(), c.size()) << m << value;
            std::vector<int> cells;
            for (std::size_t i = 0; i < v.size() && i < c.size(); ++i)
                for (int k = 0; k < std::stoi(c[i]); ++k) cells.push_back(std::stoi(v[i]));
            EXPECT_EQ(cells.size(), 6000u) << m << value;
            // Pads or cuts to 6000 after a wrong length has been reported, so the loop over the
            // cells below can index all six tables without leaving their bounds.
            cells.resize(6000, 0);
            return cells;
        };
        auto kind = expand("_set.txt", "_xset.txt"), level = expand("_id.txt", "_xid.txt");
        auto rail = expand("_rail.txt", "_xrail.txt"), gap = expand("_gap.txt", "_xgap.txt");
        auto mask = expand("_mask.txt", "_xmask.txt"), anchor = expand("_anchor.txt", "_xanchor.txt");
        for (int i = 0; i < 6000; ++i) {
            EXPECT_TRUE(kinds.count(kind[i])) << m << " cell " << i << " kind " << kind[i];
            EXPECT_TRUE(rail[i] >= -1 && rail[i] <= 11) << m << " cell " << i;
            EXPECT_TRUE(gap[i] >= -1 && gap[i] <= 19) << m << " cell " << i;
            // Either -1 or a real mask number. Zero is refused here, though the anchor table in
            // the next check may hold it.
            EXPECT_TRUE(mask[i] >= -1 && mask[i] < maskCount && mask[i] != 0) << m << " cell " << i;
            EXPECT_TRUE(anchor[i] >= -1 && anchor[i] < maskCount) << m << " cell " << i;
        }
        // The player starts at cell (5, 15): flat ground of level 0.
        EXPECT_EQ(kind[15 * 100 + 5], 27) << m;
        EXPECT_EQ(level[15 * 100 + 5], 0) << m;
        EXPECT_EQ(masks[0], "0") << m << ": mask 0 is the dummy that short tables fall back to";
        // These tables are parallel to the mask types, one line per mask, so a mask added to one
        // must be added to all of them.
        for (const char* f : {"_maska.txt", "_maskb.txt", "_offsetx.txt", "_offsety.txt"})
            EXPECT_EQ(lines(readFile(dir + f)).size(), masks.size()) << m << f;
        for (int k = 0; k < maskCount; ++k)
            EXPECT_TRUE(exists(DATA + m + "/mask/" + std::to_string(k) + ".png")) << m << " mask " << k;
        auto pictures = lines(readFile(DATA + m + "/list.txt"));
        // Fatal, because the loop below reads the first thirty entries by index; later entries are
        // allowed but not looked at.
        ASSERT_GE(pictures.size(), 30u) << m;
        for (int k = 0; k < 30; ++k) {
            EXPECT_EQ(pngSize(DATA + m + "/" + pictures[static_cast<std::size_t>(k)]), std::make_pair(1024, 704))
                << m << " picture " << k;
        }
        // Drops the "map" prefix, so "map1" looks in folder "1". The twenty pictures, 0 to 19,
        // match the highest gap number the cell check above accepts.
        std::string number = m.substr(3);
        for (int g = 0; g < 20; ++g)
            EXPECT_TRUE(exists(DATA + "menu/over/" + number + "/" + std::to_string(g) + ".png")) << m << " gap " << g;
    }
}

TEST_F(GameDataSetTest, SceneryMasksRepeatTheMapPictureWhereTheyStand) {
    // A mask is laid over the skater at its anchor plus offsets: it must show
    // exactly the scenery the map's pictures show there.
    for (const std::string m : {"map0", "map1"}) {
        std::string dir = DATA + "maptext/" + m + "/" + m;
        auto types = lines(readFile(dir + "_masktype.txt"));
        auto xs = lines(readFile(dir + "_offsetx.txt")), ys = lines(readFile(dir + "_offsety.txt"));
        auto values = lines(readFile(dir + "_anchor.txt")), counts = lines(readFile(dir + "_xanchor.txt"));
        auto levelValues = lines(readFile(dir + "_id.txt")), levelCounts = lines(readFile(dir + "_xid.txt"));
        std::vector<int> anchor, level;
        // The same run-length expansion as in the previous test, but without padding. It needs a
        // count line for each value line.
        for (std::size_t i = 0; i < values.size(); ++i) anchor.insert(anchor.end(), std::stoul(counts[i]), std::stoi(values[i]));
        for (std::size_t i = 0; i < levelValues.size(); ++i)
            level.insert(level.end(), std::stoul(levelCounts[i]), std::stoi(levelValues[i]));
        auto pictureNames = lines(readFile(DATA + m + "/list.txt"));
        std::map<int, std::shared_ptr<platform::media::BitmapData>> pictures;
        auto mapPixel = [&](int x, int y) -> uint32_t {
            // The map is a mosaic of 1024 by 704 pictures, six to a row. Point (2000, 800) lies in
            // picture 1 * 6 + 1 = 7, at (976, 96) inside it.
            int k = (y / 704) * 6 + x / 1024;
            // The reference points into the cache, so the picture loaded below is stored there and
            // each one is decoded once per map, not once per pixel.
            auto& p = pictures[k];
            if (!p) p = platform::media::BitmapData::fromPngFile(DATA + m + "/" + pictureNames[static_cast<std::size_t>(k)]);
            return p->getPixel32(x % 1024, y % 704);
        };
        // Starts at 1 because mask 0 is the dummy and stands nowhere on the map.
        for (std::size_t k = 1; k < types.size(); ++k) {
            // Finds the first cell anchored to this mask; further cells using the same mask are
            // not compared. Masks of another type, or without an anchor cell, are skipped.
            auto cell = std::find(anchor.begin(), anchor.end(), static_cast<int>(k));
            if (types[k] != "1" || cell == anchor.end()) continue;
            int i = static_cast<int>(cell - anchor.begin()), c = i % 100, r = i / 100;
            // Isometric placement: a step in column moves 32 right and 16 down, a step in row 32
            // left and 16 down, and each level adds 16 to y. Column 5, row 15 at level 0 gives x =
            // 1920 - 320 = 1600 and y = 320, before the mask's own offsets.
            int x0 = 1920 + 32 * (c - r) + std::stoi(xs[k]), y0 = 16 * (c + r) + 16 * level[static_cast<std::size_t>(i)] + std::stoi(ys[k]);
            auto mask = platform::media::BitmapData::fromPngFile(DATA + m + "/mask/" + std::to_string(k) + ".png");
            int opaque = 0, same = 0;
            for (int y = 0; y < mask->height(); ++y)
                for (int x = 0; x < mask->width(); ++x) {
                    uint32_t p = mask->getPixel32(x, y);
                    if ((p >> 24) != 0xFF) continue;
                    ++opaque;
                    // Adds one for a match. The whole 32-bit value is compared, so the map pixel
                    // must be fully opaque too.
                    same += mapPixel(x0 + x, y0 + y) == p;
                }
            // Without a minimum, a blank mask would pass the next check, since 0 out of 0
            // satisfies it.
            EXPECT_GT(opaque, 100) << m << " mask " << k;
            // Up to about five percent of the opaque pixels may differ: of 1000, at least 950 must
            // match. The integer division rounds the limit down.
            EXPECT_GE(same, opaque * 95 / 100) << m << " mask " << k << " does not line up with the map picture";
        }
    }
}

}  // namespace
