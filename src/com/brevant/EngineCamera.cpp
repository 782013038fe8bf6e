/*
 * Keeps the camera offset, zoom and screen shake state of the engine. moveCamera turns a point in
 * the scene into a clamped offset, cameraFollow feeds it an actor's centre, and setZoom calls it
 * again because zooming changes the visible size it clamps against.
 */
#include "com/brevant/EngineDetail.h"
#include "com/brevant/StageSettings.h"
#include "com/brevant/models/Actor.h"

namespace com::brevant {

void Engine::shakeScreen(double intensity, double duration) {
    shakeTimer = rt::intPart(MS_PER_SEC * duration);
    shakeIntensity = intensity;
    isShaking = true;
}

void Engine::stopShakingScreen() {
    shakeTimer = 0;
    isShaking = false;
    // Puts the picture back in place, as a shake may stop while it is displaced.
    if (master) master->x = master->y = 0;
}

void Engine::cameraFollow(const ActorPtr& actor, bool, bool) {
    if (!actor) return;
    moveCamera(actor->colX + actor->cacheWidth * 0.5, actor->colY + actor->cacheHeight * 0.5);
}

void Engine::moveCamera(double x, double y) {
    if (camera) camera->setLocation(x, y);
    double cx = screenWidthHalf - std::abs(camera ? camera->realX : x);
    double cy = screenHeightHalf - std::abs(camera ? camera->realY : y);
    // Keeps the view inside the scene. With a 640 wide screen, a 1000 wide scene and SCALE 1, x =
    // 500 gives 320 - 500 = -180; x = 900 gives -580, raised to -360; x = 100 gives 220, lowered
    // to 0.
    cx = std::max(cx, static_cast<double>(screenWidth - sceneWidth));
    cy = std::max(cy, static_cast<double>(screenHeight - sceneHeight));
    cameraX = std::min(cx * SCALE, 0.0);
    cameraY = std::min(cy * SCALE, 0.0);
    if (zoomMultiplier != 1 && isHUDZoomable && hudLayer) {
        hudLayer->x = -std::abs(cameraX / SCALE);
        hudLayer->y = -std::abs(cameraY / SCALE);
    }
}

void Engine::setZoom(double m) {
    if (m <= 0) {
        rt::traceHere("You cannot set Zoom less than or equal to 0");
        return;
    }
    zoomMultiplier = m;
    screenScaleX = m * originalScaleX;
    screenScaleY = m * originalScaleY;
    if (root) {
        root->scaleX = screenScaleX;
        root->scaleY = screenScaleY;
    }
    double k = 1 / m;
    StageSettings settings = StageSettings::read();
    // Zooming in shows less of the scene: a 640 wide stage at zoom 2 leaves a screenWidth of 320.
    screenWidth = rt::intPart(settings.stageWidth * k);
    screenWidthHalf = rt::intPart(screenWidth * 0.5);
    screenHeight = rt::intPart(settings.stageHeight * k);
    screenHeightHalf = rt::intPart(screenHeight * 0.5);
    if (scene) drawColorBackground(scene->colorBackground);
    if (root) root->scrollRect = platform::geom::Rectangle(0, 0, screenWidth, screenHeight);
    if (camera) moveCamera(camera->realX, camera->realY);
    // The inverse scale cancels the root's zoom, so the HUD keeps its size.
    if (!isHUDZoomable && hudLayer) hudLayer->scaleX = hudLayer->scaleY = k;
}

void Engine::setOffscreenTolerance(int top, int left, int bottom, int right) {
    paddingTop = top;
    paddingLeft = left;
    paddingBottom = bottom;
    paddingRight = right;
}

}  // namespace com::brevant
