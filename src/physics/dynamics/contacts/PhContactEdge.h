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
    PhBody* other = nullptr;
    PhContact* contact = nullptr;
    PhContactEdge* prev = nullptr;
    PhContactEdge* next = nullptr;
};

} // namespace physics::dynamics::contacts
