#pragma once

#include "platform/media/BitmapData.h"
#include "runtime/Array.h"
#include "runtime/Object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace physics::dynamics {
class PhFixtureDef;
}
namespace com::brevant::models::collision {
class Hitbox;
}

namespace com::brevant::models::actor {

// One animation of a sprite: its frame-grid image, timing, origin and collision
// shapes, and the shared clock that synced views follow.
class Animation : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Animation>& c);

    using SimpleShapes = std::map<int, std::shared_ptr<collision::Hitbox>>;
    using PhysicsShapes = std::map<int, std::shared_ptr<physics::dynamics::PhFixtureDef>>;

    // Every looping animation of two frames or more, advanced once per engine step.
    static rt::Ref<rt::Array> allAnimations;
    static void updateAll(double elapsed);
    // allAnimations with every animation built so far entered.
    static rt::Ref<rt::Array> animations();
    // Empties the shared clock's list: the animations of one run's game data
    // are not the next run's.
    static void resetStatics();

    Animation(int animID, std::string animName, int parentID, SimpleShapes simpleShapes, PhysicsShapes physicsShapes,
              bool looping, bool sync, int imgWidth, int imgHeight, double originX, double originY,
              std::vector<int> durations, int frameCount, int framesAcross, int framesDown, int atlasID);

    virtual void loadGraphics();
    virtual void unloadGraphics();
    // Advances the shared clock by elapsed milliseconds, at most one frame a call.
    virtual void update(double elapsed);

    ~Animation() override;
    std::string cacheKey() const;

    int animID = 0;
    std::string animName;
    int parentID = 0;
    SimpleShapes simpleShapes;
    PhysicsShapes physicsShapes;
    bool looping = false;
    bool sync = false;
    std::vector<int> durations;
    std::shared_ptr<platform::media::BitmapData> imgData;
    int imgWidth = 0;
    int imgHeight = 0;
    int frameCount = 0;
    int framesAcross = 0;
    int framesDown = 0;
    double originX = 0;
    double originY = 0;
    double sharedTimer = 0;
    int sharedFrameIndex = 0;
    // Kept for the readers; the atlas is looked up once, at construction.
    int atlasID = 0;
};

}  // namespace com::brevant::models::actor
