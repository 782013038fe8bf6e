/*
 * Turns drawing calls in scene units into vector-graphics calls on the current target. Pen state
 * such as position, colours, stroke, alpha and font stays in the object between calls, so each
 * drawing depends on what was set before it. Shapes and text go to graphics, while images go to
 * the vector graphics of canvas, so setTarget has to come first. Shape methods run between
 * beginShape and endShape, which add the camera offset to the pen position and take it off again.
 * A polygon spreads that pair over several calls: a begin, its points, then endDrawingPolygon.
 */
#include "com/brevant/graphics/G.h"

#include "com/brevant/graphics/DisplayField.h"
#include "platform/geom/GeomValues.h"

#include <cmath>

#include "com/brevant/Engine.h"
#include "com/brevant/graphics/fonts/BitmapFont.h"
#include "com/brevant/models/Font.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tilesheet.h"
#include "platform/media/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

namespace com::brevant::graphics {

using platform::display::Graphics;

rt::Ref<rt::IntMap> G::fontCache = rt::IntMap::make();

namespace {

// A null object reads as 0, so callers can pass the actor without checking it.
double number(const rt::Ref<rt::Object>& o, const char* name) { return o ? rt::getField(o, name).toNumber() : 0; }

// A null object reads as false. In actor mode without an actor, the isHUD test therefore fails and
// the camera shift still applies.
bool flag(const rt::Ref<rt::Object>& o, const char* name) { return o && rt::getField(o, name).toFlag(); }

// Drops the top byte, so 0xFF112233 becomes 0x112233. Opacity comes from the alpha field instead.
uint32_t rgb(int color) { return static_cast<uint32_t>(color) & 0xFFFFFFu; }

// Finds the vector graphics of the two display kinds handled here. A null canvas or another kind
// gives null, and drawImage then draws nothing.
G::GraphicsPtr graphicsOf(const G::DisplayPtr& canvas) {
    if (auto sprite = std::dynamic_pointer_cast<platform::display::Sprite>(canvas)) return sprite->graphics();
    if (auto shape = std::dynamic_pointer_cast<platform::display::Shape>(canvas)) return shape->graphics();
    return nullptr;
}

}  // namespace

// The scale is copied from the engine once, here; apart from fillPixel, the drawing methods use
// this copy.
G::G() : scaleX(Engine::SCALE), scaleY(Engine::SCALE) {
    defaultFont = std::make_shared<models::Font>(-1, 0, "", true);
    // The resource reports a missing description; an image that did not load
    // leaves it without glyphs, which is as fatal for the default font.
    auto loaded = bitmapFontOf(defaultFont);
    // defaultGlyphs_ is still null at this point, so loaded is non-null only when the resource
    // brought its own glyph font.
    if (loaded && !loaded->_glyphs.empty()) return;
    // Throws when the files are missing, broken or hold no glyphs, so construction does not finish
    // without a usable default font.
    defaultGlyphs_ = fonts::BitmapFont::loadAngelCodeFiles(DEFAULT_FONT_DESCRIPTION, DEFAULT_FONT_IMAGE);
    // Storing the glyphs on the resource lets bitmapFontOf find them like any other font's.
    // defaultGlyphs_ remains the fallback should the resource's font value be replaced.
    defaultFont->font = defaultGlyphs_;
}

// Either may be null: shape and text calls then skip their output, and drawImage returns early.
void G::setTarget(const GraphicsPtr& g, const DisplayPtr& c) {
    graphics = g;
    canvas = c;
}

// The resource's own glyphs win. The fallback is chosen by identity, so another resource without
// glyphs gets null even if it looks like the default one.
rt::Ref<fonts::BitmapFont> G::bitmapFontOf(const FontRef& f) const {
    if (!f) return nullptr;
    if (auto own = std::dynamic_pointer_cast<fonts::BitmapFont>(f->font)) return own;
    return f == defaultFont ? defaultGlyphs_ : nullptr;
}

// Position, scale, actor mode and blendMode are left as they are; callers that need a fresh
// position must also call moveTo or translateToScreen.
void G::resetGraphicsSettings() {
    alpha = 1;
    strokeSize = 0;
    fillColor = 0;
    strokeColor = 0;
    font = defaultFont;
}

// A null font is ignored and the current one stays; resetFont is the way back to the default.
void G::setFont(const FontRef& f) {
    if (f) font = f;
}

void G::resetFont() { font = defaultFont; }

// The camera offset matters only in actor mode, and not for actors flagged isHUD. applyShift and
// removeShift each ask this anew, so the mode, the actor, its flag and the camera must not change
// between the two, or the pen position drifts.
bool G::shiftApplies() const { return drawActor && !flag(actor, "isHUD"); }

// The camera offset is added as it is, without scaleX or scaleY.
void G::applyShift() {
    if (!shiftApplies()) return;
    x += Engine::cameraX;
    y += Engine::cameraY;
}

void G::removeShift() {
    if (!shiftApplies()) return;
    x -= Engine::cameraX;
    y -= Engine::cameraY;
}

// The stroke width is not multiplied by the scale. Size 0 calls lineStyle without arguments, which
// turns the outline off rather than drawing a hairline.
void G::setUpStroke() {
    if (!graphics) return;
    if (strokeSize != 0) graphics->lineStyle(strokeSize, rgb(strokeColor), alpha);
    else graphics->lineStyle();
}

void G::clearStroke() {
    if (graphics) graphics->lineStyle();
}

// From here until endShape, x and y include the camera offset, so shape code can add its own
// coordinates to them directly.
void G::beginShape() {
    applyShift();
    setUpStroke();
}

// Clearing the stroke keeps this shape's outline from leaking into whatever is drawn next on the
// same target.
void G::endShape() {
    removeShift();
    clearStroke();
}

void G::beginFill() {
    if (graphics) graphics->beginFill(rgb(fillColor), alpha);
}

void G::startGraphics() { beginShape(); }

void G::endGraphics() { endShape(); }

// Moves relative to the current position: at scale 2, translate(10, 5) adds 20 to x and 10 to y.
void G::translate(double dx, double dy) {
    x += scaleX * dx;
    y += scaleY * dy;
}

// Gives the actor's top-left corner in pixels. With smoothMove it is worked out from the drawn
// position: drawX 100, cacheWidth 33, offset 2 and scale 2 give 2 * (100 - 16 - 2) = 164, the half
// width being rounded down. Otherwise colX and colY are simply scaled.
void G::actorOrigin(double& ox, double& oy) const {
    if (flag(actor, "smoothMove")) {
        rt::Dynamic offset = rt::getField(actor, "currOffset");
        ox = scaleX * (number(actor, "drawX") - std::floor(number(actor, "cacheWidth") * 0.5) -
                       rt::getProperty(offset, "x").toNumber());
        oy = scaleY * (number(actor, "drawY") - std::floor(number(actor, "cacheHeight") * 0.5) -
                       rt::getProperty(offset, "y").toNumber());
        return;
    }
    ox = number(actor, "colX") * scaleX;
    oy = number(actor, "colY") * scaleY;
}

// Outside actor mode the point is absolute. In actor mode the origin is read again first, so
// repeated calls do not add up and the actor's latest position counts. With the mode on but no
// actor, the point is added to the current position.
void G::moveTo(double px, double py) {
    if (!drawActor) {
        x = scaleX * px;
        y = scaleY * py;
        return;
    }
    if (actor) actorOrigin(x, y);
    x += scaleX * px;
    y += scaleY * py;
}

// Leaving actor mode also ends the camera shift, so later coordinates count from the target's own
// origin.
void G::translateToScreen() {
    drawActor = false;
    actor = nullptr;
    x = y = 0;
}

// With a null actor the mode is still switched on, but x and y keep their values.
void G::translateToActor(const rt::Ref<rt::Object>& a) {
    drawActor = true;
    actor = a;
    if (actor) actorOrigin(x, y);
}

// Works on local copies of the position instead of using beginShape, so the pen stays put and no
// stroke is set. Rendering is asked not to use a colour, so the glyphs keep the colours of their
// image and fillColor has no effect on text.
void G::drawString(const std::string& text, double px, double py) {
    if (!font) font = defaultFont;
    double sx = x + scaleX * px;
    double sy = y + scaleY * py;
    if (shiftApplies()) {
        sx += Engine::cameraX;
        sy += Engine::cameraY;
    }
    // render appends to the list, so without this the previous string would be drawn again.
    drawData.clear();
    rt::Ref<fonts::BitmapFont> glyphs = bitmapFontOf(font);
    if (!glyphs || !graphics) return;
    // A script's scale or position may be anything: the pen saturates.
    glyphs->render(drawData, text, 0, alpha, rt::intPart(sx), rt::intPart(sy),
                   font->letterSpacing, font->fontScale, rt::Dynamic(), false);
    glyphs->drawText(*graphics, drawData);
}

void G::drawLine(double x1, double y1, double x2, double y2) {
    beginShape();
    if (graphics) {
        graphics->moveTo(x + scaleX * x1, y + scaleY * y1);
        graphics->lineTo(x + scaleX * x2, y + scaleY * y2);
    }
    endShape();
}

// Fills one scene pixel as a square, using the engine's scale with fractions cut off. At scale
// 1.5, px 3 lands 4 pixels from x and the square is 1 pixel wide.
void G::fillPixel(double px, double py) {
    beginShape();
    if (graphics) {
        // Drops the stroke that beginShape has just set; an outline would make the square larger
        // than its pixel.
        graphics->lineStyle();
        beginFill();
        double size = std::trunc(Engine::SCALE);
        graphics->drawRect(x + std::trunc(Engine::SCALE * px), y + std::trunc(Engine::SCALE * py), size, size);
        graphics->endFill();
    }
    endShape();
}

// No fill is started, so with strokeSize 0 nothing becomes visible.
void G::drawRect(double px, double py, double w, double h) {
    beginShape();
    if (graphics) graphics->drawRect(x + scaleX * px, y + scaleY * py, scaleX * w, scaleY * h);
    endShape();
}

// The stroke set by beginShape stays active, so a non-zero strokeSize outlines the filled
// rectangle as well. The same holds for the other filled shapes except fillPixel.
void G::fillRect(double px, double py, double w, double h) {
    beginShape();
    if (graphics) {
        beginFill();
        graphics->drawRect(x + scaleX * px, y + scaleY * py, scaleX * w, scaleY * h);
        graphics->endFill();
    }
    endShape();
}

// The corner size is in pixels already: it is not scaled.
void G::drawRoundRect(double px, double py, double w, double h, double r) {
    beginShape();
    if (graphics) graphics->drawRoundRect(x + scaleX * px, y + scaleY * py, scaleX * w, scaleY * h, r, r);
    endShape();
}

void G::fillRoundRect(double px, double py, double w, double h, double r) {
    beginShape();
    if (graphics) {
        beginFill();
        graphics->drawRoundRect(x + scaleX * px, y + scaleY * py, scaleX * w, scaleY * h, r, r);
        graphics->endFill();
    }
    endShape();
}

// The radius follows scaleX alone, so the shape stays a circle even when the two scales differ.
void G::drawCircle(double px, double py, double r) {
    beginShape();
    if (graphics) graphics->drawCircle(x + scaleX * px, y + scaleY * py, scaleX * r);
    endShape();
}

void G::fillCircle(double px, double py, double r) {
    beginShape();
    if (graphics) {
        beginFill();
        graphics->drawCircle(x + scaleX * px, y + scaleY * py, scaleX * r);
        graphics->endFill();
    }
    endShape();
}

// The camera offset stays in x and y until endDrawingPolygon, so the two calls must be paired;
// otherwise later drawing starts from a shifted position.
void G::beginDrawPolygon() {
    drawPoly = true;
    beginShape();
    if (graphics) graphics->moveTo(x, y);
    pointCounter = 0;
}

// The fill is not started here but at the first point, so a polygon without points opens no fill.
void G::beginFillPolygon() {
    drawPoly = false;
    beginShape();
    if (graphics) graphics->moveTo(x, y);
    pointCounter = 0;
}

// The first point moves the drawing position there before the fill begins, so the outline does not
// start with an edge from the pen position. Every point, the first included, then gets a lineTo.
void G::addPointToPolygon(double px, double py) {
    double sx = scaleX * px;
    double sy = scaleY * py;
    if (pointCounter == 0) {
        // Kept scaled but without the translation; endDrawingPolygon adds x and y when it closes
        // the outline.
        firstX = sx;
        firstY = sy;
        if (graphics) graphics->moveTo(x + sx, y + sy);
        if (!drawPoly) beginFill();
    }
    ++pointCounter;
    if (graphics) graphics->lineTo(x + sx, y + sy);
}

// Draws the closing edge back to the first point, so callers need not repeat that point.
void G::endDrawingPolygon() {
    if (pointCounter >= 2 && graphics) {
        graphics->lineTo(x + firstX, y + firstY);
        if (!drawPoly) graphics->endFill();
    }
    endShape();
}

// Draws the image at its own pixel size: the scale affects its position but not its width or
// height. A one-tile sheet is built for each call, with the whole image as tile 0.
void G::drawImage(const Image& image, double px, double py, double angle) {
    GraphicsPtr target = graphicsOf(canvas);
    if (!image || !target) return;
    rect.setTo(0, 0, image->width(), image->height());
    point.setTo(x + scaleX * px, y + scaleY * py);
    if (shiftApplies()) point.setTo(point.x + Engine::cameraX, point.y + Engine::cameraY);
    auto sheet = std::make_shared<platform::display::Tilesheet>(image);
    sheet->addTileRect(rect, point2);
    // The values are x, y and tile number, then the rotation if there is one, then alpha. The
    // flags below must announce the same layout, because drawTiles uses them to tell how many
    // values belong to a tile.
    data.assign({point.x, point.y, 0});
    if (angle != 0) data.push_back(angle);
    data.push_back(alpha);
    int flags = angle != 0 ? platform::display::Tilesheet::TILE_ROTATION | platform::display::Tilesheet::TILE_ALPHA
                           : platform::display::Tilesheet::TILE_ALPHA;
    sheet->drawTiles(*target, data, fonts::BitmapFont::antialias(), flags);
}

// Adds in unsigned arithmetic, so color 0x112233 with a = 255 gives 0xFF112233, which is negative
// as an int. The top byte of color should be 0, since it would be added into the alpha.
int G::toARGB(int color, int a) {
    return static_cast<int>(static_cast<uint32_t>(color) + (static_cast<uint32_t>(a) << 24));
}

// Scripts reach the canvas through these names, so renaming one breaks the scripts that use it.
// The 0.0 given with drawImage is the default angle, which a member pointer does not carry.
void G::describe(rt::ClassBuilder<G>& c) {
    c.name("com.brevant.graphics.G").field("defaultFont", &G::defaultFont);
    displayField(c, "graphics", &G::graphics);
    displayField(c, "canvas", &G::canvas);
    c.field("x", &G::x)
        .field("y", &G::y)
        .field("scaleX", &G::scaleX)
        .field("scaleY", &G::scaleY)
        .field("alpha", &G::alpha)
        .field("blendMode", &G::blendMode)
        .field("strokeSize", &G::strokeSize)
        .field("fillColor", &G::fillColor)
        .field("strokeColor", &G::strokeColor)
        .field("font", &G::font)
        .field("fontData", &G::fontData)
        .field("mtx", &G::mtx)
        .field("rect", &G::rect)
        .field("rect2", &G::rect2)
        .field("point", &G::point)
        .field("point2", &G::point2)
        .field("data", &G::data)
        .field("drawPoly", &G::drawPoly)
        .field("pointCounter", &G::pointCounter)
        .field("firstX", &G::firstX)
        .field("firstY", &G::firstY)
        .field("drawActor", &G::drawActor)
        .field("actor", &G::actor)
        .field("drawData", &G::drawData)
        .staticField("fontCache", &G::fontCache)
        .method("resetGraphicsSettings", &G::resetGraphicsSettings)
        .method("setFont", &G::setFont)
        .method("startGraphics", &G::startGraphics)
        .method("endGraphics", &G::endGraphics)
        .method("translate", &G::translate)
        .method("moveTo", &G::moveTo)
        .method("translateToScreen", &G::translateToScreen)
        .method("translateToActor", &G::translateToActor)
        .method("drawString", &G::drawString)
        .method("drawLine", &G::drawLine)
        .method("fillPixel", &G::fillPixel)
        .method("drawRect", &G::drawRect)
        .method("fillRect", &G::fillRect)
        .method("drawRoundRect", &G::drawRoundRect)
        .method("fillRoundRect", &G::fillRoundRect)
        .method("drawCircle", &G::drawCircle)
        .method("fillCircle", &G::fillCircle)
        .method("beginFillPolygon", &G::beginFillPolygon)
        .method("endDrawingPolygon", &G::endDrawingPolygon)
        .method("beginDrawPolygon", &G::beginDrawPolygon)
        .method("addPointToPolygon", &G::addPointToPolygon)
        .method("drawImage", &G::drawImage, {0.0})
        .method("toARGB", &G::toARGB)
        .method("resetFont", &G::resetFont);
}

}  // namespace com::brevant::graphics
