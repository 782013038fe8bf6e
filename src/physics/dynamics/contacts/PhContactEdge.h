#pragma once
#include "runtime/Object.h"

namespace physics::dynamics {
class PhBody;
}

namespace physics::dynamics::contacts {

class PhContact;

// One contact in one body's contact list.
class PhContactEdge : public rt::Object {
public:
    // Lives inside its contact (or stands alone, made by name).
    static constexpr bool livesInPlace = true;
    PhBody* other = nullptr;
    PhContact* contact = nullptr;
    PhContactEdge* prev = nullptr;
    PhContactEdge* next = nullptr;
};

} // namespace physics::dynamics::contacts
