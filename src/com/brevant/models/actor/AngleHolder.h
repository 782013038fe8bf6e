#pragma once

#include "runtime/Object.h"

namespace com::brevant::models::actor {

// The angle an actor's spin tweens drive, apart from the actor itself.
class AngleHolder : public rt::Object {
public:
    static void describe(rt::ClassBuilder<AngleHolder>& c);

    double angle = 0;
};

}  // namespace com::brevant::models::actor
