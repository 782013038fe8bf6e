/*
 * Translates SDL events one at a time into framework events appended to the caller's list. Mouse
 * positions pass through the viewport mapping, so setViewport has to be called again whenever the
 * window or frame layout changes. The last stage position and the left button's state are
 * remembered between events, because wheel and move events report them too. Joystick events count
 * only for devices registered with addDevice, whose stored axis values go out with each of them.
 */
#include "platform/input/SdlEventTranslator.h"

#include <algorithm>
#include <set>

#include "platform/events/JoystickEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/input/KeyTranslator.h"

namespace platform::input {

using events::JoystickEvent;
using events::KeyboardEvent;
using events::MouseEvent;

// The int16 range is lopsided: 32767 gives exactly 1, while -32768 would give slightly less than
// -1 and is held at -1.
double SdlEventTranslator::scaleAxis(int16_t value) { return std::max(-1.0, value / 32767.0); }

// The hat value is a set of direction bits, so diagonals set both axes: right and up together give
// x 1, y -1. Down is positive, as in stage coordinates.
void SdlEventTranslator::hatPosition(uint8_t hat, double& x, double& y) {
    x = (hat & SDL_HAT_RIGHT) ? 1 : (hat & SDL_HAT_LEFT) ? -1 : 0;
    y = (hat & SDL_HAT_DOWN) ? 1 : (hat & SDL_HAT_UP) ? -1 : 0;
}

void SdlEventTranslator::setViewport(int frameWidth, int frameHeight, const int drawableRect[4], int drawableWidth,
                                     int drawableHeight, int windowWidth, int windowHeight) {
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    for (int i = 0; i < 4; ++i) rect_[i] = drawableRect[i];
    // Mouse events count window units while the rectangle is in drawable pixels. A window 800
    // units wide with a 1600 pixel drawable gives a factor of 2; a zero window size falls back to
    // 1 instead of dividing by zero.
    windowToDrawableX_ = windowWidth > 0 ? static_cast<double>(drawableWidth) / windowWidth : 1;
    windowToDrawableY_ = windowHeight > 0 ? static_cast<double>(drawableHeight) / windowHeight : 1;
}

// Goes from window units to drawable pixels, then to frame pixels. With factor 2, a rectangle at x
// 100 and 1400 wide, and a frame 700 wide, window x 400 becomes (800 - 100) * 700 / 1400 = 350.
// Points in the margins are not clamped, so they come out negative or beyond the frame.
void SdlEventTranslator::windowToStage(double windowX, double windowY, double& stageX, double& stageY) const {
    // Without a usable rectangle, as before the first setViewport, window coordinates pass through
    // unchanged and the divisions below are avoided.
    if (rect_[2] <= 0 || rect_[3] <= 0) {
        stageX = windowX;
        stageY = windowY;
        return;
    }
    stageX = (windowX * windowToDrawableX_ - rect_[0]) * frameWidth_ / rect_[2];
    stageY = (windowY * windowToDrawableY_ - rect_[1]) * frameHeight_ / rect_[3];
}

// Adding an instance id that is already known returns its present number and leaves its axes
// alone.
int SdlEventTranslator::addDevice(int32_t instanceId, int axisCount) {
    if (auto* d = device(instanceId)) return d->number;
    std::set<int> used;
    // Finds the lowest gap: with numbers 0 and 2 taken, the new device gets 1.
    for (const auto& [id, d] : devices_) used.insert(d.number);
    int number = 0;
    while (used.count(number)) ++number;
    devices_[instanceId] = Device{number, std::vector<double>(static_cast<std::size_t>(std::max(0, axisCount)), 0.0)};
    return number;
}

// Erasing the entry frees its number for the next addDevice, and later events from this instance
// id are dropped.
int SdlEventTranslator::removeDevice(int32_t instanceId) {
    auto it = devices_.find(instanceId);
    if (it == devices_.end()) return -1;
    int number = it->second.number;
    devices_.erase(it);
    return number;
}

// The pointer goes into the map's own entry, so it must not be kept past removeDevice.
SdlEventTranslator::Device* SdlEventTranslator::device(int32_t instanceId) {
    auto it = devices_.find(instanceId);
    return it == devices_.end() ? nullptr : &it->second;
}

void SdlEventTranslator::translate(const SDL_Event& event, EventList& out) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            translateKey(event.key, out);
            return;
        case SDL_MOUSEMOTION: {
            // Written to the members, not to locals, so that a later wheel event can report this
            // position.
            windowToStage(event.motion.x, event.motion.y, stageX_, stageY_);
            auto e = std::make_shared<MouseEvent>(MouseEvent::MOUSE_MOVE);
            e->stageX = stageX_;
            e->stageY = stageY_;
            e->buttonDown = leftDown_;
            out.push_back(e);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            translateButton(event.button, out);
            return;
        case SDL_MOUSEWHEEL: {
            auto e = std::make_shared<MouseEvent>(MouseEvent::MOUSE_WHEEL);
            int delta = event.wheel.y;
            // SDL reverses the sign for a flipped wheel; negating it again gives both settings the
            // same meaning.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            e->delta = delta;
            e->stageX = stageX_;
            e->stageY = stageY_;
            e->buttonDown = leftDown_;
            out.push_back(e);
            return;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                out.push_back(std::make_shared<events::Event>(events::Event::ACTIVATE));
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                out.push_back(std::make_shared<events::Event>(events::Event::DEACTIVATE));
            }
            return;
        default:
            translateJoystick(event, out);
    }
}

// SDL's repeat flag is not looked at, so a held key yields further KEY_DOWN events as SDL repeats
// it.
void SdlEventTranslator::translateKey(const SDL_KeyboardEvent& key, EventList& out) {
    int32_t sym = key.keysym.sym;
    bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    auto e = std::make_shared<KeyboardEvent>(key.type == SDL_KEYDOWN ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP);
    e->keyCode = KeyTranslator::keyCode(sym);
    e->charCode = KeyTranslator::charCode(sym, shift);
    e->keyLocation = KeyTranslator::keyLocation(sym);
    e->shiftKey = shift;
    e->ctrlKey = (key.keysym.mod & KMOD_CTRL) != 0;
    e->altKey = (key.keysym.mod & KMOD_ALT) != 0;
    out.push_back(e);
}

void SdlEventTranslator::translateButton(const SDL_MouseButtonEvent& button, EventList& out) {
    bool down = button.type == SDL_MOUSEBUTTONDOWN;
    const char* type = nullptr;
    switch (button.button) {
        case SDL_BUTTON_LEFT: type = down ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP; break;
        case SDL_BUTTON_RIGHT: type = down ? MouseEvent::RIGHT_MOUSE_DOWN : MouseEvent::RIGHT_MOUSE_UP; break;
        case SDL_BUTTON_MIDDLE: type = down ? MouseEvent::MIDDLE_MOUSE_DOWN : MouseEvent::MIDDLE_MOUSE_UP; break;
        // Other buttons give no event and leave the stored position as it was.
        default: return;
    }
    // Set before the event is filled in, so a left press reports buttonDown true and its release
    // false. Right and middle events report the left button's state, not their own.
    if (button.button == SDL_BUTTON_LEFT) leftDown_ = down;
    windowToStage(button.x, button.y, stageX_, stageY_);
    auto e = std::make_shared<MouseEvent>(type);
    e->stageX = stageX_;
    e->stageY = stageY_;
    e->buttonDown = leftDown_;
    out.push_back(e);
}

// Each case finds the device and fills in what is special to its event; the shared fields are set
// once at the end. An event from an unregistered device is dropped.
void SdlEventTranslator::translateJoystick(const SDL_Event& event, EventList& out) {
    std::shared_ptr<JoystickEvent> e;
    Device* d = nullptr;
    switch (event.type) {
        case SDL_JOYAXISMOTION: {
            d = device(event.jaxis.which);
            if (!d) return;
            // A device may report more axes than addDevice was told. Axis 5 on a device with 4
            // grows the list to 6, the new ones at 0.
            if (event.jaxis.axis >= d->axes.size()) d->axes.resize(event.jaxis.axis + 1u, 0.0);
            d->axes[event.jaxis.axis] = scaleAxis(event.jaxis.value);
            e = std::make_shared<JoystickEvent>(JoystickEvent::AXIS_MOVE);
            e->id = event.jaxis.axis;
            break;
        }
        case SDL_JOYHATMOTION: {
            d = device(event.jhat.which);
            if (!d) return;
            e = std::make_shared<JoystickEvent>(JoystickEvent::HAT_MOVE);
            e->id = event.jhat.hat;
            hatPosition(event.jhat.value, e->x, e->y);
            break;
        }
        case SDL_JOYBALLMOTION: {
            d = device(event.jball.which);
            if (!d) return;
            e = std::make_shared<JoystickEvent>(JoystickEvent::BALL_MOVE);
            e->id = event.jball.ball;
            e->x = event.jball.xrel;
            e->y = event.jball.yrel;
            break;
        }
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP: {
            d = device(event.jbutton.which);
            if (!d) return;
            bool down = event.type == SDL_JOYBUTTONDOWN;
            e = std::make_shared<JoystickEvent>(down ? JoystickEvent::BUTTON_DOWN : JoystickEvent::BUTTON_UP);
            e->id = event.jbutton.button;
            break;
        }
        default:
            return;
    }
    e->device = d->number;
    // Button, hat and ball events carry the axis values too, as last reported by axis motion.
    e->axis = d->axes;
    out.push_back(e);
}

}  // namespace platform::input
