/*
 * Runs Scene::load on descriptions held in memory and checks the objects or the error message that
 * result. A test fills a Description, whose text() turns it into XML; load() stores that text in a
 * MemoryGameData under the scene's file name and has the scene read it back. Tile data comes from
 * a second entry whose name ends in .scn. The fixture has one scene object, so a later load within
 * a test replaces what an earlier one built.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>
#include <sstream>

#include "com/brevant/models/Atlas.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/actor/ActorType.h"
#include "com/brevant/models/actor/Sprite.h"
#include "com/brevant/models/scene/ActorInstance.h"
#include "com/brevant/models/scene/Layer.h"
#include "com/brevant/models/scene/RegionDef.h"
#include "com/brevant/models/scene/TerrainDef.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "com/brevant/models/scene/Wireframe.h"
#include "engine/io/MemoryGameData.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "runtime/TextError.h"

using namespace com::brevant::models;

namespace {

// Has to match the id 9 of the fixture's scene, since load derives the file name from the id;
// scene 10 asks for scene-10.xml.
const std::string SCENE_FILE_NAME = "assets/data/scene-9.xml";

// A scene description; each named child can be replaced, or dropped with "-".
struct Description {
    // With depth="0" a description loads without a tile-layer file, so a test about something else
    // can leave the .scn entry out.
    std::string rootAttributes = "depth=\"0\" width=\"1000\" height=\"64\" tilew=\"32\" tileh=\"32\" gravx=\"0\" gravy=\"1.5\"";
    // The "-" belongs to atlases alone. The other seven start as empty strings and give empty
    // elements, which still count as present.
    std::string actors, snippets, joints, regions, terrainRegions, terrain, layers, atlases = "-";

    std::string text() const {
        auto child = [](const char* name, const std::string& body) {
            if (body == "-") return std::string();
            return "<" + std::string(name) + ">" + body + "</" + name + ">";
        };
        // Unlike the other children, atlases is given as a complete element, because it carries
        // attributes of its own, and is added without a wrapper.
        std::string atlasPart = atlases == "-" ? "" : atlases;
        return "<scene " + rootAttributes + ">" + child("actors", actors) + child("snippets", snippets) +
               child("joints", joints) + child("regions", regions) + child("terrainRegions", terrainRegions) +
               child("terrain", terrain) + child("layers", layers) + atlasPart + "</scene>";
    }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Type 4 belongs to group 5, while the placements in the tests name group 2, so the two
        // sources can be told apart.
        data.resources[4] = std::make_shared<actor::ActorType>(4, 0, "Skater", 5, 3, com::brevant::io::BehaviorValues{},
                                                               nullptr, 1, true, false, false);
        data.resources[3] = std::make_shared<actor::Sprite>(3, 0, "Look", 32, 32, 0);
    }
    // The atlas test sets this global model; the reset keeps it from reaching the next test.
    void TearDown() override { GameModel::instance = nullptr; }

    // Returns the fixture's own scene, so a reference kept from one load shows the state after the
    // next one.
    Scene& load(const Description& d) {
        data.putText(SCENE_FILE_NAME, d.text());
        scene.load(data);
        return scene;
    }

    // An empty result means that the description loaded. The call goes through load, so it also
    // works on the shared scene.
    std::string errorOf(const Description& d) {
        try {
            load(d);
        } catch (const rt::TextError& e) {
            return e.message();
        }
        return "";
    }

    MemoryGameData data;
    Scene scene{9, "Nine"};
};

TEST_F(SceneTest, RootAttributesAndEmptyLayerWithoutTileData) {
    Description d;
    // The layer has no tile data, yet it gets a tile layer of the scene's size. The text element
    // has the same attributes and is skipped for its kind alone.
    d.layers = "<layer id=\"1\" name=\"Main\" order=\"0\" scrollFactorX=\"1\" scrollFactorY=\"1\" opacity=\"50\" blendMode=\"ADD\"/>"
               "<text id=\"5\" name=\"x\" order=\"0\" scrollFactorX=\"1\" scrollFactorY=\"1\" opacity=\"1\" blendMode=\"\"/>";
    auto& s = load(d);
    EXPECT_EQ(s.sceneWidth, 1000);
    EXPECT_DOUBLE_EQ(s.gravityY, 1.5);
    EXPECT_TRUE(s.retainsAtlases);
    EXPECT_TRUE(s.atlases.empty());
    ASSERT_EQ(s.layers->size(), 1) << "a kind other than layer or background builds nothing";
    auto layer = std::dynamic_pointer_cast<scene::Layer>(s.layers->get(1));
    ASSERT_TRUE(layer);
    EXPECT_DOUBLE_EQ(layer->alpha, 0.5) << "opacity 50 of 100";
    EXPECT_EQ(layer->blendMode, "ADD");
    // 1000 / 32 is 31.25 and is cut to 31 columns; 64 / 32 gives 2 rows.
    EXPECT_EQ(layer->tiles->numCols, 31);
    EXPECT_EQ(layer->tiles->numRows, 2);
}

TEST_F(SceneTest, SceneEventSheetId) {
    struct Case {
        const char* attribute;
        int eventID;
        const char* extraKey;
    };
    // The event id and the map key come from the same text in different ways: "abc" is read as the
    // number 0 but stays "abc" as the key. A missing attribute and -1 add no entry.
    for (const auto& c : {Case{"", 0, nullptr}, Case{" eventsnippetid=\"12\"", 12, "12"},
                          Case{" eventsnippetid=\"-1\"", -1, nullptr}, Case{" eventsnippetid=\"abc\"", 0, "abc"}}) {
        // A new scene for each case, so an entry added by one cannot count in the next.
        Scene fresh(9, "Nine");
        Description d;
        d.rootAttributes += c.attribute;
        // Of these two, the enabled snippet 7 is kept, which makes the base count 1; an event
        // sheet raises it to 2.
        d.snippets = "<s id=\"7\" enabled=\"true\"/><s id=\"8\" enabled=\"false\"/>";
        data.putText(SCENE_FILE_NAME, d.text());
        fresh.load(data);
        EXPECT_EQ(fresh.eventID, c.eventID) << c.attribute;
        EXPECT_EQ(fresh.behaviorValues->size(), c.extraKey ? 2u : 1u) << c.attribute;
        EXPECT_TRUE(fresh.behaviorValues->count("7"));
        if (c.extraKey) {
            EXPECT_EQ(fresh.behaviorValues->at(c.extraKey)->behaviorID, c.eventID);
        }
    }
}

TEST_F(SceneTest, ActorPlacements) {
    Description d;
    // Four placements with three different aids: 1 is plain, 2 appears twice and 3 names the
    // unknown type 77. That leaves entries 1 and 2.
    d.actors = "<a aid=\"1\" x=\"5\" y=\"6\" sx=\"0\" sy=\"3\" z=\"1\" a=\"90\" group=\"2\" id=\"4\" c=\"false\"/>"
               "<a aid=\"2\" x=\"5\" y=\"6\" sx=\"2\" z=\"1\" a=\"0\" group=\"2\" id=\"4\" c=\"true\">"
               "<snippets><s id=\"3\" enabled=\"true\"/></snippets></a>"
               "<a aid=\"3\" x=\"5\" y=\"6\" z=\"1\" a=\"0\" group=\"2\" id=\"77\" c=\"false\"/>"
               "<a aid=\"2\" x=\"9\" y=\"6\" z=\"1\" a=\"0\" group=\"2\" id=\"4\" c=\"false\"/>";
    auto& s = load(d);
    ASSERT_EQ(s.actors->size(), 2u) << "an unknown actor type is dropped";
    auto first = s.actors->at(1);
    // The zero sx puts both scales at 1, so the sy="3" beside it has no effect.
    EXPECT_DOUBLE_EQ(first->scaleX, 1);
    EXPECT_DOUBLE_EQ(first->scaleY, 1);
    EXPECT_EQ(first->groupID, 5) << "the type's group wins";
    EXPECT_EQ(first->angle, 90);
    EXPECT_EQ(s.actors->at(2)->x, 9) << "a repeated aid keeps the later placement";

    // Loaded apart, because in the description above the later placement with aid 2 replaces this
    // one. Here sx is kept, the absent sy gives 1, and the placement brings snippets of its own.
    Description custom;
    custom.actors = "<a aid=\"2\" x=\"5\" y=\"6\" sx=\"2\" z=\"1\" a=\"0\" group=\"2\" id=\"4\" c=\"true\">"
                    "<snippets><s id=\"3\" enabled=\"true\"/></snippets></a>";
    auto placed = load(custom).actors->at(2);
    EXPECT_DOUBLE_EQ(placed->scaleX, 2);
    EXPECT_DOUBLE_EQ(placed->scaleY, 1);
    ASSERT_TRUE(placed->behaviorValues);
    EXPECT_TRUE(placed->behaviorValues->count("3"));

    Description wrongKind;
    // Id 3 is the sprite from SetUp, which exists but is not an actor type. Unlike the unknown id
    // 77, it stops the load.
    wrongKind.actors = "<a aid=\"1\" x=\"5\" y=\"6\" z=\"1\" a=\"0\" group=\"2\" id=\"3\" c=\"false\"/>";
    EXPECT_EQ(errorOf(wrongKind), SCENE_FILE_NAME + ": Invalid Cast");
}

TEST_F(SceneTest, RegionsInTheSimpleMode) {
    Description d;
    d.regions = "<r type=\"box\" id=\"1\" name=\"B\" x=\"100\" y=\"50\" w=\"64\" h=\"32\"/>"
                "<r type=\"circle\" id=\"2\" name=\"C\" x=\"0\" y=\"0\" rad=\"16\"/>"
                "<r type=\"poly\" id=\"3\" name=\"P\" x=\"0\" y=\"0\" w=\"40\" h=\"30\" pts=\"3,0,0,40,0,0,30\"/>";
    d.terrainRegions = "<t type=\"box\" id=\"4\" name=\"T\" group=\"x\" x=\"10\" y=\"0\" r=\"255\" g=\"128\" b=\"0\" w=\"20\" h=\"20\"/>";
    d.terrain = "<w x=\"0\" y=\"0\" pts=\"3,0,0,10,0,0,10\"/>";
    auto& s = load(d);
    auto box = s.regions->at(1);
    // Positions are divided by ten, 100 to 10 and 50 to 5, while the bounds keep the file's size.
    // The circle of radius 16 gets bounds 32 wide.
    EXPECT_DOUBLE_EQ(box->x, 10);
    EXPECT_DOUBLE_EQ(box->y, 5);
    ASSERT_TRUE(box->simpleBounds);
    EXPECT_EQ(box->simpleBounds->width, 64);
    EXPECT_EQ(box->simpleBounds->height, 32);
    EXPECT_TRUE(box->shapes.empty());
    EXPECT_FALSE(box->shape);
    EXPECT_EQ(s.regions->at(2)->simpleBounds->width, 32);
    EXPECT_EQ(s.regions->at(3)->simpleBounds->width, 40);
    auto terrain = s.terrainRegions->at(4);
    // The parts 255, 128 and 0 are packed as the bytes FF, 80 and 00. The group text x is not a
    // number and gives 0.
    EXPECT_EQ(terrain->fillColor, 0xFF8000);
    EXPECT_EQ(terrain->groupID, 0);
    ASSERT_EQ(terrain->shapes.size(), 1u) << "terrain regions get shapes in both modes";
    // The terrain element above describes an outline, but this mode builds no wireframe from it.
    EXPECT_TRUE(s.wireframes->empty());
}

TEST_F(SceneTest, RegionsAndWireframesWithPhysics) {
    // Has to be set before load, which chooses between shapes and simple bounds while it builds
    // the regions.
    data.simpleMode = false;
    Description d;
    // An L-shaped outline is not convex: it becomes several convex pieces.
    d.regions = "<r type=\"poly\" id=\"3\" name=\"L\" x=\"0\" y=\"0\" w=\"20\" h=\"20\" "
                "pts=\"6,0,0,20,0,20,10,10,10,10,20,0,20\"/>"
                "<r type=\"poly\" id=\"4\" name=\"Line\" x=\"0\" y=\"0\" w=\"20\" h=\"20\" pts=\"2,0,0,20,0\"/>"
                "<r type=\"circle\" id=\"5\" name=\"C\" x=\"0\" y=\"0\" rad=\"20\"/>";
    // The first number is the count of points, followed by the pairs 0,0 then 1,1 then 2,0 and so
    // on.
    std::string many = "1001";
    for (int i = 0; i < 1001; ++i) many += ',' + std::to_string(i) + ',' + std::to_string(i % 2);
    d.regions += "<r type=\"poly\" id=\"6\" name=\"Many\" x=\"0\" y=\"0\" w=\"9\" h=\"9\" pts=\"" + many + "\"/>";
    d.terrain = "<w x=\"10\" y=\"20\" pts=\"3,0,0,10,0,0,10\"/><w x=\"0\" y=\"0\" pts=\"2,0,0,10,0\"/>";
    auto& s = load(d);
    auto l = s.regions->at(3);
    // A lower limit and not an exact number, so the way of splitting may change as long as the
    // outline does not stay whole.
    EXPECT_GE(l->shapes.size(), 2u);
    EXPECT_EQ(l->shape, l->shapes.front());
    EXPECT_FALSE(l->simpleBounds);
    EXPECT_TRUE(s.regions->at(4)->shapes.empty()) << "two points make no polygon";
    EXPECT_TRUE(s.regions->at(6)->shapes.empty()) << "too many points to decompose";
    auto circle = std::dynamic_pointer_cast<physics::collision::shapes::PhCircleShape>(s.regions->at(5)->shape);
    ASSERT_TRUE(circle);
    EXPECT_DOUBLE_EQ(circle->m_radius, 2);
    ASSERT_EQ(s.wireframes->size(), 2u) << "a two-point outline is a line";
    EXPECT_DOUBLE_EQ(s.wireframes->front()->x, 1);
    // The first wireframe is the triangle; its three points are stored as four entries.
    EXPECT_EQ(s.wireframes->front()->shape.size(), 4u);
}

TEST_F(SceneTest, Joints) {
    Description d;
    d.joints = "<HINGE_JOINT id=\"1\" a1=\"2\" a2=\"3\" collide=\"True\" limit=\"true\" motor=\"false\" lower=\"-1\" "
               "upper=\"1\" torque=\"5\" speed=\"2\"/>"
               "<ROPE_JOINT id=\"2\" a1=\"2\" a2=\"3\" collide=\"true\"/>"
               "<SLIDING_JOINT id=\"3\" a1=\"2\" a2=\"-1\" collide=\"true\" limit=\"false\" motor=\"true\" lower=\"0\" "
               "upper=\"4\" force=\"9\" speed=\"1\" x=\"0\" y=\"1\"/>";
    // Capturing starts before load, which writes the notice about the unknown kind, and ends
    // before the first assertion, so a failed one leaves no capture running.
    testing::internal::CaptureStdout();
    auto& s = load(d);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Error: unsuppported joint type: ROPE_JOINT"), std::string::npos);
    // Joint 2 is skipped and the one after it is still read. The entries are found by joint id, so
    // 3 keeps its number.
    ASSERT_EQ(s.joints->size(), 2u);
    auto hinge = std::dynamic_pointer_cast<physics::dynamics::joints::PhRevoluteJointDef>(s.joints->at(1));
    ASSERT_TRUE(hinge);
    EXPECT_FALSE(hinge->collideConnected) << "only the exact text true counts";
    EXPECT_TRUE(hinge->enableLimit);
    EXPECT_DOUBLE_EQ(hinge->lowerAngle, -1);
    auto slide = std::dynamic_pointer_cast<physics::dynamics::joints::PhLineJointDef>(s.joints->at(3));
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->actor2, -1);
    EXPECT_DOUBLE_EQ(slide->localAxisA.y, 1);
}

TEST_F(SceneTest, AtlasListSkipsAllSceneAtlasesAndEmptyPieces) {
    Description d;
    d.atlases = "<atlases retainAtlases=\"false\" members=\"1,,2,3,\"/>";
    // Has to be in place before load, which checks the scene's atlas ids against this model. The
    // atlases here carry allScenes in place of start.
    GameModel::instance = std::make_shared<GameModel>(xmlRoot(
        "<game name=\"G\" width=\"1\" height=\"1\" awidth=\"1\" aheight=\"1\" scale=\"1\"><collisions/><atlases>"
        "<a id=\"1\" name=\"A\" allScenes=\"false\" members=\"\"/><a id=\"2\" name=\"B\" allScenes=\"true\" members=\"\"/>"
        "</atlases><autotileFormats/><groups/><cgroups/><attributes/></game>"));
    // What load prints is caught and dropped; the test makes no claim about it.
    testing::internal::CaptureStdout();
    auto& s = load(d);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(s.retainsAtlases);
    EXPECT_EQ(s.atlases, std::vector<int>{1}) << "2 is for all scenes, 3 is unknown";
}

TEST_F(SceneTest, UnloadThenLoadRebuilds) {
    Description d;
    d.actors = "<a aid=\"1\" x=\"5\" y=\"6\" z=\"1\" a=\"0\" group=\"2\" id=\"4\" c=\"false\"/>";
    load(d);
    // Kept for the comparison below, which tells a newly built container from the first one used
    // again.
    auto before = scene.actors;
    scene.unload();
    EXPECT_FALSE(scene.actors);
    EXPECT_FALSE(scene.layers);
    load(d);
    ASSERT_TRUE(scene.actors);
    EXPECT_NE(scene.actors, before);
    EXPECT_EQ(scene.actors->size(), 1u);
}

TEST_F(SceneTest, ErrorsNameTheFileAndTheElement) {
    Description noLayers;
    // The "-" leaves the element out; an empty string would still give an empty layers element and
    // load.
    noLayers.layers = "-";
    EXPECT_EQ(errorOf(noLayers), SCENE_FILE_NAME + ": scene is missing element layers");
    Description noWidth;
    noWidth.rootAttributes = "depth=\"0\" height=\"1\" tilew=\"1\" tileh=\"1\" gravx=\"0\" gravy=\"0\"";
    EXPECT_EQ(errorOf(noWidth), SCENE_FILE_NAME + ": scene is missing attribute width");
    Description badLayer;
    badLayer.layers = "<layer id=\"1\" name=\"x\"/>";
    EXPECT_EQ(errorOf(badLayer), SCENE_FILE_NAME + ": layer is missing attribute order");
    Description negative;
    // Width and tile width are both negative, so their quotient -320 / -32 = 10 would look like a
    // usable column count. The sizes themselves have to be checked.
    negative.rootAttributes = "depth=\"0\" width=\"-320\" height=\"64\" tilew=\"-32\" tileh=\"32\" gravx=\"0\" gravy=\"0\"";
    EXPECT_EQ(errorOf(negative), SCENE_FILE_NAME + ": scene has a negative width (-320); sizes cannot be negative");
    data.putText(SCENE_FILE_NAME, "<scene");
    try {
        scene.load(data);
        FAIL() << "malformed XML must not load";
    } catch (const rt::TextError& e) {
        // A search that may match only at position 0, which makes it a test of how the message
        // starts; the wording after the file name is left open.
        EXPECT_EQ(e.message().rfind(SCENE_FILE_NAME, 0), 0u) << e.message();
    }
    Scene missing(10, "Missing");
    try {
        missing.load(data);
        FAIL() << "a scene without a description must not load";
    } catch (const rt::TextError& e) {
        EXPECT_EQ(e.message(), "assets/data/scene-10.xml: the scene description could not be read");
    }
}

TEST_F(SceneTest, TileDataErrorsNameTheTileFile) {
    Description d;
    d.rootAttributes = "depth=\"2\" width=\"64\" height=\"64\" tilew=\"32\" tileh=\"32\" gravx=\"0\" gravy=\"0\"";
    d.layers = "";
    // The description announces two tile layers with depth="2", and the tile file gets one record.
    // The message has to name the .scn entry and not the .xml one.
    data.files["assets/data/scene-9.scn"] = scnBytes({{1, 0, {}}});
    std::string error = errorOf(d);
    EXPECT_EQ(error.rfind("assets/data/scene-9.scn: ", 0), 0u) << error;
}

long peakKilobytes() {
    rusage usage{};
    // ru_maxrss is the highest resident size so far, in kilobytes on Linux. It does not go down,
    // so the difference of two readings shows growth above the earlier peak, even if that memory
    // has been freed again.
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Each layer stays under its own cap, but many of them would take gigabytes:
// the scene is refused before any of them is made, naming the file.
TEST_F(SceneTest, TileLayersOfOneSceneShareOneBound) {
    std::ifstream in(std::string(WG_TEST_DIR) + "/engine/models/fixtures/scene-ten-huge-layers.xml");
    std::stringstream text;
    text << in.rdbuf();
    data.putText(SCENE_FILE_NAME, text.str());
    // Read after the fixture text is in memory, so the text itself does not count as growth.
    long before = peakKilobytes();
    std::string error;
    try {
        scene.load(data);
    } catch (const rt::TextError& e) {
        error = e.message();
    }
    // 10 * 4096 * 4096 is 167772160 cells. The limit equals 4096 * 4096, so a single layer of this
    // size would just fit.
    EXPECT_EQ(error, SCENE_FILE_NAME + ": 10 tile layers of 4096 x 4096 cells would hold more than the 16777216 cells one "
                                 "scene may have");

    // The same through the tile-layer file's records, which need no layer element.
    Description d;
    // 131072 / 32 = 4096 columns and 65536 / 32 = 2048 rows make 8388608 cells a layer. Two would
    // meet the limit exactly; three come to 25165824.
    d.rootAttributes = "depth=\"3\" width=\"131072\" height=\"65536\" tilew=\"32\" tileh=\"32\" gravx=\"0\" gravy=\"0\"";
    d.layers = "<layer id=\"1\" name=\"a\" order=\"0\" scrollFactorX=\"1\" scrollFactorY=\"1\" opacity=\"100\" "
               "blendMode=\"NORMAL\"/>";
    data.files["assets/data/scene-9.scn"] = scnBytes({{1, 0, {}}, {2, 0, {}}, {3, 0, {}}});
    error = errorOf(d);
    EXPECT_EQ(error.rfind("assets/data/scene-9.scn: 3 tile layers of 4096 x 2048 cells", 0), 0u) << error;
    // Both refusals together may raise the peak by less than 64 MiB, which leaves no room for
    // building the layers first and checking afterwards.
    EXPECT_LT(peakKilobytes() - before, 64 * 1024);
}

}  // namespace
