#pragma once

#include "runtime/Object.h"

namespace com::brevant::models {

// A pair of groups that collide with each other.
class CollisionGroupDef : public rt::Object {
public:
    static void describe(rt::ClassBuilder<CollisionGroupDef>& c);

    CollisionGroupDef(int group1, int group2) : group1(group1), group2(group2) {}

    int group1 = 0;
    int group2 = 0;
};

}  // namespace com::brevant::models
