/*
 * Lends out projection records from a static pool shared by all callers. A record is taken with
 * getCollisionInfo and given back with recycle. Neither call resets it, so a caller that needs a
 * clean record must call reset itself.
 */
#include "com/brevant/models/collision/CollisionInfo.h"

#include "com/brevant/models/collision/Mask.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::models::collision {

std::vector<std::shared_ptr<CollisionInfo>> CollisionInfo::infoArray;

void CollisionInfo::reset() {
    max = 0;
    min = 0;
    maskA = nullptr;
    maskB = nullptr;
    solidCollision = true;
}

std::shared_ptr<CollisionInfo> CollisionInfo::getCollisionInfo() {
    if (infoArray.empty()) return std::make_shared<CollisionInfo>();
    // The local pointer keeps the record alive while it leaves the pool.
    auto info = infoArray.back();
    infoArray.pop_back();
    return info;
}

void CollisionInfo::recycle(const std::shared_ptr<CollisionInfo>& info) {
    // Give a record back once per use; listed twice, it would go to two callers. Its masks stay
    // referenced until they are reset or overwritten.
    if (info) infoArray.push_back(info);
}

void CollisionInfo::describe(rt::ClassBuilder<CollisionInfo>& c) {
    c.name("com.brevant.models.collision.CollisionInfo")
        .field("max", &CollisionInfo::max)
        .field("min", &CollisionInfo::min)
        .field("maskA", &CollisionInfo::maskA)
        .field("maskB", &CollisionInfo::maskB)
        .field("solidCollision", &CollisionInfo::solidCollision)
        .method("reset", &CollisionInfo::reset)
        .staticField("infoArray", &CollisionInfo::infoArray)
        .staticMethod("getCollisionInfo", &CollisionInfo::getCollisionInfo)
        .staticMethod("recycle", &CollisionInfo::recycle);
}

}  // namespace com::brevant::models::collision
