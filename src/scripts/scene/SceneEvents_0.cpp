/*
 * Fills the play scene in a chain of delayed steps. init schedules spawnPlayer, which creates the
 * player and only then schedules spawnHud, so the player exists before the display's actors do.
 * Both delays go through later(), which ties a step to the life of this sheet.
 */
#include "scripts/scene/SceneEvents_0.h"

#include "com/brevant/behavior/Script.h"
#include "runtime/ClassBuilder.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;

// The display's actors in creation order (later ones stack above earlier
// ones): type, place, and whether it lies on the back layer.
struct HudActor {
    int type;
    double x, y;
    bool back;
};
// The order of the rows is the stacking order, so moving a row changes what covers what. Only the
// first entry goes to the back layer.
constexpr HudActor HUD[] = {
    {36, 180, 500, true},  {73, 60, 490, false},  {71, 60, 490, false},  {94, 60, 500, false},
    {96, 50, 530, false},  {75, 70, 470, false},  {183, 20, 550, false}, {101, 70, 450, false},
    {103, 150, 580, false}, {105, 70, 656, false}, {107, 920, 520, false}, {109, 753, 590, false},
    {111, 770, 600, false}, {113, 755, 600, false}, {185, 770, 632, false}, {187, 755, 632, false},
};
}  // namespace

void SceneEvents_0::init() { later(&SceneEvents_0::spawnPlayer); }

void SceneEvents_0::later(void (SceneEvents_0::*task)(const rt::Dynamic&)) {
    // The timer keeps just a weak reference: a waiting step does not hold the sheet alive, and it
    // does nothing once the sheet is gone.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    Script::runLater(DELAY, rt::Function([weak, task](const rt::Args& args) {
                         if (auto self = std::static_pointer_cast<SceneEvents_0>(weak.lock()))
                             ((*self).*task)(args.empty() ? rt::Dynamic() : args[0]);
                         return rt::Dynamic();
                     }),
                     rt::Dynamic());
}

void SceneEvents_0::spawnPlayer(const rt::Dynamic&) {
    Script::createRecycledActor(Script::getActorType(0), START_X, START_Y, Script::FRONT);
    // Scheduled from here and not from init, so the display follows one DELAY after the player,
    // about 200 after init.
    later(&SceneEvents_0::spawnHud);
}

void SceneEvents_0::spawnHud(const rt::Dynamic&) {
    for (const HudActor& h : HUD)
        Script::createRecycledActor(Script::getActorType(h.type), h.x, h.y, h.back ? Script::BACK : Script::FRONT);
    // Undoes the hiding done in Design_40_40_testmap::init, and comes last so that the map does
    // not appear before the actors.
    Script::showTileLayer(0, "0");
}

void SceneEvents_0::describe(rt::ClassBuilder<SceneEvents_0>& c) {
    using T = SceneEvents_0;
    c.name("scripts.SceneEvents_0")
        .base<com::brevant::behavior::SceneScript>()
        .attribute("_FrameCounter", "FrameCounter", &T::_FrameCounter)
        .attribute("_Ready2Ride", "Ready2Ride", &T::_Ready2Ride)
        .attribute("_LOOP1", "LOOP1", &T::_LOOP1)
        .attribute("_LOOP2", "LOOP2", &T::_LOOP2)
        .attribute("_FPS", "FPS", &T::_FPS)
        .attribute("_FPSBOOL", "FPS_BOOL", &T::_FPSBOOL)
        .method("spawnPlayer", &T::spawnPlayer)
        .method("spawnHud", &T::spawnHud);
}

}  // namespace scripts
