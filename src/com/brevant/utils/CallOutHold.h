#pragma once

#include <memory>

#include "runtime/Object.h"

namespace com::brevant::utils {

// Taken first by a member that calls out to a script (a listener, an event, a
// function a script gave): the script may let go of the receiver's last holder,
// and the member still reads the receiver's fields after the call. The receiver
// goes when the member is done. One with no shared owner (in place, or being
// made) is held by whatever holds its place.
class CallOutHold {
public:
    explicit CallOutHold(const rt::Object& receiver);
    CallOutHold(const CallOutHold&) = delete;
    CallOutHold& operator=(const CallOutHold&) = delete;

private:
    std::shared_ptr<const rt::Object> held_;
};

}  // namespace com::brevant::utils
