#pragma once
#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/contacts/PhContact.h"

namespace physics::collision::shapes {
class PhEdgeShape;
class PhCircleShape;
} // namespace physics::collision::shapes

namespace physics::dynamics::contacts {

// An edge (fixture A) against a circle (fixture B). The circle's centre is sorted into the
// Voronoi regions of the edge; a centre beside a neighbouring edge is left to that edge.
class PhEdgeAndCircleContact : public PhContact {
public:
    // The edge's vertices at the last evaluation.
    const common::math::PhVec2* m_v0 = nullptr;
    const common::math::PhVec2* m_v1 = nullptr;
    const common::math::PhVec2* m_v2 = nullptr;
    const common::math::PhVec2* m_v3 = nullptr;
    // The edge they point into, not held: by name they are read only while it lives there.
    const collision::shapes::PhEdgeShape* m_edge = nullptr;

    // Class-wide scratch of the collider: the circle's centre in the edge's frame, the closest
    // feature point, the edge vector and two spare vectors and a matrix. Valid until the next call.
    static common::math::PhVec2 q;
    static common::math::PhVec2 p;
    static common::math::PhVec2 e;
    static common::math::PhVec2 temp1;
    static common::math::PhVec2 temp2;
    static common::math::PhMat22 mat;

    static rt::Ref<PhContact> create(const rt::Dynamic& allocator);
    void evaluate() override;
    void phCollideEdgeAndCircle(collision::PhManifold& manifold, const collision::shapes::PhEdgeShape& edge,
                                const common::math::PhTransform& xfA, const collision::shapes::PhCircleShape& circle,
                                const common::math::PhTransform& xfB);
};

} // namespace physics::dynamics::contacts
