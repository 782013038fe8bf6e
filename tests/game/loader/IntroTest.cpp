#include <cmath>

#include "FrontEndFixture.h"
#include "DataUtils.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "platform/display/Stage.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

using com::brevant::Input;
using com::brevant::graphics::BitmapWrapper;

// The intro screen: the gamepad found by its first press, the map bound at
// the first confirmation, and the notice when the stores cannot be written.
class IntroTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        smallFrameData();
    }
    void startWatchingQuit() {
        start();
        platform::backend::Application::stage()->onQuit = [this] { quitAsked = true; };
    }
    // The stores' folder lies under a plain file: nothing can be saved.
    void blockStorage() {
        std::ofstream(root / "blocked") << "a file, not a folder";
        storage = (root / "blocked" / "storage").string();
        platform::system::SharedObject::setStorageDirectory(storage);
    }
    // The control a gamepad input id is bound to, or "" when it is bound to none.
    static std::string boundTo(const std::string& id) {
        rt::Dynamic c = Input::_joyControlMap->get(id);
        return c.isString() ? c.stringValue() : "";
    }
    void press(int device, int id) {
        button(device, id, true);
        frames(1);
        button(device, id, false);
        frames(1);
    }
    void hat(int device, int x, int y) {
        using platform::events::JoystickEvent;
        Input::onJoyHatMove(JoystickEvent(JoystickEvent::HAT_MOVE, false, false, device, 0, x, y));
    }
    static bool attached(const std::shared_ptr<BitmapWrapper>& img) { return img && img->parent(); }
    // The notice shows this picture of the data.
    static bool shows(const std::shared_ptr<BitmapWrapper>& img, const std::string& path) {
        auto want = DataUtils::getImageData(path);
        auto have = img && img->img ? img->img->bitmapData : nullptr;
        return have && want && have->encodePng() == want->encodePng();
    }
    bool loadingBegins() {
        auto l = loader();
        for (int i = 0; i < 20 && !l->_BIGLOADING && l->_NUMLOADING == 0; ++i) frames(1);
        return l->_BIGLOADING || l->_NUMLOADING > 0;
    }
    bool quitAsked = false;
};

// The first gamepad used names the gamepad whose default map is bound; its
// button 0 is "Space" from the first press on, so its release confirms.
TEST_F(IntroTest, TheFirstGamepadUsedIsBound) {
    struct Case {
        const char* name;
        int device;
        bool hatFirst;
    } cases[] = {{"pad 0, button 0", 0, false}, {"pad 1, hat first", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        auto l = loader();
        ASSERT_TRUE(l);
        std::string pad = std::to_string(c.device);
        if (c.hatFirst) {
            hat(c.device, -1, 0);
            frames(1);
            EXPECT_EQ(l->_gamepadinput, pad + ", left hat");
            EXPECT_EQ(boundTo(pad + ", 0"), "Space");
            hat(c.device, 0, 0);
            frames(2);
            EXPECT_FALSE(l->_1stTIME) << "releasing the hat confirms nothing";
        }
        button(c.device, 0, true);
        frames(1);
        EXPECT_EQ(l->_gamepadinput, pad + ", 0");
        EXPECT_FALSE(l->_1stTIME) << "the press that binds is no Space press";
        button(c.device, 0, false);
        frames(1);
        EXPECT_TRUE(l->_1stTIME);
        EXPECT_EQ(l->_ControllerPOS, c.device);
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ(boundTo(pad + Loader::DEFAULT_MAP[i]), Loader::CONTROLS[i]) << Loader::DEFAULT_MAP[i];
        EXPECT_TRUE(l->_CONTROLLERDONE);
        EXPECT_TRUE(l->_WAIT);
        EXPECT_FALSE(attached(l->_imgInststart));
        EXPECT_TRUE(loadingBegins());
        EXPECT_FALSE(game(gameattr::NOSAVE).toFlag());
        stop();
    }
}

// Space on the keyboard with no gamepad used: the ids bound begin with the
// text of not-a-number, which no gamepad sends.
TEST_F(IntroTest, KeyboardSpaceBindsNoGamepad) {
    start();
    auto l = loader();
    tap(SPACE);
    EXPECT_TRUE(std::isnan(l->_ControllerPOS));
    std::string nan = rt::Dynamic(l->_ControllerPOS).toText();
    ASSERT_FALSE(nan.empty());
    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(nan[0])));
    EXPECT_EQ(boundTo(nan + ", 1"), "Key W");
    EXPECT_EQ(boundTo("0, 1"), "");
    EXPECT_TRUE(loadingBegins());
}

// The stored map wins, then a mapping made this run longer than five
// entries, else the default map; missing entries bind ids ending in null.
TEST_F(IntroTest, WhichMapIsBound) {
    auto list = [](int n, const char* first) {
        auto a = rt::Array::make();
        for (int i = 0; i < n; ++i) a->push(std::string(i == 0 ? first : ", 1") + (i == 0 ? "" : std::to_string(i)));
        return a;
    };
    struct Case {
        const char* name;
        bool stored;
        int runLength;
        std::string spaceId;
        std::string lastId;
    } cases[] = {
        {"stored map", true, 24, "0, 9", "0, 123"},
        {"five entries: default", false, 5, "0, 0", "0, down hat"},
        {"six entries", false, 6, "0, 8", "0null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored) AttributeSaving::saveData("custom", list(24, ", 9"), "controller");
        start();
        Script::setGameAttribute(gameattr::CustomController, list(c.runLength, ", 8"));
        press(0, 0);
        auto l = loader();
        ASSERT_TRUE(l->_1stTIME);
        EXPECT_EQ(boundTo(c.spaceId), "Space");
        EXPECT_EQ(boundTo(c.lastId), "Key Z");
        stop();
        std::filesystem::remove(storage + "/controller.sol");
    }
}

// A gamepad press while the loading runs puts "Space" back on that pad's
// button 0, away from the button the stored map put it on.
TEST_F(IntroTest, APressDuringTheLoadingRebindsSpace) {
    auto custom = rt::Array::make();
    for (int i = 0; i < 24; ++i) custom->push(", " + std::to_string(i == 0 ? 5 : 30 + i));
    AttributeSaving::saveData("custom", custom, "controller");
    start();
    press(0, 3);
    tap(SPACE);
    EXPECT_EQ(boundTo("0, 5"), "Space");
    EXPECT_EQ(boundTo("0, 0"), "");
    ASSERT_TRUE(loadingBegins());
    press(0, 3);
    EXPECT_EQ(boundTo("0, 0"), "Space");
    EXPECT_EQ(boundTo("0, 5"), "");
}

// The loader announces its writes by attribute name, as every behaviour does.
TEST_F(IntroTest, WritesAreAnnounced) {
    start();
    auto l = loader();
    std::vector<std::string> seen;
    for (const char* name : {"_1stTIME", "_WAIT", "_NUMLOADING", "_BIGLOADING"})
        l->addPropertyChangeListener(name, rt::Dynamic(), rt::Function([&seen, name](const rt::Args& a) {
                                         seen.push_back(std::string(name) + "=" + a[0].toText());
                                         return rt::Dynamic();
                                     }));
    tap(SPACE);
    ASSERT_TRUE(runUntilScene(14));
    EXPECT_EQ(seen, (std::vector<std::string>{"_1stTIME=true", "_WAIT=true", "_BIGLOADING=true", "_NUMLOADING=1",
                                              "_NUMLOADING=2", "_BIGLOADING=false"}));
}

// When the save test fails the notice waits for the player: play on without
// saving, or quit. Each row: the keys (in order) and what follows.
TEST_F(IntroTest, FailedSaveTest) {
    enum Outcome { WAITS, PLAYS_ON, QUITS };
    struct Case {
        const char* name;
        std::vector<int> keys;
        const char* notice;
        double noticeX;
        Outcome outcome;
    } cases[] = {
        {"Space", {SPACE}, "menu/intro/nosave.png", 200, WAITS},
        {"Space, Enter without the keyboard", {SPACE, ENTER}, "menu/intro/nosave.png", 200, WAITS},
        {"Space, W pressed elsewhere first", {KEY_W, SPACE}, "menu/intro/nosave.png", 200, WAITS},
        {"Space, Space", {SPACE, SPACE}, "menu/intro/nosave.png", 200, PLAYS_ON},
        {"Space, Backspace", {SPACE, BACKSPACE}, "menu/intro/nosave.png", 200, QUITS},
        {"Space, W", {SPACE, KEY_W}, "menu/intro/nosave.png", 200, QUITS},
        {"K", {KEY_K}, "menu/intro/k_nosave.png", 300, WAITS},
        {"K, Enter", {KEY_K, ENTER}, "menu/intro/k_nosave.png", 300, PLAYS_ON},
        // Space after K still binds the pad and tests again: a second notice.
        {"K, Space", {KEY_K, SPACE}, "menu/intro/k_nosave.png", 200, WAITS},
        {"K, Space, Space", {KEY_K, SPACE, SPACE}, "menu/intro/k_nosave.png", 200, PLAYS_ON},
        {"Space, K, Enter", {SPACE, KEY_K, ENTER}, "menu/intro/nosave.png", 200, PLAYS_ON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        blockStorage();
        ::testing::internal::CaptureStdout();
        startWatchingQuit();
        auto l = loader();
        for (int key : c.keys) tap(key);
        frames(2);
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("Data saved!"), std::string::npos);
        EXPECT_EQ(out.find("colours differ"), std::string::npos) << "no colour set was stored to differ";
        EXPECT_TRUE(l->_NOSAVE);
        ASSERT_TRUE(l->_ImgInstNoSave);
        EXPECT_TRUE(shows(l->_ImgInstNoSave, c.notice));
        EXPECT_EQ(l->_ImgInstNoSave->get_imgX(), c.noticeX);
        EXPECT_EQ(l->_ImgInstNoSave->get_imgY(), 200);
        EXPECT_EQ(quitAsked, c.outcome == QUITS);
        EXPECT_EQ(l->_CHECKBOX, c.outcome == WAITS);
        EXPECT_EQ(game(gameattr::NOSAVE).toFlag(), c.outcome == PLAYS_ON);
        EXPECT_EQ(attached(l->_imgInststart), c.outcome != PLAYS_ON);
        if (c.outcome == PLAYS_ON) {
            // The notice goes behind the intro picture, and the loading runs to the menu.
            auto layer = l->_ImgInstNoSave->parent();
            ASSERT_TRUE(layer);
            EXPECT_EQ(layer->getChildIndex(l->_ImgInstNoSave), 0);
            EXPECT_TRUE(runUntilScene(14));
            EXPECT_TRUE(game(gameattr::NOSAVE).toFlag());
        } else {
            frames(20);
            EXPECT_EQ(l->_NUMLOADING, 0);
            EXPECT_FALSE(l->_BIGLOADING);
        }
        stop();
        quitAsked = false;
    }
}

}  // namespace
