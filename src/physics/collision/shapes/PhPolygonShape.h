#pragma once

#include <vector>

#include "physics/common/math/PhMat22.h"
#include "physics/collision/shapes/PhShape.h"

namespace physics::collision {
class PhOBB;
}

namespace physics::collision::shapes {

// A convex polygon in the local frame. Vertices are expected counter-clockwise (interior to the
// left of each edge); normal i is the outward unit normal of the edge from vertex i to vertex i + 1.
class PhPolygonShape : public PhShape {
public:
    common::math::PhVec2 m_centroid;
    std::vector<common::math::PhVec2> m_vertices;
    std::vector<common::math::PhVec2> m_normals;
    int32_t m_vertexCount = 0;

    static common::math::PhMat22 s_mat;

    PhPolygonShape();

    rt::Ref<PhShape> copy() const override;
    void set(const PhShape& other) override;
    // Points on the outline count as inside.
    bool testPoint(const common::math::PhTransform& xf, const common::math::PhVec2& p) const override;
    bool rayCast(PhRayCastOutput& output, const PhRayCastInput& input,
                 const common::math::PhTransform& transform) const override;
    // Includes the skin radius.
    void computeAABB(PhAABB& aabb, const common::math::PhTransform& xf) const override;
    void computeMass(PhMassData& massData, double density) const override;
    double computeSubmergedArea(const common::math::PhVec2& normal, double offset, const common::math::PhTransform& xf,
                                common::math::PhVec2& c) const override;

    // vertexCount 0 means every vertex of the list; a fractional count is truncated. Fails with
    // "Assertion Failed" for fewer than 2 vertices, more than the list holds, or an edge of zero
    // length; the polygon is then left as it was.
    void setAsArray(const std::vector<common::math::PhVec2>& vertices, double vertexCount = 0);
    void setAsVector(const std::vector<common::math::PhVec2>& vertices, double vertexCount = 0);
    void setAsBox(double hx, double hy);
    void setAsOrientedBox(double hx, double hy, const common::math::PhVec2& center, double angle = 0);
    void setAsEdge(const common::math::PhVec2& a, const common::math::PhVec2& b);

    int32_t getVertexCount() const { return m_vertexCount; }
    const std::vector<common::math::PhVec2>& getVertices() const { return m_vertices; }
    const std::vector<common::math::PhVec2>& getNormals() const { return m_normals; }
    // Index of the vertex farthest along d; ties keep the lower index.
    int32_t getSupport(const common::math::PhVec2& d) const;
    const common::math::PhVec2& getSupportVertex(const common::math::PhVec2& d) const;
    // True for a polygon of at least 3 vertices that is convex and counter-clockwise.
    bool validate() const;
    // Grows the vertex and normal lists to at least count entries; never shrinks them.
    void reserve(int32_t count);

    static rt::Ref<PhPolygonShape> asArray(const std::vector<common::math::PhVec2>& vertices, double vertexCount);
    static rt::Ref<PhPolygonShape> asVector(const std::vector<common::math::PhVec2>& vertices, double vertexCount);
    static rt::Ref<PhPolygonShape> asBox(double hx, double hy);
    static rt::Ref<PhPolygonShape> asOrientedBox(double hx, double hy, const common::math::PhVec2& center,
                                                 double angle);
    static rt::Ref<PhPolygonShape> asEdge(const common::math::PhVec2& a, const common::math::PhVec2& b);
    // Area centroid of the first count vertices; the plain average when the area is zero.
    static common::math::PhVec2 computeCentroid(const std::vector<common::math::PhVec2>& vs, int32_t count);
    // The smallest-area oriented box found over the edge directions of the outline.
    static void computeOBB(PhOBB& obb, const std::vector<common::math::PhVec2>& vs, int32_t count);

    static void describe(rt::ClassBuilder<PhPolygonShape>& c);

private:
    void resizeTo(int32_t count);
    void writeBox(double hx, double hy);
};

} // namespace physics::collision::shapes
