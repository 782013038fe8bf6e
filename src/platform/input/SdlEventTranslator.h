#pragma once

#include <SDL_events.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/events/Event.h"

namespace platform::input {

// Turns SDL events into the framework's events: keyboard, mouse (in stage
// coordinates), gamepads as joystick devices, and focus as activate and
// deactivate. Gamepads get small device numbers, the lowest free one when
// they are plugged in, so saved mappings survive SDL's growing instance ids.
class SdlEventTranslator {
public:
    using EventList = std::vector<std::shared_ptr<events::Event>>;

    // Appends the events for one SDL event (none for kinds it does not handle).
    void translate(const SDL_Event& event, EventList& out);

    // Where the frame is shown: frame size, the rectangle it fills in the
    // drawable, and the window's size in the units mouse events use.
    void setViewport(int frameWidth, int frameHeight, const int drawableRect[4], int drawableWidth, int drawableHeight,
                     int windowWidth, int windowHeight);
    void windowToStage(double windowX, double windowY, double& stageX, double& stageY) const;

    // A gamepad appeared or went away; returns its device number (-1 when unknown).
    int addDevice(int32_t instanceId, int axisCount);
    int removeDevice(int32_t instanceId);

    static double scaleAxis(int16_t value);
    static void hatPosition(uint8_t hat, double& x, double& y);

private:
    struct Device {
        int number = 0;
        std::vector<double> axes;
    };

    void translateKey(const SDL_KeyboardEvent& key, EventList& out);
    void translateButton(const SDL_MouseButtonEvent& button, EventList& out);
    void translateJoystick(const SDL_Event& event, EventList& out);
    Device* device(int32_t instanceId);

    std::map<int32_t, Device> devices_;
    double frameWidth_ = 0, frameHeight_ = 0;
    double rect_[4] = {0, 0, 0, 0};
    double windowToDrawableX_ = 1, windowToDrawableY_ = 1;
    double stageX_ = 0, stageY_ = 0;
    bool leftDown_ = false;
};

}  // namespace platform::input
