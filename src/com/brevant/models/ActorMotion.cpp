// Where an actor is and how it moves: placement, speeds, angles, tweens,
// drawing order and the pointer tests.
#include <cmath>
#include <limits>

#include "com/brevant/Engine.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "com/brevant/Input.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/actor/AngleHolder.h"
#include "com/brevant/models/scene/layers/RegularLayer.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"

namespace com::brevant::models {

namespace {

constexpr double RAD_TO_DEG = 57.29577951308402;

// Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round would
// give -3.
double rounded(double v) { return std::floor(v + 0.5); }

using physics::common::math::PhVec2;

// The direction (x, y) made unit length; one too short to normalise stays as it is.
PhVec2 direction(double x, double y) {
    PhVec2 d(x, y);
    double len = std::sqrt(x * x + y * y);
    // The limit keeps the division away from zero, so (0, 0) stays (0, 0), while (3, 4) has length
    // 5 and becomes (0.6, 0.8).
    if (len >= std::numeric_limits<double>::min()) d = PhVec2(x / len, y / len);
    return d;
}

// Anything but a string gives an empty function, which goes into the tween as it is.
platform::tween::EasingFunction easingOf(const rt::Dynamic& easing) {
    if (easing.isString()) return platform::tween::Easing::byName(easing.stringValue());
    return nullptr;
}

}  // namespace

// --- placement ---

int Actor::halfWidth() const { return rt::intPart(std::floor(cacheWidth / 2)); }

// Rounded down to a whole pixel, so a height of 33 gives 16. getY and setY both use this value,
// which lets them undo each other exactly.
int Actor::halfHeight() const { return rt::intPart(std::floor(cacheHeight / 2)); }

// Gives the left edge, while realX is the place of the origin. With width 32 and the origin at 10,
// currOffset.x is -6, so realX 100 gives 100 - 16 + 6 = 90. An actor in mode 0 without a body
// gives -1 unless NO_PHYSICS is set.
double Actor::getX(bool round) const {
    double v = -1;
    if (Engine::NO_PHYSICS || physicsMode > 0) v = realX - halfWidth() - currOffset.x;
    else if (physicsMode == 0 && body) v = bodyEdge(true);
    return round ? rounded(v) : v;
}

double Actor::getY(bool round) const {
    double v = -1;
    if (Engine::NO_PHYSICS || physicsMode > 0) v = realY - halfHeight() - currOffset.y;
    else if (physicsMode == 0 && body) v = bodyEdge(false);
    return round ? rounded(v) : v;
}

// Reads the body without a check, so the caller must know there is one; updateDrawingMatrix asks
// physical() first.
double Actor::bodyPixels(bool horizontal) const {
    const PhVec2& p = body->getPosition();
    return (horizontal ? p.x : p.y) * Engine::physicsScale;
}

// A body answers with its centre of mass, rounded; the other modes give the frame's centre
// unrounded. With realX 100 and currOffset.x -6 that is 106.
double Actor::getXCenter() const {
    if (physicsMode == 0 && body) return rounded(body->getWorldCenter().x * Engine::physicsScale - currOffset.x);
    return realX - currOffset.x;
}

double Actor::getYCenter() const {
    if (physicsMode == 0 && body) return rounded(body->getWorldCenter().y * Engine::physicsScale - currOffset.y);
    return realY - currOffset.y;
}

// An anchored actor's position is already relative to the screen, so the camera is left out.
// Otherwise the camera offset is first brought to unscaled units: x 150 with cameraX -200 at SCALE
// 2 gives 50.
double Actor::getScreenX() const { return isHUD ? getX(true) : getX(true) + Engine::cameraX / Engine::SCALE; }

double Actor::getScreenY() const { return isHUD ? getY(true) : getY(true) + Engine::cameraY / Engine::SCALE; }

// Takes a left edge and turns it into an origin position, the reverse of getX: with half width 16
// and offset -6, x 90 becomes 100. Mode 1 then travels the difference through moveActorBy, mode 2
// writes the position directly, and mode 0 places the body.
void Actor::setX(double x, bool resetSpeed, bool noCollision) {
    double t = x + halfWidth() + currOffset.x;
    if (physicsMode == 1) {
        // The collision groups are passed when continuousCollision is on and the caller has not
        // set noCollision; otherwise an empty value takes their place.
        rt::Dynamic groups = continuousCollision && !noCollision ? rt::Dynamic(groupsToCollideWith) : rt::Dynamic();
        moveActorBy(t - realX, 0, groups, false);
    } else if (physicsMode == 2) {
        resetReal(t, realY);
    } else if (body) {
        // Regions are placed at x as given, without the half width and offset.
        placeBody(true, isRegion || isTerrainRegion ? x : t, resetSpeed);
    }
    updateMatrix = true;
    // Bringing the drawn position along makes the move show at once instead of being eased by
    // updateDrawingMatrix.
    if (snapOnSet) {
        drawX = realX;
        drawY = realY;
    }
}

void Actor::setY(double y, bool resetSpeed, bool noCollision) {
    double t = y + halfHeight() + currOffset.y;
    if (physicsMode == 1) {
        rt::Dynamic groups = continuousCollision && !noCollision ? rt::Dynamic(groupsToCollideWith) : rt::Dynamic();
        moveActorBy(0, t - realY, groups, false);
    } else if (physicsMode == 2) {
        // Goes through resetReal rather than writing realY alone, so that colY follows.
        resetReal(realX, t);
    } else if (body) {
        placeBody(false, isRegion || isTerrainRegion ? y : t, resetSpeed);
    }
    updateMatrix = true;
    if (snapOnSet) {
        drawX = realX;
        drawY = realY;
    }
}

void Actor::setLocation(double x, double y) {
    // With realX already at x, setX in mode 1 has just the half width and offset left to travel:
    // for x 90, half width 16 and offset -6 that is 10. The last argument keeps collision groups
    // out of this step.
    realX = x;
    realY = y;
    setX(x, false, true);
    setY(y, false, true);
}

// colX and colY are the frame's top left corner, which isMouseOver and drawImage read. Writing
// realX or realY without this call leaves them at the old place.
void Actor::resetReal(double x, double y) {
    realX = x;
    realY = y;
    colX = realX - halfWidth() - currOffset.x;
    colY = realY - halfHeight() - currOffset.y;
}

void Actor::moveBy(double x, double y, double duration, const rt::Dynamic& easing) {
    // Starts from the unrounded edge, so repeated small moves do not gather rounding errors.
    moveTo(getX(false) + x, getY(false) + y, duration, easing);
}

void Actor::follow(const ActorRef& other) {
    if (!other) return;
    if (physical()) {
        // The body is set on the other body's centre of mass with no travel in between. If the
        // other actor has no body, this one stays where it is.
        if (other->body) body->setPosition(other->body->getWorldCenter());
        return;
    }
    moveActorBy(other->getXCenter() - realX, other->getYCenter() - realY, rt::Dynamic(), false);
}

void Actor::followWithOffset(const ActorRef& other, int dx, int dy) {
    if (!other) return;
    if (physical()) {
        // dx and dy are in pixels and have to be converted before they are added to a body
        // position.
        if (other->body)
            body->setPosition(other->body->getWorldCenter() +
                              PhVec2(Engine::toPhysicalUnits(dx), Engine::toPhysicalUnits(dy)));
        return;
    }
    moveActorBy(other->getXCenter() + dx - realX, other->getYCenter() + dy - realY, rt::Dynamic(), false);
}

// Moves the actor's reference point within its frame without moving the picture. Going from origin
// 10 to 16 on an unturned 32 wide frame changes the offset from -6 to 0 and realX from 100 to 106,
// and the left edge stays at 90. The cached frame size must already be that of the new animation.
void Actor::setOriginPoint(int x, int y) {
    const bool onBody = physical();
    // Both kinds of actor are worked out in physical units here, so one set of corrections serves
    // both; the result is converted back at the end if there is no body.
    double posX = onBody ? body->getPosition().x : Engine::toPhysicalUnits(realX);
    double posY = onBody ? body->getPosition().y : Engine::toPhysicalUnits(realY);
    platform::geom::Point old = currOffset;
    double a = getAngle();
    bool turned = std::trunc(getAngleInDegrees()) != 0;
    double nx = std::trunc(x - cacheWidth * 0.5);
    double ny = std::trunc(y - cacheHeight * 0.5);
    // A turned frame swings around its origin, so changing the origin would make the picture jump.
    // p1 is the turned frame centre seen from the old origin, p2 the same from the new one, and
    // their difference is added to the position. Angles under one whole degree are not corrected.
    if (hasOrigin && (nx != std::trunc(currOffset.x) || ny != std::trunc(currOffset.y)) && turned) {
        double a1 = std::atan2(-currOffset.y, -currOffset.x) + a;
        double r1 = std::sqrt(currOffset.x * currOffset.x + currOffset.y * currOffset.y);
        double a2 = std::atan2(-ny, -nx) + a;
        double r2 = std::sqrt(nx * nx + ny * ny);
        double p1x = rounded(std::cos(a1) * r1 + currOrigin.x), p1y = rounded(std::sin(a1) * r1 + currOrigin.y);
        double p2x = rounded(std::cos(a2) * r2 + x), p2y = rounded(std::sin(a2) * r2 + y);
        posX += Engine::toPhysicalUnits(p1x - p2x);
        posY += Engine::toPhysicalUnits(p1y - p2y);
    }
    currOrigin = platform::geom::Point(x, y);
    currOffset = platform::geom::Point(nx, ny);
    originX = nx;
    originY = ny;
    // Uses the saved old offset, since currOffset has just been replaced. When the frame size is
    // unchanged, this shift cancels the change of origin contained in p1 - p2.
    posX += Engine::toPhysicalUnits(nx - old.x);
    posY += Engine::toPhysicalUnits(ny - old.y);
    if (onBody) {
        body->setPosition(PhVec2(posX, posY));
    } else {
        realX = Engine::toPixelUnits(posX);
        realY = Engine::toPixelUnits(posY);
    }
    resetOrigin = true;
}

// --- speeds and angles ---

double Actor::getXVelocity() const { return physical() ? body->getLinearVelocity().x : xSpeed; }

// The body's speed is returned in the body's own units, without conversion to pixels.
double Actor::getYVelocity() const { return physical() ? body->getLinearVelocity().y : ySpeed; }

void Actor::setXVelocity(double v) {
    if (!physical()) {
        xSpeed = v;
        return;
    }
    // The body takes a whole vector, so the other component is read back to keep it. Waking it
    // matters because a sleeping body is skipped by the simulation.
    body->setLinearVelocity(PhVec2(v, body->getLinearVelocity().y));
    body->setAwake(true);
}

void Actor::setYVelocity(double v) {
    if (!physical()) {
        ySpeed = v;
        return;
    }
    body->setLinearVelocity(PhVec2(body->getLinearVelocity().x, v));
    body->setAwake(true);
}

// Replaces both components. The angle is in degrees from the positive x axis: 90 with speed 5
// gives (0, 5).
void Actor::setVelocity(double angle, double speed) {
    double a = angle * DEG_TO_RAD;
    setXVelocity(std::cos(a) * speed);
    setYVelocity(std::sin(a) * speed);
}

void Actor::accelerate(double angle, double speed) {
    double a = angle * DEG_TO_RAD;
    // Adds to the present speed rather than replacing it, so repeated calls build up.
    setXVelocity(getXVelocity() + std::cos(a) * speed);
    setYVelocity(getYVelocity() + std::sin(a) * speed);
}

void Actor::push(double dirX, double dirY, double magnitude) {
    PhVec2 d = direction(dirX, dirY);
    if (physical()) {
        // A force acts over the coming simulation step. Applied at the centre of mass, it adds no
        // spin. A zero direction is skipped, so it does not touch the body.
        if (dirX != 0 || dirY != 0) body->applyForce(d * magnitude, body->getWorldCenter());
        return;
    }
    // Without a body the push becomes a small speed change: direction (3, 4) with magnitude 100
    // gives 0.6 and 0.8.
    accelerateX(d.x * magnitude * 0.01);
    accelerateY(d.y * magnitude * 0.01);
}

void Actor::applyImpulse(double dirX, double dirY, double magnitude) {
    PhVec2 d = direction(dirX, dirY);
    if (physical()) {
        // An impulse changes the speed at once, unlike the force in push. The bodiless path below
        // likewise omits the factor 0.01, so (3, 4) with magnitude 100 gives 60 and 80.
        if (dirX != 0 || dirY != 0) body->applyImpulse(d * magnitude, body->getWorldCenter());
        return;
    }
    accelerateX(d.x * magnitude);
    accelerateY(d.y * magnitude);
}

void Actor::pushInDirection(double angle, double magnitude) {
    double a = angle * DEG_TO_RAD;
    push(std::cos(a), std::sin(a), magnitude);
}

void Actor::applyImpulseInDirection(double angle, double magnitude) {
    double a = angle * DEG_TO_RAD;
    applyImpulse(std::cos(a), std::sin(a), magnitude);
}

// Bodies keep their angle in radians and realAngle is in degrees, so one of the two paths converts
// in this method and the other in getAngleInDegrees.
double Actor::getAngle() const { return physical() ? body->getAngle() : realAngle * DEG_TO_RAD; }

double Actor::getAngleInDegrees() const { return physical() ? body->getAngle() * RAD_TO_DEG : realAngle; }

void Actor::setAngle(double angle, bool inRadians) {
    if (physical())
        body->setAngle(inRadians ? angle : angle * DEG_TO_RAD);
    else
        realAngle = inRadians ? angle * RAD_TO_DEG : angle;
    updateMatrix = true;
}

void Actor::rotate(double angle, bool inRadians) {
    if (physical())
        body->setAngle(body->getAngle() + (inRadians ? angle : angle * DEG_TO_RAD));
    else
        realAngle += inRadians ? angle * RAD_TO_DEG : angle;
}

double Actor::getAngularVelocity() const { return physical() ? body->getAngularVelocity() : rSpeed * DEG_TO_RAD; }

void Actor::setAngularVelocity(double v) {
    if (!physical()) {
        // rSpeed is kept in degrees while this method and its getter speak radians.
        rSpeed = v * RAD_TO_DEG;
        return;
    }
    body->setAngularVelocity(v);
    body->setAwake(true);
}

void Actor::changeAngularVelocity(double dv) {
    if (!physical()) {
        rSpeed += dv * RAD_TO_DEG;
        return;
    }
    body->setAngularVelocity(body->getAngularVelocity() + dv);
    body->setAwake(true);
}

void Actor::applyTorque(double torque) {
    if (!physical()) {
        if (!fixedRotation) rSpeed -= torque;
        return;
    }
    body->applyTorque(torque);
    body->setAwake(true);
}

void Actor::disableRotation() {
    if (physical())
        body->setFixedRotation(true);
    else
        fixedRotation = true;
}

void Actor::enableRotation() {
    if (physical())
        body->setFixedRotation(false);
    else
        fixedRotation = false;
}

void Actor::anchorToScreen() {
    // The body must keep being simulated wherever the camera goes, since an anchored actor no
    // longer moves with the scene.
    if (physical()) body->setAlwaysActive(true);
    isHUD = true;
    // An ended actor is in no scene to be linked into.
    if (const auto e = destroyed ? nullptr : linkedEngine()) {
        // The actor leaves its layer before it joins the screen list. layerID is kept, and
        // unanchorFromScreen uses it to put the actor back.
        e->removeActorFromLayer(selfRef<Actor>(), layerID);
        e->addHUDActor(selfRef<Actor>());
        if (e->hudLayer && view) e->hudLayer->addChild(view);
    }
    updateMatrix = true;
}

void Actor::unanchorFromScreen() {
    // Returns to the actor's own alwaysSimulate setting instead of simply switching the flag off.
    if (physical()) body->setAlwaysActive(alwaysSimulate);
    isHUD = false;
    if (const auto e = destroyed ? nullptr : linkedEngine()) {
        e->removeHUDActor(selfRef<Actor>());
        // The view is taken off the screen layer before it goes back to its own, and only if it is
        // still a child there.
        if (e->hudLayer && view && view->parent() == e->hudLayer) e->hudLayer->removeChild(view);
        e->moveActorToLayer(selfRef<Actor>(), layerID);
    }
    updateMatrix = true;
}

// --- tweens ---

namespace {

platform::tween::TweenProperty property(const char* name, std::function<double()> get, std::function<void(double)> set,
                                        double to) {
    platform::tween::TweenProperty p;
    p.name = name;
    p.get = std::move(get);
    p.set = std::move(set);
    p.to = to;
    return p;
}

}  // namespace

void Actor::fadeTo(double alpha, double duration, const rt::Dynamic& easing) {
    // The tween holds the view weakly, so a running fade neither keeps it alive nor writes to it
    // once it is gone.
    std::weak_ptr<ActorView> v = view;
    platform::tween::TweenSpec spec;
    // The actor is the key of its fade and size tweens, and cancelTweens stops them by this key
    // and the property names, so the names must match in both places.
    spec.target = this;
    spec.duration = duration;
    spec.ease = easingOf(easing);
    spec.properties.push_back(property(
        "alpha", [v] { auto s = v.lock(); return s ? s->alpha : 0.0; },
        [v](double a) { if (auto s = v.lock()) s->alpha = a; }, alpha));
    platform::tween::Tweener::tween(std::move(spec));
}

void Actor::growTo(double scaleX, double scaleY, double duration, const rt::Dynamic& easing) {
    auto w = std::weak_ptr<Actor>(std::static_pointer_cast<Actor>(shared_from_this()));
    platform::tween::TweenSpec spec;
    spec.target = this;
    spec.duration = duration;
    spec.ease = easingOf(easing);
    // The tween changes just the scale fields. A body's shape follows when updateTweenProperties
    // notices that they differ from bodyScale.
    spec.properties.push_back(property(
        "realScaleX", [w] { auto a = w.lock(); return a ? a->realScaleX : 0.0; },
        [w](double v) { if (auto a = w.lock()) a->realScaleX = v; }, scaleX));
    spec.properties.push_back(property(
        "realScaleY", [w] { auto a = w.lock(); return a ? a->realScaleY : 0.0; },
        [w](double v) { if (auto a = w.lock()) a->realScaleY = v; }, scaleY));
    platform::tween::Tweener::tween(std::move(spec));
}

void Actor::spinTo(double angle, double duration, const rt::Dynamic& easing) {
    auto w = std::weak_ptr<Actor>(std::static_pointer_cast<Actor>(shared_from_this()));
    // An actor made empty by name has no holder yet.
    if (!tweenAngle) tweenAngle = std::make_shared<actor::AngleHolder>();
    std::weak_ptr<actor::AngleHolder> h = tweenAngle;
    // The tween runs on the holder, starting from the current angle in degrees.
    // updateTweenProperties carries the value over to the actor while activeAngleTweens is above
    // zero.
    tweenAngle->angle = realAngle;
    ++activeAngleTweens;
    platform::tween::TweenSpec spec;
    spec.target = tweenAngle.get();
    spec.duration = duration;
    spec.ease = easingOf(easing);
    spec.properties.push_back(property(
        "angle", [h] { auto a = h.lock(); return a ? a->angle : 0.0; },
        [h](double v) { if (auto a = h.lock()) a->angle = v; }, angle));
    spec.onComplete = [w] {
        if (auto a = w.lock()) a->onTweenAngleComplete();
    };
    platform::tween::Tweener::tween(std::move(spec));
}

void Actor::moveTo(double x, double y, double duration, const rt::Dynamic& easing) {
    auto w = std::weak_ptr<Actor>(std::static_pointer_cast<Actor>(shared_from_this()));
    // x and y are left and top edges, so the tween starts from getX and getY. It changes tweenLoc
    // alone; updateTweenProperties turns that into movement, which lets an actor without a body
    // collide on the way.
    tweenLoc = platform::geom::Point(getX(false), getY(false));
    ++activePositionTweens;
    platform::tween::TweenSpec spec;
    // The address of tweenLoc identifies the tween for cancelTweens. The values themselves are
    // reached through the weak pointer, so nothing is written after the actor is gone.
    spec.target = &tweenLoc;
    spec.duration = duration;
    spec.ease = easingOf(easing);
    spec.properties.push_back(property(
        "x", [w] { auto a = w.lock(); return a ? a->tweenLoc.x : 0.0; },
        [w](double v) { if (auto a = w.lock()) a->tweenLoc.x = v; }, x));
    spec.properties.push_back(property(
        "y", [w] { auto a = w.lock(); return a ? a->tweenLoc.y : 0.0; },
        [w](double v) { if (auto a = w.lock()) a->tweenLoc.y = v; }, y));
    spec.onComplete = [w] {
        if (auto a = w.lock()) a->onTweenPositionComplete();
    };
    platform::tween::Tweener::tween(std::move(spec));
}

void Actor::spinBy(double angle, double duration, const rt::Dynamic& easing) {
    // The target is relative to the angle at the time of the call: at 30 degrees, spinning by 90
    // ends at 120.
    spinTo(realAngle + angle, duration, easing);
}

void Actor::onTweenAngleComplete() {
    // The last value has to be applied while the count is still above zero, or
    // updateTweenProperties would skip it and the actor would stop short of its target.
    updateTweenProperties();
    activeAngleTweens = 0;
}

void Actor::onTweenPositionComplete() {
    updateTweenProperties();
    activePositionTweens = 0;
    // Brings colX and colY in line with the final position.
    if (hasOrigin) resetReal(realX, realY);
}

void Actor::cancelTweens() {
    // The tweens live under three separate keys: the actor for fading and size, the angle holder,
    // and tweenLoc. Each has to be stopped and then unloaded on its own.
    platform::tween::Tweener::stop(this, {"alpha", "realScaleX", "realScaleY"}, false, false);
    if (tweenAngle) platform::tween::Tweener::stop(tweenAngle.get(), {}, false, false);
    platform::tween::Tweener::stop(&tweenLoc, {}, false, false);
    activePositionTweens = 0;
    activeAngleTweens = 0;
    platform::tween::Tweener::unload(this);
    if (tweenAngle) platform::tween::Tweener::unload(tweenAngle.get());
    platform::tween::Tweener::unload(&tweenLoc);
}

void Actor::updateTweenProperties() {
    const bool onBody = physicsMode == 0 && body;
    // The body is rescaled before it is placed, and only when the scale has really changed. Static
    // bodies are left out, and so is a zero scale, which would flatten the shape.
    if (onBody && autoScale && bodyDef && bodyDef->type != physics::dynamics::PhBody::ph_staticBody &&
        (realScaleX != bodyScale.x || realScaleY != bodyScale.y) && realScaleX != 0 && realScaleY != 0)
        scaleBody(realScaleX, realScaleY);
    const bool position = activePositionTweens > 0;
    // The counts may be written by name with no tween behind them.
    const bool angle = activeAngleTweens > 0 && tweenAngle;
    if (position && angle) {
        if (onBody) {
            // Here realX and realY hold the tweened edge, not the origin, so the half size and
            // offset are added for the body. An edge of 90 with width 32 and offset -6 places it
            // at 100 pixels.
            realX = tweenLoc.x;
            realY = tweenLoc.y;
            realAngle = tweenAngle->angle;
            // One placement for both, so the body never stands at the new place with the old angle.
            body->setPositionAndAngle(
                PhVec2(Engine::toPhysicalUnits(realX + std::floor(cacheWidth * 0.5) + currOffset.x),
                       Engine::toPhysicalUnits(realY + std::floor(cacheHeight * 0.5) + currOffset.y)),
                realAngle * DEG_TO_RAD);
        } else {
            // The step is the distance from where the actor now is to where the tween wants it. If
            // something solid held it back earlier, the missing distance is part of the next step.
            moveActorBy(tweenLoc.x - getX(false), tweenLoc.y - getY(false), rt::Dynamic(groupsToCollideWith), false);
            setAngle(tweenAngle->angle, false);
        }
        updateMatrix = true;
    } else if (position) {
        if (onBody) {
            // setX and setY convert the edge to a body position and set updateMatrix themselves.
            setX(tweenLoc.x);
            setY(tweenLoc.y);
        } else {
            moveActorBy(tweenLoc.x - getX(false), tweenLoc.y - getY(false), rt::Dynamic(groupsToCollideWith), false);
            updateMatrix = true;
        }
    } else if (angle) {
        setAngle(tweenAngle->angle, false);
    }
}

void Actor::moveActorTo(double x, double y, const rt::Dynamic& solidType, bool sweep) {
    // The target is a place for the origin, since it is compared with realX and realY; setX takes
    // a left edge instead.
    moveActorBy(x - realX, y - realY, solidType, sweep);
}

void Actor::moveActorTowards(double x, double y, double distance, const rt::Dynamic& solidType, bool sweep) {
    platform::geom::Point p(x - realX, y - realY);
    // Keeps the direction and makes the step distance long: towards a point (30, 40) away with
    // distance 10 the step is (6, 8). There is no stop at the target, so one 5 away is overshot by
    // 5.
    p.normalize(distance);
    moveActorBy(p.x, p.y, solidType, sweep);
}

// --- drawing order ---

rt::Ref<rt::Object> Actor::engineLayer(int id) const {
    const auto e = linkedEngine();
    // Layers are reached through the engine, so an actor that is not linked to one gets null,
    // which the callers answer with an empty name, order -1 or default scroll factors.
    if (!e || !e->layers) return nullptr;
    return e->layers->get(id);
}

std::string Actor::getLayerName() const {
    auto layer = std::dynamic_pointer_cast<scene::layers::RegularLayer>(engineLayer(layerID));
    return layer ? layer->layerName : std::string();
}

int Actor::getLayerOrder() const {
    auto layer = std::dynamic_pointer_cast<scene::layers::RegularLayer>(engineLayer(layerID));
    return layer ? layer->order : -1;
}

void Actor::moveToLayer(int kind, const std::string& ref) {
    const auto e = linkedEngine();
    if (isHUD || !e) return;
    // A nonzero kind looks the layer up by name; zero reads ref as a layer number.
    rt::Dynamic layer = kind != 0 ? (e->layersByName ? e->layersByName->get(ref) : rt::Dynamic())
                                  : e->getLayer(rt::parseInt(ref));
    auto regular = layer.objectAs<scene::layers::RegularLayer>();
    // An actor already in that layer is not moved again, so it keeps its place in the drawing
    // order.
    if (!regular || regular->ID == layerID) return;
    e->moveToLayer(selfRef<Actor>(), regular->ID);
}

void Actor::bringToFront() {
    if (isHUD) return;
    if (const auto e = linkedEngine()) e->bringToFront(selfRef<Actor>());
}

void Actor::bringForward() {
    if (isHUD) return;
    if (const auto e = linkedEngine()) e->bringForward(selfRef<Actor>());
}

void Actor::sendToBack() {
    if (isHUD) return;
    if (const auto e = linkedEngine()) e->sendToBack(selfRef<Actor>());
}

void Actor::sendBackward() {
    if (isHUD) return;
    if (const auto e = linkedEngine()) e->sendBackward(selfRef<Actor>());
}

void Actor::moveToBottom() {
    // Child 0 is drawn first and so lies behind its siblings. This works on the view's own parent,
    // whereas sendToBack goes through the engine.
    if (auto p = view ? view->parent() : nullptr) p->setChildIndex(view, 0);
}

void Actor::moveToTop() {
    if (auto p = view ? view->parent() : nullptr) p->setChildIndex(view, p->numChildren() - 1);
}

void Actor::moveDown() {
    auto p = view ? view->parent() : nullptr;
    if (!p) return;
    int i = p->getChildIndex(view);
    // The lowest child stays where it is, which keeps the index from going below 0.
    if (i > 0) p->setChildIndex(view, i - 1);
}

void Actor::moveUp() {
    auto p = view ? view->parent() : nullptr;
    if (!p) return;
    int i = p->getChildIndex(view);
    if (i < p->numChildren() - 1) p->setChildIndex(view, i + 1);
}

int Actor::getZIndex() const {
    auto p = view ? view->parent() : nullptr;
    // -1 stands for a view that is missing or not on display.
    return p ? p->getChildIndex(view) : -1;
}

void Actor::setZIndex(int index) {
    auto p = view ? view->parent() : nullptr;
    if (!p) return;
    // An index out of range goes to the nearest end: with 5 children, 9 becomes 4 and -3 becomes
    // 0. The view is itself a child, so the upper end is at least 0.
    if (index > p->numChildren() - 1) index = p->numChildren() - 1;
    if (index < 0) index = 0;
    p->setChildIndex(view, index);
}

// --- pointer ---

bool Actor::isMouseOver() {
    double px = 0, py = 0;
    if (isHUD) {
        const auto e = linkedEngine();
        double hx = e && e->hudLayer ? e->hudLayer->x : 0;
        double hy = e && e->hudLayer ? e->hudLayer->y : 0;
        px = (Input::mouseX - hx) / Engine::SCALE;
        py = (Input::mouseY - hy) / Engine::SCALE;
    } else {
        auto layer = std::dynamic_pointer_cast<scene::layers::RegularLayer>(engineLayer(layerID));
        // An actor off every known layer is tested as if on a layer that follows the camera.
        double fx = layer ? layer->scrollFactorX : 1, fy = layer ? layer->scrollFactorY : 1;
        // The pointer is brought into the layer's coordinates. With a scroll factor of 0.5,
        // cameraX -200 and SCALE 1, a pointer at 50 lies at 50 + 100 = 150.
        px = (Input::mouseX - fx * Engine::cameraX) / Engine::SCALE;
        py = (Input::mouseY - fy * Engine::cameraY) / Engine::SCALE;
    }
    double sx = view ? view->scaleX : 1, sy = view ? view->scaleY : 1, rot = view ? view->rotation : 0;
    // The box grows evenly on both sides with the view's scale. A half width of 16 at scale 2
    // gives gx 16, so the left edge moves out by 16 and a width of 32 becomes 64.
    double gx = halfWidth() * (sx - 1), gy = halfHeight() * (sy - 1);
    if (physicsMode > 0 && (currOrigin.x != cacheWidth * 0.5 || currOrigin.y != cacheHeight * 0.5))
        resetReal(realX, realY);
    double left = colX - gx, top = colY - gy, width = cacheWidth + 2 * gx, height = cacheHeight + 2 * gy;
    double X = px, Y = py;
    if (rot != 0) {
        // Instead of turning the box, the pointer is turned back around the origin by the same
        // angle, after which a plain box test will do. At 90 degrees, a pointer 10 below the
        // origin ends up 10 to its right.
        double ox = currOrigin.x * sx + left, oy = currOrigin.y * sy + top;
        double a = rot * DEG_TO_RAD, dx = px - ox, dy = py - oy;
        X = ox + std::cos(a) * dx + std::sin(a) * dy;
        Y = oy - std::sin(a) * dx + std::cos(a) * dy;
    }
    const auto linked = isHUD ? linkedEngine() : nullptr;
    // When the screen layer does not zoom with the scene, the box is divided by the zoom instead:
    // at zoom 2, a box from 100 to 140 is tested as 50 to 70. A zero zoom falls through to the
    // plain test.
    if (linked && !linked->isHUDZoomable && linked->zoomMultiplier != 0) {
        double z = linked->zoomMultiplier;
        return left / z <= X && X < (left + width) / z && top / z <= Y && Y < (top + height) / z;
    }
    // The right and bottom edges are left out, so two boxes that touch do not both claim a pointer
    // on their shared edge.
    return left <= X && X < left + width && top <= Y && Y < top + height;
}

bool Actor::isMouseHover() { return isMouseOver() && Input::mouseUp; }

bool Actor::isMouseDown() { return isMouseOver() && Input::mouseDown; }

bool Actor::isMousePressed() { return isMouseOver() && Input::mousePressed; }

bool Actor::isMouseReleased() { return isMouseOver() && Input::mouseReleased; }

// Steps a small state once per call: 1 on entering, then 2 while over, with 3 for a press, 4 for a
// held button and 5 for a release; leaving gives -1 once and then 0. A press in the same call as
// the entry is still reported as 1.
void Actor::updateMouseState() {
    bool over = isMouseOver();
    if (mouseState <= 0 && over) {
        mouseState = 1;
    } else if (mouseState >= 1 && over) {
        mouseState = 2;
        if (Input::mousePressed) mouseState = 3;
        else if (Input::mouseDown) mouseState = 4;
        // Tested last and on its own, so a release wins over a press or hold seen in the same
        // call.
        if (Input::mouseReleased) mouseState = 5;
    } else if (mouseState > 0 && !over) {
        mouseState = -1;
    } else if (mouseState == -1 && !over) {
        mouseState = 0;
    }
    // The listeners run on each call, including those where the state is 0 or unchanged.
    runListenerList(mouseOverListeners, {mouseState}, 4067, "invokeListeners2");
}

}  // namespace com::brevant::models
