/*
 * Registers the group pair with the runtime, so it can be created by name from two integers,
 * group1 first, and have both fields reached by name.
 */
#include "com/brevant/models/CollisionGroupDef.h"

#include "runtime/ClassBuilder.h"

namespace com::brevant::models {

void CollisionGroupDef::describe(rt::ClassBuilder<CollisionGroupDef>& c) {
    c.name("com.brevant.models.CollisionGroupDef")
        .factory([](const rt::Args& a) {
            return std::make_shared<CollisionGroupDef>(rt::detail::argAt(a, 0).toInt(), rt::detail::argAt(a, 1).toInt());
        })
        .field("group1", &CollisionGroupDef::group1)
        .field("group2", &CollisionGroupDef::group2);
}

}  // namespace com::brevant::models
