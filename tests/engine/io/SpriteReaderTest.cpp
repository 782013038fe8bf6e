/*
 * Checks how sprite XML becomes animations, and how text parameters become collision shapes in
 * physics units. The static helpers are tested first on their own: vertex direction, polygons,
 * circles and wireframe outlines. The last test then runs a whole sprite through the reader, where
 * those shapes end up in fixtures beside simple pixel rectangles. Pixel sizes are divided by the
 * engine's physics scale, and the numbers expected here rest on a scale of 10.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "com/brevant/io/SpriteReader.h"
#include "com/brevant/models/actor/Animation.h"
#include "com/brevant/models/actor/Sprite.h"
#include "com/brevant/models/collision/Hitbox.h"
#include "engine/io/MemoryGameData.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhFixtureDef.h"

using com::brevant::io::SpriteReader;
using physics::common::math::PhVec2;
using namespace physics::collision::shapes;

namespace {

// For polygons and wireframes the first item is the number of points, followed by x, y pairs; for
// circles it is the radius.
std::vector<std::string> params(std::initializer_list<const char*> items) { return {items.begin(), items.end()}; }

TEST(SpriteReaderShapeTest, VertexDirection) {
    SpriteReader::Vertices ccw{{0, 0}, {10, 0}, {0, 10}};
    EXPECT_TRUE(SpriteReader::CheckVertexDirection(ccw));
    SpriteReader::Vertices cw{{0, 0}, {0, 10}, {10, 0}};
    // The return value tells whether the order was already right, and a wrong order is reversed in
    // place. So the result is false although the vertices are correct afterwards.
    EXPECT_FALSE(SpriteReader::EnsureCorrectVertexDirection(cw));
    EXPECT_EQ(cw, (SpriteReader::Vertices{{10, 0}, {0, 10}, {0, 0}}));
    SpriteReader::Vertices line{{0, 0}, {1, 1}, {2, 2}};
    // Points on one line enclose no area and have no direction; they count as correct and are not
    // reversed.
    EXPECT_TRUE(SpriteReader::CheckVertexDirection(line));
    // The x values span only 3, from -5 to -2, but the measurement includes 0 and gives 5.
    EXPECT_DOUBLE_EQ(SpriteReader::getWidth({{-5, 0}, {-2, 0}}), 5) << "the extent counts from 0";
}

// The 20 pixel square is shifted by half its frame and scaled: (0 - 10) / 10 = -1 and (20 - 10) /
// 10 = 1.
TEST(SpriteReaderShapeTest, PolySquareIsCentredInPhysicsUnits) {
    auto shape = std::dynamic_pointer_cast<PhPolygonShape>(
        SpriteReader::createShape("poly", params({"4", "0", "0", "20", "0", "20", "20", "0", "20"}), 0, 0, 20, 20));
    ASSERT_TRUE(shape);
    ASSERT_EQ(shape->m_vertexCount, 4);
    // Compares the bounds rather than single vertices, so the test does not depend on which corner
    // comes first or on the direction.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (int i = 0; i < 4; ++i) {
        minX = std::min(minX, shape->m_vertices[i].x);
        maxX = std::max(maxX, shape->m_vertices[i].x);
        minY = std::min(minY, shape->m_vertices[i].y);
        maxY = std::max(maxY, shape->m_vertices[i].y);
    }
    EXPECT_DOUBLE_EQ(minX, -1);
    EXPECT_DOUBLE_EQ(minY, -1);
    EXPECT_DOUBLE_EQ(maxX, 1);
    EXPECT_DOUBLE_EQ(maxY, 1);
}

TEST(SpriteReaderShapeTest, CircleIsPlacedInItsFrame) {
    auto circle = std::dynamic_pointer_cast<PhCircleShape>(
        SpriteReader::createShape("circle", params({"5", "16", "16"}), 0, 0, 32, 32));
    ASSERT_TRUE(circle);
    EXPECT_DOUBLE_EQ(circle->m_radius, 0.5);
    EXPECT_DOUBLE_EQ(circle->m_p.x, 0.5);
    EXPECT_DOUBLE_EQ(circle->m_p.y, 0.5);
}

TEST(SpriteReaderShapeTest, DescriptionsThatMakeNoShapeAreSkipped) {
    struct Case {
        const char* kind;
        std::vector<std::string> params;
    };
    // In order: too few points, a coordinate that is no number, a count far above the values
    // supplied, a triangle whose corners coincide, a radius that is no number, and an unknown
    // kind. Each must give null without throwing.
    for (const auto& c : {Case{"poly", params({"2", "0", "0", "5", "5"})},
                          Case{"poly", params({"3", "0", "0", "5", "x", "0", "5"})},
                          Case{"poly", params({"2000000000", "0", "0", "5", "0", "0", "5"})},
                          Case{"polyregion", params({"3", "0", "0", "0", "0", "0", "0"})},
                          Case{"circle", params({"r", "1", "1"})},
                          Case{"square", params({"4"})}}) {
        // The captured text is thrown away; this just keeps messages about skipped shapes out of
        // the test output.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(SpriteReader::createShape(c.kind, c.params)) << c.kind << " " << c.params[0];
        testing::internal::GetCapturedStdout();
    }
}

// Three points become (0,0), (1,0) and (0,2) after scaling. They give three edges, and the first
// is then added again as a fourth.
TEST(SpriteReaderShapeTest, WireframeClosesWithARepeatedEdge) {
    auto outline = SpriteReader::createWireframe(params({"3", "0", "0", "10", "0", "0", "20"}));
    ASSERT_TRUE(outline);
    ASSERT_EQ(outline->edges.size(), 4u);
    EXPECT_EQ(outline->edges[3]->m_v1, outline->edges[0]->m_v1);
    EXPECT_EQ(outline->edges[3]->m_v2, outline->edges[0]->m_v2);
    EXPECT_EQ(outline->edges[0]->m_v0, PhVec2(0, 2)) << "the first edge links back to the last vertex";
    EXPECT_DOUBLE_EQ(outline->width, 1);
    EXPECT_DOUBLE_EQ(outline->height, 2);
    // The same rule with two points gives an edge out, an edge back and the repeated first one. On
    // the way back, from (1,0) to (0,0), the neighbours v0 and v3 are the opposite ends of the
    // line.
    auto line = SpriteReader::createWireframe(params({"2", "0", "0", "10", "0"}));
    ASSERT_TRUE(line) << "two points make a line of three edges";
    ASSERT_EQ(line->edges.size(), 3u);
    EXPECT_EQ(line->edges[1]->m_v1, PhVec2(1, 0));
    EXPECT_EQ(line->edges[1]->m_v2, PhVec2(0, 0));
    EXPECT_EQ(line->edges[1]->m_v0, PhVec2(0, 0));
    EXPECT_EQ(line->edges[1]->m_v3, PhVec2(1, 0));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SpriteReader::createWireframe(params({"1", "5", "5"})));
    EXPECT_FALSE(SpriteReader::createWireframe(params({"0"})));
    EXPECT_FALSE(SpriteReader::createWireframe(params({"1e9", "0", "0"})));
    testing::internal::GetCapturedStdout();
}

TEST(SpriteReaderTest, AnimationsWithMasksAndFixtures) {
    auto xml = xmlRoot(
        "<sprite width=\"32\" height=\"48\">"
        "<anim id=\"2\" name=\"Run\" width=\"64\" height=\"32\" originx=\"1.5\" originy=\"2\" numframes=\"2\" across=\"2\""
        " down=\"1\" loop=\"true\" sync=\"false\" durations=\"125,9,-5\">"
        "<poly id=\"0\" gid=\"4\" sensor=\"false\" data=\"4,5,5,15,5,15,25,5,25\" density=\"1\" fric=\"0.5\" rest=\"0.1\"/>"
        "<poly id=\"1\" gid=\"4\" sensor=\"true\" data=\"4,15,5,15,25,5,25,5,5\" density=\"1\" fric=\"0.5\" rest=\"0\"/>"
        "<circle id=\"2\" gid=\"4\" sensor=\"false\" data=\"5,16,16\" density=\"1\" fric=\"0\" rest=\"0\"/>"
        "<blob id=\"3\" gid=\"4\" sensor=\"false\" data=\"1\" density=\"1\" fric=\"0\" rest=\"0\"/>"
        "</anim><anim id=\"2\" name=\"Again\" width=\"64\" height=\"32\" originx=\"0\" originy=\"0\" numframes=\"1\""
        " across=\"1\" down=\"1\" loop=\"false\" sync=\"false\" durations=\"\"/></sprite>");
    SpriteReader reader;
    auto sprite = std::dynamic_pointer_cast<com::brevant::models::actor::Sprite>(reader.read(3, 1, "sprite", "S", xml));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->defaultAnimation, 0);
    // Both animations have id 2, so the map keeps one of them. That is why the first is read again
    // on its own below.
    ASSERT_EQ(sprite->animations.size(), 1u);
    EXPECT_EQ(sprite->animations.at(2)->animName, "Again") << "a repeated id keeps the last";
    EXPECT_EQ(sprite->animations.at(2)->durations, std::vector<int>{0});

    // Reads the replaced animation directly. The sprite is passed in because the animation takes
    // its parent id 3 and atlas id 1 from it.
    auto anim = reader.readAnimation(xml.elements()[0], *sprite);
    // Rounding goes down to a multiple of 10, also below zero: -5 becomes -10, not 0.
    EXPECT_EQ(anim->durations, (std::vector<int>{120, 0, -10}));
    EXPECT_EQ(anim->parentID, 3);
    EXPECT_EQ(anim->atlasID, 1);
    // Of the four children, the two polygons get a simple shape; the circle and the unknown "blob"
    // do not.
    ASSERT_EQ(anim->simpleShapes.size(), 2u);
    auto first = anim->simpleShapes.at(0);
    // Simple shapes stay in whole pixels: x runs from 5 to 15 and y from 5 to 25, hence 10 by 20.
    EXPECT_EQ(std::tie(first->_width, first->_height, first->_x, first->_y), std::make_tuple(10, 20, 5, 5));
    EXPECT_EQ(first->groupID, 4);
    EXPECT_TRUE(first->solid);
    auto second = anim->simpleShapes.at(1);
    // This rectangle covers the same area, but its points start at (15,5). The position is the
    // first point listed, not the smallest corner.
    EXPECT_EQ(std::tie(second->_x, second->_y), std::make_tuple(15, 5));
    // Solid is the opposite of the sensor attribute.
    EXPECT_FALSE(second->solid);
    // Every child gets a fixture under its id, so code that uses these must expect a null shape.
    ASSERT_EQ(anim->physicsShapes.size(), 4u);
    EXPECT_TRUE(std::dynamic_pointer_cast<PhCircleShape>(anim->physicsShapes.at(2)->shape));
    EXPECT_FALSE(anim->physicsShapes.at(3)->shape) << "an unknown kind keeps a fixture without a shape";
    EXPECT_DOUBLE_EQ(anim->physicsShapes.at(0)->restitution, 0.1);
    EXPECT_EQ(anim->physicsShapes.at(0)->groupID, 4);
}

}  // namespace
