/*
 * Creates the game's root sprite, fits it to the screen and starts the engine. main adds a
 * Universal to the framework's root; once on the stage, init sets up the screen and then creates
 * the Engine. initScreen gathers settings, stage and display sizes into a FitInput, lets fitScreen
 * compute the result, and copies that into the Engine's statics and this sprite's scale, position
 * and clip. fitScreen touches neither the stage nor the engine and returns its log lines for
 * initScreen to trace.
 */
#include "Universal.h"

#include <algorithm>
#include <cmath>

#include "com/brevant/Engine.h"
#include "platform/backend/Application.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/system/Assets.h"
#include "platform/system/Capabilities.h"
#include "platform/system/FileSystem.h"
#include "runtime/Class.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"

using com::brevant::Engine;

namespace {

std::string num(double v) { return rt::floatToText(v); }

int truncate(double v) { return rt::intPart(v); }

// An index beyond the list counts as disabled, so a short list is no error.
bool scaleEnabled(const std::vector<bool>& enabled, std::size_t index) {
    return index < enabled.size() && enabled[index];
}

// The theoretical scale a screen of small x large allows for a base of w x h.
double theoreticalScale(double small, double large, double w, double h) {
    // Tried from the largest down, and both sides must fit. With a base of 480x320, a 1920x1080
    // screen fails 4 (1080 < 1280) and gives 3. w is compared with the long side, so callers pass
    // the base with its long side first.
    if (large >= 4 * w && small >= 4 * h) return 4;
    if (large >= 3 * w && small >= 3 * h) return 3;
    if (large >= 2 * w && small >= 2 * h) return 2;
    if (large >= 3 * w * 0.5 && small >= 3 * h * 0.5) return 1.5;
    return 1;
}

// Uses the same size thresholds as theoreticalScale but skips scales that are not enabled. With 2x
// enabled and 3x not, a 1920x1080 screen over a 480x320 base gives 2 and "2x", although the
// theoretical scale is 3. Scale 1 is the fallback and is not looked up in the list.
void pickEngineScale(Universal::FitResult& r, double small, double large, double w, double h,
                     const std::vector<bool>& enabled) {
    struct Option {
        double scale;
        const char* folder;
        std::size_t index;
    };
    // The last number is the position in the enabled list, not the scale: 1.5x sits at 1, while
    // 2x, 3x and 4x sit at 2, 3 and 4.
    static const Option options[] = {{4, "4x", 4}, {3, "3x", 3}, {2, "2x", 2}, {1.5, "1.5x", 1}};
    for (const Option& o : options) {
        double need = o.scale == 1.5 ? 3 * 0.5 : o.scale;
        if (large >= need * w && small >= need * h && scaleEnabled(enabled, o.index)) {
            r.scale = o.scale;
            r.imgBase = o.folder;
            return;
        }
    }
    r.scale = 1;
    r.imgBase = "1x";
}

void setDeviceFlags(Universal::FitResult& r, double small, double large) {
    // Both sides must match exactly; the short side comes first, so orientation plays no part.
    auto is = [&](double s, double l) { return small == s && large == l; };
    if (is(320, 480) || is(640, 960)) r.standardIOS = true;
    else if (is(640, 1136)) r.extendedIOS = true;
    else if (is(750, 1334)) r.iPhone6 = true;
    else if (is(1242, 2208) || is(1125, 2001)) r.iPhone6Plus = true;
    else if (is(768, 1024) || is(1536, 2048)) r.tabletIOS = true;
}

}  // namespace

std::vector<bool> Universal::readEnabledScales(const std::string& xmlText, const std::string& fileName) {
    try {
        rt::Xml root = rt::Xml::parse(xmlText, fileName).firstElement();
        if (!root) throw rt::TextError("no root element");
        root.node("projectScales");
        std::vector<bool> enabled;
        // The order of the elements matters, because pickEngineScale looks scales up by position.
        // Only the exact text "true" enables one.
        for (const rt::Xml& scale : root.node("desktopScales").elementsNamed("scale"))
            enabled.push_back(scale.att("enabled") == "true");
        return enabled;
    } catch (const rt::TextError& e) {
        std::string text = e.message();
        // An error that already names the file passes unchanged; others get the name put in front,
        // so it appears once.
        if (text.find(fileName) != std::string::npos) throw;
        throw rt::TextError(fileName + ": " + text);
    }
}

Universal::FitResult Universal::fitScreen(const FitInput& in) {
    const Settings& set = in.settings;
    FitResult r;
    r.scaleX = in.scaleX;
    r.scaleY = in.scaleY;
    r.x = in.x;
    r.y = in.y;
    bool full = in.fullScreen;
    bool fit = false;
    int sw = in.stageCurrentWidth;
    int sh = in.stageCurrentHeight;
    if (full) {
        sw = truncate(in.displayWidth);
        sh = truncate(in.displayHeight);
        fit = true;
    } else if (set.stageWidth != in.stageCurrentWidth) {
        // A stage whose width differs from the settings is fitted like full screen, but measured
        // by the stage rather than the display. A difference in height alone does not start
        // fitting.
        fit = true;
        full = true;
    }
    auto& t = r.traces;
    t.push_back("Stage Width: " + std::to_string(set.stageWidth));
    t.push_back("Stage Height: " + std::to_string(set.stageHeight));
    t.push_back("Screen Width: " + std::to_string(sw));
    t.push_back("Screen Height: " + std::to_string(sh));
    t.push_back("Screen DPI: " + num(in.dpi));

    double theoretical = 0;
    if (fit) {
        // Sorting the sides lets the scale choice ignore how the screen is turned.
        double small = std::min(sw, sh);
        double large = std::max(sw, sh);
        setDeviceFlags(r, small, large);
        double w = set.stageWidth;
        double h = set.stageHeight;
        // A -1 in either setting replaces the whole base with 480x320, not just that side.
        if (set.stageWidth == -1 || set.stageHeight == -1) {
            w = 480;
            h = 320;
        } else if (!set.landscape) {
            // For a portrait game the long side moves into w: 320x480 is compared as 480x320.
            std::swap(w, h);
        }
        theoretical = theoreticalScale(small, large, w, h);
        pickEngineScale(r, small, large, w, h, in.enabledScales);
        t.push_back("Theoretical Scale: " + num(theoretical));
    }
    if (!full) {
        // Without fitting, pickEngineScale has not run, so scale and image folder come straight
        // from the settings.
        r.scale = set.gameScale;
        r.imgBase = set.gameImageBase;
    }
    r.theoretical = theoretical;
    t.push_back("Max Scale: " + num(set.maxScale));
    t.push_back("Engine Scale: " + r.imgBase);

    int savedW = set.stageWidth;
    int savedH = set.stageHeight;
    // The stage size in pixels of the chosen image scale: 480x320 with gameScale 1 and scale 2
    // gives 960x640. The examples below use this stage on a 1920x1080 screen, starting from a
    // scale of 1.
    int stageW = truncate(set.stageWidth * set.gameScale * r.scale);
    int stageH = truncate(set.stageHeight * set.gameScale * r.scale);
    if (fit) {
        const double gs = set.gameScale;
        int mode = set.scaleMode;
        if (mode == STRETCH_TO_FIT) {
            // Each axis gets its own factor, here 2 and 1.6875, so proportions may change.
            r.scaleX = r.scaleX * sw / stageW;
            r.scaleY = r.scaleY * sh / stageH;
            t.push_back("Algorithm: Stretch to Fit");
        } else if (mode == FULLSCREEN) {
            if (theoretical > set.maxScale) {
                r.scaleX = r.scaleY = theoretical;
                sw = truncate(sw / theoretical);
                sh = truncate(sh / theoretical);
            }
            stageW = sw;
            stageH = sh;
            savedW = truncate(sw / r.scale);
            savedH = truncate(sh / r.scale);
            t.push_back("Algorithm: Full Screen");
            sw = truncate(sw / theoretical);
            sh = truncate(sh / theoretical);
        } else {
            // These two values feed only the traces; the fitting below works with sw and sh.
            int resX = truncate(in.displayWidth);
            int resY = truncate(in.displayHeight);
            if (resX < resY && set.landscape) std::swap(resX, resY);
            t.push_back(std::to_string(resX));
            t.push_back(std::to_string(resY));
            t.push_back(resX > resY ? "true" : "false");
            if (mode == SCALE_TO_FIT_LETTERBOX) {
                // The smaller ratio keeps the whole stage visible: min(2, 1.6875) = 1.6875. The
                // width then covers 1620 pixels, and centring leaves 150 on each side. stageW
                // contains gs, so multiplying by gs here cancels it.
                r.scaleX = std::min(sw * gs / stageW, sh * gs / stageH);
                r.scaleY = r.scaleX;
                stageW = truncate(stageW / gs);
                stageH = truncate(stageH / gs);
                t.push_back("Algorithm: Scale to Fit (Letterbox)");
            } else if (mode == SCALE_TO_FIT_FILL) {
                // The larger ratio leaves no bars: at 2 the stage is 1280 high, so y becomes -100
                // and 100 pixels are cut at top and bottom.
                r.scaleX = std::max(static_cast<double>(sw) / stageW, static_cast<double>(sh) / stageH) * r.scaleX;
                r.scaleY = r.scaleX;
                stageW = truncate(stageW / gs);
                stageH = truncate(stageH / gs);
                t.push_back("Algorithm: Scale to Fit (Fill)");
            } else if (mode == SCALE_TO_FIT_FULLSCREEN) {
                r.scaleX = std::min(static_cast<double>(sw) / stageW, static_cast<double>(sh) / stageH) * r.scaleX;
                r.scaleY = r.scaleX;
                t.push_back("Algorithm: Scale to Fit (Full Screen)");
                savedW = truncate(sw / (r.scaleY * r.scale));
                savedH = truncate(sh / (r.scaleX * r.scale));
                // The scale is the smaller ratio, but the clip grows to cover the screen: 1920 /
                // 1.6875 gives 1137 and 1080 / 1.6875 gives 640, so more width is shown instead of
                // bars.
                stageW = truncate(sw / r.scaleX);
                stageH = truncate(sh / r.scaleY);
                sw = truncate(sw / theoretical);
                sh = truncate(sh / theoretical);
            } else {
                double s = std::min(sw * gs / stageW, sh * gs / stageH);
                // Rounded down to a whole factor, 1.6875 becomes 1, and the maximum keeps a screen
                // smaller than the stage from giving 0.
                r.scaleX = std::max(1, truncate(s));
                r.scaleY = r.scaleX;
                stageW = truncate(stageW / gs);
                stageH = truncate(stageH / gs);
                t.push_back("Algorithm: No Scaling (Integer Scaling)");
            }
        }
        // In this mode the clip already spans the screen from the starting position, so there is
        // nothing to centre.
        if (mode != SCALE_TO_FIT_FULLSCREEN) {
            r.x = r.x + (sw - stageW * r.scaleX) * 0.5;
            r.y = r.y + (sh - stageH * r.scaleY) * 0.5;
        }
    }
    r.clipWidth = stageW;
    r.clipHeight = stageH;
    (void)savedW;
    (void)savedH;
    t.push_back("Scale X: " + num(r.scaleX));
    t.push_back("Scale Y: " + num(r.scaleY));
    return r;
}

Universal::Universal() {
    // The listener is kept in a member because init needs the same object to remove it.
    addedListener_ = platform::events::makeListener([this](platform::events::Event& e) { onAdded(e); });
    addEventListener(platform::events::Event::ADDED_TO_STAGE, addedListener_);
}

Universal::~Universal() = default;

void Universal::main() {
    auto stage = platform::backend::Application::stage();
    if (stage) {
        stage->align = platform::display::Stage::ALIGN_TOP_LEFT;
        stage->scaleMode = platform::display::Stage::SCALE_NO_SCALE;
    }
    auto root = platform::backend::Application::root();
    if (!root) throw rt::TextError("Universal.main: the window has no root display object");
    // The sprite must be owned by a shared pointer, since init calls shared_from_this.
    root->addChild(std::make_shared<Universal>());
}

void Universal::onAdded(platform::events::Event&) { init(); }

void Universal::init() {
    initServices();
    // Removed so that adding the sprite to a stage again does not start a second engine.
    removeEventListener(platform::events::Event::ADDED_TO_STAGE, addedListener_);
    if (Settings::read().startInFullScreen) {
        if (auto stage = getStage()) stage->setDisplayState(platform::display::Stage::FULL_SCREEN_INTERACTIVE);
        initScreen(true);
    } else {
        initScreen();
    }
    // Comes after initScreen, which has set the Engine's stage, SCALE and IMG_BASE by then.
    Engine::create(std::static_pointer_cast<Universal>(shared_from_this()));
}

void Universal::onKeyDown(platform::events::Event&) {}

void Universal::initServices() {}

namespace {

std::string readGameFile() {
    // The asset library serves the file when one is registered; without it the file beside the program.
    if (platform::system::Assets::hasLibrary("default")) {
        // A library that has no text for the file is not an error; the search goes on in the file
        // system.
        if (auto text = platform::system::Assets::getText(Universal::GAME_FILE)) return *text;
    }
    auto text = platform::system::FileSystem::readTextOrNull(Universal::GAME_FILE);
    if (!text) throw rt::TextError(std::string(Universal::GAME_FILE) + ": file not found");
    return *text;
}

}  // namespace

void Universal::initScreen(bool fullScreen) {
    // The framework's root is reset, so it adds no scale or offset of its own to the values
    // computed here.
    if (auto frameworkRoot = platform::backend::Application::root()) {
        frameworkRoot->x = 0;
        frameworkRoot->y = 0;
        frameworkRoot->scaleX = 1;
        frameworkRoot->scaleY = 1;
    }
    // getStage is virtual, so a subclass such as DocumentClass decides which stage is measured.
    auto stage = getStage();
    Engine::stage = stage;

    FitInput in;
    in.enabledScales = readEnabledScales(readGameFile(), GAME_FILE);
    in.settings = Settings::read();
    in.fullScreen = fullScreen;
    // With no stage the settings' own size is used; the widths then match, and only full screen
    // leads to fitting.
    in.stageCurrentWidth = stage ? stage->stageWidth : in.settings.stageWidth;
    in.stageCurrentHeight = stage ? stage->stageHeight : in.settings.stageHeight;
    in.displayWidth = platform::system::Capabilities::screenResolutionX;
    in.displayHeight = platform::system::Capabilities::screenResolutionY;
    in.dpi = platform::system::Capabilities::screenDPI;
    // The sprite's present scale and position are inputs, and several modes multiply or add to
    // them, so a further call builds on the earlier result.
    in.scaleX = scaleX;
    in.scaleY = scaleY;
    in.x = x;
    in.y = y;

    FitResult r = fitScreen(in);
    for (const std::string& line : r.traces) rt::traceHere(line);
    // A flag once set stays set, even when a later call finds another screen size.
    Engine::isStandardIOS = Engine::isStandardIOS || r.standardIOS;
    Engine::isExtendedIOS = Engine::isExtendedIOS || r.extendedIOS;
    Engine::isIPhone6 = Engine::isIPhone6 || r.iPhone6;
    Engine::isIPhone6Plus = Engine::isIPhone6Plus || r.iPhone6Plus;
    Engine::isTabletIOS = Engine::isTabletIOS || r.tabletIOS;
    Engine::SCALE = r.scale;
    Engine::IMG_BASE = r.imgBase;
    scaleX = r.scaleX;
    scaleY = r.scaleY;
    x = r.x;
    y = r.y;
    // The clip is in the sprite's own units, before its scale is applied.
    scrollRect = platform::geom::Rectangle(0, 0, r.clipWidth, r.clipHeight);
}

std::shared_ptr<platform::display::Stage> Universal::getStage() const { return stage(); }

void Universal::registerClass() {
    rt::Class* cls = rt::classForType(typeid(Universal));
    if (!cls->name().empty()) return;
    rt::ClassBuilder<Universal> c(*cls);
    auto constant = [&c](const char* name, int value) {
        // The value is captured by copy, because the getter outlives this call.
        c.staticProperty(name, [value] { return rt::Dynamic(value); });
    };
    c.name("Universal").base<platform::display::Sprite>();
    // The handlers read nothing of their event, so by name any argument will do.
    c.rawMethod("onAdded",
                [](Universal& u, const rt::Args&) {
                    platform::events::Event event(platform::events::Event::ADDED_TO_STAGE);
                    u.onAdded(event);
                    return rt::Dynamic();
                })
        .method("init", &Universal::init)
        .rawMethod("onKeyDown",
                   [](Universal& u, const rt::Args&) {
                       platform::events::Event event("keyDown");
                       u.onKeyDown(event);
                       return rt::Dynamic();
                   })
        .method("initServices", &Universal::initServices)
        .method("initScreen", &Universal::initScreen, {false});
    constant("NO_SCALING", NO_SCALING);
    constant("FULLSCREEN", FULLSCREEN);
    constant("STRETCH_TO_FIT", STRETCH_TO_FIT);
    constant("SCALE_TO_FIT_LETTERBOX", SCALE_TO_FIT_LETTERBOX);
    constant("SCALE_TO_FIT_FILL", SCALE_TO_FIT_FILL);
    constant("SCALE_TO_FIT_FULLSCREEN", SCALE_TO_FIT_FULLSCREEN);
    c.staticMethod("main", &Universal::main);
}
