#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/brevant/EngineClasses.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/graphics/SheetAnimation.h"
#include "com/brevant/Engine.h"
#include "engine/resources/QuietTone.h"
#include "engine/scenes/HeadlessSample.h"
#include "com/brevant/models/Sound.h"
#include "com/brevant/models/SoundChannel.h"
#include "com/brevant/models/scene/Tile.h"
#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "runtime/ValueTraits.h"
#include "runtime/Array.h"
#include "runtime/Dynamic.h"
#include "runtime/Reflect.h"

namespace {

// An engine object has its fields written by name with values its
// own methods never put there, then one of its methods runs; what it leaves in
// a field is checked. The sanitizer pass runs these too: an int stepped past
// its largest value fails there, and here leaves a frame that is none.
struct SweptField {
    const char* className;
    std::function<rt::Ref<rt::Object>()> make;  // neither class has an empty form: made as the engine makes it
    std::vector<std::pair<const char*, rt::Dynamic>> writes;
    const char* method;
    rt::Args args;
    std::function<void(const rt::Ref<rt::Object>&, const rt::Dynamic&)> expect;
};

class EngineFieldSweepTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { com::brevant::registerEngineClasses(); }
};

// Three frames of ten milliseconds each.
rt::Ref<rt::Object> sweptTile() {
    return std::make_shared<com::brevant::models::scene::Tile>(1, 0, "", 0, std::vector<int>{10, 10, 10}, nullptr,
                                                              std::nullopt, nullptr);
}

rt::Ref<rt::Object> sweptAnimation() {
    auto durations = rt::Array::make({rt::Dynamic(10), rt::Dynamic(10), rt::Dynamic(10)});
    return std::make_shared<com::brevant::graphics::SheetAnimation>(nullptr, durations, 8, 8, true, nullptr);
}

TEST_F(EngineFieldSweepTest, AFrameAtTheEndOfTheIntegersStepsBackToTheFirst) {
    const int largest = std::numeric_limits<int>::max();
    auto frameIs = [](const char* field, int frame) {
        return [=](const rt::Ref<rt::Object>& o, const rt::Dynamic&) {
            EXPECT_EQ(rt::getField(o, field).toInt(), frame);
        };
    };
    const std::vector<SweptField> rows = {
        {"Tile", sweptTile,
         {{"currFrame", rt::Dynamic(largest)}},
         "update",
         {rt::Dynamic(50.0)},
         frameIs("currFrame", 0)},
        {"SheetAnimation", sweptAnimation,
         {{"frameIndex", rt::Dynamic(largest)}},
         "update",
         {rt::Dynamic(50.0)},
         frameIs("frameIndex", 0)},
        // A tile's place in its strip is counted in doubles: frame times width need not fit an int.
        {"Tile", sweptTile,
         {{"currFrame", rt::Dynamic(2)}},
         "getSource",
         {rt::Dynamic(largest), rt::Dynamic(1)},
         [=](const rt::Ref<rt::Object>&, const rt::Dynamic& rect) {
             EXPECT_GT(rt::getProperty(rect, "x").toNumber(), double(largest));
         }},
    };
    for (const SweptField& row : rows) {
        SCOPED_TRACE(std::string(row.className) + "." + row.method);
        rt::Ref<rt::Object> obj = row.make();
        ASSERT_TRUE(obj);
        for (const auto& [field, value] : row.writes) rt::setField(obj, field, value);
        rt::Dynamic result = rt::callMethod(obj, row.method, row.args);
        row.expect(obj, result);
    }
}

// A manager whose list of behaviours a script replaced or emptied still cuts
// each behaviour it was given from its script when it is destroyed: otherwise
// behaviour and script hold each other, and what the script holds, for good.
TEST_F(EngineFieldSweepTest, AManagerCutsItsBehavioursWhateverItsFieldsNowHold) {
    using com::brevant::behavior::Behavior;
    using com::brevant::behavior::BehaviorManager;
    using com::brevant::behavior::Script;
    for (const char* emptied : {"behaviors", "cache"}) {
        SCOPED_TRACE(emptied);
        auto manager = std::make_shared<BehaviorManager>();
        auto behavior = std::make_shared<Behavior>();
        behavior->name = "Swept";
        behavior->script = std::dynamic_pointer_cast<Script>(rt::createEmptyInstance("com.brevant.behavior.ActorScript"));
        ASSERT_TRUE(behavior->script);
        manager->add(behavior);
        rt::setField(manager, emptied, rt::Dynamic());
        rt::setField(manager, "behaviors", rt::Dynamic(rt::Array::make()));
        manager->destroy();
        EXPECT_FALSE(behavior->script);
    }
}

void sweptRun(double ms) {
    platform::media::Mixer::advanceVirtualClock(ms);
    platform::media::Mixer::deliverCompletions();
}

// A channel given another's number by name frees that other one when its own
// sound ends (the engine frees channels by number). The other, let go while
// its sound still plays, is not called when that sound ends: the sanitizer
// pass sees a call into a freed channel otherwise.
TEST_F(EngineFieldSweepTest, AChannelLetGoWhileItsSoundPlaysIsNotCalledWhenItEnds) {
    using com::brevant::Engine;
    using com::brevant::models::SoundChannel;
    platform::media::Mixer::reset();
    Engine::resetStatics();
    auto engine = std::make_shared<Engine>();
    engine->channels = rt::Array::make();
    for (int i = 0; i < 2; ++i) engine->channels->push(rt::toDynamic(std::make_shared<SoundChannel>(engine, i)));
    Engine::engine = engine;
    auto first = engine->channels->get(0).objectAs<SoundChannel>();
    auto second = engine->channels->get(1).objectAs<SoundChannel>();
    rt::setField(first, "channelNum", rt::Dynamic(1));
    second->playSound(quietTone(200, "Swept"));
    first->playSound(quietTone(20, "Swept"));
    sweptRun(50);
    EXPECT_TRUE(second->isFree());

    std::weak_ptr<SoundChannel> gone = second;
    engine->channels = rt::Array::make();
    second.reset();
    EXPECT_TRUE(gone.expired());
    sweptRun(300);
    Engine::resetStatics();
    platform::media::Mixer::reset();
}

// The frame loop's time left over and its step length are both written by
// name: however they are written, a frame runs a bounded number of steps.
TEST_F(EngineFieldSweepTest, AFrameRunsBoundedStepsWhateverItsTimeAndStepWereWritten) {
    using com::brevant::Engine;
    HeadlessSample sample;
    ASSERT_TRUE(sample.engine);
    const rt::Class& engineClass = *rt::findClass("com.brevant.Engine");
    const struct {
        rt::Dynamic acc;
        rt::Dynamic step;
    } rows[] = {
        {rt::Dynamic(std::numeric_limits<int>::max()), rt::Dynamic(10)},
        {rt::Dynamic(std::numeric_limits<double>::infinity()), rt::Dynamic(1)},
        {rt::Dynamic(std::nan("")), rt::Dynamic(10)},
        {rt::Dynamic(500), rt::Dynamic(0)},
        {rt::Dynamic(500), rt::Dynamic(-1)},
        {rt::Dynamic(500), rt::Dynamic()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.acc.toText() + " left over, step " + row.step.toText());
        rt::setStatic(engineClass, "STEP_SIZE", row.step);
        rt::setField(sample.engine, "acc", row.acc);
        sample.engine->onUpdate(rt::Dynamic());
        EXPECT_LE(sample.engine->acc, 200 + std::max(Engine::STEP_SIZE, 0));
    }
    Engine::STEP_SIZE = 10;
    sample.engine->onUpdate(rt::Dynamic());
}

}  // namespace
