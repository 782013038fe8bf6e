/*
 * Loads the demo game's data through the two shared instances, Data and GameModel, and checks
 * which parsed documents are still held afterwards and that asking again gives the same instances.
 */
#include <gtest/gtest.h>

#include "RootClasses.h"
#include "com/brevant/Data.h"
#include "com/brevant/Engine.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Resource.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"

using com::brevant::Data;
using com::brevant::Engine;
using com::brevant::models::GameModel;
using platform::system::FileSystem;

namespace {

class DataDocumentsTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::resetStatics();
        platform::system::Assets::unregisterAll();
        // The old directory is noted before the switch to the demo fixture, since TearDown goes
        // back to it and later tests in the process share it.
        previousDir_ = FileSystem::workingDirectory();
        FileSystem::setWorkingDirectory(std::string(WG_SOURCE_DIR) + "/tests/fixtures/engine-demo");
        com::brevant::registerEngineClasses();
        registerRootClasses();
        com::brevant::models::Resource::registerClasses();
    }
    void TearDown() override {
        platform::system::Assets::unregisterAll();
        FileSystem::setWorkingDirectory(previousDir_);
        Engine::resetStatics();
    }
    std::string previousDir_;
};

// Once the game description has read the game document and the scene list,
// the loader lets go of both; the resource and behaviour lists go at the end of the load.
TEST_F(DataDocumentsTest, DocumentsAreReleasedOnceTheDescriptionHasReadThem) {
    testing::internal::CaptureStdout();
    // Data comes first, then the game description that reads its documents. Both calls run under
    // capture, so what loading prints stays out of the test log.
    auto data = Data::get();
    auto model = GameModel::get();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->scenes.empty());
    EXPECT_FALSE(data->gameXML);
    EXPECT_FALSE(data->sceneListXML);
    EXPECT_FALSE(data->scenesXML);
    EXPECT_FALSE(data->resourceListXML);
    EXPECT_FALSE(data->behaviorListXML);
    // The resources built from the lists outlive the documents they came from.
    EXPECT_TRUE(data->resources);
    EXPECT_EQ(Data::get(), data);
    EXPECT_EQ(GameModel::get(), model);
}

}  // namespace
