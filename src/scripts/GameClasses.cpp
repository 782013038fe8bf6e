/*
 * Makes the game's script classes known to the runtime's class registry, with one template call
 * per class gathered in a single function. The headers supply the types, and a class's own
 * describe function, as in MyAssets.cpp, lists the name, base, fields and methods to publish. Code
 * can then look a class up by text, as report in MyAssets.cpp does for an engine class with
 * rt::findClass. The compiler does not connect such a lookup with the registration, so a forgotten
 * call shows up at run time and not in the build.
 */
#include "scripts/GameClasses.h"

#include "runtime/ClassBuilder.h"
#include "scripts/MyAssets.h"
#include "scripts/MyScripts.h"
#include "scripts/SceneAmbience.h"
#include "scripts/animation/Design_49_49_ANIM.h"
#include "scripts/scene/ActorEvents_0.h"
#include "scripts/scene/Design_40_40_testmap.h"
#include "scripts/scene/SceneEvents_0.h"
#include "scripts/input/Design_1_1_INPUT.h"
#include "scripts/movement/Design_10_10_SPEED.h"
#include "scripts/input/Design_112_112_REPLAY.h"
#include "scripts/menus/Design_44_44_StartMenu.h"
#include "scripts/menus/ActorEvents_116.h"
#include "scripts/menus/Design_45_45_STATSScreen.h"
#include "scripts/menus/Design_87_87_Controller.h"
#include "scripts/menus/Design_65_65_FullSCREEN.h"
#include "scripts/menus/SceneEvents_11.h"
#include "scripts/menus/SceneEvents_13.h"
#include "scripts/menus/SceneEvents_15.h"
#include "scripts/menus/SceneEvents_16.h"
#include "scripts/menus/SceneEvents_3.h"
#include "scripts/movement/Design_31_31_GROUND.h"
#include "scripts/movement/Design_33_33_TRANS.h"
#include "scripts/movement/Design_5_5_PHYSIC.h"
#include "scripts/movement/Design_81_81_RAIL.h"
#include "scripts/movement/Design_85_85_BAIL.h"
#include "scripts/movement/Design_9_9_TURN.h"
#include "scripts/tricks/Design_57_57_GRIND.h"
#include "scripts/tricks/Design_61_61_TRICKS.h"
#include "scripts/tricks/Design_67_67_NAMED.h"
#include "scripts/scoring/Design_96_96_TIMER.h"
#include "scripts/scoring/Design_111_111_GAP.h"
#include "scripts/hud/ActorEvents_36.h"
#include "scripts/hud/ActorEvents_71.h"
#include "scripts/hud/ActorEvents_73.h"
#include "scripts/hud/ActorEvents_75.h"
#include "scripts/hud/ActorEvents_94.h"
#include "scripts/hud/ActorEvents_96.h"
#include "scripts/hud/ActorEvents_101.h"
#include "scripts/hud/ActorEvents_103.h"
#include "scripts/hud/ActorEvents_105.h"
#include "scripts/hud/ActorEvents_107.h"
#include "scripts/hud/ActorEvents_109.h"
#include "scripts/hud/ActorEvents_111.h"
#include "scripts/hud/ActorEvents_113.h"
#include "scripts/hud/ActorEvents_183.h"
#include "scripts/hud/ActorEvents_185.h"
#include "scripts/hud/ActorEvents_187.h"
#include "scripts/scoring/Design_113_113_DemoLevel.h"
#include "scripts/scoring/SceneEvents_5.h"
#include "scripts/loader/ActorEvents_172.h"
#include "scripts/loader/ActorEvents_63.h"
#include "scripts/loader/Design_53_53_ANIMCreate.h"
#include "scripts/loader/SceneEvents_14.h"
#include "scripts/loader/SceneEvents_4.h"
#include "scripts/sound/Design_50_50_SOUND.h"
#include "scripts/scenery/Design_106_106_NEWMASK.h"

namespace scripts {

// Apart from this file's own header, the included script headers and the calls below match one to
// one. An include without its call compiles without complaint but leaves the class out, so add
// both together and keep one call per class.
void registerGameClasses() {
    // The describe function of MyAssets gives the name "scripts.MyAssets" and the engine's
    // AssetLoader as base, which fits the rule that the engine's classes are registered before
    // this function runs.
    rt::registerClass<MyAssets>();
    rt::registerClass<MyScripts>();
    rt::registerClass<SceneAmbience>();
    // The numbers in the Design names are part of the type names and give no position in this
    // list: REPLAY with 112 comes before TIMER with 96.
    rt::registerClass<Design_1_1_INPUT>();
    rt::registerClass<Design_5_5_PHYSIC>();
    rt::registerClass<Design_9_9_TURN>();
    rt::registerClass<Design_10_10_SPEED>();
    rt::registerClass<Design_31_31_GROUND>();
    rt::registerClass<Design_33_33_TRANS>();
    rt::registerClass<Design_81_81_RAIL>();
    rt::registerClass<Design_85_85_BAIL>();
    rt::registerClass<Design_57_57_GRIND>();
    rt::registerClass<Design_61_61_TRICKS>();
    rt::registerClass<Design_67_67_NAMED>();
    rt::registerClass<Design_65_65_FullSCREEN>();
    rt::registerClass<Design_112_112_REPLAY>();
    rt::registerClass<Design_96_96_TIMER>();
    rt::registerClass<Design_111_111_GAP>();
    // The SceneEvents classes, spread over this list, carry the same nine numbers that
    // MyAssets.cpp gives as scene ids: 0, 3, 4, 5, 11, 13, 14, 15 and 16.
    rt::registerClass<SceneEvents_3>();
    rt::registerClass<SceneEvents_11>();
    // The ActorEvents numbers each lie one below a sprite id in the preload table of MyAssets.cpp;
    // 36 here goes with 37 there.
    rt::registerClass<ActorEvents_36>();
    rt::registerClass<ActorEvents_71>();
    rt::registerClass<ActorEvents_73>();
    rt::registerClass<ActorEvents_75>();
    rt::registerClass<ActorEvents_94>();
    rt::registerClass<ActorEvents_96>();
    rt::registerClass<ActorEvents_101>();
    rt::registerClass<ActorEvents_103>();
    rt::registerClass<ActorEvents_105>();
    rt::registerClass<ActorEvents_107>();
    rt::registerClass<ActorEvents_109>();
    rt::registerClass<ActorEvents_111>();
    rt::registerClass<ActorEvents_113>();
    rt::registerClass<ActorEvents_183>();
    rt::registerClass<ActorEvents_185>();
    rt::registerClass<ActorEvents_187>();
    rt::registerClass<Design_44_44_StartMenu>();
    rt::registerClass<Design_113_113_DemoLevel>();
    rt::registerClass<SceneEvents_5>();
    rt::registerClass<Design_49_49_ANIM>();
    rt::registerClass<Design_40_40_testmap>();
    rt::registerClass<SceneEvents_0>();
    rt::registerClass<ActorEvents_0>();
    // AttributeRefs.h spells this behaviour "ANIM_Create", with an underscore the class name
    // lacks, so one spelling cannot be copied for the other.
    rt::registerClass<Design_53_53_ANIMCreate>();
    rt::registerClass<SceneEvents_4>();
    rt::registerClass<ActorEvents_63>();
    rt::registerClass<ActorEvents_172>();
    rt::registerClass<SceneEvents_13>();
    rt::registerClass<SceneEvents_15>();
    rt::registerClass<SceneEvents_16>();
    rt::registerClass<Design_50_50_SOUND>();
    rt::registerClass<Design_106_106_NEWMASK>();
    rt::registerClass<Design_45_45_STATSScreen>();
    rt::registerClass<SceneEvents_14>();
    rt::registerClass<Design_87_87_Controller>();
    rt::registerClass<ActorEvents_116>();
}

}  // namespace scripts
