/*
 * Checks the names under which scripts and data reach the engine's data classes, then uses some of
 * them. The first tests hand a class name and a list of its members to expectMembers; the last
 * builds a game description and a scene by name from small XML texts and reads the results back
 * through reflection. The fixture registers the engine and root classes before each test, which
 * every lookup here depends on.
 */
#include <gtest/gtest.h>

#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "MemberTable.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/IntMap.h"

namespace {

using wgtest::expectMembers;
using wgtest::words;

class DataMemberNames : public ::testing::Test {
protected:
    void SetUp() override {
        com::brevant::registerEngineClasses();
        registerRootClasses();
    }
};

// Fields, methods and statics stand together in one list. The strings are what callers use: the
// asset queue tests reach loading, workerResult and __poll by exactly these names, so a renamed
// member breaks such callers without a compile error.
TEST_F(DataMemberNames, GameDataHolderAndAssetLibrary) {
    expectMembers("com.brevant.Data", words(R"(
        loader preloader readers gameXML resourceListXML sceneListXML behaviorListXML scenesXML resources resourceMap
        resourceAssets behaviors updatePreloader loadAll loadReaders loadBehaviors loadResources readResourceXML
        readResource getResourcesOfType getAllActorTypes getGraphicAsset loadAtlas unloadAtlas instance theLoader get)"));
    expectMembers("com.brevant.AssetLoader", words("loadResources loadScenes"));
    expectMembers("DefaultAssetLibrary", words(R"(
        eventCallback className path type lastModified timer loaded loading workerIncomingQueue workerResult
        workerThread __doWork __poll exists getBitmapData getBytes getFont getMovieClip getMusic getPath getSound
        getText isLocal list load loadBitmapData loadBytes loadFont loadMovieClip loadMusic loadSound loadText unload
        loadManifest __load)"));
}

// Constants such as REGION_ID and MAX_VERTICES are listed beside the methods, as they too are
// looked up by name.
TEST_F(DataMemberNames, GameDescriptionAndScene) {
    expectMembers("com.brevant.models.GameModel", words(R"(
        name width height actualWidth actualHeight scale defaultSceneID groups groupsCollidesWith collisionGroups
        gameAttributes shapes atlases scenes autotileFormats loadScenes readScenes readShapes readAtlases
        readAutotileFormats readPoint readGroups readCollisionGroups instance collisionMap INHERIT_ID REGION_ID
        PLAYER_ID TERRAIN_ID DOODAD_ID ACTOR_ID get readGameAttributes)"));
    expectMembers("com.brevant.models.GroupDef", words("ID name"));
    expectMembers("com.brevant.models.CollisionGroupDef", words("group1 group2"));
    expectMembers("com.brevant.models.Scene", words(R"(
        ID name sceneWidth sceneHeight tileWidth tileHeight gravityX gravityY eventID colorBackground layers actors
        behaviorValues atlases retainsAtlases wireframes joints regions terrainRegions animatedTiles shapeList currX
        currY currW currH MAX_VERTICES load unload readRegions readRegion addPolygonRegion addPolygonTerrain
        readTerrainRegions readTerrainRegion readJoints readJoint readAllLayers readRawLayers readRawLayer readAtlases
        readWireframes readActors readActorInstance getID)"));
}

// The small records a scene is read into. Their field names differ in case and wording between
// types, such as groupID here and shapeID there, and have to match letter for letter.
TEST_F(DataMemberNames, SceneRecords) {
    expectMembers("com.brevant.models.scene.ActorInstance", words(R"(
        elementID x y scaleX scaleY layerID angle groupID actorID isCustomized behaviorValues actorType)"));
    expectMembers("com.brevant.models.scene.RegionDef", words("x y shape shapes ID name shapeID simpleBounds"));
    expectMembers("com.brevant.models.scene.TerrainDef", words("x y shape shapes ID name groupID fillColor"));
    expectMembers("com.brevant.models.scene.Wireframe", words("x y shape shape2 width height"));
    expectMembers("com.brevant.models.scene.DeferredActor", words("type x y layer"));
}

}  // namespace

namespace {

// Parses the text through the registered XML class, again by name. It needs the fixture's
// registration, so it can be called only from inside a test and not from a static initialiser.
rt::Dynamic element(const char* xml) {
    return rt::callStatic(*rt::findClass("com.brevant.io.XmlElement"), "parse", {xml});
}

// The game description is made by name from its root element, and its readers
// and the scene's take elements by name.
TEST_F(DataMemberNames, DescriptionsAreReadByName) {
    // The sections the test does not look at are present but empty, so that the constructor finds
    // an element for each.
    auto model = rt::createInstance(
        "com.brevant.models.GameModel",
        {element("<game name=\"G\" width=\"640\" height=\"480\" awidth=\"640\" aheight=\"480\" scale=\"1\""
                 " defaultSceneID=\"4\"><collisions/><atlases/><autotileFormats/><groups><group id=\"6\" name=\"Rails\"/>"
                 "</groups><cgroups/><attributes/></game>")});
    ASSERT_TRUE(model);
    // The attribute is text in the file but a number in the field: "4" has to equal the number 4.
    EXPECT_EQ(rt::getField(model, "defaultSceneID"), rt::Dynamic(4));
    rt::Dynamic groups = rt::getField(model, "groups");
    ASSERT_TRUE(groups.array());
    // The file's group comes at index 0, ahead of the built-in ones, so its position in the list
    // is not its id, which is 6.
    EXPECT_EQ(rt::getProperty(groups.array()->get(0), "name"), rt::Dynamic("Rails"));
    EXPECT_EQ(groups.array()->length(), 6) << "the file's group, then the five built-in ones";

    // Calls the reader again on its own, on a model that already exists. Pairs keep the order of
    // the document, so index 1 is the one with g1 of 3.
    rt::Dynamic pairs = rt::callMethod(model, "readCollisionGroups",
                                       {element("<cgroups><p g1=\"0\" g2=\"6\"/><p g1=\"3\" g2=\"1\"/></cgroups>")});
    ASSERT_TRUE(pairs.array());
    ASSERT_EQ(pairs.array()->length(), 2);
    EXPECT_EQ(rt::getProperty(pairs.array()->get(1), "group1"), rt::Dynamic(3));

    auto scene = rt::createInstance("com.brevant.models.Scene", {7, "Yard"});
    ASSERT_TRUE(scene);
    // Output is held back while the joints are read, as the list contains a kind the reader does
    // not know.
    testing::internal::CaptureStdout();
    rt::Dynamic joints = rt::callMethod(
        scene, "readJoints",
        {element("<joints><STICK_JOINT id=\"2\" a1=\"5\" a2=\"6\" collide=\"true\" damping=\"0.5\" freq=\"3\"/>"
                 "<ROPE id=\"3\" a1=\"5\" a2=\"6\" collide=\"false\"/></joints>")});
    testing::internal::GetCapturedStdout();
    // The joints come back in a map keyed by the id attribute, so they are looked up by 2 and 3
    // rather than by position.
    ASSERT_TRUE(joints.intMap());
    EXPECT_FALSE(joints.intMap()->get(2).isNull());
    EXPECT_TRUE(joints.intMap()->get(3).isNull()) << "a kind the reader does not know makes no joint";

    // A polygon piece given by name as a list of points becomes one shape of the working list.
    auto point = [](double x, double y) { return rt::Dynamic(rt::AnonObject::make({{"x", x}, {"y", y}})); };
    // The outer braces are the argument list and the array is its single argument: three points,
    // one piece.
    rt::callMethod(scene, "addPolygonRegion", {rt::Dynamic(rt::Array::make({point(0, 0), point(20, 0), point(0, 20)}))});
    rt::Dynamic shapes = rt::getField(scene, "shapeList");
    ASSERT_TRUE(shapes.array());
    // One entry for the piece, not one for each of its three points.
    EXPECT_EQ(shapes.array()->length(), 1);
}

}  // namespace
