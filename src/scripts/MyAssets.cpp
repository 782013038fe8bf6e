/*
 * Supplies the engine with the game's settings, key bindings, preloaded graphics and scene names.
 * The constructor binds the keys and then offers both probes the chance to attach. loadResources
 * and loadScenes fill maps handed in by the caller and report progress as they go, the first from
 * 15 upward and the second from 90. The settings are constants published by name through describe,
 * so code can read them by reflection.
 */
#include "scripts/MyAssets.h"

#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/Input.h"
#include "platform/media/BitmapData.h"
#include "platform/system/Assets.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/IntMap.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "scripts/InputProbe.h"
#include "scripts/tricks/RideProbe.h"

namespace scripts {

// A setting appears in three places: its declaration in the header, its definition here and its
// staticField line in describe. Without the last it compiles but is not published by name.
const bool MyAssets::landscape = true;
const bool MyAssets::autorotate = false;
const int MyAssets::scaleMode = 3;
const int MyAssets::stageWidth = 1024;
const int MyAssets::stageHeight = 704;
// Scene 4 is "LOADING" in the SCENES table below.
const int MyAssets::initSceneID = 4;
const int MyAssets::physicsMode = 1;
const double MyAssets::gameScale = 1.0;
const std::string MyAssets::gameImageBase = "1x";
const bool MyAssets::antialias = true;
const bool MyAssets::pixelsnap = false;
const bool MyAssets::startInFullScreen = true;
const bool MyAssets::adPositionBottom = true;
const bool MyAssets::testAds = false;
const std::string MyAssets::whirlID;
const std::string MyAssets::whirlID1;
const std::string MyAssets::ioswhirlID;
const std::string MyAssets::ioswhirlID1;
const std::string MyAssets::cpmstarID;
const std::string MyAssets::newgroundsID;
const std::string MyAssets::newgroundsKey;
const bool MyAssets::releaseMode = true;
const bool MyAssets::showConsole = false;
const bool MyAssets::debugDraw = false;
const bool MyAssets::always1x = false;
const double MyAssets::maxScale = 1.0;
const bool MyAssets::disableBackButton = false;

namespace {

struct Control {
    const char* name;
    int key;
};

// Binds each control name to one key code. Letters and digits use their upper-case ASCII codes, so
// "Key C" is 67 and "Key1" is 49. The names are matched as text, including the space that "Key C"
// has and "Key1" lacks.
const Control CONTROLS[] = {
    {"up", 38},     {"down", 40},   {"left", 37},       {"right", 39},   {"Key C", 67},     {"KeyEnter", 13},
    {"Key E", 69},  {"KeyCTRL", 17}, {"Key2", 50},      {"Key1", 49},    {"Key3", 51},      {"Key4", 52},
    {"Key V", 86},  {"Key A", 65},  {"Key D", 68},      {"Key M", 77},   {"Space", 32},     {"Backspace", 8},
    {"Key W", 87},  {"Key Q", 81},  {"Key T", 84},      {"Key Z", 90},   {"Key R", 82},     {"Key F", 70},
    {"Key G", 71},  {"KeySHIFT", 16}, {"Key P", 80},    {"Key S", 83},   {"Key K", 75},
};

// One preloaded resource: a sprite's sheets by animation, or the bitmap font (no animations).
struct Preload {
    int id;
    bool font;
    // Animation numbers that become part of the file name. They need not start at 0: sprite 184
    // loads animation 3 alone.
    std::vector<int> animations;
};

const std::vector<Preload>& preloads() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<Preload> list = {
        {1, false, {0}},   {37, false, {0}},  {64, false, {0}},  {72, false, {0}},  {74, false, {0}},
        {76, false, {0, 1, 2}}, {95, false, {0}}, {97, false, {0}}, {98, true, {}}, {102, false, {0}},
        {104, false, {0, 1, 2, 3, 4}}, {106, false, {0}}, {108, false, {0}}, {110, false, {0, 1}},
        {112, false, {0}}, {114, false, {0}}, {117, false, {0}}, {173, false, {0}}, {184, false, {3}},
        {186, false, {0}}, {188, false, {0}},
    };
    return list;
}

struct SceneName {
    int id;
    const char* name;
};

// The ids are the map keys, and the order affects progress reports alone. Ids 0 and 14 must agree
// with PLAY_SCENE and MENU_SCENE in GameConstants.h.
const SceneName SCENES[] = {
    {0, "test"}, {16, "Contact"}, {3, "Scene_STATS"}, {4, "LOADING"}, {5, "ChooseMAP"},
    {11, "Start_Controller"}, {13, "HowToPlay2"}, {14, "Menu"}, {15, "Settings"},
};

// With an IMG_BASE of "1x" this gives "assets/graphics/1x/". The closing slash matters because
// callers append the file name directly.
std::string graphicsFolder() { return "assets/graphics/" + com::brevant::Engine::IMG_BASE + "/"; }

// The image as a value: an image the asset list lacks is stored as no value.
rt::Dynamic image(const std::string& path) {
    auto data = platform::system::Assets::getBitmapData(path, false);
    return data ? rt::Dynamic(data) : rt::Dynamic();
}

// Follows the same rule as image: a text that cannot be found becomes an empty value, and loading
// goes on.
rt::Dynamic text(const std::string& path) {
    auto t = platform::system::Assets::getText(path);
    return t ? rt::Dynamic(*t) : rt::Dynamic();
}

// Progress goes to the loader's report, which the loader finds by name.
void report(int progress) {
    // Looking the class up by name avoids a compile-time dependency on it. If the class, its
    // instance or the method is absent, the report is dropped and loading continues.
    const rt::Class* data = rt::findClass("com.brevant.Data");
    if (!data) return;
    auto instance = rt::getStatic(*data, "instance").object();
    if (instance && rt::hasMethod(instance, "updatePreloader")) rt::callMethod(instance, "updatePreloader", {progress});
}

}  // namespace

MyAssets::MyAssets() {
    using com::brevant::Input;
    Input::enable();
    // The bindings come before the probes because InputProbe maps gamepad inputs to "Key C" and
    // "right", two of the names defined here.
    for (const auto& c : CONTROLS) Input::define(c.name, rt::Array::make({c.key}));
    InputProbe::attachIfAsked();
    RideProbe::attachIfAsked();
}

void MyAssets::loadResources(const rt::Ref<rt::StringMap>& resources) {
    // Without a map nothing is loaded and no progress is reported.
    if (!resources) return;
    const std::string folder = graphicsFolder();
    int k = 0;
    for (const auto& r : preloads()) {
        std::string id = std::to_string(r.id);
        if (r.font) {
            // The key leaves out the "font-" prefix of the file: font 98 is stored as "98.fnt" and
            // "98.png".
            resources->set(id + ".fnt", text(folder + "font-" + id + ".fnt"));
            resources->set(id + ".png", image(folder + "font-" + id + ".png"));
        }
        for (int a : r.animations) {
            // Sprite 76 with animation 2 gets the key "76-2.png" and is read from
            // "sprite-76-2.png". The font entry has no animations, so this loop skips it.
            std::string key = id + "-" + std::to_string(a) + ".png";
            resources->set(key, image(folder + "sprite-" + key));
        }
        // 21 is the number of preload entries and must change with the table. Multiplying first
        // keeps the integer division useful: k = 10 gives 15 + 100 / 21 = 19, and the last entry,
        // k = 20, gives 24.
        report(15 + k * 10 / 21);
        ++k;
    }
}

void MyAssets::loadScenes(const rt::Ref<rt::IntMap>& scenes) {
    if (!scenes) return;
    int i = 0;
    for (const auto& s : SCENES) {
        scenes->set(s.id, std::string(s.name));
        // 9 is the number of scenes. The reports run from 90 to 90 + 80 / 9 = 98, so this loop
        // does not itself reach 100.
        report(90 + i * 10 / 9);
        ++i;
    }
}

// The strings are the names seen by reflection and are separate from the C++ identifiers, so
// renaming a member here does not rename what lookups must ask for.
void MyAssets::describe(rt::ClassBuilder<MyAssets>& c) {
    c.name("scripts.MyAssets")
        .base<com::brevant::AssetLoader>()
        .staticField("landscape", &landscape)
        .staticField("autorotate", &autorotate)
        .staticField("scaleMode", &scaleMode)
        .staticField("stageWidth", &stageWidth)
        .staticField("stageHeight", &stageHeight)
        .staticField("initSceneID", &initSceneID)
        .staticField("physicsMode", &physicsMode)
        .staticField("gameScale", &gameScale)
        .staticField("gameImageBase", &gameImageBase)
        .staticField("antialias", &antialias)
        .staticField("pixelsnap", &pixelsnap)
        .staticField("startInFullScreen", &startInFullScreen)
        .staticField("adPositionBottom", &adPositionBottom)
        .staticField("testAds", &testAds)
        .staticField("whirlID", &whirlID)
        .staticField("whirlID1", &whirlID1)
        .staticField("ioswhirlID", &ioswhirlID)
        .staticField("ioswhirlID1", &ioswhirlID1)
        .staticField("cpmstarID", &cpmstarID)
        .staticField("newgroundsID", &newgroundsID)
        .staticField("newgroundsKey", &newgroundsKey)
        .staticField("releaseMode", &releaseMode)
        .staticField("showConsole", &showConsole)
        .staticField("debugDraw", &debugDraw)
        .staticField("always1x", &always1x)
        .staticField("maxScale", &maxScale)
        .staticField("disableBackButton", &disableBackButton)
        .method("loadResources", &MyAssets::loadResources)
        .method("loadScenes", &MyAssets::loadScenes);
}

}  // namespace scripts
