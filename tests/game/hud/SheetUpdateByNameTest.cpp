#include <string>
#include <vector>

#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "game/hud/HudFixture.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"

namespace {

// The per-step bodies of the heads-up display sheets, reached by name as the
// runtime reaches any member: one call copies from the player and applies the
// rule, and a disabled sheet's body does nothing.
class SheetUpdateByNameTest : public HudFixture {
protected:
    rt::Ref<com::brevant::behavior::Script> script(int type) {
        auto b = huds.at(type)->behaviors->find("ActorEvents_" + std::to_string(type));
        return b ? b->script : nullptr;
    }
    void update(int type) {
        auto s = script(type);
        ASSERT_TRUE(s);
        rt::callMethod(s, "onUpdate", {10, rt::Dynamic()});
    }
};

TEST_F(SheetUpdateByNameTest, TheBodiesAreMembersOfTheirClasses) {
    // The other behaviours whose per-step body is a listener are reached the same way.
    for (const char* cls : {"scripts.ActorEvents_96", "scripts.ActorEvents_109", "scripts.ActorEvents_113",
                            "scripts.Design_50_50_SOUND", "scripts.Design_111_111_GAP", "scripts.Design_49_49_ANIM",
                            "scripts.Design_106_106_NEWMASK", "scripts.ActorEvents_116", "scripts.ActorEvents_172"}) {
        const rt::Class* c = rt::findClass(cls);
        ASSERT_TRUE(c) << cls;
        EXPECT_TRUE(c->findMethod("onUpdate")) << cls << ".onUpdate";
    }
}

TEST_F(SheetUpdateByNameTest, OneCallCopiesAndAppliesTheRule) {
    held();
    hud(96, 50, 530);
    hud(109, 753, 590);
    hud(113, 755, 600);
    set("INPUT", "_TrickSTATE", "heel");
    set("TIMER", "_TIMERisON", true);
    set("TIMER", "_RandomChallenge", 2);
    set("TIMER", "_ChallengeCOUNTER", 23);
    for (int type : {96, 109, 113}) update(type);

    EXPECT_EQ(sheet(96, "_TrickSTATE").toText(), "heel");
    EXPECT_TRUE(shown(96));
    EXPECT_EQ(frameOf(96), 1);
    EXPECT_EQ(sheet(109, "_RandomChallenge").toNumber(), 2);
    EXPECT_TRUE(shown(109));
    EXPECT_EQ(animationOf(109), "timer");
    EXPECT_EQ(frameOf(109), 2);  // no target count for the map
    EXPECT_EQ(sheet(113, "_ChallengeCOUNTER").toNumber(), 23);
    EXPECT_TRUE(shown(113));
    EXPECT_EQ(frameOf(113), 2);

    // Switched off, a call changes neither the copies nor the actor.
    set("INPUT", "_TrickSTATE", "none");
    set("TIMER", "_TIMERisON", false);
    for (int type : {96, 109, 113}) {
        huds.at(type)->disableBehavior("ActorEvents_" + std::to_string(type));
        update(type);
        EXPECT_TRUE(shown(type)) << type;
    }
    EXPECT_EQ(sheet(96, "_TrickSTATE").toText(), "heel");
    EXPECT_TRUE(sheet(113, "_TIMERisON").toFlag());
}

}  // namespace
