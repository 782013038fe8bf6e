#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/IntMap.h"
#include "runtime/Object.h"

namespace platform::display {
class Bitmap;
}
namespace platform::events {
class MouseEvent;
class TouchEvent;
}  // namespace platform::events

namespace com::brevant::models {

// An on-screen thumb-stick driven by touches (or the mouse): an outer ring
// and an inner knob on the engine's root, read as a distance (0 to 1) and a
// direction in degrees. Behaviours work with joysticks by id. A sprite that
// is never shown: it holds the state and the event listeners.
class Joystick : public platform::display::Sprite {
public:
    static void describe(rt::ClassBuilder<Joystick>& c);

    static rt::Ref<rt::IntMap> joystickMap;
    static int fixedCenter;
    static int showWherePressed;
    static int viewOffsetX;
    static int viewOffsetY;
    static bool initialized;

    platform::geom::Point center;
    double outerRadius = 0;
    double innerRadius = 0;
    // Touch region of a show-where-pressed joystick; unset for a fixed-centre one.
    std::shared_ptr<platform::geom::Rectangle> joystickBounds;
    int joystickTouchID = -1;
    int id = 0;
    double joystickDistance = 0;
    double joystickDirection = 0;
    double joystickDefaultDirection = 0;
    int joystickType = 0;
    bool hideWhenReleased = false;
    std::shared_ptr<platform::display::Bitmap> outerImage;
    std::shared_ptr<platform::display::Bitmap> innerImage;
    double outerAlphaWhenReleased = 1.0;
    double outerAlphaWhenPressed = 1.0;
    double innerAlphaWhenReleased = 1.0;
    double innerAlphaWhenPressed = 1.0;
    bool isPressed = false;

    ~Joystick() override;

    void start();
    void stop();
    void onTouchBegin(const platform::events::TouchEvent& e);
    void onTouchMove(const platform::events::TouchEvent& e);
    void onTouchEnd(const platform::events::TouchEvent& e);
    void onMouseDown(const platform::events::MouseEvent& e);
    void onMouseMove(const platform::events::MouseEvent& e);
    void onMouseUp(const platform::events::MouseEvent& e);
    void onBegin(double stageX, double stageY, int touchID);
    void onMove(double stageX, double stageY, int touchID);
    void onEnd(double stageX, double stageY, int touchID);

    static void addJoystick(int id, double x, double y, int type = 0, double regionX = 0, double regionY = 0,
                            double regionWidth = 0, double regionHeight = 0, bool hideWhenReleased = false);
    static void removeJoystick(int id);
    static void setJoystickImage(int id, bool outer, const std::string& name);
    static void setJoystickCenter(int id, double x, double y);
    static double getJoystickCenter(int id, bool x = true);
    static void setJoystickRadius(int id, bool outer, double radius);
    static double getJoystickRadius(int id, bool inner = true);
    static double getJoystickDisDir(int id, bool distance = true);
    static bool isJoystickPressed(int id);
    static void setDefaultDirection(int id, double direction);
    static void alwaysHideRJ(int id);
    static void setJoystickAlpha(int id, bool outer = true, double alpha = 1.0, bool released = true);
    static void setTouchRegionForRJ(int id, double x = 0, double y = 0, double width = 0, double height = 0);
    static double getTouchRegionPropertyForRJ(int id, int which);

    // Back to the start-up state (tests).
    static void resetStatics();

private:
    static rt::Ref<Joystick> find(int id);
    double travel() const { return outerRadius - innerRadius; }
    void centreImages();
    void placeKnob(double sx, double sy, double a, bool atRim);
    void setPressedLook(bool pressed);
    void showImages(bool show);

    platform::events::Listener begin_, move_, end_;
    bool listening_ = false;
};

}  // namespace com::brevant::models
