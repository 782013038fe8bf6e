// PhWorld's debug-drawing pass: shapes, joints, controllers, pairs, boxes and centres of mass on
// the world's canvas.
#include "physics/dynamics/PhWorld.h"

#include "physics/collision/IBroadPhase.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/controllers/PhController.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/dynamics/joints/PhPulleyJoint.h"

namespace physics::dynamics {

using collision::PhAABB;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;
using contacts::PhContact;
using joints::PhJoint;

// Each flag bit adds its own layer to a freshly cleared canvas, and the layers run one after
// another in the order below. The flags are read once, so the whole redraw uses the same set. Only
// the canvas, the colour and the scratch transform s_xf are written here; bodies, joints and
// contacts are just read through their linked lists.
void PhWorld::drawDebugData() {
    if (!m_debugDraw) return;
    // The sprite may be missing: then nothing is cleared, yet the drawing calls below still go to
    // the canvas.
    if (m_debugDraw->getSprite()) m_debugDraw->getSprite()->graphics()->clear();
    const int32_t flags = m_debugDraw->getFlags();
    common::PhColor color(0, 0, 0);
    if (flags & PhDebugDraw::e_shapeBit) {
        for (PhBody* b = m_bodyList; b; b = b->m_next) {
            for (PhFixture* f = b->m_fixtureList; f; f = f->m_next) {
                // The order of these tests decides the colour: inactivity wins over body type, and
                // type wins over sleep. A sleeping static body is therefore drawn as static (0.5,
                // 0.9, 0.5), not in the grey of sleepers.
                if (!b->isActive()) {
                    color.set(0.5, 0.5, 0.3);
                } else if (b->getType() == PhBody::ph_staticBody) {
                    color.set(0.5, 0.9, 0.5);
                } else if (b->getType() == PhBody::ph_kinematicBody) {
                    color.set(0.5, 0.5, 0.9);
                } else if (!b->isAwake()) {
                    color.set(0.6, 0.6, 0.6);
                } else {
                    color.set(0.9, 0.7, 0.7);
                }
                // Shape points are relative to the body, so the body's transform goes along. A
                // fixture without a shape is passed over.
                if (f->getShape()) drawShape(*f->getShape(), b->m_xf, color);
            }
        }
    }
    if (flags & PhDebugDraw::e_jointBit) {
        for (PhJoint* j = m_jointList; j; j = j->m_next) drawJoint(*j);
    }
    if (flags & PhDebugDraw::e_controllerBit) {
        for (controllers::PhController* c = m_controllerList; c; c = c->m_next) c->draw(*m_debugDraw);
    }
    if (flags & PhDebugDraw::e_pairBit) {
        color.set(0.3, 0.9, 0.9);
        // No touching test is made: a pair whose shapes are still apart gets its line too, between
        // the centres of the two fixtures' boxes.
        for (PhContact* c = m_contactList; c; c = c->m_next) {
            m_debugDraw->drawSegment(c->getFixtureA()->getAABB().getCenter(), c->getFixtureB()->getAABB().getCenter(),
                                     color);
        }
    }
    if (flags & PhDebugDraw::e_aabbBit) {
        auto& bp = *m_contactManager.m_broadPhase;
        for (PhBody* b = m_bodyList; b; b = b->m_next) {
            if (!b->isActive()) continue;
            for (PhFixture* f = b->m_fixtureList; f; f = f->m_next) {
                if (!f->m_proxy) continue;
                // This is the broad phase's own box for the proxy, the one pairs are found with,
                // rather than the fixture's box used for the pair lines above.
                const PhAABB& box = bp.getFatAABB(f->m_proxy);
                // The corners go round the outline, so that joining neighbours never crosses the
                // box: bounds (0, 0) and (2, 1) give (0, 0), (2, 0), (2, 1), (0, 1).
                const std::vector<PhVec2> corners{box.lowerBound, PhVec2(box.upperBound.x, box.lowerBound.y),
                                                  box.upperBound, PhVec2(box.lowerBound.x, box.upperBound.y)};
                m_debugDraw->drawPolygon(corners, 4, color);
            }
        }
    }
    if (flags & PhDebugDraw::e_centerOfMassBit) {
        for (PhBody* b = m_bodyList; b; b = b->m_next) {
            // The position is the centre of mass and the rotation is the body's, so the axes turn
            // with the body but sit at its centre of mass, which may differ from its origin.
            s_xf.position = b->getWorldCenter();
            s_xf.R = b->m_xf.R;
            m_debugDraw->drawTransform(s_xf);
        }
    }
}

// The type tag picks the cast, so each case must name the class that really carries that tag.
// Points are moved from body to world coordinates by mulX before drawing; a type without a case
// draws nothing.
void PhWorld::drawShape(const collision::shapes::PhShape& shape, const PhTransform& xf, const common::PhColor& color) {
    if (!m_debugDraw) return;
    using collision::shapes::PhShape;
    switch (shape.getType()) {
    case PhShape::e_circleShape: {
        const auto& circle = static_cast<const collision::shapes::PhCircleShape&>(shape);
        // The first column of the rotation is the body's x axis in world space; passing it as the
        // axis lets a turning circle be told from a still one.
        m_debugDraw->drawSolidCircle(PhMath::mulX(xf, circle.m_p), circle.m_radius, xf.R.col1, color);
        break;
    }
    case PhShape::e_polygonShape: {
        const auto& poly = static_cast<const collision::shapes::PhPolygonShape&>(shape);
        std::vector<PhVec2> vertices;
        vertices.reserve(poly.getVertexCount());
        for (int32_t i = 0; i < poly.getVertexCount(); ++i) vertices.push_back(PhMath::mulX(xf, poly.getVertices()[i]));
        m_debugDraw->drawSolidPolygon(vertices, poly.getVertexCount(), color);
        break;
    }
    case PhShape::e_edgeShape: {
        const auto& edge = static_cast<const collision::shapes::PhEdgeShape&>(shape);
        m_debugDraw->drawSegment(PhMath::mulX(xf, edge.getVertex1()), PhMath::mulX(xf, edge.getVertex2()), color);
        break;
    }
    default:
        break;
    }
}

void PhWorld::drawJoint(const PhJoint& joint) {
    if (!m_debugDraw) return;
    const PhBody* bodyA = joint.getBodyA();
    const PhBody* bodyB = joint.getBodyB();
    const PhVec2 p1 = joint.getAnchorA().value_or(PhVec2());
    const PhVec2 p2 = joint.getAnchorB().value_or(PhVec2());
    switch (joint.getType()) {
    case PhJoint::e_distanceJoint:
    case PhJoint::e_mouseJoint:
        m_debugDraw->drawSegment(p1, p2, s_jointColor);
        break;
    case PhJoint::e_pulleyJoint: {
        const auto& pulley = static_cast<const joints::PhPulleyJoint&>(joint);
        const PhVec2 s1 = pulley.getGroundAnchorA();
        const PhVec2 s2 = pulley.getGroundAnchorB();
        // A pulley is drawn as its rope: from each ground anchor down to the body anchor on its
        // side, then across between the two ground anchors.
        m_debugDraw->drawSegment(s1, p1, s_jointColor);
        m_debugDraw->drawSegment(s2, p2, s_jointColor);
        m_debugDraw->drawSegment(s1, s2, s_jointColor);
        break;
    }
    // Other joints are drawn as a path from body A's origin to its anchor, on to the other anchor,
    // and to body B's origin. The ground body's end is left out, since its origin says nothing
    // about where the joint is.
    default:
        // A joint whose world is gone has no bodies.
        if (bodyA && bodyA != m_groundBody) m_debugDraw->drawSegment(bodyA->m_xf.position, p1, s_jointColor);
        m_debugDraw->drawSegment(p1, p2, s_jointColor);
        if (bodyB && bodyB != m_groundBody) m_debugDraw->drawSegment(bodyB->m_xf.position, p2, s_jointColor);
        break;
    }
}

} // namespace physics::dynamics
