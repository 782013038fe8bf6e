/*
 * Gives scripts their view of keyboard, mouse and cursor by passing calls to the static state of
 * Input, Engine and Application. Key queries and simulated keys go to Input under a control name,
 * while pointer positions are first converted from Input's scale to the script's. charFromCharCode
 * stands apart: it works only on its argument and builds UTF-8 text. describeInput registers these
 * functions by name, so a new one needs an entry there too.
 */
#include "com/brevant/Engine.h"
#include "com/brevant/Input.h"
#include "com/brevant/behavior/Script.h"
#include "platform/backend/Application.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::behavior {

bool Script::isKeyDown(const std::string& control) { return Input::check(control); }

bool Script::isKeyPressed(const std::string& control) { return Input::pressed(control); }

bool Script::isKeyReleased(const std::string& control) { return Input::released(control); }

bool Script::isCtrlDown() { return Input::check(Engine::INTERNAL_CTRL); }

bool Script::isShiftDown() { return Input::check(Engine::INTERNAL_SHIFT); }

void Script::simulateKeyPress(const std::string& control) { Input::simulateKeyPress(control); }

void Script::simulateKeyRelease(const std::string& control) { Input::simulateKeyRelease(control); }

bool Script::isMouseDown() { return Input::mouseDown; }

bool Script::isMousePressed() { return Input::mousePressed; }

bool Script::isMouseReleased() { return Input::mouseReleased; }

// Divides by the engine's scale so that scripts work in unscaled units: a mouseX of 300 at scale 2
// is reported as 150.
double Script::getMouseX() { return Input::mouseX / Engine::SCALE; }

double Script::getMouseY() { return Input::mouseY / Engine::SCALE; }

// The camera offset is added after the division because it is already in unscaled units: 300 at
// scale 2 with cameraX at 40 gives 190.
double Script::getMouseWorldX() { return Input::mouseX / Engine::SCALE + Engine::cameraX; }

double Script::getMouseWorldY() { return Input::mouseY / Engine::SCALE + Engine::cameraY; }

// Returns the stored value as it is; unlike getMouseX, no scale is applied at this point.
double Script::getMousePressedX() { return mpx; }

double Script::getMousePressedY() { return mpy; }

double Script::getMouseReleasedX() { return mrx; }

double Script::getMouseReleasedY() { return mry; }

// The desktop's cursor over the window; a headless run only remembers the choice.
void Script::showCursor() { platform::backend::Application::setCursorVisible(true); }

void Script::hideCursor() { platform::backend::Application::setCursorVisible(false); }

std::string Script::charFromCharCode(const rt::Dynamic& code) {
    // Null has to be caught before the conversion to int, and gives empty text.
    if (code.isNull()) return "";
    int c = code.toInt();
    // Negative values and the control ranges 0 to 31 and 127 to 159 give empty text, as does
    // anything above 0x10FFFF, the last Unicode code point. This bound also keeps the last branch
    // below within four bytes.
    if (c < 32 || (c >= 127 && c <= 159) || c > 0x10FFFF) return "";
    // One character, written as UTF-8 like every text of the runtime.
    std::string out;
    auto u = static_cast<unsigned>(c);
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        // Two bytes carry 5 and 6 bits: code 233 (0xE9) becomes C3 A9.
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        // Four bytes carry 3, 6, 6 and 6 bits: 0x1F600 becomes F0 9F 98 80.
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

void Script::describeInput(rt::ClassBuilder<Script>& c) {
    c.staticMethod("isKeyDown", &Script::isKeyDown)
        .staticMethod("isKeyPressed", &Script::isKeyPressed)
        .staticMethod("isKeyReleased", &Script::isKeyReleased)
        .staticMethod("isCtrlDown", &Script::isCtrlDown)
        .staticMethod("isShiftDown", &Script::isShiftDown)
        .staticMethod("simulateKeyPress", &Script::simulateKeyPress)
        .staticMethod("simulateKeyRelease", &Script::simulateKeyRelease)
        .staticMethod("isMouseDown", &Script::isMouseDown)
        .staticMethod("isMousePressed", &Script::isMousePressed)
        .staticMethod("isMouseReleased", &Script::isMouseReleased)
        .staticMethod("getMouseX", &Script::getMouseX)
        .staticMethod("getMouseY", &Script::getMouseY)
        .staticMethod("getMouseWorldX", &Script::getMouseWorldX)
        .staticMethod("getMouseWorldY", &Script::getMouseWorldY)
        .staticMethod("getMousePressedX", &Script::getMousePressedX)
        .staticMethod("getMousePressedY", &Script::getMousePressedY)
        .staticMethod("getMouseReleasedX", &Script::getMouseReleasedX)
        .staticMethod("getMouseReleasedY", &Script::getMouseReleasedY)
        .staticMethod("showCursor", &Script::showCursor)
        .staticMethod("hideCursor", &Script::hideCursor)
        .staticMethod("charFromCharCode", &Script::charFromCharCode);
}

}  // namespace com::brevant::behavior
