/*
 * Builds GameModel objects from small XML texts and checks what the constructor makes of groups,
 * collision pairs, atlases, tile shapes, autotile formats and attributes. A test passes its own
 * fragments to game(), which fills in the other elements, and xmlRoot turns the text into the node
 * the constructor takes. Failing documents go through errorOf, which gives back the error's
 * message. GameModel::collisionMap is static, so a test that reads it has to construct its model
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "com/brevant/models/Atlas.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/scene/AutotileFormat.h"
#include "engine/io/MemoryGameData.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "runtime/Array.h"
#include "runtime/TextError.h"

using com::brevant::models::GameModel;

namespace {

// A game document with the given children in place of the defaults.
std::string game(const std::string& groups = "", const std::string& cgroups = "", const std::string& extra = "",
                 const std::string& root = "game name=\"G\" width=\"10\" height=\"20\" awidth=\"1\" aheight=\"2\" scale=\"1\"") {
    // Gives an empty default element unless extra brings its own, so that the document does not
    // hold two of them. The search is for the opening bracket plus the name.
    auto child = [&](const std::string& name, const std::string& body) {
        if (extra.find("<" + name) != std::string::npos) return std::string();
        return "<" + name + ">" + body + "</" + name + ">";
    };
    // The closing tag is fixed, so root has to begin with the word game.
    return "<" + root + ">" + child("collisions", "") + child("atlases", "") + child("autotileFormats", "") +
           "<groups>" + groups + "</groups><cgroups>" + cgroups + "</cgroups>" + child("attributes", "") + extra +
           "</game>";
}

// Returns an empty string when the model is built without an error, so a search for part of a
// message then fails the test. Exceptions other than rt::TextError pass through.
std::string errorOf(const std::string& text) {
    try {
        GameModel model(xmlRoot(text));
    } catch (const rt::TextError& e) {
        return e.message();
    }
    return "";
}

TEST(GameModelTest, BuiltInGroupsFollowTheFileGroups) {
    GameModel model(xmlRoot(game("<group id=\"7\" name=\"Rails\"/>")));
    std::vector<std::pair<int, std::string>> ids;
    for (const auto& g : model.groups) ids.emplace_back(g.ID, g.name);
    EXPECT_EQ(ids, (std::vector<std::pair<int, std::string>>{
                       {7, "Rails"}, {-2, "Regions"}, {0, "Players"}, {1, "Terrain"}, {2, "Doodads"}, {3, "Actors"}}));
    EXPECT_EQ(model.defaultSceneID, 0) << "defaultSceneID is optional";
    EXPECT_EQ(model.width, 10);
}

TEST(GameModelTest, CollisionTableIsSizedByTheLargestGroup) {
    GameModel model(xmlRoot(game("<group id=\"10\" name=\"Far\"/>", "<p g1=\"10\" g2=\"2\"/>")));
    // Ids are used as indexes from 0, so the largest id, 10, needs 11 rows of 11 cells. The single
    // pair 10, 2 sets the cell both ways round.
    ASSERT_EQ(GameModel::collisionMap.size(), 11u);
    for (const auto& row : GameModel::collisionMap) EXPECT_EQ(row.size(), 11u);
    EXPECT_TRUE(GameModel::collisionMap[10][2]);
    EXPECT_TRUE(GameModel::collisionMap[2][10]);
    EXPECT_FALSE(GameModel::collisionMap[2][2]);
}

TEST(GameModelTest, PairsFillTheTableAndTheCollidesWithLists) {
    // Three kinds of pair: a group with itself, a group with the regions id -2, which cannot be an
    // index, and a group with id 40, beyond the four rows that groups 0 to 3 need.
    GameModel model(xmlRoot(game("", "<p g1=\"1\" g2=\"1\"/><p g1=\"0\" g2=\"-2\"/><p g1=\"3\" g2=\"40\"/>")));
    ASSERT_EQ(GameModel::collisionMap.size(), 4u);
    EXPECT_TRUE(GameModel::collisionMap[1][1]);
    EXPECT_FALSE(GameModel::collisionMap[0][0]) << "a pair with a region never touches the table";
    // The file's pairs first, then one pair with the regions per group, built-in ones included.
    EXPECT_EQ(model.groupsCollidesWith[1], (std::vector<int>{1, 1, -2}));
    EXPECT_EQ(model.groupsCollidesWith[0], (std::vector<int>{-2, -2}));
    // The leading 0 comes from the file's pair 0, -2. The added pairs follow the group order -2,
    // 0, 1, 2, 3, and pairing -2 with itself enters it twice, as the pair 1, 1 does for group 1.
    EXPECT_EQ(model.groupsCollidesWith[-2], (std::vector<int>{0, -2, -2, 0, 1, 2, 3}));
    EXPECT_EQ(model.groupsCollidesWith[40], (std::vector<int>{3})) << "an id with no row is kept in the lists";
}

TEST(GameModelTest, AtlasMemberListsDropTheirLastPiece) {
    struct Case {
        const char* members;
        std::vector<int> expected;
    };
    // The text is cut at commas and the last piece is dropped whatever it holds: "3,7," leaves an
    // empty piece to drop, while "5" loses its one id. A piece that is not a number, like x,
    // becomes 0 and keeps its place.
    for (const auto& c : {Case{"", {}}, Case{"5,", {5}}, Case{"5", {}}, Case{"3,7,", {3, 7}}, Case{"3,x,", {3, 0}}}) {
        GameModel model(xmlRoot(game("", "", std::string("<atlases><a id=\"2\" name=\"A\" start=\"true\" members=\"") +
                                                 c.members + "\"/></atlases>")));
        ASSERT_TRUE(model.atlases.count(2));
        EXPECT_EQ(model.atlases[2]->members, c.expected) << c.members;
        EXPECT_TRUE(model.atlases[2]->allScenes);
        EXPECT_TRUE(model.atlases[2]->active);
    }
}

TEST(GameModelTest, TileShapesAreScaledByThreePointOne) {
    GameModel model(xmlRoot(game("", "", "<collisions><s id=\"4\" pts=\"0,0#10,20#0,20\"/>"
                                          "<s id=\"5\" pts=\"0,0#10,0\"/><s id=\"6\" pts=\"0,0#x,1#2,2\"/></collisions>")));
    ASSERT_TRUE(model.shapes.count(4));
    const auto& v = model.shapes[4]->m_vertices;
    ASSERT_EQ(model.shapes[4]->m_vertexCount, 3);
    // Searches for 10 * 3.1 = 31 and 20 * 3.1 = 62 without relying on the vertex order in the
    // polygon, and with a tolerance because 3.1 has no exact binary form.
    bool found = false;
    for (int i = 0; i < 3; ++i)
        if (std::abs(v[i].x - 31) < 1e-9 && std::abs(v[i].y - 62) < 1e-9) found = true;
    EXPECT_TRUE(found) << "the point 10,20 becomes the vertex (31, 62)";
    EXPECT_FALSE(model.shapes.count(5)) << "two points make no polygon";
    EXPECT_FALSE(model.shapes.count(6)) << "a coordinate that is not a number";
}

TEST(GameModelTest, AutotileFlagsAndRangesStayWithinTheFlagTable) {
    // The first entry covers flags 3, 4, 5 and 7 and gives three corner pairs out of four. The
    // second asks for a range far past the table and for the single flag 999.
    GameModel model(xmlRoot(game("", "", "<autotileFormats><f name=\"F\" id=\"1\" across=\"2\" down=\"3\">"
                                          "<c flag=\"3-5,7\" corners=\"1,2 3,4 5,6\"/>"
                                          "<c flag=\"250-300000000,999\" corners=\"0,0 0,0 0,0 0,0\"/>"
                                          "</f></autotileFormats>")));
    auto format = model.autotileFormats.at(1);
    // Two steps: lookFor turns a flag into an index, and at() fetches the corners, throwing if
    // that index is out of range.
    auto look = [&](int flags) { return format->animCorners.at(static_cast<size_t>(format->lookFor(flags))); };
    for (int i : {3, 4, 5, 7}) ASSERT_EQ(look(i), look(3)) << i;
    ASSERT_TRUE(look(3));
    EXPECT_EQ(look(3)->tr.x, 3);
    EXPECT_EQ(look(3)->br.x, 0) << "a missing corner is (0, 0)";
    EXPECT_FALSE(look(6)) << "flag 6 was never assigned";
    ASSERT_TRUE(look(255)) << "the range is cut down to the last flag";
    EXPECT_NE(look(255), look(3));
}

// Both values set a size: group id 5000 would ask for 5001 rows of 5001 cells, and list order
// 5000000 for a list of 5000001 entries.
TEST(GameModelTest, HugeIdsAndOrdersAreRefused) {
    EXPECT_NE(errorOf(game("<group id=\"5000\" name=\"Huge\"/>")).find("Group id 5000 is above the largest allowed, 4095"), std::string::npos);
    EXPECT_NE(errorOf(game("", "", "<attributes><list name=\"L\"><i order=\"5000000\" value=\"x\"/></list></attributes>"))
                  .find("List order 5000000"),
              std::string::npos);
}

TEST(GameModelTest, GameAttributesByKind) {
    // The kinds boolean and bool are read alike, but True with a capital gives false. The element
    // named other is no known kind and is skipped without an error.
    GameModel model(xmlRoot(game("", "", "<attributes><number name=\"N\" value=\"2.5\"/><text name=\"T\" value=\"hi\"/>"
                                          "<boolean name=\"B\" value=\"true\"/><bool name=\"C\" value=\"True\"/>"
                                          "<list name=\"L\"><i order=\"2\" value=\"c\"/><i order=\"0\" value=\"a\"/></list>"
                                          "<map name=\"M\"><i key=\"k\" value=\"v\"/></map><other name=\"O\"/></attributes>")));
    auto& a = *model.gameAttributes;
    EXPECT_EQ(a.get("N"), rt::Dynamic(2.5));
    EXPECT_EQ(a.get("T").stringValue(), "hi");
    EXPECT_EQ(a.get("B"), rt::Dynamic(true));
    EXPECT_EQ(a.get("C"), rt::Dynamic(false));
    auto list = a.get("L").array();
    ASSERT_TRUE(list);
    // The highest order, 2, sets the length to 3. No item has order 1, so that place stays null.
    ASSERT_EQ(list->length(), 3);
    EXPECT_EQ(list->get(0).stringValue(), "a");
    EXPECT_TRUE(list->get(1).isNull());
    EXPECT_EQ(a.get("M").stringMap()->get("k").stringValue(), "v");
    EXPECT_FALSE(a.exists("O"));
}

TEST(GameModelTest, MissingPiecesNameTheElement) {
    EXPECT_EQ(errorOf(game("", "", "", "game name=\"G\" height=\"1\" awidth=\"1\" aheight=\"1\" scale=\"1\"")),
              "game is missing attribute width");
    EXPECT_EQ(errorOf("<game name=\"G\" width=\"1\" height=\"1\" awidth=\"1\" aheight=\"1\" scale=\"1\"/>"),
              "game is missing element collisions");
    // Children of atlases are read whatever they are called, a in the earlier tests and atlas
    // here, and the message repeats the element's own name.
    EXPECT_EQ(errorOf(game("", "", "<atlases><atlas id=\"1\" name=\"A\" members=\"\"/></atlases>")),
              "atlas is missing attribute start");
}

}  // namespace
