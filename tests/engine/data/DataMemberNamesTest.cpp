#include <gtest/gtest.h>

#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "engine/core/MemberNames.h"

namespace {

class DataMemberNames : public ::testing::Test {
protected:
    void SetUp() override {
        com::brevant::registerEngineClasses();
        registerRootClasses();
    }
};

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

TEST_F(DataMemberNames, SceneRecords) {
    expectMembers("com.brevant.models.scene.ActorInstance", words(R"(
        elementID x y scaleX scaleY layerID angle groupID actorID isCustomized behaviorValues actorType)"));
    expectMembers("com.brevant.models.scene.RegionDef", words("x y shape shapes ID name shapeID simpleBounds"));
    expectMembers("com.brevant.models.scene.TerrainDef", words("x y shape shapes ID name groupID fillColor"));
    expectMembers("com.brevant.models.scene.Wireframe", words("x y shape shape2 width height"));
    expectMembers("com.brevant.models.scene.DeferredActor", words("type x y layer"));
}

}  // namespace
