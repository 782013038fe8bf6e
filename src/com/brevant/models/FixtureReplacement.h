#pragma once

#include <exception>
#include <string>

#include "runtime/Object.h"

namespace physics::dynamics {
class PhBody;
class PhFixtureDef;
}  // namespace physics::dynamics

namespace com::brevant::models {

// Gives a body one fixture in place of all it has (a region or terrain resized).
class FixtureReplacement {
public:
    // Destroys each fixture the body has now, once, then makes one from def. While the body's
    // world is locked or the body is being destroyed each destruction would be refused, so the
    // call is refused up front by name (member) and changes nothing. An error a destruction
    // function raises waits until the body has its new fixture; it is returned for the caller
    // to raise once it has finished too.
    static std::exception_ptr replaceAll(rt::Ref<physics::dynamics::PhBody> body,
                                         const physics::dynamics::PhFixtureDef& def, const std::string& member);
};

}  // namespace com::brevant::models
