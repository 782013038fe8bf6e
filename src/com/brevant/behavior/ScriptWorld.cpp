/*
 * Static functions through which scripts reach the running game: camera position, screen and stage
 * size, shaking, pausing, time scale, atlases and fonts. Most calls read or write static Engine
 * state directly or forward to the current engine, and where the engine, stage or model is absent
 * they do nothing or answer zero, false or null. Atlas loading is split in two: loadAtlas and
 * unloadAtlas only record a request on the engine, while atlasIsLoaded looks at the game model.
 * describeWorld registers the functions by name for the runtime.
 */
#include <cmath>

#include "com/brevant/Data.h"
#include "com/brevant/Engine.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/Atlas.h"
#include "com/brevant/models/Font.h"
#include "com/brevant/models/GameModel.h"
#include "platform/display/Stage.h"
#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"

namespace com::brevant::behavior {

// --- camera, screen and time ---

double Script::getScreenX() { return std::fabs(Engine::cameraX / Engine::SCALE); }

// Same rule as getScreenX: the camera offset is divided by the scale and its sign dropped. A
// cameraY of -300 at a SCALE of 2 gives 150.
double Script::getScreenY() { return std::fabs(Engine::cameraY / Engine::SCALE); }

// Half the screen width is added after the camera offset has been unscaled, so screenWidth itself
// is not divided by SCALE. With getScreenX at 150 and a width of 640 the result is 470.
double Script::getScreenXCenter() { return getScreenX() + Engine::screenWidth * 0.5; }

double Script::getScreenYCenter() { return getScreenY() + Engine::screenHeight * 0.5; }

// Null both when there is no engine and when the engine has no camera yet, so callers must test
// the result before using it.
rt::Dynamic Script::getCamera() {
    Engine* e = theEngine();
    return e && e->camera ? rt::Dynamic(rt::Ref<rt::Object>(e->camera)) : rt::Dynamic();
}

int Script::getScreenWidth() { return Engine::screenWidth; }

int Script::getScreenHeight() { return Engine::screenHeight; }

// Reads the stage itself, unlike getScreenWidth, which reads the engine's own figure; without a
// stage the answer is 0.
double Script::getStageWidth() { return Engine::stage ? Engine::stage->stageWidth : 0; }

double Script::getStageHeight() { return Engine::stage ? Engine::stage->stageHeight : 0; }

void Script::startShakingScreen(double intensity, double duration) {
    if (Engine* e = theEngine()) e->shakeScreen(intensity, duration);
}

void Script::stopShakingScreen() {
    if (Engine* e = theEngine()) e->stopShakingScreen();
}

// The arguments run top, left, bottom, right. All four are doubles, so a swapped pair compiles
// without complaint. Each is reduced to an integer by rt::intPart before it is stored.
void Script::setOffscreenTolerance(double top, double left, double bottom, double right) {
    Engine::paddingTop = rt::intPart(top);
    Engine::paddingLeft = rt::intPart(left);
    Engine::paddingBottom = rt::intPart(bottom);
    Engine::paddingRight = rt::intPart(right);
}

// Stored as given, with no range check, so zero and negative scales reach the engine too.
void Script::setTimeScale(double scale) { Engine::timeScale = scale; }

// Goes through the engine's own pause and therefore needs an engine; pauseAll below sets just the
// static flag.
void Script::pause() {
    if (auto e = heldEngine()) e->pause();
}

void Script::unpause() {
    if (auto e = heldEngine()) e->unpause();
}

// Works without an engine. TimedTask::update reads this flag for tasks that have no actor, whose
// timers then stand still; tasks bound to an actor ask the actor instead.
void Script::pauseAll() { Engine::paused = true; }

void Script::unpauseAll() { Engine::paused = false; }

void Script::toggleFullScreen() {
    if (auto e = heldEngine()) e->toggleFullscreen(false);
}

void Script::exitGame() {
    if (Engine::stage) Engine::stage->quit();
}

std::string Script::gameURL() { return ""; }

// --- atlases and fonts ---

void Script::loadAtlas(int atlasID) {
    // The request is a map entry from the id to itself, so asking for atlas 7 twice leaves the
    // single entry 7 to 7. The map is made on the first request. Nothing is loaded by the time
    // this returns.
    Engine* e = theEngine();
    if (!e) return;
    if (!e->atlasesToLoad) e->atlasesToLoad = rt::IntMap::make();
    e->atlasesToLoad->set(atlasID, atlasID);
}

void Script::unloadAtlas(int atlasID) {
    // Kept in a separate map from the load requests: unloading an atlas does not withdraw an
    // earlier loadAtlas for the same id, and both entries stand until the engine handles them.
    Engine* e = theEngine();
    if (!e) return;
    if (!e->atlasesToUnload) e->atlasesToUnload = rt::IntMap::make();
    e->atlasesToUnload->set(atlasID, atlasID);
}

bool Script::atlasIsLoaded(int atlasID) {
    auto model = models::GameModel::instance;
    if (!model) return false;
    // Uses find so that asking about an unknown id adds no entry. An atlas counts as loaded only
    // when its entry is non-null and marked active; being listed in the model is not enough.
    auto found = model->atlases.find(atlasID);
    return found != model->atlases.end() && found->second && found->second->active;
}

rt::Dynamic Script::getFont(int fontID) {
    auto data = Data::instance;
    // A missing resource and one of the wrong kind are told apart: no data or no such id gives
    // null, while an id that belongs to another kind of resource throws, for example "Cannot cast
    // resource 12 to Font".
    auto r = data ? data->getResource(fontID) : nullptr;
    if (!r) return rt::Dynamic();
    auto font = std::dynamic_pointer_cast<models::Font>(r);
    if (!font) throw rt::TextError("Cannot cast resource " + std::to_string(fontID) + " to Font");
    return rt::Dynamic(rt::Ref<rt::Object>(font));
}

void Script::describeWorld(rt::ClassBuilder<Script>& c) {
    // The names are what scripts call, so renaming one here breaks its callers even though the C++
    // still builds. startShakingScreen is registered with the values 0.05 and 0.5 for its
    // intensity and duration.
    c.staticMethod("getScreenX", &Script::getScreenX)
        .staticMethod("getScreenY", &Script::getScreenY)
        .staticMethod("getScreenXCenter", &Script::getScreenXCenter)
        .staticMethod("getScreenYCenter", &Script::getScreenYCenter)
        .staticMethod("getCamera", &Script::getCamera)
        .staticMethod("getScreenWidth", &Script::getScreenWidth)
        .staticMethod("getScreenHeight", &Script::getScreenHeight)
        .staticMethod("getStageWidth", &Script::getStageWidth)
        .staticMethod("getStageHeight", &Script::getStageHeight)
        .staticMethod("startShakingScreen", &Script::startShakingScreen, {0.05, 0.5})
        .staticMethod("stopShakingScreen", &Script::stopShakingScreen)
        .staticMethod("setOffscreenTolerance", &Script::setOffscreenTolerance)
        .staticMethod("setTimeScale", &Script::setTimeScale)
        .staticMethod("pause", &Script::pause)
        .staticMethod("unpause", &Script::unpause)
        .staticMethod("pauseAll", &Script::pauseAll)
        .staticMethod("unpauseAll", &Script::unpauseAll)
        .staticMethod("toggleFullScreen", &Script::toggleFullScreen)
        .staticMethod("exitGame", &Script::exitGame)
        .staticMethod("gameURL", &Script::gameURL)
        .staticMethod("loadAtlas", &Script::loadAtlas)
        .staticMethod("unloadAtlas", &Script::unloadAtlas)
        .staticMethod("atlasIsLoaded", &Script::atlasIsLoaded)
        .staticMethod("getFont", &Script::getFont);
}

}  // namespace com::brevant::behavior
