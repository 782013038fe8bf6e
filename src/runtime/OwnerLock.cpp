/*
 * Sets a class-declared lock for a scope and clears it on exit.
 */
#include "runtime/OwnerLock.h"

#include "runtime/Class.h"

namespace rt {

OwnerLock::OwnerLock(Ref<Object> owner) : owner_(std::move(owner)) {
    const Class* c = owner_ ? owner_->getClass() : nullptr;
    const Class::Lock* lock = c ? c->lock() : nullptr;
    if (!lock || !lock->setLocked || lock->locked(*owner_)) return;
    // Kept only when this guard locks, so a nested one unlocks nothing.
    setLocked_ = lock->setLocked;
    setLocked_(*owner_, true);
}

OwnerLock::~OwnerLock() {
    if (setLocked_) setLocked_(*owner_, false);
}

} // namespace rt
