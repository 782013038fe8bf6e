#include "FrontEndFixture.h"

#include "scripts/loader/LookPictures.h"
#include "scripts/loader/SceneEvents_14.h"
#include "scripts/GameAttributes.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"

namespace gameattr = scripts::gameattr;

namespace {

using scripts::LookPictures;
using scripts::SceneEvents_14;

constexpr uint32_t OPAQUE = 0xFF000000u;

// The main menu reached through the real loading scene, on small frame data
// whose cells are painted in the default skin colour.
class MenuCreatorTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        smallFrameData(OPAQUE | LookPictures::DEFAULTS[0]);
    }
    void toMenu() {
        start();
        tap(SPACE);
        ASSERT_TRUE(runUntilScene(14));
        frames(2);
    }
    std::shared_ptr<SceneEvents_14> menu() const {
        auto b = std::dynamic_pointer_cast<com::brevant::behavior::BehaviorManager>(engine->behaviors);
        auto found = b ? b->find("SceneEvents_14") : nullptr;
        return found ? std::dynamic_pointer_cast<SceneEvents_14>(found->script) : nullptr;
    }
    void openCreator() {
        tap(RIGHT);
        tap(SPACE);
    }
    // Confirms and waits for the rebuilt menu.
    void confirm() {
        tap(KEY_P);
        frames(5);
        ASSERT_TRUE(runUntilScene(14));
        frames(2);
    }
};

// Selector moves: left and right wrap within a row, up and down change rows.
TEST_F(MenuCreatorTest, SelectorMoves) {
    toMenu();
    auto m = menu();
    ASSERT_TRUE(m);
    struct Step {
        int key;
        double selector;
    } steps[] = {{RIGHT, 1}, {RIGHT, 0}, {DOWN, 2}, {LEFT, 4}, {RIGHT, 2}, {RIGHT, 3}, {UP, 1},
                 {KEY_Z, 3}, {KEY_T, 4}, {SHIFT, 1}, {KEY_C, 0}, {UP, 2}, {DOWN, 0}};
    for (const Step& s : steps) {
        tap(s.key);
        EXPECT_EQ(m->_Selector, s.selector) << "after key " << s.key;
    }
    // Holding a direction moves once.
    keyDown(RIGHT);
    frames(10);
    keyUp(RIGHT);
    frames(1);
    EXPECT_EQ(m->_Selector, 1);
}

// Entries lead to their scenes; the creator stays shut while saving does not work.
TEST_F(MenuCreatorTest, EntriesAndNoSave) {
    toMenu();
    Script::setGameAttribute(gameattr::NOSAVE, true);
    openCreator();
    EXPECT_FALSE(menu()->_CHANGESK8ER);
    tap(DOWN);  // settings
    tap(SPACE);
    EXPECT_TRUE(runUntilScene(15, 100));
}

// In the creator: parts and palette positions wrap, every step previews,
// the stance toggles with Q (and S only on the keyboard), and the look icon
// follows the part.
TEST_F(MenuCreatorTest, CreatorControls) {
    toMenu();
    openCreator();
    auto m = menu();
    ASSERT_TRUE(m->_CHANGESK8ER);
    EXPECT_EQ(m->_CLOTHSTATE, 0);
    std::vector<std::string> announced;
    for (const char* name : {"_ColorPosSKIN", "_colorSKIN"})
        m->addPropertyChangeListener(name, rt::Dynamic(), rt::Function([&announced, name](const rt::Args& a) {
                                         announced.push_back(std::string(name) + "=" + a[0].toText());
                                         return rt::Dynamic();
                                     }));
    tap(LEFT);  // skin position 0 -> 4
    EXPECT_EQ(m->_ColorPosSKIN, 4);
    EXPECT_EQ(announced, (std::vector<std::string>{"_ColorPosSKIN=4", "_colorSKIN=" + std::to_string(0xC17053)}));
    EXPECT_EQ(m->_colorSKIN, 0xC17053);
    EXPECT_EQ(m->_colorSWAP, 0xC17053);
    EXPECT_EQ(m->_ListColorPOS->get(0).toNumber(), 4);
    tap(UP);  // part 0 -> 5
    EXPECT_EQ(m->_CLOTHSTATE, 5);
    for (int i = 0; i < 8; ++i) tap(RIGHT);  // deck wraps back to 0
    EXPECT_EQ(m->_ColorPosDECK, 0);
    tap(DOWN);
    tap(DOWN);  // part 5 -> 0 -> 1
    EXPECT_EQ(m->_CLOTHSTATE, 1);
    for (int i = 0; i < 6; ++i) tap(KEY_T);
    EXPECT_EQ(m->_ColorPosHAT, 0);
    // The look icon shows the current part.
    auto icons = Script::getActorsOfType(Script::getActorType(172)).array();
    ASSERT_TRUE(icons && icons->length() == 1);
    auto icon = icons->get(0).objectAs<com::brevant::models::Actor>();
    EXPECT_EQ(icon->getCurrentFrame(), 1);

    EXPECT_FALSE(game(gameattr::GOOFY).toFlag());
    tap(KEY_Q);
    EXPECT_TRUE(game(gameattr::GOOFY).toFlag());
    EXPECT_EQ(game(gameattr::GameSETTINGS).array()->get(9).toNumber(), 1);
    EXPECT_EQ(m->_txtGOOFY, "GOOFY");
    tap(KEY_S);  // the gamepad was chosen: S does nothing
    EXPECT_TRUE(game(gameattr::GOOFY).toFlag());

    // Leaving drops the colours but keeps the stance.
    tap(KEY_W);
    frames(40);
    ASSERT_TRUE(runUntilScene(14));
    frames(2);
    EXPECT_FALSE(menu()->_CHANGESK8ER);
    EXPECT_EQ(menu()->_Selector, 0);
    EXPECT_TRUE(game(gameattr::GOOFY).toFlag());
    EXPECT_EQ(stored("skin", "color").toNumber(), 0xE1A989);
}

// Confirming rewrites the pictures in the chosen colours beside the stores,
// saves the colours and stance, rebuilds the frame maps and reloads the menu.
// A second recolouring starts from what the pictures carry.
TEST_F(MenuCreatorTest, ConfirmRecoloursAndRebuilds) {
    toMenu();
    openCreator();
    tap(RIGHT);  // skin position 1
    auto m = menu();
    EXPECT_EQ(m->_colorSKIN, 0x976A46);
    tap(KEY_P);
    EXPECT_TRUE(m->_WAIT);
    EXPECT_FALSE(m->_CHANGESK8ER);
    // Space and Enter do nothing while the pictures are rewritten.
    tap(SPACE);
    EXPECT_EQ(sceneID(), 14);
    ASSERT_TRUE(runUntilScene(14));
    frames(60);
    ASSERT_TRUE(runUntilScene(14));

    EXPECT_EQ(stored("skin", "color").toNumber(), 0x976A46);
    EXPECT_EQ(stored("pos", "color").array()->get(0).toNumber(), 1);
    EXPECT_EQ(stored("goofy", "settings").toNumber(), 0);
    // The frames now carry the new skin; the game's own sheets are untouched.
    EXPECT_EQ(frame(gameattr::MAP_ALLAnim, "rowBdir5", 10, 10), OPAQUE | 0x976A46);
    EXPECT_EQ(frame(gameattr::MAP_ALLAnim_SWITCH, "rowAdir1", 10, 10), OPAQUE | 0x976A46);
    EXPECT_EQ(frame(gameattr::MAP_GrindAnim, "grind_none_a_bdir0", 10, 10), OPAQUE | 0x976A46);
    EXPECT_EQ(frame(gameattr::MAP_ALLAnim, "bailrowdir3", 10, 10), OPAQUE | 0x976A46);
    // Boards change only in the deck colour: their skin-coloured cells stay.
    EXPECT_EQ(frame(gameattr::MAP_BoardAnim, "flip0_a0_dir0", 10, 10), OPAQUE | 0xE1A989);
    auto own = platform::media::BitmapData::fromPngFile(dataPath("anim/r1.png"));
    EXPECT_EQ(own->getPixel32(10, 10), OPAQUE | 0xE1A989);
    EXPECT_TRUE(std::filesystem::exists(storage + "/looks/anim/r1.png"));
    EXPECT_EQ(LookPictures::colorsOf("anim/r1.png")[0], 0x976A46);

    // The data copied again over the install does not part pictures and colours.
    smallFrameData(OPAQUE | LookPictures::DEFAULTS[0]);
    openCreator();
    tap(RIGHT);  // skin position 2
    confirm();
    EXPECT_EQ(frame(gameattr::MAP_ALLAnim, "rowBdir5", 10, 10), OPAQUE | 0x654018);
    EXPECT_EQ(stored("skin", "color").toNumber(), 0x654018);
}

// Store and pictures apart (the looks folder lost, the store kept): the
// loader takes the pictures' colours into the store.
TEST_F(MenuCreatorTest, LoaderMatchesTheStoreToThePictures) {
    AttributeSaving::saveData("ver", 2, "color");
    AttributeSaving::saveData("skin", 0x654018, "color");
    AttributeSaving::saveData("pos", rt::Array::make({2, 0, 0, 0, 0, 0}), "color");
    start();
    EXPECT_EQ(stored("skin", "color").toNumber(), 0xE1A989);
    EXPECT_EQ(stored("pos", "color").array()->get(0).toNumber(), 0);
}

// A storage folder that cannot take the pictures: each write is traced and
// fails, nothing breaks, and the pictures keep the colours they carry.
TEST_F(MenuCreatorTest, UnwritablePicturesFolder) {
    toMenu();
    std::filesystem::create_directories(storage);
    std::ofstream(storage + "/looks") << "in the way";
    openCreator();
    tap(RIGHT);
    ::testing::internal::CaptureStdout();
    tap(KEY_P);
    bool back = runUntilScene(14);
    frames(60);
    back = back && runUntilScene(14);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(back);
    EXPECT_NE(out.find("ERROR: "), std::string::npos);
    EXPECT_EQ(LookPictures::colorsOf("menu/sk8er.png")[0], 0xE1A989);
    EXPECT_EQ(frame(gameattr::MAP_ALLAnim, "rowBdir5", 10, 10), OPAQUE | 0x976A46);
}

}  // namespace

namespace {

// The creator's flag and the list of colour places it keeps are fields a
// script may write apart: a swap with the flag on and no list changes the
// look without storing the place, and a later swap with a list stores it.
TEST_F(MenuCreatorTest, SwapWithTheFlagSetBeforeItsListStoresNoPlace) {
    toMenu();
    auto m = menu();
    ASSERT_TRUE(m);
    const rt::Ref<rt::Object> held = m;
    struct Row {
        const char* field;
        rt::Dynamic value;
    };
    // An object that is no list stores null, as null does: the swap sees no list either way.
    const Row rows[] = {{"_ListColorPOS", rt::Dynamic()},
                        {"_ListColorPOS", rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<rt::Object>()))}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        rt::setField(held, row.field, row.value);
        rt::setField(held, "_CHANGESK8ER", true);
        rt::setField(held, "_CLOTHSTATE", 0);
        EXPECT_NO_THROW(rt::callMethod(held, "_customEvent_swap", {}));
        EXPECT_TRUE(rt::getField(held, "_ListColorPOS").isNull());
    }
    rt::setField(held, "_ListColorPOS", rt::Array::make({0, 0, 0, 0, 0, 0}));
    rt::callMethod(held, "_customEvent_swap", {});
    EXPECT_EQ(rt::getField(held, "_ListColorPOS").array()->length(), 6);
    rt::setField(held, "_CHANGESK8ER", false);
}

}  // namespace
