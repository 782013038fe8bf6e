/*
 * Exercises the helpers of Script: value comparison and conversion, random numbers, game
 * attributes, property listeners and switching behaviours on and off. Static helpers are called on
 * Script directly, while the listener and naming tests use a SceneScript or ActorScript. What a
 * script does to the game is read back from the other side: from the fixture's engine, from the
 * Behavior around the script, or from the calls a FakeActor has recorded.
 */
#include <cmath>
#include <set>
#include <vector>

#include "engine/behavior/BehaviorTestKit.h"
#include "com/brevant/behavior/ActorScript.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/behavior/SceneScript.h"

using com::brevant::behavior::ActorScript;
using com::brevant::behavior::Behavior;
using com::brevant::behavior::BehaviorManager;
using com::brevant::behavior::SceneScript;
using com::brevant::behavior::Script;
using namespace behaviortest;

namespace {

class ScriptTest : public EngineFixture {};

TEST_F(ScriptTest, ValueHelpers) {
    auto list = rt::Array::make({1});
    EXPECT_TRUE(Script::sameAs("ab", std::string("ab")));
    EXPECT_TRUE(Script::sameAs(2, 2.0));
    EXPECT_TRUE(Script::sameAs(rt::Dynamic(), rt::Dynamic()));
    // Null matches null but not zero. Lists match by identity, so two lists that both hold 1
    // differ while a list matches itself.
    EXPECT_FALSE(Script::sameAs(rt::Dynamic(), 0));
    EXPECT_FALSE(Script::sameAs(list, rt::Array::make({1})));
    EXPECT_TRUE(Script::sameAs(list, list));
    EXPECT_TRUE(Script::sameAsAny(3, "x", 3));

    // Conversions are strict about truth and loose about numbers: the number 1 and the text "True"
    // are not true, while the text "2.5" reads as 2.5. Null and empty text both count as no value,
    // yet as numbers null gives 0 and empty text NaN.
    const struct {
        rt::Dynamic value;
        bool asBoolean, hasValue, isPrimitive;
        double asNumber;
    } rows[] = {
        {"true", true, true, false, NAN},
        {true, true, true, true, 1},
        {false, false, true, true, 0},
        {1, false, true, true, 1},
        {0, false, true, true, 0},
        {"True", false, true, false, NAN},
        {"2.5", false, true, false, 2.5},
        {"", false, false, false, NAN},
        {rt::Dynamic(), false, false, false, 0},
        {list, false, true, false, NAN},
    };
    for (const auto& r : rows) {
        std::string v = r.value.toText();
        EXPECT_EQ(Script::asBoolean(r.value), r.asBoolean) << v;
        EXPECT_EQ(Script::hasValue(r.value), r.hasValue) << v;
        EXPECT_EQ(Script::isPrimitive(r.value), r.isPrimitive) << v;
        double n = Script::asNumber(r.value);
        // NaN is unequal to itself, so these rows need their own check.
        if (std::isnan(r.asNumber)) EXPECT_TRUE(std::isnan(n)) << v;
        else EXPECT_DOUBLE_EQ(n, r.asNumber) << v;
    }

    EXPECT_EQ(Script::getDefaultValue(7), rt::Dynamic(0.0));
    EXPECT_EQ(Script::getDefaultValue(true), rt::Dynamic(false));
    EXPECT_EQ(Script::getDefaultValue("x"), rt::Dynamic(""));
    EXPECT_TRUE(Script::getDefaultValue(list).isNull());

    EXPECT_TRUE(Script::strCompareBefore("a", "b"));
    EXPECT_TRUE(Script::strCompareAfter("b", "a"));
    // The third argument picks the direction: 0 compares as strCompareAfter does, -1 as
    // strCompareBefore.
    EXPECT_EQ(Script::strCompare("a", "b", 0), Script::strCompareAfter("a", "b"));
    EXPECT_TRUE(Script::strCompare("a", "b", -1));
    // Order goes by character code, not by alphabet: "Z" is 90 and "a" is 97.
    EXPECT_TRUE(Script::strCompareBefore("Z", "a"));
}

TEST_F(ScriptTest, RandomNumbersStayInTheirRanges) {
    // Bounds may come in either order, and 1.7 to 3.2 gives 1, 2 or 3.
    const struct {
        double a, b;
        int lo, hi;
    } rows[] = {{5, 1, 1, 5}, {2, 2, 2, 2}, {1.7, 3.2, 1, 3}};
    for (const auto& r : rows) {
        std::set<int> seen;
        // The set is sorted and drops repeats, so its ends are the smallest and largest draw, and
        // its size shows that no integer of the range was missed.
        for (int i = 0; i < 400; ++i) seen.insert(Script::randomInt(r.a, r.b));
        EXPECT_EQ(*seen.begin(), r.lo);
        EXPECT_EQ(*seen.rbegin(), r.hi);
        EXPECT_EQ(static_cast<int>(seen.size()), r.hi - r.lo + 1);
    }
    for (int i = 0; i < 100; ++i) {
        double f = Script::randomFloatBetween(3, -1);
        EXPECT_GE(f, -1);
        EXPECT_LT(f, 3);
    }
}

TEST_F(ScriptTest, GameAttributesAreSharedValues) {
    EXPECT_TRUE(Script::getGameAttribute("never").isNull());
    auto list = rt::Array::make();
    Script::setGameAttribute("Items", list);
    // The push goes through the list the getter hands back and must show in the engine's own
    // attribute, which fails if either call copies the list.
    Script::getGameAttribute("Items").array()->push(1);
    EXPECT_EQ(engine->getGameAttribute("Items").array()->length(), 1);
    EXPECT_EQ(Script::getStepSize(), 10);
}

TEST_F(ScriptTest, PropertyListenerThatRemovesItselfLeavesItsPairAndTheNextRuns) {
    SceneScript s;
    std::vector<std::string> heard;
    rt::Function once;
    // The listener takes itself out of the list passed as its second argument while that list is
    // being walked. It captures once by reference because the variable gets its value after the
    // lambda is built.
    once = rt::Function([&](const rt::Args& a) {
        heard.push_back("once " + a[0].toText());
        a[1].array()->remove(once);
        return rt::Dynamic();
    });
    rt::Function always([&](const rt::Args& a) {
        heard.push_back("always " + a[0].toText());
        return rt::Dynamic();
    });
    rt::Function failing([&](const rt::Args&) -> rt::Dynamic { throw rt::TextError("listener failed"); });

    // Listeners put in by name do nothing until one is registered.
    s.propertyChangeListeners->set("_A", rt::Array::make({always}));
    s.propertyChanged("_A", 0);
    EXPECT_TRUE(heard.empty());

    // A fresh map drops the list placed by hand, so always is heard once per change below.
    s.propertyChangeListeners = rt::StringMap::make();
    // Two names put the listener under both _A and _B and in equalityPairs, so its removal from
    // one list has to be carried to the other two places.
    s.addPropertyChangeListener("_A", "_B", once);
    s.addPropertyChangeListener("_A", rt::Dynamic(), failing);
    s.addPropertyChangeListener("_A", rt::Dynamic(), always);
    Traces traces;
    s.propertyChanged("_A", 1);
    EXPECT_NE(traces.text().find("listener failed"), std::string::npos);
    EXPECT_EQ(heard, (std::vector<std::string>{"once 1", "always 1"}));
    EXPECT_FALSE(s.propertyChangeListeners->get("_B").array()->contains(once));
    EXPECT_FALSE(s.equalityPairs->exists(once));

    s.clearListeners();
    s.propertyChanged("_A", 2);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(ScriptTest, TranslatesDisplayNamesAndDisablesItsOwnBehaviour) {
    SceneScript s;
    s.nameMap->set("HEIGHT", "_HEIGHT");
    EXPECT_EQ(s.toInternalName("HEIGHT"), "_HEIGHT");
    EXPECT_EQ(s.toInternalName("WIDTH"), "WIDTH");
    s.nameMap = nullptr;
    EXPECT_EQ(s.toInternalName("HEIGHT"), "HEIGHT");

    auto scene = std::make_shared<BehaviorManager>();
    engine->behaviors = scene;
    auto b = std::make_shared<Behavior>(rt::Dynamic(engine), engine, 1, "Menu", "com.brevant.behavior.SceneScript",
                                        true, false, rt::StringMap::make(), "scene", false);
    scene->add(b);
    scene->initScripts();
    ASSERT_TRUE(b->script);
    EXPECT_TRUE(Script::sceneHasBehavior("Menu"));
    b->script->disableThisBehavior();
    EXPECT_FALSE(Script::isBehaviorEnabledForScene("Menu"));
    Script::enableBehaviorForScene("Menu");
    EXPECT_TRUE(b->enabled);
}

TEST_F(ScriptTest, ActorBehaviourWorksThroughItsActor) {
    auto actor = std::make_shared<FakeActor>();
    auto b = std::make_shared<Behavior>(rt::Dynamic(actor), engine, 1, "PHYSIC", "com.brevant.behavior.ActorScript",
                                        true, false, rt::StringMap::make(), "actor", false);
    ActorScript s(actor);
    // The wrapper is set by hand because no manager initialises this script; disableThisBehavior
    // needs it to name PHYSIC to the actor.
    s.wrapper = b;
    EXPECT_EQ(s.getValue("Other", "HEIGHT"), rt::Dynamic("Other.HEIGHT"));
    s.addPropertyChangeListener("_A", "_B", rt::Function([](const rt::Args&) { return rt::Dynamic(); }));
    s.disableThisBehavior();
    // Both lists of a paired listener are recorded on the actor, so its death removes them.
    EXPECT_EQ(actor->calls, (std::vector<std::string>{"register 1", "register 1", "disable PHYSIC"}));
}

}  // namespace
