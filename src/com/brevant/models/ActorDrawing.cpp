// The actor's animations, its display matrix, custom drawing, tints, pixel
// filters and blend modes.
#include <algorithm>
#include <cmath>
#include <exception>

#include "com/brevant/ByName.h"
#include "com/brevant/Engine.h"
#include "com/brevant/graphics/G.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/graphics/SheetAnimation.h"
#include "com/brevant/models/actor/Animation.h"
#include "com/brevant/models/actor/Sprite.h"
#include "com/brevant/models/collision/Hitbox.h"
#include "com/brevant/models/collision/Masklist.h"
#include "platform/media/BitmapData.h"

namespace com::brevant::models {

namespace {


// Lays the frames out row by row from the top left: frame i sits in column i % across and row i /
// across. With 4 across and 32 by 32 frames, frame 6 is column 2, row 1, so its rectangle starts
// at (64, 32). A zero across would divide by zero, so addAnim raises it to at least 1 before
// calling.
platform::display::TilesheetPtr cutSheet(const std::shared_ptr<platform::media::BitmapData>& image, int count,
                                         int across, int frameWidth, int frameHeight) {
    auto sheet = std::make_shared<platform::display::Tilesheet>(image);
    for (int i = 0; i < count; ++i)
        sheet->addTileRect(platform::geom::Rectangle((i % across) * frameWidth, (i / across) * frameHeight, frameWidth,
                                                     frameHeight));
    return sheet;
}

// The size of one frame as shown: a sheet animation's frame, or another kind's display object.
void frameSizeOf(graphics::AbstractAnimation& anim, double& width, double& height) {
    if (auto* sheet = dynamic_cast<graphics::SheetAnimation*>(&anim)) {
        width = sheet->frameWidth;
        height = sheet->frameHeight;
        return;
    }
    auto shown = anim.display();
    // An animation with no display object counts as 0 by 0, and switchAnimation then caches that
    // as the actor's size.
    width = shown ? shown->width() : 0;
    height = shown ? shown->height() : 0;
}

}  // namespace

// Stores what switchAnimation later looks up under the same name: the shapes in shapeMap, the
// animation in animationMap and the origin in originMap. Nothing is shown or resized until that
// switch.
void Actor::addAnim(int animID, const std::string& animName, const rt::Dynamic& image, int frameCount,
                    int framesAcross, int framesDown, double ox, double oy, const std::vector<int>& durations,
                    bool looping, const std::vector<MaskRef>* shapes) {
    // Regions have no animations, and a destroyed actor has let its own go.
    if (!animationMap) byname::fail("Actor.addAnim", "the actor has no animations (a region, or destroyed)");
    auto self = std::static_pointer_cast<Actor>(shared_from_this());
    if (shapes) {
        std::vector<MaskRef> list;
        if (physicsMode == 1)
            for (const auto& s : *shapes) {
                // A Hitbox is cloned and assigned to this actor, so the caller's list keeps its
                // own; other masks go in by pointer and are shared. In mode 2 the loop is skipped
                // and the stored Masklist is built from an empty list.
                auto hb = std::dynamic_pointer_cast<collision::Hitbox>(s);
                if (!hb) {
                    if (s) list.push_back(s);
                    continue;
                }
                auto copy = hb->clone();
                copy->assignTo(self);
                list.push_back(copy);
            }
        if (physicsMode > 0) shapeMap->set(animName, rt::Dynamic(rt::Ref<rt::Object>(collision::Masklist::make(list, self))));
    }
    auto bitmap = image.objectAs<platform::media::BitmapData>();
    std::shared_ptr<graphics::SheetAnimation> anim;
    // A missing or empty image becomes one 16 by 16 opaque white frame, so the name still leads to
    // an animation with a real size.
    if (!bitmap || bitmap->width() < 1 || bitmap->height() < 1) {
        auto white = platform::media::BitmapData::create(16, 16, true, 0xFFFFFFFF);
        anim = graphics::SheetAnimation::create(cutSheet(white, 1, 1, 16, 16), graphics::SheetAnimation::durationList({1000000}), 16, 16,
                                                       false, nullptr);
    } else {
        framesAcross = std::max(framesAcross, 1);
        framesDown = std::max(framesDown, 1);
        // Integer division drops the remainder: a 100 pixel wide image with 3 frames across gives
        // 33 pixel frames, and the last pixel column belongs to none.
        int fw = bitmap->width() / framesAcross, fh = bitmap->height() / framesDown;
        std::shared_ptr<actor::Animation> model;
        // The sprite's own entry is handed over as the model when it has sync set; otherwise the
        // new animation gets a null model.
        if (sprite) {
            auto it = sprite->animations.find(animID);
            if (it != sprite->animations.end() && it->second && it->second->sync) model = it->second;
        }
        anim = graphics::SheetAnimation::create(cutSheet(bitmap, frameCount, framesAcross, fw, fh), graphics::SheetAnimation::durationList(durations), fw,
                                                       fh, looping, model);
    }
    // The white-frame branch above leaves framesAcross as passed in, so it is raised to 1 here
    // too. setFilter later divides by this field when it cuts the sheet again.
    anim->framesAcross = std::max(framesAcross, 1);
    anim->visible = drawActor;
    animationMap->set(animName, rt::Dynamic(rt::Ref<rt::Object>(anim)));
    originMap[animName] = platform::geom::Point(ox, oy);
}

// Takes a ready-made animation and ignores a value that is not one. No origin is stored, so
// switchAnimation finds a default-constructed point under this name unless addAnim has set one.
void Actor::addAnimation(const std::string& animName, const rt::Dynamic& anim) {
    if (animationMap && graphics::AbstractAnimation::from(anim)) animationMap->set(animName, anim);
}

void Actor::switchToDefaultAnimation() {
    if (!sprite || sprite->animations.empty()) return;
    auto it = sprite->animations.find(sprite->defaultAnimation);
    // A default ID that is missing or has a null entry falls back to the first entry of the
    // sprite's table.
    if (it == sprite->animations.end() || !it->second) it = sprite->animations.begin();
    if (!it->second) return;
    defaultAnim = it->second->animName;
    switchAnimation(defaultAnim);
    // switchAnimation returns at once when this name is already current, so the rewind to frame 0
    // has to be asked for separately.
    setCurrentFrame(0);
}

// An actor with no current animation counts as playing.
bool Actor::isAnimationPlaying() const { return !currAnimation || !currAnimation->isFinished(); }

int Actor::getCurrentFrame() const { return currAnimation ? currAnimation->getCurrentFrame() : 0; }

void Actor::setCurrentFrame(int frame) {
    if (currAnimation) currAnimation->setFrame(frame);
}

int Actor::getNumFrames() const { return currAnimation ? currAnimation->getNumFrames() : 0; }

// Asking for the current name changes nothing and does not restart it, and an unknown name leaves
// the old animation in place. Past those checks the order matters, because later steps read the
// size and origin that earlier ones set.
void Actor::switchAnimation(const std::string& animName) {
    if (animName == currAnimationName || !animationMap) return;
    auto anim = graphics::AbstractAnimation::from(animationMap->get(animName));
    if (!anim) return;
    if (currAnimation && currAnimation->display()->parent() == view) view->removeChild(currAnimation->display());
    // Must be worked out before currAnimationName is overwritten, since it compares the fixtures
    // of the old name with those of the new one.
    const bool reshape = physicsMode == 0 && body && fixturesDiffer(currAnimationName, animName);
    currAnimationName = animName;
    currAnimation = anim;
    view->addChild(anim->display());
    platform::geom::Point origin = originMap[animName];
    // Pending tween values are applied while cacheWidth, cacheHeight and currOffset still describe
    // the old animation, because placing the body uses them.
    if (physicsMode == 0) updateTweenProperties();
    double width = 0, height = 0;
    frameSizeOf(*anim, width, height);
    // A contact listener's error from the rebuild is raised once the switch is whole.
    std::exception_ptr failed;
    if (reshape) {
        try {
            // The last two arguments give the frame's centre relative to its origin, in unscaled
            // units. A 64 pixel frame at SCALE 2 is 32 wide, so with an origin at 10 the value is
            // 32 * 0.5 - 10 = 6.
            rebuildFixtures(animName, origin, width / Engine::SCALE * 0.5 - origin.x,
                            height / Engine::SCALE * 0.5 - origin.y);
        } catch (const rt::TextError&) {
            failed = std::current_exception();
        }
    } else if (physicsMode == 1 && shapeMap && shapeMap->exists(animName)) {
        set_shape(shapeMap->get(animName).objectAs<collision::Mask>());
        HITBOX = _mask;
    }
    // The size is cached without the display scale and before setOriginPoint runs, because that
    // method derives the offset from half of cacheWidth and cacheHeight.
    cacheWidth = width / Engine::SCALE;
    cacheHeight = height / Engine::SCALE;
    sizeBodyToFrame();
    setOriginPoint(rt::intPart(origin.x), rt::intPart(origin.y));
    updateMatrix = true;
    anim->reset();
    if (failed) std::rethrow_exception(failed);
}

void Actor::removeAttachedImages() {
    // Attached images are the scripting interface's display children; dropping
    // the list lets the display node forget them with it.
    if (attachedImages && view && currAnimation)
        for (int k = view->numChildren() - 1; k >= 0; --k)
            if (view->getChildAt(k) != currAnimation->display()) view->removeChildAt(k);
    // The list is replaced even when there is no view or animation and so no child was removed.
    attachedImages = rt::Array::make();
}

void Actor::updateDrawingMatrix() {
    if (paused) return;
    if (smoothMove) {
        // The first call starts the drawn position at the real one, so the actor does not glide in
        // from wherever drawX and drawY began.
        if (!firstMove) {
            drawX = realX;
            drawY = realY;
            firstMove = true;
        }
        moveXDistance = realX - drawX;
        moveYDistance = realY - drawY;
        auto ease = [this](double& drawn, double real, double d) {
            // Moves the drawn position a share of the way, by at least minMove, and jumps when the
            // gap is tiny or above maxMove. With a multiplier of 0.5, minMove 1 and maxMove 100, a
            // gap of 10 moves 5, a gap of 1.5 moves 1, and gaps of 0.5 or 200 land on the real
            // position. Negative gaps mirror this.
            double m = moveMultiplier, lo = minMove, hi = maxMove;
            if (d > lo) {
                if (m * d <= lo) drawn += lo;
                else if (d > hi) drawn = real;
                else drawn += m * d;
            } else if (d >= -lo) {
                drawn = real;
            } else {
                if (m * d >= -lo) drawn -= lo;
                else if (d < -hi) drawn = real;
                else drawn += m * d;
            }
        };
        ease(drawX, realX, moveXDistance);
        ease(drawY, realY, moveYDistance);
    } else if (physical()) {
        drawX = bodyPixels(true);
        drawY = bodyPixels(false);
    } else {
        drawX = realX;
        drawY = realY;
    }
    double s = Engine::SCALE;
    transformPoint = platform::geom::Point(currOrigin.x - cacheWidth * s * 0.5, currOrigin.y - cacheHeight * s * 0.5);
    // The order is fixed: bring the origin to zero, scale, turn, then move into place. Scaling or
    // turning after the move would swing the actor around the layer's corner. At SCALE 1, a 32
    // wide frame with its origin at 10 gives 10 - 16 = -6, so the first shift is +6.
    transformMatrix.identity();
    transformMatrix.translate(-transformPoint.x * s, -transformPoint.y * s);
    transformMatrix.scale(realScaleX, realScaleY);
    if (realAngle != 0) transformMatrix.rotate(realAngle * DEG_TO_RAD);
    // Rounding happens before the display scale is applied, so the actor lands on whole unscaled
    // pixels: 10.6 at SCALE 2 becomes 11 * 2 = 22, not 21.2.
    if (Engine::projectSetting("pixelsnap").toFlag())
        transformMatrix.translate(std::floor(drawX + 0.5) * s, std::floor(drawY + 0.5) * s);
    else
        transformMatrix.translate(drawX * s, drawY * s);
    if (view) view->setMatrix(transformMatrix);
}

void Actor::drawImage(const rt::Dynamic& g) {
    auto canvas = g.objectAs<graphics::G>();
    if (!currAnimation || !canvas) return;
    // The canvas adds its own position and, when it draws for an actor, the camera
    // offset; only the turn's compensation is left to add here.
    double dx = 0, dy = 0, s = Engine::SCALE;
    if (realAngle > 0) {
        drawMatrix.identity();
        transformPoint = platform::geom::Point(-cacheWidth * s * 0.5, -cacheHeight * s * 0.5);
        drawMatrix.translate(-transformPoint.x * s, -transformPoint.y * s);
        drawMatrix.scale(realScaleX, realScaleY);
        drawMatrix.rotate(realAngle * DEG_TO_RAD);
        drawMatrix.translate(colX * s, colY * s);
        // The compensation is the gap between the two translations. transformMatrix is used as
        // updateDrawingMatrix last built it, so a turn made since then is not yet in it.
        dx = transformMatrix.tx - drawMatrix.tx;
        dy = transformMatrix.ty - drawMatrix.ty;
    }
    // A zero canvas scale is taken as 1, which keeps the divisions below finite.
    double sx = canvas->scaleX != 0 ? canvas->scaleX : 1, sy = canvas->scaleY != 0 ? canvas->scaleY : 1;
    canvas->drawImage(currAnimation->getCurrentImage(), dx / sx, dy / sy, realAngle * DEG_TO_RAD);
}

rt::Dynamic Actor::getCurrentImage() const {
    return currAnimation ? rt::Dynamic(rt::Ref<rt::Object>(currAnimation->getCurrentImage())) : rt::Dynamic();
}

void Actor::enableActorDrawing() {
    // addAnim reads this flag for animations added later; the loop below covers those already in
    // the map, so a later switch shows the same state.
    drawActor = true;
    if (currAnimation) currAnimation->display()->visible = true;
    if (animationMap)
        for (const auto& [n, a] : animationMap->entries())
            if (auto anim = graphics::AbstractAnimation::from(a)) anim->display()->visible = true;
}

void Actor::disableActorDrawing() {
    drawActor = false;
    if (currAnimation) currAnimation->display()->visible = false;
    if (animationMap)
        for (const auto& [n, a] : animationMap->entries())
            if (auto anim = graphics::AbstractAnimation::from(a)) anim->display()->visible = false;
}

// --- filters and blend modes ---

namespace {

// Fractions are cut off, so 1.7 gives 1 and 0.9 gives 0, while anything above 254, such as 254.5,
// becomes 255.
int clampChannel(double v) {
    if (v > 254) return 255;
    // Written so that a matrix entry that is not a number gives 0, not an undefined conversion.
    if (!(v >= 1)) return 0;
    return static_cast<int>(v);
}

void filterPixels(std::vector<uint8_t>& px, const std::string& kind, const rt::Ref<rt::Array>& f) {
    auto num = [&](int i) { return f->get(i).toNumber(); };
    // Each pixel is four bytes in the order alpha, red, green, blue. The bound i + 3 keeps an
    // incomplete last group from being read past the end, and fully transparent pixels are left
    // alone.
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        if (px[i] == 0) continue;
        double r = px[i + 1], g = px[i + 2], b = px[i + 3];
        if (kind == "NegativeFilter") {
            px[i + 1] = static_cast<uint8_t>(255 - r);
            px[i + 2] = static_cast<uint8_t>(255 - g);
            px[i + 3] = static_cast<uint8_t>(255 - b);
        } else if (kind == "GrayscaleFilter") {
            // The three half weights add up to 1.5, which is why the clamp is needed: 200, 200,
            // 200 sums to 300 and is stored as 255.
            auto v = static_cast<uint8_t>(clampChannel(std::trunc(0.5 * r + 0.5 * g + 0.5 * b)));
            px[i + 1] = px[i + 2] = px[i + 3] = v;
        } else {
            // Entry 0 of the filter is its kind, so the first row starts at 1. Each row has three
            // colour factors and, in its fifth place, an amount to add; the fourth is not read. A
            // row of 1, 0, 0 with 20 added turns red 100 into 120. All rows use the colours read
            // before any byte was written.
            px[i + 1] = static_cast<uint8_t>(clampChannel(num(1) * r + num(2) * g + num(3) * b + num(5)));
            px[i + 2] = static_cast<uint8_t>(clampChannel(num(6) * r + num(7) * g + num(8) * b + num(10)));
            px[i + 3] = static_cast<uint8_t>(clampChannel(num(11) * r + num(12) * g + num(13) * b + num(15)));
        }
    }
}

}  // namespace

// Applies the first filter of the list and ignores the rest. A tint is kept as values on the
// animations, while other kinds rewrite pixels; a kind that is not tint, negative or grayscale is
// treated as a colour matrix.
void Actor::setFilter(const rt::Dynamic& filters) {
    auto list = filters.array();
    if (!list || list->empty() || !animationMap) return;
    auto f = list->get(0).array();
    if (!f) return;
    std::string kind = f->get(0).toText();
    if (kind == "TintFilter") {
        tint = true;
        // The amount in entry 4 blends towards white: at 1 the colour is used as given, at 0 each
        // channel reaches 1. A channel of 0.2 with amount 0.7 gives 0.2 + 0.3 = 0.5.
        double k = 1 - f->get(4).toNumber();
        for (const auto& [n, a] : animationMap->entries())
            if (auto anim = a.objectAs<graphics::SheetAnimation>()) {
                anim->tint = true;
                anim->redValue = std::min(1.0, f->get(1).toNumber() + k);
                anim->greenValue = std::min(1.0, f->get(2).toNumber() + k);
                anim->blueValue = std::min(1.0, f->get(3).toNumber() + k);
                anim->updateBitmap();
            }
        return;
    }
    // Before the first pixel filter, each sheet is cloned twice: one copy is the untouched backup,
    // the other replaces the sheet's image. The edits below work in place and would otherwise
    // alter a bitmap that others may hold.
    if (!animsBackedUp) {
        backupAnimationMap = rt::StringMap::make();
        for (const auto& [n, a] : animationMap->entries()) {
            auto anim = a.objectAs<graphics::SheetAnimation>();
            if (!anim || !anim->tilesheet || !anim->tilesheet->image()) continue;
            backupAnimationMap->set(n, rt::Dynamic(rt::Ref<rt::Object>(anim->tilesheet->image()->clone())));
            anim->tilesheet = cutSheet(anim->tilesheet->image()->clone(), anim->numFrames, anim->framesAcross,
                                       anim->frameWidth, anim->frameHeight);
            anim->updateBitmap();
        }
        animsBackedUp = true;
    }
    // Later filters work on pixels already filtered, so they add up: the negative filter takes 100
    // to 155, and a second one brings it back to 100.
    for (const auto& [n, a] : animationMap->entries()) {
        auto anim = a.objectAs<graphics::SheetAnimation>();
        if (!anim || !anim->tilesheet || !anim->tilesheet->image()) continue;
        auto& image = *anim->tilesheet->image();
        auto px = image.getPixels(image.rect());
        filterPixels(px, kind, f);
        image.setPixels(image.rect(), px);
        anim->needsUpdate = true;
    }
}

void Actor::clearFilters() {
    if (!animationMap) return;
    if (animsBackedUp && backupAnimationMap) {
        for (const auto& [n, b] : backupAnimationMap->entries()) {
            auto anim = animationMap->get(n).objectAs<graphics::SheetAnimation>();
            auto backup = b.objectAs<platform::media::BitmapData>();
            if (!anim || !backup || !anim->tilesheet || !anim->tilesheet->image()) continue;
            // The original pixels are copied into the actor's own sheet image. The backup stays,
            // so a later setFilter can start again without cloning.
            anim->tilesheet->image()->copyPixels(*backup, backup->rect(), platform::geom::Point(0, 0));
            anim->tint = false;
            anim->updateBitmap();
        }
        return;
    }
    // With a tint alone no pixels were changed, so dropping the flag on the animations is enough.
    if (!tint) return;
    for (const auto& [n, a] : animationMap->entries())
        if (auto anim = a.objectAs<graphics::SheetAnimation>()) {
            anim->tint = false;
            anim->updateBitmap();
        }
}

void Actor::setBlendMode(const rt::Dynamic& blend) {
    if (!animationMap) return;
    std::string text = blend.toText();
    for (const auto& [n, a] : animationMap->entries())
        if (auto anim = a.objectAs<graphics::SheetAnimation>()) {
            anim->blendName = text;
            anim->updateBitmap();
        }
}

}  // namespace com::brevant::models
