/*
 * Moves a snapshot of the old scene off the screen while the live new scene follows it in. The
 * constructor picks the offsets for the direction, start takes the snapshot and tweens one matrix
 * per scene, and draw combines both pictures in drawBitmap and paints that onto the shape. The
 * same sceneSpr and sceneCol serve for both scenes: what they hold at start is the old one, what
 * they hold at each draw is the new one.
 */
#include "com/brevant/graphics/transitions/SlideTransition.h"

#include "com/brevant/graphics/DisplayField.h"
#include "platform/geom/GeomValues.h"

#include "com/brevant/Engine.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/media/BitmapData.h"
#include "platform/tween/Tweener.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Trace.h"

namespace com::brevant::graphics::transitions {

const std::string SlideTransition::SLIDE_UP = "up";
const std::string SlideTransition::SLIDE_DOWN = "down";
const std::string SlideTransition::SLIDE_LEFT = "left";
const std::string SlideTransition::SLIDE_RIGHT = "right";

SlideTransition::SlideTransition(DisplayPtr sceneSpr_, DisplayPtr sceneCol_, double duration_,
                                 const std::string& slideDirection)
    : Transition(duration_), sceneSpr(std::move(sceneSpr_)), sceneCol(std::move(sceneCol_)) {
    const double w = screenWidth();
    const double h = screenHeight();
    // newSceneMatrix gets the new scene's starting offset, and tx and ty the old scene's final
    // one, always opposite. For "up" with h = 600, the new scene runs from -600 to 0 and the old
    // from 0 to 600; halfway they stand at -300 and 300, so their edges meet at y = 300.
    if (slideDirection == SLIDE_UP) {
        newSceneMatrix.ty = -h;
        ty = h;
    } else if (slideDirection == SLIDE_DOWN) {
        newSceneMatrix.ty = h;
        ty = -h;
    } else if (slideDirection == SLIDE_LEFT) {
        newSceneMatrix.tx = -w;
        tx = w;
    } else if (slideDirection == SLIDE_RIGHT) {
        newSceneMatrix.tx = w;
        tx = -w;
    } else {
        rt::traceHere("Invalid slide direction: " + slideDirection);
        // An unknown direction leaves every offset at 0 and counts as finished at once.
        complete = true;
    }
}

SlideTransition::Image SlideTransition::screenBitmap() const {
    return platform::media::BitmapData::create(rt::intPart(screenWidth()), rt::intPart(screenHeight()));
}

// Hides the base version: it draws the two objects given to the constructor, not the engine's
// layers. The colour goes first so that the scene lies on top, and a null object is skipped.
void SlideTransition::drawScene(platform::media::BitmapData& into) const {
    if (sceneCol) into.draw(*sceneCol);
    if (sceneSpr) into.draw(*sceneSpr);
}

// m must be a member of this transition, because the closures keep it by reference and only self
// keeps it alive.
void SlideTransition::tweenMatrix(platform::geom::Matrix& m, double toX, double toY) {
    // The tween holds this transition, so the matrix it writes stays alive.
    auto self = selfRef<SlideTransition>();
    platform::tween::TweenSpec spec;
    spec.target = &m;
    spec.duration = duration;
    spec.properties.push_back({"tx", [self, &m] { return m.tx; }, [self, &m](double v) { m.tx = v; }, toX});
    spec.properties.push_back({"ty", [self, &m] { return m.ty; }, [self, &m](double v) { m.ty = v; }, toY});
    spec.onComplete = stopHandler();
    platform::tween::Tweener::tween(std::move(spec));
}

void SlideTransition::start() {
    active = true;
    oldBitmap = screenBitmap();
    // Must happen while the layers still show the old scene; oldBitmap is not drawn into again.
    drawScene(*oldBitmap);
    newBitmap = screenBitmap();
    drawBitmap = screenBitmap();
    rect = std::make_shared<platform::display::Shape>();
    graphics = rect->graphics();
    graphics->beginBitmapFill(oldBitmap);
    graphics->drawRect(0, 0, screenWidth(), screenHeight());
    graphics->endFill();
    show(rect);
    // Both tweens have the same duration, which keeps the two scenes edge to edge. Each calls stop
    // on completion, and the second call just sets complete again.
    tweenMatrix(oldSceneMatrix, tx, ty);
    tweenMatrix(newSceneMatrix, 0, 0);
}

void SlideTransition::draw(const rt::Dynamic&) {
    if (!graphics || !newBitmap || !drawBitmap || !oldBitmap) return;
    graphics->clear();
    // Only the new scene is captured again, so it stays live while the old one is a still.
    drawScene(*newBitmap);
    drawBitmap->draw(*newBitmap, &newSceneMatrix);
    drawBitmap->draw(*oldBitmap, &oldSceneMatrix);
    graphics->beginBitmapFill(drawBitmap);
    graphics->drawRect(0, 0, screenWidth(), screenHeight());
    graphics->endFill();
}

void SlideTransition::cleanup() {
    // Dropped before the rect check, so the scene is released even if start never ran.
    sceneSpr = nullptr;
    if (!rect) return;
    hide(rect);
    rect = nullptr;
}

void SlideTransition::describe(rt::ClassBuilder<SlideTransition>& c) {
    // Display objects do not travel by name: created by name, it slides the
    // engine's master layer over its colour layer.
    c.name("com.brevant.graphics.transitions.SlideTransition")
        .base<Transition>()
        .factory([](const rt::Args& a) {
            DisplayPtr spr = Engine::engine ? Engine::engine->master : nullptr;
            DisplayPtr col = Engine::engine ? Engine::engine->colorLayer : nullptr;
            double duration = a.size() > 2 ? a[2].toNumber() : 0;
            // A missing direction becomes the text "null", which matches none of the four names,
            // so the constructor traces it and marks the transition complete.
            std::string direction = a.size() > 3 ? a[3].toText() : std::string("null");
            return std::make_shared<SlideTransition>(spr, col, duration, direction);
        });
    using S = SlideTransition;
    displayField(c, "sceneSpr", &S::sceneSpr);
    displayField(c, "sceneCol", &S::sceneCol);
    displayField(c, "oldBitmap", &S::oldBitmap);
    displayField(c, "newBitmap", &S::newBitmap);
    displayField(c, "drawBitmap", &S::drawBitmap);
    displayField(c, "graphics", &S::graphics);
    c.field("oldSceneMatrix", &S::oldSceneMatrix)
        .field("newSceneMatrix", &S::newSceneMatrix)
        .field("tx", &S::tx)
        .field("ty", &S::ty);
    displayField(c, "rect", &S::rect);
    c.staticField("SLIDE_UP", &SlideTransition::SLIDE_UP)
        .staticField("SLIDE_DOWN", &SlideTransition::SLIDE_DOWN)
        .staticField("SLIDE_LEFT", &SlideTransition::SLIDE_LEFT)
        .staticField("SLIDE_RIGHT", &SlideTransition::SLIDE_RIGHT);
}

}  // namespace com::brevant::graphics::transitions
