#pragma once
#include "runtime/Object.h"
#include <array>
#include <cstdint>
#include "physics/collision/PhManifold.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/contacts/PhContactConstraintPoint.h"

namespace physics::dynamics {
class PhBody;
}

namespace physics::dynamics::contacts {

class PhContact;

// The solver's data for one touching contact.
class PhContactConstraint : public rt::Object {
public:
    std::array<PhContactConstraintPoint, common::PhSettings::ph_maxManifoldPoints> points{};
    common::math::PhVec2 localPlaneNormal;
    common::math::PhVec2 localPoint;
    common::math::PhVec2 normal;
    common::math::PhMat22 normalMass;
    common::math::PhMat22 K;
    PhBody* bodyA = nullptr;
    PhBody* bodyB = nullptr;
    // The bodies' places in the solver's velocity list, and their inverse masses.
    int32_t indexA = 0;
    int32_t indexB = 0;
    double invMassA = 0;
    double invIA = 0;
    double invMassB = 0;
    double invIB = 0;
    int32_t type = 0;
    double radius = 0;
    double friction = 0;
    double restitution = 0;
    int32_t pointCount = 0;
    collision::PhManifold* manifold = nullptr;
    // The contact the manifold lives in; by name the manifold is reached only while it lives.
    PhContact* contact = nullptr;
};

} // namespace physics::dynamics::contacts
