/*
 * Holds the target sprite and the drawing settings, and declares the virtual operations that draw
 * one shape each. The operations read the settings at the time of the call, so a change affects
 * later shapes and not those already drawn. The flags are only stored and edited here: no drawing
 * operation tests them, so the caller must do so before it draws.
 */
#pragma once
#include <cstdint>
#include <vector>
#include "physics/common/PhColor.h"
#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"
#include "platform/display/Sprite.h"
#include "runtime/Object.h"

namespace physics::dynamics {

// Draws the world's geometry as vector outlines into a display sprite, at m_drawScale pixels
// per metre. The world's debug pass decides what to draw by the flags.
class PhDebugDraw : public rt::Object {
public:
    // Each flag is a separate bit, so they combine with |: shapes and joints together are 1 | 2 =
    // 3.
    static constexpr int32_t e_shapeBit = 1;
    static constexpr int32_t e_jointBit = 2;
    static constexpr int32_t e_aabbBit = 4;
    static constexpr int32_t e_pairBit = 8;
    static constexpr int32_t e_centerOfMassBit = 16;
    static constexpr int32_t e_controllerBit = 32;

    int32_t m_drawFlags = 0;
    platform::display::SpritePtr m_sprite;
    // Multiplies positions and radii, but not the line thickness.
    double m_drawScale = 1;
    double m_lineThickness = 1;
    // Opacity of lines; fills use m_fillAlpha instead.
    double m_alpha = 1;
    double m_fillAlpha = 1;
    // Length of the axes in drawTransform, in world units, so m_drawScale multiplies it again.
    double m_xformScale = 1;

    void setFlags(int32_t flags) { m_drawFlags = flags; }
    int32_t getFlags() const { return m_drawFlags; }
    // Adds bits and keeps those already set, where setFlags replaces the whole mask.
    void appendFlags(int32_t flags) { m_drawFlags |= flags; }
    // Drops only the given bits: flags 7 with 2 cleared leaves 5.
    void clearFlags(int32_t flags) { m_drawFlags &= ~flags; }
    // A null sprite turns drawing off until another is set.
    void setSprite(platform::display::SpritePtr sprite) { m_sprite = std::move(sprite); }
    const platform::display::SpritePtr& getSprite() const { return m_sprite; }
    void setDrawScale(double scale) { m_drawScale = scale; }
    double getDrawScale() const { return m_drawScale; }
    void setLineThickness(double thickness) { m_lineThickness = thickness; }
    double getLineThickness() const { return m_lineThickness; }
    void setAlpha(double alpha) { m_alpha = alpha; }
    double getAlpha() const { return m_alpha; }
    void setFillAlpha(double alpha) { m_fillAlpha = alpha; }
    double getFillAlpha() const { return m_fillAlpha; }
    void setXFormScale(double scale) { m_xformScale = scale; }
    double getXFormScale() const { return m_xformScale; }

    // Without a sprite the drawing operations do nothing.
    virtual void drawPolygon(const std::vector<common::math::PhVec2>& vertices, int32_t vertexCount,
                             const common::PhColor& color);
    virtual void drawSolidPolygon(const std::vector<common::math::PhVec2>& vertices, int32_t vertexCount,
                                  const common::PhColor& color);
    virtual void drawCircle(const common::math::PhVec2& center, double radius, const common::PhColor& color);
    // axis is expected to be a unit vector, as its length scales the spoke.
    virtual void drawSolidCircle(const common::math::PhVec2& center, double radius, const common::math::PhVec2& axis,
                                 const common::PhColor& color);
    virtual void drawSegment(const common::math::PhVec2& p1, const common::math::PhVec2& p2,
                             const common::PhColor& color);
    virtual void drawTransform(const common::math::PhTransform& xf);

    static void describe(rt::ClassBuilder<PhDebugDraw>& c);

private:
    platform::display::Graphics* surface() const;
    void outline(platform::display::Graphics& g, const std::vector<common::math::PhVec2>& vertices,
                 int32_t vertexCount, bool filled, uint32_t color);
};

} // namespace physics::dynamics
