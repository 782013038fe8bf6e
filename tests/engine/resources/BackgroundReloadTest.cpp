#include <gtest/gtest.h>

#include "com/brevant/Engine.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/models/scene/layers/BackgroundLayer.h"
#include "platform/display/Sprite.h"
#include "platform/media/BitmapData.h"
#include "runtime/Reflect.h"

using com::brevant::Engine;
using com::brevant::models::scene::layers::BackgroundLayer;

namespace {

class BackgroundReloadTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::resetStatics();
        com::brevant::registerEngineClasses();
    }
    void TearDown() override { Engine::resetStatics(); }
};

// Wherever a script has put the layer's picture, a reload by name lets go of it without taking
// it from a container the layer does not own, and never fails on a child the layer lacks.
TEST_F(BackgroundReloadTest, ReloadByNameLetsGoOfThePictureWhereverItIs) {
    enum class Moved { Kept, TakenOff, PutElsewhere };
    struct Case {
        const char* name;
        Moved moved;
    } cases[] = {{"kept on the layer", Moved::Kept},
                 {"taken off the layer", Moved::TakenOff},
                 {"put in another container", Moved::PutElsewhere}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = BackgroundLayer::create(3, "B", 0, 1, 1, 1, "NORMAL", -1, false);
        layer->loadFromImg(platform::media::BitmapData::create(30, 20), true);
        rt::Ref<rt::Object> self = layer;
        rt::Dynamic picture = rt::callMethod(self, "getBitmap", {});
        ASSERT_TRUE(picture.isObject());
        auto other = std::make_shared<platform::display::Sprite>();
        // By name a layer is no container: a script moves its picture through another one.
        if (c.moved != Moved::Kept) rt::callMethod(other, "addChild", {picture});
        if (c.moved == Moved::TakenOff) rt::callMethod(other, "removeChild", {picture});

        rt::callMethod(self, "reload", {rt::Dynamic("Player")});

        EXPECT_EQ(layer->numChildren(), 0);
        EXPECT_FALSE(layer->getBitmap());
        auto shown = picture.objectAs<platform::display::DisplayObject>();
        EXPECT_EQ(shown->parent(), c.moved == Moved::PutElsewhere ? other : nullptr);
    }
}

}  // namespace
