#pragma once

#include <memory>
#include <vector>

#include "runtime/Object.h"

namespace com::brevant::models::collision {

class Mask;

// A projection record (min and max along an axis), pooled.
class CollisionInfo : public rt::Object {
public:
    static void describe(rt::ClassBuilder<CollisionInfo>& c);

    CollisionInfo() { reset(); }

    double max = 0;
    double min = 0;
    std::shared_ptr<Mask> maskA;
    std::shared_ptr<Mask> maskB;
    bool solidCollision = true;

    void reset();

    // The pool: records come back as they were left, last in first out.
    static std::vector<std::shared_ptr<CollisionInfo>> infoArray;
    static std::shared_ptr<CollisionInfo> getCollisionInfo();
    static void recycle(const std::shared_ptr<CollisionInfo>& info);
};

}  // namespace com::brevant::models::collision
