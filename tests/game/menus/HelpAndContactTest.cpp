/*
 * Checks the help pages and the contact screen, the two scenes that lead back to the menu. The
 * help part tests the choice of picture files as a plain function, then walks through pages and
 * sub-pages and compares the name of the picture on the HUD after each key. The contact part moves
 * a marker over five addresses and confirms one, with the addresses replaced so that opening them
 * is refused and only leaves a trace. Both sheets belong to the entered scene and are released
 * before the engine goes down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/menus/ScreenFixture.h"
#include "scripts/menus/SceneEvents_13.h"
#include "scripts/menus/SceneEvents_16.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

using scripts::SceneEvents_13;
using scripts::SceneEvents_16;

constexpr int HELP = 13;
constexpr int CONTACT = 16;
constexpr int MENU = 14;

// Every picture's file for each layout and stance.
TEST(HelpPictureFiles, EachVariant) {
    // One row per picture, with the expected file name for each combination of the keyboard and
    // goofy flags.
    struct Case {
        const char* id;
        const char* keysGoofy;
        const char* keys;
        const char* goofy;
        const char* neither;
    };
    // A picture has a special file only for some combinations and otherwise falls back to a
    // plainer one. "2c" has "kg_2c" and "k_2c", but goofy without keyboard gives plain "2c", while
    // "2d" has "g_2d" for that case.
    for (Case c : {Case{"0", "k_0", "k_0", "0", "0"}, Case{"0a", "kg_0a", "k_0a", "g_0a", "0a"},
                   Case{"1", "kg_1", "k_1", "g_1", "1"}, Case{"1b", "k_1b", "k_1b", "1b", "1b"},
                   Case{"2", "k_2", "k_2", "2", "2"}, Case{"2c", "kg_2c", "k_2c", "2c", "2c"},
                   Case{"2d", "kg_2d", "k_2d", "g_2d", "2d"}, Case{"3c", "k_3c", "k_3c", "3c", "3c"}}) {
        auto file = [](const char* name) { return std::string("menu/how/") + name + ".png"; };
        EXPECT_EQ(SceneEvents_13::pictureFile(c.id, true, true), file(c.keysGoofy));
        EXPECT_EQ(SceneEvents_13::pictureFile(c.id, true, false), file(c.keys));
        EXPECT_EQ(SceneEvents_13::pictureFile(c.id, false, true), file(c.goofy));
        EXPECT_EQ(SceneEvents_13::pictureFile(c.id, false, false), file(c.neither));
    }
}

// Shared by the page tests. showing() turns the HUD into a short name, so a failed comparison
// prints which picture was up.
class HelpPagesTest : public ScreenFixture {
protected:
    // Kept out of SetUp because the scene reads its options on entry, so a test must be able to
    // set them first.
    void open() {
        enter(HELP);
        help = sheet<SceneEvents_13>("SceneEvents_13");
        ASSERT_TRUE(help);
    }
    void TearDown() override {
        help.reset();
        ScreenFixture::TearDown();
    }
    // Which picture is on the HUD, by attribute; exactly one must be.
    std::string showing() {
        // Pairs a readable name with a pointer to the sheet's member, so one loop can ask all
        // pictures.
        struct Named {
            const char* name;
            SceneEvents_13::ImageInstance SceneEvents_13::*member;
        };
        static const Named all[] = {{"0", &SceneEvents_13::_0},   {"0a", &SceneEvents_13::_0a}, {"0b", &SceneEvents_13::_0b},
                                    {"1", &SceneEvents_13::_1},   {"1a", &SceneEvents_13::_1a}, {"1b", &SceneEvents_13::_1b},
                                    {"1c", &SceneEvents_13::_1c}, {"1d", &SceneEvents_13::_1d}, {"2", &SceneEvents_13::_2},
                                    {"2a", &SceneEvents_13::_2a}, {"2b", &SceneEvents_13::_2b}, {"2c", &SceneEvents_13::_2c},
                                    {"2d", &SceneEvents_13::_2d}, {"3", &SceneEvents_13::_3},   {"3a", &SceneEvents_13::_3a},
                                    {"3b", &SceneEvents_13::_3b}, {"3c", &SceneEvents_13::_3c}};
        std::string on;
        // The condition reads as (*help).*(n.member), since the unary star binds tighter than .*
        // does. Each picture must exist even when it is off the HUD, because parent() is called on
        // it directly.
        for (const Named& n : all)
            if ((*help.*n.member)->parent()) {
                // Two pictures at once give a name such as "0+3a" and none gives an empty text, so
                // comparing with a single name also proves that nothing else is up.
                if (!on.empty()) on += '+';
                on += n.name;
            }
        return on;
    }
    // Taps the control repeatedly and records the picture after each tap. The starting picture is
    // not in the list.
    std::vector<std::string> walk(const char* control, int times) {
        std::vector<std::string> seen;
        for (int i = 0; i < times; ++i) {
            tap(control);
            seen.push_back(showing());
        }
        return seen;
    }
    std::shared_ptr<SceneEvents_13> help;
};

TEST_F(HelpPagesTest, PagesWrapAndActOnRelease) {
    open();
    EXPECT_EQ(help->_ScreenState, "first");
    EXPECT_EQ(showing(), "0");
    // The key goes down in one step and stays down through the next. Only its release turns the
    // page, back from 0 to the last page, 3.
    step({"+Key C"});
    step();
    EXPECT_EQ(showing(), "0") << "holding the key shows nothing new";
    step({"-Key C"});
    EXPECT_EQ(showing(), "3");
    EXPECT_EQ(walk("Key T", 1), (std::vector<std::string>{"0"}));
}

TEST_F(HelpPagesTest, SubPagesWrapWithinTheirPage) {
    open();
    // Opens page 0 at its first sub-page, 0a. There are two of them, so right and left both
    // alternate between 0b and 0a.
    tap("Space");
    EXPECT_EQ(walk("right", 2), (std::vector<std::string>{"0b", "0a"}));
    EXPECT_EQ(walk("left", 2), (std::vector<std::string>{"0b", "0a"}));
    // Back to page 0, left round to page 3, then into its three sub-pages, where the two
    // directions give different orders.
    tap("Backspace");
    tap("left");
    tap("KeyEnter");
    EXPECT_EQ(showing(), "3a");
    EXPECT_EQ(walk("right", 3), (std::vector<std::string>{"3b", "3c", "3a"}));
    EXPECT_EQ(walk("left", 3), (std::vector<std::string>{"3c", "3b", "3a"}));
    tap("Space");
    EXPECT_EQ(showing(), "3a") << "open does nothing at sub-page level";
}

TEST_F(HelpPagesTest, BackReturnsToThePageThenLeaves) {
    open();
    tap("right");
    tap("right");
    tap("Space");
    // Opening page 2 starts at 2a, so one step left wraps to its last sub-page, 2d.
    walk("left", 1);
    EXPECT_EQ(showing(), "2d");
    tap("Key W");
    EXPECT_EQ(showing(), "2");
    EXPECT_EQ(help->_SubSelector, 0);
    // Going back has reset the sub-page, so opening page 2 again starts at 2a and one step right
    // gives 2b, not a step on from 2d.
    tap("Space");
    EXPECT_EQ(walk("right", 1), (std::vector<std::string>{"2b"}));
    // The first press returns to page 2, and the second leaves for the menu.
    tap("Key W");
    tap("Key W");
    ASSERT_TRUE(reach(MENU)) << traces;
}

// The layout and stance are read once on entry.
TEST_F(HelpPagesTest, VariantChosenOnEntry) {
    setGame(gameattr::KEYBOARD, true);
    setGame(gameattr::GOOFY, true);
    open();
    // Changed after entry, so the picture checked below must still be the keyboard and goofy one.
    setGame(gameattr::KEYBOARD, false);
    tap("Space");
    frames(70);
    EXPECT_GT(colours(*shot("help_keys_goofy_0a")), 4u);
    EXPECT_EQ(help->_0a->img->bitmapData->getPixel(0, 0),
              scripts::ScreenSheet::picture("menu/how/kg_0a.png")->getPixel(0, 0));
    // KEYBOARD is still off from above, so this second entry has both options off. open() also
    // replaces the sheet held by the test with the new scene's.
    setGame(gameattr::GOOFY, false);
    open();
    frames(70);
    shot("help_pad_0");
}

// Starts each test on the contact screen with the marker on the first of five addresses.
class ContactScreenTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (!engine) return;
        enter(CONTACT);
        contact = sheet<SceneEvents_16>("SceneEvents_16");
        ASSERT_TRUE(contact);
        // Addresses the browser opening refuses, so no browser starts here.
        for (int i = 0; i < 5; ++i) contact->links[i] = "ftp://link" + std::to_string(i);
    }
    void TearDown() override {
        contact.reset();
        ScreenFixture::TearDown();
    }
    std::shared_ptr<SceneEvents_16> contact;
};

TEST_F(ContactScreenTest, MarkerWrapsAndPairsAddUp) {
    tap("left");
    EXPECT_EQ(contact->_Selector, 4);
    tap("right");
    EXPECT_EQ(contact->_Selector, 0);
    // Both keys move the marker right, and when they go down in the same step each one counts,
    // taking it from 0 to 2.
    step({"+right", "+Key T"});
    EXPECT_EQ(contact->_Selector, 2);
    // A marker past the end uses the last address, so 7 gives number 4, while 2 is taken as it is.
    contact->_Selector = 7;
    EXPECT_EQ(contact->selectedAddress(), "ftp://link4");
    contact->_Selector = 2;
    EXPECT_EQ(contact->selectedAddress(), "ftp://link2");
}

// Confirm opens when let go, and only http or https addresses reach the browser.
TEST_F(ContactScreenTest, ConfirmOpensOnReleaseThroughTheBrowserOpening) {
    // Moves the marker to link1, so the trace also shows that the selected address was used.
    tap("right");
    step({"+Space"});
    EXPECT_FALSE(traced("link1"));
    step({"-Space"});
    EXPECT_TRUE(traced("Refused to open \"ftp://link1\"")) << traces;
    // SetUp overwrote the sheet's links, so the built-in ones are checked here on their own. rfind
    // with position 0 matches only at the start of the text.
    for (const char* page : scripts::SceneEvents_16::DEFAULT_LINKS)
        EXPECT_EQ(std::string(page).rfind("https://", 0), 0u) << page;
}

TEST_F(ContactScreenTest, BackLeavesOnceAndDisabledDoesNothing) {
    frames(70);
    EXPECT_GT(colours(*shot("contact")), 4u);
    // With the behaviour's wrapper disabled, neither moving nor leaving may have an effect, even
    // after more frames.
    contact->wrapper->enabled = false;
    tap("right");
    tap("Backspace");
    EXPECT_EQ(contact->_Selector, 0);
    frames(40);
    EXPECT_EQ(sceneID(), CONTACT);
    contact->wrapper->enabled = true;
    // Two back keys follow each other before the scene changes. The first starts the switch and
    // the second must not start another.
    tap("Backspace");
    tap("Key W");
    ASSERT_TRUE(reach(MENU)) << traces;
    // The first and last places of the text are the same when it was traced a single time.
    EXPECT_EQ(traces.find("Switching to scene 14"), traces.rfind("Switching to scene 14")) << "one switch";
}

}  // namespace
