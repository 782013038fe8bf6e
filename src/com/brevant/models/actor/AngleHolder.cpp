/*
 * Registers the angle holder with the runtime, so that its angle can be reached by name.
 */
#include "com/brevant/models/actor/AngleHolder.h"

#include "runtime/ClassBuilder.h"

namespace com::brevant::models::actor {

void AngleHolder::describe(rt::ClassBuilder<AngleHolder>& c) {
    c.name("com.brevant.models.actor.AngleHolder").field("angle", &AngleHolder::angle);
}

}  // namespace com::brevant::models::actor
