#pragma once

#include <memory>

#include "physics/collision/shapes/PhShape.h"

namespace physics::collision::shapes {

// A segment from m_v1 to m_v2 in the local frame, the building block of static outlines. It also
// carries its chain neighbours (with core vertices, corner directions and convexity) and the ghost
// vertices m_v0 before m_v1 and m_v3 after m_v2, meaningful only when their flags are set.
// The end points and ghost vertices are held by value: the edge's length, direction and normal
// always describe the end points it holds.
class PhEdgeShape : public PhShape {
public:
    common::math::PhVec2 s_supportVec;
    common::math::PhVec2 m_v1;
    common::math::PhVec2 m_v2;
    common::math::PhVec2 m_v0;
    common::math::PhVec2 m_v3;
    bool m_hasVertex0 = false;
    bool m_hasVertex3 = false;
    common::math::PhVec2 m_coreV1;
    common::math::PhVec2 m_coreV2;
    double m_length = 0;
    common::math::PhVec2 m_normal;
    common::math::PhVec2 m_direction;
    common::math::PhVec2 m_cornerDir1;
    common::math::PhVec2 m_cornerDir2;
    bool m_cornerConvex1 = false;
    bool m_cornerConvex2 = false;
    // Neighbours do not own each other, so a closed ring of edges is freed with its owner.
    std::weak_ptr<PhEdgeShape> m_nextEdge;
    std::weak_ptr<PhEdgeShape> m_prevEdge;

    PhEdgeShape(const common::math::PhVec2& a, const common::math::PhVec2& b);

    // Same end points, radius and ghost vertices; links and corners as a new edge has them.
    rt::Ref<PhShape> copy() const override;
    bool rayCast(PhRayCastOutput& output, const PhRayCastInput& input,
                 const common::math::PhTransform& transform) const override;
    // The box of the two end points, without skin.
    void computeAABB(PhAABB& aabb, const common::math::PhTransform& xf) const override;
    // No area, so no mass; the centre is the first end point.
    void computeMass(PhMassData& massData, double density) const override;
    // The signed area of the triangle between the plane's apex and the submerged part of the edge,
    // so the sum over a closed ring is the submerged area of the region it encloses.
    double computeSubmergedArea(const common::math::PhVec2& normal, double offset, const common::math::PhTransform& xf,
                                common::math::PhVec2& c) const override;

    double getLength() const { return m_length; }
    const common::math::PhVec2& getVertex1() const { return m_v1; }
    const common::math::PhVec2& getVertex2() const { return m_v2; }
    const common::math::PhVec2& getCoreVertex1() const { return m_coreV1; }
    const common::math::PhVec2& getCoreVertex2() const { return m_coreV2; }
    const common::math::PhVec2& getNormalVector() const { return m_normal; }
    const common::math::PhVec2& getDirectionVector() const { return m_direction; }
    const common::math::PhVec2& getCorner1Vector() const { return m_cornerDir1; }
    const common::math::PhVec2& getCorner2Vector() const { return m_cornerDir2; }
    bool corner1IsConvex() const { return m_cornerConvex1; }
    bool corner2IsConvex() const { return m_cornerConvex2; }
    common::math::PhVec2 getFirstVertex(const common::math::PhTransform& xf) const;
    rt::Ref<PhEdgeShape> getNextEdge() const { return m_nextEdge.lock(); }
    rt::Ref<PhEdgeShape> getPrevEdge() const { return m_prevEdge.lock(); }
    // The world core vertex farthest along (dX, dY); ties give the second.
    common::math::PhVec2 support(const common::math::PhTransform& xf, double dX, double dY);
    void setPrevEdge(const rt::Ref<PhEdgeShape>& edge, const common::math::PhVec2& core,
                     const common::math::PhVec2& cornerDir, bool convex);
    void setNextEdge(const rt::Ref<PhEdgeShape>& edge, const common::math::PhVec2& core,
                     const common::math::PhVec2& cornerDir, bool convex);

    static void describe(rt::ClassBuilder<PhEdgeShape>& c);
};

} // namespace physics::collision::shapes
