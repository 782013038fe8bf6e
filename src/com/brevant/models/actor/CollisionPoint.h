#pragma once

#include "runtime/Object.h"

namespace com::brevant::models::actor {

// One contact point of a physics collision with its normal (physics units).
class CollisionPoint : public rt::Object {
public:
    static void describe(rt::ClassBuilder<CollisionPoint>& c);

    CollisionPoint(double x_ = 0, double y_ = 0, double nx = 0, double ny = 0) : x(x_), y(y_), normalX(nx), normalY(ny) {}

    double x = 0;
    double y = 0;
    double normalX = 0;
    double normalY = 0;
};

}  // namespace com::brevant::models::actor
