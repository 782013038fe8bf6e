#pragma once
#include <array>
#include <cstdint>
#include "physics/collision/PhContactID.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/contacts/PhContact.h"

namespace physics::collision::shapes {
class PhEdgeShape;
class PhPolygonShape;
} // namespace physics::collision::shapes

namespace physics::dynamics::contacts {

// An edge (fixture A) against a polygon (fixture B), aware of the edge's ghost vertices so a
// polygon sliding along a chain is not caught on the inner corners. Works in the edge's frame.
class PhPolyAndEdgeContact : public PhContact {
public:
    enum class Type { UNKNOWN, EDGE_A, EDGE_B };
    struct EPAxis {
        Type type = Type::UNKNOWN;
        int32_t index = 0;
        double separation = 0;
    };
    struct ReferenceFace {
        int32_t i1 = 0, i2 = 0;
        common::math::PhVec2 v1, v2, normal, sideNormal1, sideNormal2;
        double sideOffset1 = 0, sideOffset2 = 0;
    };
    struct TempPolygon {
        static constexpr int32_t capacity = 32;
        std::array<common::math::PhVec2, capacity> vertices{};
        std::array<common::math::PhVec2, capacity> normals{};
        int32_t count = 0;
    };
    struct ClipVertex {
        common::math::PhVec2 v;
        collision::PhContactID id;
        void set(const ClipVertex& o) { v = o.v; id = o.id; }
    };
    using ClipPair = std::array<ClipVertex, 2>;

    common::math::PhVec2 m_v0, m_v1, m_v2, m_v3;
    bool m_front = false;
    double m_radius = 0;

    static rt::Ref<PhContact> create(const rt::Dynamic& allocator);
    void reset(PhFixture* fixtureA = nullptr, PhFixture* fixtureB = nullptr) override;
    void evaluate() override;
    void phCollidePolyAndEdge(collision::PhManifold& manifold, const collision::shapes::PhEdgeShape& edge,
                              const common::math::PhTransform& xfA, const collision::shapes::PhPolygonShape& polygon,
                              const common::math::PhTransform& xfB);
    // What one evaluation works on, in the edge's frame: the polygon's transform and vertices, and the
    // normal with the range of normals the neighbouring edges allow. Lives on the caller's stack.
    struct Frame {
        common::math::PhTransform xf;
        TempPolygon polygonB;
        common::math::PhVec2 normal, lowerLimit, upperLimit;
    };
    void computeEdgeSeparation(EPAxis& axis, const Frame& frame) const;
    void computePolygonSeparation(EPAxis& axis, const Frame& frame) const;
    static int32_t clipSegmentToLine(ClipPair& vOut, const ClipPair& vIn, const common::math::PhVec2& normal,
                                     double offset, int32_t vertexIndexA);

private:
    // The stages of one evaluation.
    void chooseNormalRange(Frame& frame, const common::math::PhVec2& centroidB, bool hasVertex0, bool hasVertex3);
    static void transformPolygon(Frame& frame, const collision::shapes::PhPolygonShape& polygon);
    void buildClipInput(const EPAxis& primary, const Frame& frame, collision::PhManifold& manifold, ClipPair& incident,
                        ReferenceFace& rf) const;
    void writeManifold(collision::PhManifold& manifold, const collision::shapes::PhPolygonShape& polygon,
                       const EPAxis& primary, const Frame& frame, const ReferenceFace& rf,
                       const ClipPair& clipPoints) const;
};

} // namespace physics::dynamics::contacts
