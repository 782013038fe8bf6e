#pragma once

#include "runtime/Object.h"

namespace rt {

// Locks an owner (a world) while a by-name member calls out to a script, and
// holds it: the call out then takes by name only what may run locked. An owner
// already locked stays so; one whose class declares no lock is only held.
class OwnerLock {
public:
    explicit OwnerLock(Ref<Object> owner);
    ~OwnerLock();
    OwnerLock(const OwnerLock&) = delete;
    OwnerLock& operator=(const OwnerLock&) = delete;

private:
    Ref<Object> owner_;
    void (*setLocked_)(Object&, bool) = nullptr;
};

} // namespace rt
