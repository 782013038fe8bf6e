/*
 * Turns shapes given in world units into line and fill commands on the sprite's graphics, and
 * registers the class's fields and methods by name. Each drawing operation asks surface() for the
 * target, returns at once when there is none, sets the line style and then issues its path with
 * every coordinate multiplied by m_drawScale. Both polygon operations share outline(), which
 * differs between them only in the fill. Nothing here clears the graphics, so successive calls add
 * to what is already drawn.
 */
#include "physics/dynamics/PhDebugDraw.h"

#include <algorithm>

#include "physics/common/math/PhTransformObject.h"
#include "physics/dynamics/PhByName.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics {

using common::PhColor;
using common::math::PhTransform;
using common::math::PhVec2;

namespace {
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;

uint32_t rgb(const PhColor& c) { return static_cast<uint32_t>(c.get_color()); }
} // namespace

// Looked up afresh for each shape, so a sprite changed through setSprite takes effect at the next
// call. Callers must test the result for null.
platform::display::Graphics* PhDebugDraw::surface() const {
    if (!m_sprite) return nullptr;
    return m_sprite->graphics().get();
}

// Walks the vertices from the first and returns to it, so callers pass each corner once. The fill
// takes the line's colour but its own alpha.
void PhDebugDraw::outline(platform::display::Graphics& g, const std::vector<PhVec2>& vertices, int32_t vertexCount,
                          bool filled, uint32_t color) {
    const double s = m_drawScale;
    // A count of 0 or 1 still draws the zero-length closing line at v0; with no vertex at all there
    // is nothing to draw.
    if (vertices.empty()) return;
    // Caps the count at what the vector holds: vertexCount 8 with 3 vertices draws 3, while
    // vertexCount 2 with 4 vertices draws only the first two. A negative count skips the loop
    // below.
    const int32_t count = std::min<int32_t>(vertexCount, static_cast<int32_t>(vertices.size()));
    g.lineStyle(m_lineThickness, color, m_alpha);
    g.moveTo(vertices[0].x * s, vertices[0].y * s);
    if (filled) g.beginFill(color, m_fillAlpha);
    for (int32_t i = 1; i < count; ++i) g.lineTo(vertices[i].x * s, vertices[i].y * s);
    // The loop stops at the last vertex, so the closing side is drawn here: with 4 vertices it
    // makes three sides and this line the fourth.
    g.lineTo(vertices[0].x * s, vertices[0].y * s);
    if (filled) g.endFill();
}

void PhDebugDraw::drawPolygon(const std::vector<PhVec2>& vertices, int32_t vertexCount, const PhColor& color) {
    if (auto* g = surface()) outline(*g, vertices, vertexCount, false, rgb(color));
}

void PhDebugDraw::drawSolidPolygon(const std::vector<PhVec2>& vertices, int32_t vertexCount, const PhColor& color) {
    if (auto* g = surface()) outline(*g, vertices, vertexCount, true, rgb(color));
}

// Centre and radius are both scaled, the line thickness is not. No fill is begun, so only the rim
// is drawn.
void PhDebugDraw::drawCircle(const PhVec2& center, double radius, const PhColor& color) {
    auto* g = surface();
    if (!g) return;
    const double s = m_drawScale;
    g->lineStyle(m_lineThickness, rgb(color), m_alpha);
    g->drawCircle(center.x * s, center.y * s, radius * s);
}

// Draws a filled disc and then a spoke from its centre along axis, which makes the rotation of a
// round shape visible.
void PhDebugDraw::drawSolidCircle(const PhVec2& center, double radius, const PhVec2& axis, const PhColor& color) {
    auto* g = surface();
    if (!g) return;
    const double s = m_drawScale;
    g->lineStyle(m_lineThickness, rgb(color), m_alpha);
    g->moveTo(0, 0);
    g->beginFill(rgb(color), m_fillAlpha);
    g->drawCircle(center.x * s, center.y * s, radius * s);
    // The fill ends before the spoke is drawn, so the spoke is a plain line and not part of the
    // filled path.
    g->endFill();
    g->moveTo(center.x * s, center.y * s);
    // The axis is multiplied by the radius, so the spoke ends on the rim only when axis has length
    // 1. With centre (1, 2), radius 0.5, axis (1, 0) and scale 30 it runs from (30, 60) to (45,
    // 60).
    g->lineTo((center.x + axis.x * radius) * s, (center.y + axis.y * radius) * s);
}

void PhDebugDraw::drawSegment(const PhVec2& p1, const PhVec2& p2, const PhColor& color) {
    auto* g = surface();
    if (!g) return;
    const double s = m_drawScale;
    g->lineStyle(m_lineThickness, rgb(color), m_alpha);
    g->moveTo(p1.x * s, p1.y * s);
    g->lineTo(p2.x * s, p2.y * s);
}

// Shows a transform as two lines from its position: the rotation's first column in red, its second
// in green.
void PhDebugDraw::drawTransform(const PhTransform& xf) {
    auto* g = surface();
    if (!g) return;
    const double s = m_drawScale;
    const PhVec2& p = xf.position;
    g->lineStyle(m_lineThickness, kRed, m_alpha);
    g->moveTo(p.x * s, p.y * s);
    // m_xformScale is applied in world units, before the drawing scale. At position (2, 3) with
    // col1 (1, 0), m_xformScale 0.5 and scale 10, the line goes from (20, 30) to (25, 30).
    g->lineTo((p.x + m_xformScale * xf.R.col1.x) * s, (p.y + m_xformScale * xf.R.col1.y) * s);
    g->lineStyle(m_lineThickness, kGreen, m_alpha);
    // The pen is left at the tip of the red line, so it must go back to the position before the
    // green one.
    g->moveTo(p.x * s, p.y * s);
    g->lineTo((p.x + m_xformScale * xf.R.col2.x) * s, (p.y + m_xformScale * xf.R.col2.y) * s);
}

// Binds each member to the name that by-name callers use, so renaming a string breaks them. The
// drawing operations are wrapped by hand: each wrapper unpacks its arguments by position and
// returns an empty rt::Dynamic, as the operation has no result. The calls go through the virtual
// methods, so a subclass's override is the one that runs.
void PhDebugDraw::describe(rt::ClassBuilder<PhDebugDraw>& c) {
    using namespace byname;
    c.name("physics.dynamics.PhDebugDraw")
        .field("m_drawFlags", &PhDebugDraw::m_drawFlags)
        .field("m_drawScale", &PhDebugDraw::m_drawScale)
        .field("m_lineThickness", &PhDebugDraw::m_lineThickness)
        .field("m_alpha", &PhDebugDraw::m_alpha)
        .field("m_fillAlpha", &PhDebugDraw::m_fillAlpha)
        .field("m_xformScale", &PhDebugDraw::m_xformScale)
        .field("m_sprite", &PhDebugDraw::m_sprite)
        .staticField("e_shapeBit", &PhDebugDraw::e_shapeBit)
        .staticField("e_jointBit", &PhDebugDraw::e_jointBit)
        .staticField("e_aabbBit", &PhDebugDraw::e_aabbBit)
        .staticField("e_pairBit", &PhDebugDraw::e_pairBit)
        .staticField("e_centerOfMassBit", &PhDebugDraw::e_centerOfMassBit)
        .staticField("e_controllerBit", &PhDebugDraw::e_controllerBit)
        .method("setFlags", &PhDebugDraw::setFlags)
        .method("getFlags", &PhDebugDraw::getFlags)
        .method("appendFlags", &PhDebugDraw::appendFlags)
        .method("clearFlags", &PhDebugDraw::clearFlags)
        .method("setSprite", &PhDebugDraw::setSprite)
        .rawMethod("getSprite", [](PhDebugDraw& d, const rt::Args&) { return rt::toDynamic(d.getSprite()); })
        .method("setDrawScale", &PhDebugDraw::setDrawScale)
        .method("getDrawScale", &PhDebugDraw::getDrawScale)
        .method("setLineThickness", &PhDebugDraw::setLineThickness)
        .method("getLineThickness", &PhDebugDraw::getLineThickness)
        .method("setAlpha", &PhDebugDraw::setAlpha)
        .method("getAlpha", &PhDebugDraw::getAlpha)
        .method("setFillAlpha", &PhDebugDraw::setFillAlpha)
        .method("getFillAlpha", &PhDebugDraw::getFillAlpha)
        .method("setXFormScale", &PhDebugDraw::setXFormScale)
        .method("getXFormScale", &PhDebugDraw::getXFormScale)
        .rawMethod("drawPolygon",
                   [](PhDebugDraw& d, const rt::Args& a) {
                       // The arguments keep the C++ order: vertices, count, colour. The string
                       // names the operation the colour is required for.
                       d.drawPolygon(value<std::vector<PhVec2>>(a, 0), value<int32_t>(a, 1),
                                     required<PhColor>(a, 2, "PhDebugDraw.drawPolygon"));
                       return rt::Dynamic();
                   })
        .rawMethod("drawSolidPolygon",
                   [](PhDebugDraw& d, const rt::Args& a) {
                       d.drawSolidPolygon(value<std::vector<PhVec2>>(a, 0), value<int32_t>(a, 1),
                                          required<PhColor>(a, 2, "PhDebugDraw.drawSolidPolygon"));
                       return rt::Dynamic();
                   })
        .rawMethod("drawCircle",
                   [](PhDebugDraw& d, const rt::Args& a) {
                       d.drawCircle(value<PhVec2>(a, 0), number(a, 1), required<PhColor>(a, 2, "PhDebugDraw.drawCircle"));
                       return rt::Dynamic();
                   })
        .rawMethod("drawSolidCircle",
                   [](PhDebugDraw& d, const rt::Args& a) {
                       // The axis takes position 2 here, which moves the colour to position 3.
                       d.drawSolidCircle(value<PhVec2>(a, 0), number(a, 1), value<PhVec2>(a, 2),
                                         required<PhColor>(a, 3, "PhDebugDraw.drawSolidCircle"));
                       return rt::Dynamic();
                   })
        .rawMethod("drawSegment",
                   [](PhDebugDraw& d, const rt::Args& a) {
                       d.drawSegment(value<PhVec2>(a, 0), value<PhVec2>(a, 1),
                                     required<PhColor>(a, 2, "PhDebugDraw.drawSegment"));
                       return rt::Dynamic();
                   })
        .rawMethod("drawTransform", [](PhDebugDraw& d, const rt::Args& a) {
            // The only drawing wrapper without a colour argument, since the axis colours are
            // fixed.
            d.drawTransform(value<PhTransform>(a, 0));
            return rt::Dynamic();
        });
}

} // namespace physics::dynamics
