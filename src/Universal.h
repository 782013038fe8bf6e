#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/brevant/StageSettings.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"

namespace platform::display {
class Stage;
}

// The game's root display object: fits the logical stage into the window or
// the screen, then creates the engine with itself as root.
class Universal : public platform::display::Sprite {
public:
    static constexpr int NO_SCALING = 0;
    static constexpr int FULLSCREEN = 1;
    static constexpr int STRETCH_TO_FIT = 2;
    static constexpr int SCALE_TO_FIT_LETTERBOX = 3;
    static constexpr int SCALE_TO_FIT_FILL = 4;
    static constexpr int SCALE_TO_FIT_FULLSCREEN = 5;

    static constexpr const char* GAME_FILE = "assets/data/game.xml";

    // The project settings the screen fit reads.
    using Settings = com::brevant::StageSettings;

    // Everything the fit depends on, so it can be worked out away from a window.
    struct FitInput {
        Settings settings;
        bool fullScreen = false;
        int stageCurrentWidth = 0;
        int stageCurrentHeight = 0;
        double displayWidth = 0;
        double displayHeight = 0;
        double dpi = 0;
        std::vector<bool> enabledScales;
        // This object's transform before the fit (a second fit builds on it).
        double scaleX = 1;
        double scaleY = 1;
        double x = 0;
        double y = 0;
    };

    struct FitResult {
        // Engine scale and image folder; only written when a fit or windowed start decides them.
        double scale = 1;
        std::string imgBase;
        bool standardIOS = false;
        bool extendedIOS = false;
        bool iPhone6 = false;
        bool iPhone6Plus = false;
        bool tabletIOS = false;
        double theoretical = 0;
        double scaleX = 1;
        double scaleY = 1;
        double x = 0;
        double y = 0;
        int clipWidth = 0;
        int clipHeight = 0;
        std::vector<std::string> traces;
    };

    static FitResult fitScreen(const FitInput& in);
    // The desktop scale list of the game document (1x, 1.5x, 2x, 3x, 4x); errors name the file.
    static std::vector<bool> readEnabledScales(const std::string& xmlText, const std::string& fileName);

    Universal();
    ~Universal() override;

    // Sets the stage up and adds a new root to the framework's root object.
    static void main();
    // Makes the class known by name with its statics (main and the scale modes).
    static void registerClass();

    virtual void onAdded(platform::events::Event& event);
    virtual void init();
    virtual void onKeyDown(platform::events::Event& event);
    virtual void initServices();
    virtual void initScreen(bool fullScreen = false);
    // The stage this object fits into.
    virtual std::shared_ptr<platform::display::Stage> getStage() const;

private:
    platform::events::Listener addedListener_;
};
