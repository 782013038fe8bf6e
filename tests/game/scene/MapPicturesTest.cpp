#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorClasses.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "com/brevant/models/scene/layers/RegularLayer.h"
#include "engine/actors/ActorFixture.h"
#include "platform/media/BitmapData.h"
#include "platform/media/PngCodec.h"
#include "platform/system/FileSystem.h"
#include "runtime/StringMap.h"
#include "scripts/GameClasses.h"
#include "scripts/scene/Design_40_40_testmap.h"
#include "TestTempDir.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

using com::brevant::behavior::Behavior;
using com::brevant::behavior::Script;
using com::brevant::graphics::BitmapWrapper;
using com::brevant::models::scene::layers::RegularLayer;
using platform::media::BitmapData;
namespace fs = std::filesystem;

// The play scene's map layer in a data folder of its own: a map's picture
// list and pictures, each picture one colour so its place can be told.
class MapPicturesTest : public ActorFixture {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        Script::resetStatics();
        com::brevant::behavior::registerBehaviorClasses();
        scripts::registerGameClasses();
        engine->tasks = rt::Array::make();
        engine->gameAttributes = rt::StringMap::make();
        engine->layers = std::make_shared<Engine::ObjectTable>();
        layer = RegularLayer::create(0, "Map", 1, 1, 1, 1, "NORMAL");
        engine->layers->set(0, layer);
        Engine::engine = engine;
        Script::engine = engine;
        fs::create_directories(root / "assets/data");
        previous = platform::system::FileSystem::workingDirectory();
        platform::system::FileSystem::setWorkingDirectory(root.string());
        engine->setGameAttribute(gameattr::MAP_CHOOSER, "map3");
    }
    void TearDown() override {
        platform::system::FileSystem::setWorkingDirectory(previous);
        // Each behaviour and its script hold each other until their owner cuts them.
        for (const auto& b : behaviours) b->script = nullptr;
        Script::resetStatics();
        ActorFixture::TearDown();
    }

    void write(const std::string& path, const std::string& text) {
        fs::create_directories((root / "assets/data" / path).parent_path());
        std::ofstream(root / "assets/data" / path, std::ios::binary) << text;
    }
    // A 2 x 2 picture of one colour.
    void picture(const std::string& path, uint32_t argb) {
        auto p = BitmapData::create(2, 2);
        p->fillRect(platform::geom::Rectangle(0, 0, 2, 2), argb);
        fs::create_directories((root / "assets/data" / path).parent_path());
        platform::media::PngCodec::encodeFile(*p, (root / "assets/data" / path).string());
    }
    // The list names n pictures, piece k coloured k + 1.
    void map(int n, const std::string& lineEnd = "\n") {
        std::string list;
        for (int k = 0; k < n; ++k) {
            std::string name = std::to_string(k);
            name = "p" + name + ".png";
            if (k) list += lineEnd;
            list += name;
            picture("map3/" + name, 0xFF000000u | static_cast<uint32_t>(k + 1));
        }
        write("map3/list.txt", list);
    }

    std::shared_ptr<scripts::Design_40_40_testmap> start() {
        auto b = std::make_shared<Behavior>(rt::Dynamic(), engine, 40, "testmap", "scripts.Design_40_40_testmap", true,
                                            false, rt::StringMap::make(), "scene", false);
        ::testing::internal::CaptureStdout();
        b->initScript();
        traces = ::testing::internal::GetCapturedStdout();
        behaviours.push_back(b);
        return std::dynamic_pointer_cast<scripts::Design_40_40_testmap>(b->script);
    }

    // The piece drawn at scene position (x, y): its colour, or -1 when none lies there.
    long pieceAt(int x, int y) {
        for (int i = 0; i < layer->numChildren(); ++i) {
            auto w = std::dynamic_pointer_cast<BitmapWrapper>(layer->getChildAt(i));
            if (w && w->imgX == x && w->imgY == y) {
                auto data = w->img->bitmapData;
                return data ? static_cast<long>(data->getPixel32(0, 0) & 0xFFFFFF) : 0;
            }
        }
        return -1;
    }

    std::shared_ptr<RegularLayer> layer;
    TestTempDir rootTmp{"wg-mappictures"};
    fs::path root = rootTmp.path();
    std::string previous, traces;
    std::vector<std::shared_ptr<Behavior>> behaviours;
};

TEST_F(MapPicturesTest, ThirtyPiecesInRowsOfSixOnTheHiddenMapLayer) {
    map(32, "\r\n");
    auto mine = BitmapWrapper::fromImage(nullptr);
    layer->addChild(mine);
    auto t = start();
    ASSERT_TRUE(t);
    EXPECT_EQ(layer->alpha, 0);
    EXPECT_EQ(layer->numChildren(), 31);
    // Every piece lies behind what the layer held, a later piece behind an earlier one.
    EXPECT_EQ(layer->getChildIndex(mine), 30);
    struct Case {
        int x, y;
        long piece;
    } cases[] = {{0, 0, 1}, {5120, 0, 6}, {0, 704, 7}, {1024, 1408, 14}, {5120, 2816, 30}};
    for (const Case& c : cases) EXPECT_EQ(pieceAt(c.x, c.y), c.piece) << c.x << "," << c.y;
    EXPECT_EQ(pieceAt(0, 3520), -1);  // names past the thirtieth are not used
    EXPECT_EQ(t->_CurrentLOOP, 30);
    EXPECT_EQ(t->_LOOPX, 0);
    EXPECT_EQ(t->_LOOPY, 5);
    EXPECT_EQ(t->_listTotalImage->length(), 32);
    EXPECT_EQ(traces.find("ERROR"), std::string::npos) << traces;
}

// A missing picture is traced with its file and leaves a placeholder; the
// rest of the map is laid out and the scene goes on.
TEST_F(MapPicturesTest, MissingPicturesAreTracedAndTheMapStillPlays) {
    map(28);
    fs::remove(root / "assets/data/map3/p4.png");
    auto t = start();
    ASSERT_TRUE(t);
    EXPECT_EQ(layer->numChildren(), 30);
    EXPECT_NE(traces.find("map3/p4.png"), std::string::npos) << traces;
    // The two names past the list's end read "null", which no file bears.
    EXPECT_NE(traces.find("map3/null"), std::string::npos) << traces;
    EXPECT_EQ(pieceAt(4096, 0), 0xFFFFFF);
    EXPECT_EQ(pieceAt(5120, 0), 6);
    EXPECT_EQ(pieceAt(4096, 2816), 0xFFFFFF);
}

TEST_F(MapPicturesTest, MissingListIsTracedAndThirtyPlaceholdersLaidOut) {
    auto t = start();
    ASSERT_TRUE(t);
    EXPECT_NE(traces.find("map3/list.txt"), std::string::npos) << traces;
    EXPECT_EQ(layer->numChildren(), 30);
    EXPECT_EQ(t->_listTotalImage->length(), 1);
    EXPECT_EQ(pieceAt(5120, 2816), 0xFFFFFF);
}

}  // namespace
