/*
 * Runs on-screen joysticks, each a pair of images whose inner knob follows one touch or the mouse
 * and yields a distance from 0 to 1 and a direction in degrees. Other code addresses them by id
 * through static functions that look them up in a shared map. addJoystick attaches the stage
 * listeners, sets the state and loads the images, in an order the later steps depend on. Stage
 * events then arrive in onBegin, onMove and onEnd, which update what the getters return. Centres
 * and radii are kept multiplied by Engine::SCALE.
 */
#include "com/brevant/models/Joystick.h"

#include <cmath>

#include "com/brevant/Engine.h"
#include "platform/display/Sprite.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/input/Multitouch.h"
#include "platform/media/BitmapData.h"
#include "platform/system/Assets.h"
#include "runtime/AnonObject.h"
#include "platform/geom/GeomValues.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace com::brevant::models {

using platform::display::Bitmap;
using platform::events::MouseEvent;
using platform::events::TouchEvent;

// Null until start() creates it, and again after stop() or resetStatics(), which is why find()
// tests it first.
rt::Ref<rt::IntMap> Joystick::joystickMap;
int Joystick::fixedCenter = 0;
// onBegin compares joystickType with this value; a joystick of any other type is handled as one
// with a fixed place.
int Joystick::showWherePressed = 1;
// Subtracting the view offsets takes a scaled stage position into the coordinates in which center
// and the images are placed.
int Joystick::viewOffsetX = 0;
int Joystick::viewOffsetY = 0;
bool Joystick::initialized = false;

namespace {

constexpr double PI_APPROX = 3.1415926535;

// Equality is exact, so a scale other than 1, 1.5 or 2 gets the 4x image, including values in
// between such as 1.75.
std::string suffixForScale(double scale) {
    if (scale == 1) return ".png";
    if (scale == 1.5) return "@1.5x.png";
    if (scale == 2) return "@2x.png";
    return "@4x.png";
}

// Does nothing when the engine, its root or the image is missing, or when the image has no parent,
// so callers can use it on a joystick whose images were not loaded or shown.
void removeFromRoot(const std::shared_ptr<Bitmap>& image) {
    auto root = Engine::engine ? Engine::engine->root : nullptr;
    if (root && image && image->parent()) root->removeChild(image);
}

// The position of an image is its top left corner, hence the half sizes: a 100 by 100 image
// centred on (200, 150) is placed at (150, 100).
void centreOn(const std::shared_ptr<Bitmap>& image, const platform::geom::Point& c) {
    if (!image) return;
    image->x = c.x - image->width() / 2;
    image->y = c.y - image->height() / 2;
}

}  // namespace

Joystick::~Joystick() = default;

// Gives null for an unknown id as well as for a missing map. The static functions rely on this:
// setters then do nothing and getters return 0 or false.
rt::Ref<Joystick> Joystick::find(int id) {
    if (!joystickMap) return nullptr;
    return joystickMap->get(id).objectAs<Joystick>();
}

// A second call on a joystick that is already listening attaches nothing more. Without a stage it
// returns with listening_ still false, so a later call can attach the listeners then.
void Joystick::start() {
    // The offsets are taken once and lose their fractions. stop() leaves initialized set, so a
    // restart keeps the same offsets; only resetStatics() makes the next start() read them again.
    if (!initialized) {
        initialized = true;
        joystickMap = rt::IntMap::make();
        viewOffsetX = rt::intPart(Engine::screenOffsetX);
        viewOffsetY = rt::intPart(Engine::screenOffsetY);
    }
    // After stop() there is no map; adding must still work.
    if (!joystickMap) joystickMap = rt::IntMap::make();
    auto stage = Engine::stage;
    if (!stage || listening_) return;
    // The listeners held by the stage capture a weak reference, so they do not keep the joystick
    // alive. Once its last owner is gone the lock fails and the event is ignored.
    std::weak_ptr<Joystick> self = selfRef<Joystick>();
    using platform::events::makeTypedListener;
    // Either touch or mouse listeners are attached, not both, so one press cannot reach onBegin by
    // two routes.
    if (platform::input::Multitouch::supportsTouchEvents()) {
        platform::input::Multitouch::setInputMode(platform::input::Multitouch::TOUCH_POINT);
        begin_ = makeTypedListener<TouchEvent>([self](TouchEvent& e) { if (auto j = self.lock()) j->onTouchBegin(e); });
        move_ = makeTypedListener<TouchEvent>([self](TouchEvent& e) { if (auto j = self.lock()) j->onTouchMove(e); });
        end_ = makeTypedListener<TouchEvent>([self](TouchEvent& e) { if (auto j = self.lock()) j->onTouchEnd(e); });
        stage->addEventListener(TouchEvent::TOUCH_BEGIN, begin_);
        stage->addEventListener(TouchEvent::TOUCH_MOVE, move_);
        stage->addEventListener(TouchEvent::TOUCH_END, end_);
    } else {
        begin_ = makeTypedListener<MouseEvent>([self](MouseEvent& e) { if (auto j = self.lock()) j->onMouseDown(e); });
        move_ = makeTypedListener<MouseEvent>([self](MouseEvent& e) { if (auto j = self.lock()) j->onMouseMove(e); });
        end_ = makeTypedListener<MouseEvent>([self](MouseEvent& e) { if (auto j = self.lock()) j->onMouseUp(e); });
        stage->addEventListener(MouseEvent::MOUSE_DOWN, begin_);
        stage->addEventListener(MouseEvent::MOUSE_MOVE, move_);
        stage->addEventListener(MouseEvent::MOUSE_UP, end_);
    }
    listening_ = true;
}

// Removal needs the same listener objects that were added, which is why start() keeps them in
// members. The touch test is repeated so that the event names match those used there.
void Joystick::stop() {
    if (auto stage = Engine::stage; stage && listening_) {
        bool touch = platform::input::Multitouch::supportsTouchEvents();
        stage->removeEventListener(touch ? TouchEvent::TOUCH_BEGIN : MouseEvent::MOUSE_DOWN, begin_);
        stage->removeEventListener(touch ? TouchEvent::TOUCH_MOVE : MouseEvent::MOUSE_MOVE, move_);
        stage->removeEventListener(touch ? TouchEvent::TOUCH_END : MouseEvent::MOUSE_UP, end_);
    }
    listening_ = false;
    // The map belongs to the class, not to this joystick, so from here on find() returns null for
    // every id until joysticks are added again.
    joystickMap = nullptr;
}

void Joystick::onTouchBegin(const TouchEvent& e) { onBegin(e.stageX, e.stageY, e.touchPointID); }
void Joystick::onTouchMove(const TouchEvent& e) { onMove(e.stageX, e.stageY, e.touchPointID); }
void Joystick::onTouchEnd(const TouchEvent& e) { onEnd(e.stageX, e.stageY, e.touchPointID); }
// The mouse reports as touch 0. The idle mark is -1, so 0 can be tracked like any other touch id.
void Joystick::onMouseDown(const MouseEvent& e) { onBegin(e.stageX, e.stageY, 0); }
void Joystick::onMouseMove(const MouseEvent& e) { onMove(e.stageX, e.stageY, 0); }
void Joystick::onMouseUp(const MouseEvent& e) { onEnd(e.stageX, e.stageY, 0); }

void Joystick::setPressedLook(bool pressed) {
    if (outerImage) outerImage->alpha = pressed ? outerAlphaWhenPressed : outerAlphaWhenReleased;
    if (innerImage) innerImage->alpha = pressed ? innerAlphaWhenPressed : innerAlphaWhenReleased;
}

void Joystick::showImages(bool show) {
    if (outerImage) outerImage->visible = show;
    if (innerImage) innerImage->visible = show;
}

void Joystick::centreImages() {
    centreOn(outerImage, center);
    centreOn(innerImage, center);
}

// Centres the knob on the touch, or on the rim when the touch lies beyond travel(). The angle
// points from the touch to the centre, so the cosine and sine are subtracted: with centre (100,
// 100), travel 40 and a touch far to the right, the angle is 180 degrees and the knob is centred
// on (140, 100).
void Joystick::placeKnob(double sx, double sy, double a, bool atRim) {
    if (!innerImage) return;
    double t = travel();
    double w = innerImage->width(), h = innerImage->height();
    if (atRim) {
        innerImage->x = center.x - std::cos(a) * t - w / 2;
        innerImage->y = center.y - std::sin(a) * t - h / 2;
    } else {
        // The touch position still contains the view offset, unlike center in the other branch, so
        // it is taken off here.
        innerImage->x = sx - viewOffsetX - w / 2;
        innerImage->y = sy - viewOffsetY - h / 2;
    }
}

void Joystick::onBegin(double stageX, double stageY, int touchID) {
    // Only one touch is tracked at a time; further fingers are ignored until onEnd sets the id
    // back to -1.
    if (joystickTouchID != -1) return;
    double sx = stageX / Engine::screenScaleX;
    double sy = stageY / Engine::screenScaleY;
    // The pressed look comes first: a touch rejected below keeps it until a tracked touch ends.
    setPressedLook(true);
    isPressed = true;
    // In this mode the joystick moves to the spot that was pressed. Distance and direction are
    // left as they were, and the first onMove computes them from the new centre.
    if (joystickType == showWherePressed) {
        auto b = joystickBounds;
        // The bounds were stored with the view offset added, so they are compared with the touch
        // before the offset is removed. Points on the edge count as inside, and a joystick without
        // bounds accepts no touch.
        if (!b || sx < b->x || sx > b->x + b->width || sy < b->y || sy > b->y + b->height) return;
        center = {sx - viewOffsetX, sy - viewOffsetY};
        centreImages();
        if (hideWhenReleased) showImages(true);
        joystickTouchID = touchID;
        return;
    }
    // This vector runs from the touch to the centre, the reverse of the push, and both placeKnob
    // and the direction formula allow for that.
    double dx = viewOffsetX + center.x - sx, dy = viewOffsetY + center.y - sy;
    double r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
    // The outer circle is tested only when a touch begins. A drag that started inside it may leave
    // it and is still followed.
    if (r > outerRadius) return;
    double t = travel();
    // The knob is placed before r is cut down to t, because the comparison r > t is what selects
    // the rim.
    placeKnob(sx, sy, a, r > t);
    if (r > t) r = t;
    joystickTouchID = touchID;
    // Without images there is no travel; a zero distance beats a NaN one.
    joystickDistance = t > 0 ? r / t : 0;
    // Adding 180 turns the reversed angle into the direction of the push, with y growing
    // downwards: a touch straight below the centre gives 90, one to the left 180 and one straight
    // above 270.
    joystickDirection = a * 180 / PI_APPROX + 180;
}

void Joystick::onMove(double stageX, double stageY, int touchID) {
    // This also drops mouse movement with no press behind it, since that arrives with id 0 while
    // the tracked id is -1.
    if (touchID != joystickTouchID) return;
    double sx = stageX / Engine::screenScaleX;
    double sy = stageY / Engine::screenScaleY;
    double dx = viewOffsetX + center.x - sx, dy = viewOffsetY + center.y - sy;
    double r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
    double t = travel();
    placeKnob(sx, sy, a, r > t);
    // Cutting r to the travel keeps the distance at 1 or below: with a travel of 40, a drag of 10
    // gives 0.25 and a drag of 60 gives 1.
    if (r > t) r = t;
    joystickDistance = t > 0 ? r / t : 0;
    joystickDirection = a * 180 / PI_APPROX + 180;
}

void Joystick::onEnd(double, double, int touchID) {
    // Only the touch that took hold of the joystick can release it; lifting another finger changes
    // nothing.
    if (touchID != joystickTouchID) return;
    joystickTouchID = -1;
    isPressed = false;
    setPressedLook(false);
    if (outerImage) center = {outerImage->x + outerRadius, outerImage->y + outerRadius};
    centreOn(innerImage, center);
    if (hideWhenReleased) showImages(false);
    joystickDistance = 0;
    // The direction goes back to the default and not to 0, so code that reads it between touches
    // sees the value given to setDefaultDirection.
    joystickDirection = joystickDefaultDirection;
}

// Creates a joystick and registers it under id. Positions and sizes are given before scaling and
// multiplied by Engine::SCALE here. The steps depend on one another, as noted below, so keep their
// order.
void Joystick::addJoystick(int id, double x, double y, int type, double regionX, double regionY, double regionWidth,
                           double regionHeight, bool hide) {
    // A joystick that already uses this id is taken out first, so that its images do not stay on
    // the screen behind the new one.
    if (find(id)) removeJoystick(id);
    auto j = std::make_shared<Joystick>();
    // Has to come before the map and the view offsets are used, as it creates the map and, on the
    // first call, sets the offsets.
    j->start();
    j->joystickDistance = j->joystickDirection = j->joystickDefaultDirection = 0;
    j->joystickType = type;
    j->id = id;
    j->joystickTouchID = -1;
    j->center = {x * Engine::SCALE, y * Engine::SCALE};
    // The joystick must be in the map before its images are set, because setJoystickImage finds it
    // by id. Its centre is already set by then, and the images are placed around it.
    joystickMap->set(id, j);
    // The outer image goes first, since the inner radius is worked out from the outer one.
    setJoystickImage(id, true, "outer-joystick");
    setJoystickImage(id, false, "inner-joystick");
    j->outerAlphaWhenReleased = j->outerAlphaWhenPressed = j->innerAlphaWhenReleased = j->innerAlphaWhenPressed = 1.0;
    if (type == showWherePressed)
        j->joystickBounds = std::make_shared<platform::geom::Rectangle>(
            regionX * Engine::SCALE + viewOffsetX, regionY * Engine::SCALE + viewOffsetY, regionWidth * Engine::SCALE,
            regionHeight * Engine::SCALE);
    // Hiding comes after the images are loaded, because showImages acts only on images that exist.
    if (hide) {
        j->hideWhenReleased = true;
        j->showImages(false);
    }
}

// Takes the joystick out of the map and its images off the root. An unknown id is ignored, so
// removing twice does no more than removing once.
void Joystick::removeJoystick(int id) {
    auto j = find(id);
    if (!j) return;
    joystickMap->remove(id);
    removeFromRoot(j->outerImage);
    removeFromRoot(j->innerImage);
}

void Joystick::setJoystickImage(int id, bool outer, const std::string& name) {
    auto j = find(id);
    if (!j) return;
    auto data = platform::system::Assets::getBitmapData("assets/data/" + name + suffixForScale(Engine::SCALE));
    // A missing image was reported by the asset access; the joystick keeps what it had.
    if (!data) return;
    auto root = Engine::engine ? Engine::engine->root : nullptr;
    // A reference to the member, so the assignment below replaces the joystick's own image. The
    // old one has to leave the root before that, while it can still be reached.
    auto& image = outer ? j->outerImage : j->innerImage;
    removeFromRoot(image);
    image = std::make_shared<Bitmap>(data);
    centreOn(image, j->center);
    if (root) root->addChild(image);
    // With an outer image 200 wide and an inner one 80 wide, outerRadius becomes 100 and
    // innerRadius 100 - 40 = 60, the distance the knob can move with its edge still inside the
    // outer circle.
    if (outer)
        j->outerRadius = image->width() / 2;
    else
        j->innerRadius = j->outerRadius - image->width() / 2;
}

// Takes unscaled coordinates: at scale 2, (50, 80) is stored as (100, 160). Both images move at
// once, so a knob that is being held returns to the middle until the next move event.
void Joystick::setJoystickCenter(int id, double x, double y) {
    auto j = find(id);
    if (!j) return;
    j->center = {x * Engine::SCALE, y * Engine::SCALE};
    j->centreImages();
}

// Undoes the scaling of setJoystickCenter. For a showWherePressed joystick the result changes with
// each accepted press, because onBegin moves the centre.
double Joystick::getJoystickCenter(int id, bool x) {
    auto j = find(id);
    if (!j) return 0;
    return (x ? j->center.x : j->center.y) / Engine::SCALE;
}

void Joystick::setJoystickRadius(int id, bool outer, double radius) {
    auto j = find(id);
    if (!j) return;
    double d = radius * Engine::SCALE;
    if (outer && j->outerRadius != d)
        j->outerRadius = d;
    else if (j->innerRadius != d)
        j->innerRadius = d;
}

// The flag selects the inner radius when true, whereas in setJoystickRadius true stands for the
// outer one.
double Joystick::getJoystickRadius(int id, bool inner) {
    auto j = find(id);
    if (!j) return 0;
    return (inner ? j->innerRadius : j->outerRadius) / Engine::SCALE;
}

// One getter for two values: true returns the distance from 0 to 1, false the direction in
// degrees.
double Joystick::getJoystickDisDir(int id, bool distance) {
    auto j = find(id);
    if (!j) return 0;
    return distance ? j->joystickDistance : j->joystickDirection;
}

bool Joystick::isJoystickPressed(int id) {
    auto j = find(id);
    return j && j->isPressed;
}

// Sets the current direction along with the default, so a reader gets the new value at once and
// not only after the next release.
void Joystick::setDefaultDirection(int id, double direction) {
    auto j = find(id);
    if (!j) return;
    j->joystickDefaultDirection = j->joystickDirection = direction;
}

// The images disappear immediately. For the showWherePressed type, onBegin shows them again on a
// press inside the region and onEnd hides them on release.
void Joystick::alwaysHideRJ(int id) {
    auto j = find(id);
    if (!j) return;
    j->hideWhenReleased = true;
    j->showImages(false);
}

void Joystick::setJoystickAlpha(int id, bool outer, double alpha, bool released) {
    auto j = find(id);
    if (!j) return;
    // A pressed alpha is only stored and appears the next time setPressedLook(true) runs. A
    // released alpha is also applied to the image straight away.
    if (!released) {
        (outer ? j->outerAlphaWhenPressed : j->innerAlphaWhenPressed) = alpha;
        return;
    }
    (outer ? j->outerAlphaWhenReleased : j->innerAlphaWhenReleased) = alpha;
    if (auto& image = outer ? j->outerImage : j->innerImage) image->alpha = alpha;
}

// Applies only to the showWherePressed type. The view offset is added so that onBegin can compare
// the region with touch positions directly; the new region counts from the next press.
void Joystick::setTouchRegionForRJ(int id, double x, double y, double width, double height) {
    auto j = find(id);
    if (!j || j->joystickType != showWherePressed) return;
    j->joystickBounds = std::make_shared<platform::geom::Rectangle>(
        x * Engine::SCALE + viewOffsetX, y * Engine::SCALE + viewOffsetY, width * Engine::SCALE,
        height * Engine::SCALE);
}

double Joystick::getTouchRegionPropertyForRJ(int id, int which) {
    auto j = find(id);
    // Zero is returned for an unknown id, another type or missing bounds, so a result of 0 does
    // not prove that a region exists.
    if (!j || j->joystickType != showWherePressed || !j->joystickBounds) return 0;
    const auto& b = *j->joystickBounds;
    if (which == 1) return b.x - viewOffsetX;
    if (which == 2) return b.y - viewOffsetY;
    if (which == 3) return b.width / Engine::SCALE;
    // Any selector other than 1, 2 or 3 ends up here and gives the height.
    return b.height / Engine::SCALE;
}

// Returns the static members to their starting values. Clearing initialized lets the next start()
// read the screen offsets again. Listeners and images of existing joysticks are not touched;
// stop() and removeJoystick() deal with those.
void Joystick::resetStatics() {
    joystickMap = nullptr;
    fixedCenter = 0;
    showWherePressed = 1;
    viewOffsetX = viewOffsetY = 0;
    initialized = false;
}

namespace {

const rt::Dynamic& arg(const rt::Args& a, std::size_t i) { return rt::detail::argAt(a, i); }

// Testing for null separates an argument that was not given from one given as false, so a fallback
// of true does not override an explicit false.
bool joystickFlagOr(const rt::Args& a, std::size_t i, bool fallback) { return arg(a, i).isNull() ? fallback : arg(a, i).toFlag(); }

double numberOr(const rt::Args& a, std::size_t i, double fallback) {
    return arg(a, i).isNull() ? fallback : arg(a, i).toNumber();
}

// Handlers called by name get their event as a value whose fields are read by name.
using TouchMember = void (Joystick::*)(const platform::events::TouchEvent&);
using MouseMember = void (Joystick::*)(const platform::events::MouseEvent&);

// Wraps a touch handler for by-name calls: it builds a real TouchEvent from the three values the
// handlers use and passes it on. The type text is captured as a pointer, so it must outlive the
// returned function.
std::function<rt::Dynamic(Joystick&, const rt::Args&)> touchHandler(TouchMember handler, const char* type) {
    return [handler, type](Joystick& j, const rt::Args& a) {
        platform::events::TouchEvent e(type, true, false, rt::getProperty(arg(a, 0), "touchPointID").toInt());
        e.stageX = rt::getProperty(arg(a, 0), "stageX").toNumber();
        e.stageY = rt::getProperty(arg(a, 0), "stageY").toNumber();
        (j.*handler)(e);
        return rt::Dynamic();
    };
}

// The mouse version reads no touch id, because the mouse handlers supply 0 themselves.
std::function<rt::Dynamic(Joystick&, const rt::Args&)> mouseHandler(MouseMember handler, const char* type) {
    return [handler, type](Joystick& j, const rt::Args& a) {
        platform::events::MouseEvent e(type);
        e.stageX = rt::getProperty(arg(a, 0), "stageX").toNumber();
        e.stageY = rt::getProperty(arg(a, 0), "stageY").toNumber();
        (j.*handler)(e);
        return rt::Dynamic();
    };
}

}  // namespace

// The values in braces fill in trailing arguments that are left out, so addJoystick can be called
// by name with just id, x and y; the type is then 0. center and joystickBounds have getters only,
// so by-name code changes them through setJoystickCenter and setTouchRegionForRJ.
void Joystick::describe(rt::ClassBuilder<Joystick>& c) {
    c.name("com.brevant.models.Joystick")
        .base<platform::display::Sprite>()
        .property("center",
                  [](Joystick& j) { return rt::Dynamic(rt::AnonObject::make({{"x", j.center.x}, {"y", j.center.y}})); })
        .field("outerRadius", &Joystick::outerRadius)
        .field("innerRadius", &Joystick::innerRadius)
        .property("joystickBounds",
                  [](Joystick& j) { return j.joystickBounds ? rt::toDynamic(*j.joystickBounds) : rt::Dynamic(); })
        .field("joystickTouchID", &Joystick::joystickTouchID)
        .field("id", &Joystick::id)
        .field("joystickDistance", &Joystick::joystickDistance)
        .field("joystickDirection", &Joystick::joystickDirection)
        .field("joystickDefaultDirection", &Joystick::joystickDefaultDirection)
        .field("joystickType", &Joystick::joystickType)
        .field("hideWhenReleased", &Joystick::hideWhenReleased)
        .field("outerImage", &Joystick::outerImage)
        .field("innerImage", &Joystick::innerImage)
        .field("outerAlphaWhenReleased", &Joystick::outerAlphaWhenReleased)
        .field("outerAlphaWhenPressed", &Joystick::outerAlphaWhenPressed)
        .field("innerAlphaWhenReleased", &Joystick::innerAlphaWhenReleased)
        .field("innerAlphaWhenPressed", &Joystick::innerAlphaWhenPressed)
        .field("isPressed", &Joystick::isPressed)
        .method("start", &Joystick::start)
        .method("stop", &Joystick::stop)
        .rawMethod("onTouchBegin", touchHandler(&Joystick::onTouchBegin, platform::events::TouchEvent::TOUCH_BEGIN))
        .rawMethod("onTouchMove", touchHandler(&Joystick::onTouchMove, platform::events::TouchEvent::TOUCH_MOVE))
        .rawMethod("onTouchEnd", touchHandler(&Joystick::onTouchEnd, platform::events::TouchEvent::TOUCH_END))
        .rawMethod("onMouseDown", mouseHandler(&Joystick::onMouseDown, platform::events::MouseEvent::MOUSE_DOWN))
        .rawMethod("onMouseMove", mouseHandler(&Joystick::onMouseMove, platform::events::MouseEvent::MOUSE_MOVE))
        .rawMethod("onMouseUp", mouseHandler(&Joystick::onMouseUp, platform::events::MouseEvent::MOUSE_UP))
        .method("onBegin", &Joystick::onBegin)
        .method("onMove", &Joystick::onMove)
        .method("onEnd", &Joystick::onEnd)
        .staticField("joystickMap", &joystickMap)
        .staticField("fixedCenter", &fixedCenter)
        .staticField("showWherePressed", &showWherePressed)
        .staticField("viewOffsetX", &viewOffsetX)
        .staticField("viewOffsetY", &viewOffsetY)
        .staticField("initialized", &initialized)
        .staticMethod("addJoystick", &Joystick::addJoystick, {0, 0.0, 0.0, 0.0, 0.0, false})
        .staticMethod("removeJoystick", &Joystick::removeJoystick)
        .staticMethod("setJoystickImage", &Joystick::setJoystickImage)
        .staticMethod("setJoystickCenter", &Joystick::setJoystickCenter)
        .staticMethod("getJoystickCenter", &Joystick::getJoystickCenter, {true})
        .rawStaticMethod("setJoystickRadius",
                         [](const rt::Args& a) {
                             // The flag may be left out: (id, radius).
                             if (a.size() == 2) setJoystickRadius(arg(a, 0).toInt(), true, arg(a, 1).toNumber());
                             else setJoystickRadius(arg(a, 0).toInt(), joystickFlagOr(a, 1, true), arg(a, 2).toNumber());
                             return rt::Dynamic();
                         })
        .staticMethod("getJoystickRadius", &Joystick::getJoystickRadius, {true})
        .staticMethod("getJoystickDisDir", &Joystick::getJoystickDisDir, {true})
        .staticMethod("isJoystickPressed", &Joystick::isJoystickPressed)
        .staticMethod("setDefaultDirection", &Joystick::setDefaultDirection)
        .staticMethod("alwaysHideRJ", &Joystick::alwaysHideRJ)
        .rawStaticMethod("setJoystickAlpha",
                         [](const rt::Args& a) {
                             // With only an id given, the fallbacks select the outer image, alpha
                             // 1 and the released look.
                             setJoystickAlpha(arg(a, 0).toInt(), joystickFlagOr(a, 1, true), numberOr(a, 2, 1.0),
                                              joystickFlagOr(a, 3, true));
                             return rt::Dynamic();
                         })
        .staticMethod("setTouchRegionForRJ", &Joystick::setTouchRegionForRJ, {0.0, 0.0, 0.0, 0.0})
        .staticMethod("getTouchRegionPropertyForRJ", &Joystick::getTouchRegionPropertyForRJ);
}

}  // namespace com::brevant::models
