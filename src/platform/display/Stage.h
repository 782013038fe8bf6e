#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"

namespace platform::media {
class BitmapData;
}

namespace platform::events {
class KeyboardEvent;
class MouseEvent;
}  // namespace platform::events

namespace platform::display {

class Renderer;

// The root of the display list and the window's drawing surface. The backend
// drives it: sizes, input, the per-frame broadcast and the frame render.
class Stage : public DisplayObjectContainer {
public:
    static constexpr const char* ALIGN_TOP_LEFT = "TL";
    static constexpr const char* SCALE_NO_SCALE = "noScale";
    static constexpr const char* SCALE_SHOW_ALL = "showAll";
    static constexpr const char* SCALE_EXACT_FIT = "exactFit";
    static constexpr const char* SCALE_NO_BORDER = "noBorder";
    static constexpr const char* NORMAL = "normal";
    static constexpr const char* FULL_SCREEN = "fullScreen";
    static constexpr const char* FULL_SCREEN_INTERACTIVE = "fullScreenInteractive";

    int stageWidth = 0;
    int stageHeight = 0;
    std::string align;
    std::string scaleMode = SCALE_SHOW_ALL;
    std::string quality = "high";
    double frameRate = 60;
    // Background as 0xRRGGBB; the frame starts opaque in this colour.
    uint32_t color = 0xFFFFFF;
    // Runs on the framework's exit request; the backend sets it.
    std::function<void()> onQuit;
    // Runs when displayState changes, so the backend can resize its window.
    std::function<void(const std::string&)> onDisplayStateChange;

    static std::shared_ptr<Stage> create(int width, int height);
    ~Stage() override;

    const std::string& displayState() const { return displayState_; }
    void setDisplayState(const std::string& state);

    std::shared_ptr<DisplayObject> focus() const { return focus_.lock(); }
    void setFocus(const std::shared_ptr<DisplayObject>& object) { focus_ = object; }

    double mouseX() const { return mouseX_; }
    double mouseY() const { return mouseY_; }
    void setMousePosition(double stageX, double stageY);

    // Sends the event to every display object listening for its type, on the
    // stage or not (how "enterFrame", "activate" and "deactivate" travel).
    void broadcast(const std::string& type);
    void enterFrame() { broadcast(events::Event::ENTER_FRAME); }
    void setActive(bool active);
    bool active() const { return active_; }

    // Dispatches a pointer event to the top-most mouse-enabled object under
    // its stageX/stageY (the stage when none), with localX/Y filled in; it
    // bubbles up to the stage. Also records the mouse position.
    void dispatchMouseEvent(events::MouseEvent& event);
    // Keys go to the focused object while it is on the stage, else to the stage.
    void dispatchKeyboardEvent(events::KeyboardEvent& event);
    // The top-most object under a stage point that mouse events would reach.
    std::shared_ptr<DisplayObject> hitTarget(double stageX, double stageY) const;

    // Renders the whole list into the frame: background colour, then
    // children. Scratch space is kept while the same frame bitmap is passed.
    void render(media::BitmapData& frame);

    // Asks the backend to end the program; false when no quit handler is set.
    bool quit();

private:
    Stage();
    std::shared_ptr<DisplayObject> hitIn(const DisplayObjectContainer& container, double stageX, double stageY) const;

    std::string displayState_ = NORMAL;
    std::weak_ptr<DisplayObject> focus_;
    double mouseX_ = 0;
    double mouseY_ = 0;
    bool active_ = true;
    std::vector<std::weak_ptr<DisplayObject>> broadcastScratch_;
    std::unique_ptr<Renderer> renderer_;
    // What the renderer was made for; a new bitmap in the same place must not reuse it.
    const uint32_t* rendererPixels_ = nullptr;
    int rendererWidth_ = 0;
    int rendererHeight_ = 0;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace platform::display
