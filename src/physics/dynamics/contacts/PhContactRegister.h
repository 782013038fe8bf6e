#pragma once
#include <cstdint>
#include <functional>
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace physics::dynamics::contacts {

class PhContact;

// The factory's entry for one unordered pair of shape types, with its pool of free contacts.
class PhContactRegister : public rt::Object {
public:
    std::function<rt::Ref<PhContact>(const rt::Dynamic&)> createFcn;
    std::function<void(PhContact*, const rt::Dynamic&)> destroyFcn;
    int32_t primary = 0;
    // Free contacts, chained through m_next.
    PhContact* pool = nullptr;
    int32_t poolCount = 0;
};

} // namespace physics::dynamics::contacts
