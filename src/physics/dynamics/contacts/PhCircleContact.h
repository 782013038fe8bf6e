/*
 * The contact kind for two circles: the base contact's state and update, with its own creation
 * function and evaluate.
 */
#pragma once
#include "physics/dynamics/contacts/PhContact.h"

namespace physics::dynamics::contacts {

class PhCircleContact : public PhContact {
public:
    static rt::Ref<PhContact> create(const rt::Dynamic& allocator);
    void reset(PhFixture* fixtureA = nullptr, PhFixture* fixtureB = nullptr) override;
    void evaluate() override;
};

} // namespace physics::dynamics::contacts
