#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ExpectNamedError.h"
#include "com/brevant/behavior/Script.h"
#include "engine/scenes/HeadlessSample.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/Dynamic.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"
#include "scripts/GameClasses.h"

namespace {

// A behaviour made empty, as a script or a store makes one, has one field
// written by name with a value its own methods did not put there (a flag that
// says "ready" before what it stands for was made, a number at the end of the
// integers), then one of its methods is called. It either runs or fails with
// the runtime's error naming the member; it never follows a null or does
// undefined arithmetic (the sanitizer pass runs these too).
struct WrittenField {
    const char* className;
    const char* field;
    rt::Dynamic value;
    const char* method;
    const char* error;  // the "Class.member" its error names, or null where the call runs
};

class GameFieldSweepTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { scripts::registerGameClasses(); }
};

TEST_F(GameFieldSweepTest, AMethodAfterAWrittenFieldRunsOrFailsByName) {
    const int largest = std::numeric_limits<int>::max();
    const std::vector<WrittenField> rows = {
        // The look creator's flag, written before the creator read its positions:
        // the swap changes the look and keeps no place.
        {"scripts.SceneEvents_14", "_CHANGESK8ER", rt::Dynamic(true), "_customEvent_swap", nullptr},
        // A map number as large as an int: a place no per-map list may grow to.
        {"scripts.Design_96_96_TIMER", "_MapNumber", rt::Dynamic(largest), "_customEvent_incr",
         "Design_96_96_TIMER._MapNumber"},
        {"scripts.Design_96_96_TIMER", "_MapNumber", rt::Dynamic(largest), "_customEvent_recheck",
         "Design_96_96_TIMER._MapNumber"},
        // A map the lists can hold still counts.
        {"scripts.Design_96_96_TIMER", "_MapNumber", rt::Dynamic(3), "_customEvent_incr", nullptr},
    };
    for (const WrittenField& row : rows) {
        SCOPED_TRACE(std::string(row.className) + "." + row.field + " then " + row.method);
        rt::Ref<rt::Object> obj = rt::createEmptyInstance(row.className);
        ASSERT_TRUE(obj);
        rt::setField(obj, row.field, row.value);
        auto call = [&] { rt::callMethod(obj, row.method, {}); };
        if (row.error)
            wgtest::expectNamedError(call, row.error);
        else
            EXPECT_NO_THROW(call());
    }
}

// With the game's lists there, a challenge counted on a map number written by
// name as the largest integer refuses it; the high-score list is not grown to it.
TEST_F(GameFieldSweepTest, ALargeMapNumberDoesNotGrowTheGameLists) {
    using com::brevant::behavior::Script;
    HeadlessSample sample;
    ASSERT_TRUE(sample.engine);
    Script::setGameAttribute("LIST_HIGHSCORE", rt::Dynamic(rt::Array::make({1.0, 2.0})));
    rt::Ref<rt::Object> timer = rt::createEmptyInstance("scripts.Design_96_96_TIMER");
    rt::setField(timer, "_ChallengeCOUNTER", rt::Dynamic(5));
    rt::setField(timer, "_MapNumber", rt::Dynamic(std::numeric_limits<int>::max()));
    wgtest::expectNamedError([&] { rt::callMethod(timer, "_customEvent_incr", {}); },
                             "Design_96_96_TIMER._MapNumber");
    auto list = Script::getGameAttribute("LIST_HIGHSCORE").array();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->length(), 2);

    rt::setField(timer, "_MapNumber", rt::Dynamic(1));
    rt::callMethod(timer, "_customEvent_incr", {});
    EXPECT_EQ(list->get(1).toNumber(), 3);
}

}  // namespace
