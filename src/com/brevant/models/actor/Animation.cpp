/*
 * Keeps a sprite animation's image and the shared frame clock that views can follow. A looping
 * animation of several frames queues itself at construction, animations() moves the queue into the
 * list, and updateAll steps each listed one. Image loading and unloading go through the resource
 * cache under a key built from the sprite and animation ids.
 */
#include "com/brevant/models/actor/Animation.h"

#include <algorithm>

#include "com/brevant/models/Resource.h"
#include "platform/media/BitmapData.h"
#include "com/brevant/models/actor/ByNameValues.h"
#include "com/brevant/models/collision/Hitbox.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace com::brevant::models::actor {

rt::Ref<rt::Array> Animation::allAnimations = rt::Array::make();

namespace {
// A constructor cannot hand out a reference to itself yet; it waits here until
// the shared clock's list is next read.
// Never destroyed: animations held by other statics are released after it at exit.
std::vector<Animation*>& pending() {
    static auto* list = new std::vector<Animation*>;
    return *list;
}
}  // namespace

rt::Ref<rt::Array> Animation::animations() {
    // The list can be assigned by name, so it may be null here.
    if (!allAnimations) allAnimations = rt::Array::make();
    for (Animation* a : pending())
        if (auto self = rt::lockAs<Animation>(a)) allAnimations->push(rt::Dynamic(rt::Ref<rt::Object>(self)));
    // Emptied so that no animation is entered twice; one that could not be locked is dropped too.
    pending().clear();
    return allAnimations;
}

// The queue goes as well, or animations built but not yet entered would turn up in the new list.
void Animation::resetStatics() {
    pending().clear();
    allAnimations = rt::Array::make();
}

// The queue holds plain pointers, so an animation destroyed before it is entered must take itself
// out.
Animation::~Animation() { std::erase(pending(), this); }

Animation::Animation(int animID_, std::string animName_, int parentID_, SimpleShapes simpleShapes_,
                     PhysicsShapes physicsShapes_, bool looping_, bool sync_, int imgWidth_, int imgHeight_,
                     double originX_, double originY_, std::vector<int> durations_, int frameCount_,
                     int framesAcross_, int framesDown_, int atlasID_)
    : animID(animID_), animName(std::move(animName_)), parentID(parentID_), simpleShapes(std::move(simpleShapes_)),
      physicsShapes(std::move(physicsShapes_)), looping(looping_), sync(sync_), durations(std::move(durations_)),
      imgWidth(imgWidth_), imgHeight(imgHeight_), frameCount(frameCount_), framesAcross(framesAcross_),
      framesDown(framesDown_), originX(originX_), originY(originY_), atlasID(atlasID_) {
    // Same test as any resource: an animation is not one, but follows its sprite's atlas.
    Resource probe(0, "", atlasID);
    // During construction this virtual call runs Animation's own loadGraphics, not a subclass's
    // override.
    if (probe.isAtlasActive()) loadGraphics();
    // Decided once: changing looping or frameCount later neither adds the animation to the clock
    // nor removes it.
    if (frameCount > 1 && looping) pending().push_back(this);
}

// Sprite 12 with animation 3 gives "12-3.png"; loading and unloading must use the same key.
std::string Animation::cacheKey() const { return std::to_string(parentID) + "-" + std::to_string(animID) + ".png"; }

void Animation::loadGraphics() {
    imgData = Resource::getGraphicAsset(cacheKey(), Resource::imageFolder() + "sprite-" + std::to_string(parentID) +
                                                        "-" + std::to_string(animID) + ".png");
}

// Swaps the image for a placeholder with one pixel per grid cell, so a grid of 4 x 2 gives a
// bitmap of 4 x 2 and imgData still has a grid to divide.
void Animation::unloadGraphics() {
    int w = framesAcross, h = framesDown;
    if (w < 1 || h < 1) {
        rt::traceHere("Animation " + cacheKey() + " has a frame grid of " + std::to_string(w) + " x " +
                      std::to_string(h) + "; its placeholder is 1 x 1");
        w = std::max(w, 1);
        h = std::max(h, 1);
    }
    imgData = platform::media::BitmapData::create(w, h);
    Resource::removeGraphicAsset(cacheKey());
}

void Animation::update(double elapsed) {
    // Added before the frame count test, so the timer grows even for a single frame.
    sharedTimer += elapsed;
    if (frameCount <= 1) return;
    // The index is checked at both ends because it can be written by name; with no duration to
    // read, 0 is used.
    double d = sharedFrameIndex >= 0 && sharedFrameIndex < static_cast<int>(durations.size())
                   ? durations[static_cast<std::size_t>(sharedFrameIndex)]
                   : 0;
    // A frame lasts until its time is exceeded: at a duration of 100, a timer of exactly 100 still
    // waits.
    if (sharedTimer <= d) return;
    // Keeps the excess, so 115 against 100 starts the next frame at 15 and the pace does not
    // drift.
    sharedTimer -= d;
    int before = sharedFrameIndex;
    // With 4 frames, index 3 steps to 4 and then wraps to 0, or returns to 3 when not looping.
    if (++sharedFrameIndex >= frameCount) sharedFrameIndex = looping ? 0 : before;
}

// Reading the list through animations() first enters those built since the last step.
void Animation::updateAll(double elapsed) {
    // The cast skips items of other kinds, which a list written by name may hold.
    for (const rt::Dynamic& item : animations()->items())
        if (auto* animation = dynamic_cast<Animation*>(item.object().get())) animation->update(elapsed);
}

void Animation::describe(rt::ClassBuilder<Animation>& c) {
    c.name("com.brevant.models.actor.Animation")
        .field("animID", &Animation::animID)
        .field("animName", &Animation::animName)
        .field("parentID", &Animation::parentID)
        ;
    // Both shape tables cross by name as copies; editing a map that was read does not alter the
    // animation.
    mapProperty(c, "simpleShapes", &Animation::simpleShapes);
    mapProperty(c, "physicsShapes", &Animation::physicsShapes);
    c.field("looping", &Animation::looping)
        .field("sync", &Animation::sync)
        .field("durations", &Animation::durations)
        .field("imgData", &Animation::imgData)
        .field("imgWidth", &Animation::imgWidth)
        .field("imgHeight", &Animation::imgHeight)
        .field("frameCount", &Animation::frameCount)
        .field("framesAcross", &Animation::framesAcross)
        .field("framesDown", &Animation::framesDown)
        .field("originX", &Animation::originX)
        .field("originY", &Animation::originY)
        .field("sharedTimer", &Animation::sharedTimer)
        .field("sharedFrameIndex", &Animation::sharedFrameIndex)
        .staticProperty(
            "allAnimations", [] { return rt::Dynamic(animations()); },
            [](const rt::Dynamic& v) {
                // Flushes the queue into the old list first, so waiting animations do not slip
                // into the newly assigned one.
                animations();
                allAnimations = v.array();
            })
        .staticMethod("updateAll", &Animation::updateAll)
        .method("loadGraphics", &Animation::loadGraphics)
        .method("unloadGraphics", &Animation::unloadGraphics)
        .method("update", &Animation::update);
}

}  // namespace com::brevant::models::actor
