#pragma once
#include "runtime/Object.h"

namespace physics::dynamics {
class PhBody;
}

namespace physics::dynamics::controllers {

class PhController;

// Links one body and one controller; it sits in both the controller's and the body's list.
class PhControllerEdge : public rt::Object {
public:
    PhController* controller = nullptr;
    PhBody* body = nullptr;
    PhControllerEdge* prevBody = nullptr;
    PhControllerEdge* nextBody = nullptr;
    PhControllerEdge* prevController = nullptr;
    PhControllerEdge* nextController = nullptr;
};

} // namespace physics::dynamics::controllers
