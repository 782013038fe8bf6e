// The image, image-instance, filter and text-encoding statics of Script.
#include <cmath>
#include <exception>
#include <string>
#include <tuple>

#include "FileSave.h"
#include "com/brevant/Engine.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "com/brevant/graphics/fonts/BitmapFont.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/Font.h"
#include "com/brevant/models/scene/layers/RegularLayer.h"
#include "com/brevant/utils/ColorMatrix.h"
#include "platform/display/Stage.h"
#include "platform/media/BitmapData.h"
#include "platform/media/BitmapDataChannel.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"
#include "platform/system/URLLoader.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"
#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"

namespace com::brevant::behavior {

using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using platform::media::BitmapData;

namespace {

// Turns scene units into whole screen pixels, dropping the fraction: at SCALE 2, 10 becomes 20; at
// SCALE 1.5, 5 gives 7.5 and then 7.
int scaled(double v) { return rt::intPart(v * Engine::SCALE); }

// A new image, or the 1x1 fallback (after a trace) for a size the platform
// refuses: a script's numbers never ask for gigabytes.
Script::Image newImage(long long w, long long h, bool transparent = true, uint32_t fill = 0xFFFFFFFF) {
    // The sides are 64-bit so that the product cannot wrap before it is compared: 50000 x 50000 is
    // 2.5 billion, more than an int holds. Negative sides are ruled out first, since two of them
    // would give a positive product.
    if (w >= 0 && h >= 0 && w * h <= FileSave::MAX_IMAGE_PIXELS && w <= FileSave::MAX_IMAGE_SIDE &&
        h <= FileSave::MAX_IMAGE_SIDE) {
        // A size within the limits can still fail to allocate. The exception is swallowed here so
        // that this case ends in the same trace and 1x1 image as a refused size.
        try {
            return BitmapData::create(static_cast<int>(w), static_cast<int>(h), transparent, fill);
        } catch (const std::exception&) {
        }
    }
    rt::traceHere("Image size refused: " + std::to_string(w) + " x " + std::to_string(h));
    return BitmapData::create(1, 1);
}

rt::Ref<models::Actor> actorOf(const rt::Dynamic& actor) { return actor.objectAs<models::Actor>(); }

// Null for a missing instance and for one that is on no container, so callers can use it as a
// single "is it attached" test.
std::shared_ptr<platform::display::DisplayObjectContainer> parentOf(const Script::ImageInstance& img) {
    return img ? img->parent() : nullptr;
}

// Going through rt::Object first fixes which base address is taken, so that the same image gives
// the same pointer wherever the key is formed.
const void* tweenTarget(const Script::ImageInstance& img) { return static_cast<const rt::Object*>(img.get()); }

using Accessor = std::pair<double (*)(const graphics::BitmapWrapper&), void (*)(graphics::BitmapWrapper&, double)>;

// The instance is held weakly: a tween never keeps a removed image alive.
void startTween(const Script::ImageInstance& img, double duration, const rt::Dynamic& easing,
                std::vector<std::tuple<const char*, Accessor, double>> props) {
    platform::tween::TweenSpec spec;
    spec.target = tweenTarget(img);
    spec.duration = duration;
    // Any easing that is not a string leaves ease null. This is what the registered default of a
    // null easing leads to.
    spec.ease = easing.isString() ? platform::tween::Easing::byName(easing.stringValue()) : nullptr;
    std::weak_ptr<graphics::BitmapWrapper> weak = img;
    for (auto& [name, access, to] : props) {
        platform::tween::TweenProperty p;
        p.name = name;
        // The function pointer is copied into the closure. Capturing access by reference would
        // dangle, because props is destroyed when this function returns while the tween runs on.
        // Once the image is gone the getter answers 0 and the setter does nothing.
        p.get = [weak, get = access.first] {
            auto w = weak.lock();
            return w ? get(*w) : 0.0;
        };
        p.set = [weak, set = access.second](double v) {
            if (auto w = weak.lock()) set(*w, v);
        };
        // Only the end value is stored, and it is absolute. Relative moves and spins have to be
        // turned into absolute targets by the caller.
        p.to = to;
        spec.properties.push_back(std::move(p));
    }
    platform::tween::Tweener::tween(std::move(spec));
}

using W = graphics::BitmapWrapper;
// Lambdas without captures convert to the plain function pointers that Accessor holds. These four
// write the fields directly.
const Accessor ALPHA{[](const W& w) { return w.alpha; }, [](W& w, double v) { w.alpha = v; }};
const Accessor SCALE_X{[](const W& w) { return w.scaleX; }, [](W& w, double v) { w.scaleX = v; }};
const Accessor SCALE_Y{[](const W& w) { return w.scaleY; }, [](W& w, double v) { w.scaleY = v; }};
const Accessor ROTATION{[](const W& w) { return w.rotation; }, [](W& w, double v) { w.rotation = v; }};
// Written through the setters, so the container follows the position.
const Accessor IMG_X{[](const W& w) { return w.get_imgX(); }, [](W& w, double v) { w.set_imgX(v); }};
const Accessor IMG_Y{[](const W& w) { return w.get_imgY(); }, [](W& w, double v) { w.set_imgY(v); }};

void placeOnContainer(const Script::ImageInstance& img, platform::display::DisplayObjectContainer& parent,
                      int position) {
    // Added first, because an index can only be set for a child the container already has. Every
    // position other than BACK keeps the place addChild gave it.
    parent.addChild(img);
    if (position == Script::BACK) parent.setChildIndex(img, 0);
}

bool antialias() { return Engine::projectSetting("antialias").toFlag(); }

}  // namespace

// --- making images ---

Script::Image Script::captureScreenshot() {
    auto stage = Engine::stage;
    if (!stage) return nullptr;
    // The stage size is already in screen pixels, so it is not multiplied by SCALE.
    auto image = newImage(stage->stageWidth, stage->stageHeight);
    image->draw(*stage);
    return image;
}

Script::Image Script::getImageForActor(const rt::Dynamic& actor) {
    auto a = actorOf(actor);
    if (!a) return nullptr;
    auto frame = a->getCurrentImage().objectAs<BitmapData>();
    // A copy, so that drawing on the result does not alter the actor's own frame.
    return frame ? frame->clone() : nullptr;
}

Script::Image Script::getExternalImage(const std::string& fileName) {
    std::string path = FileSave::DATA_FOLDER + fileName;
    // Tested before either lookup, so a path outside the permitted folder reaches neither the
    // assets nor the disk. The script sees the same null as for a missing file.
    if (!FileSave::isConfined(path)) {
        rt::traceHere("ERROR: File does not exist at: " + path);
        return nullptr;
    }
    // An asset takes precedence over a file on disk with the same path.
    if (auto image = platform::system::Assets::getBitmapData(path, false)) return image;
    // Files written at run time are not in the asset list; they are still on disk.
    if (platform::system::FileSystem::exists(path)) return FileSave::getImage(path);
    return nullptr;
}

// The picture is decoded on the request's thread, within the limits a file
// has; a failed request or a picture that does not decode calls nothing.
void Script::loadImageFromURL(const std::string& url, const rt::Function& callback) {
    auto loader = std::make_shared<platform::system::URLLoader>();
    // The url is captured by value because decoding happens after this method may have returned.
    loader->decode = [url](const std::string& body) {
        return rt::Dynamic(BitmapData::fromPngBytes(reinterpret_cast<const uint8_t*>(body.data()), body.size(), url));
    };
    // The loader arrives as an argument instead of being captured: a captured shared_ptr would
    // make the loader own itself and never be freed. What the script receives is the content that
    // decode produced.
    loader->onComplete = [callback](platform::system::URLLoader& l) {
        if (callback) callback({l.content});
    };
    // A TextError thrown by load itself is traced and goes no further, so the script carries on
    // and its callback is not called from here.
    try {
        loader->load({url, "GET", std::nullopt});
    } catch (const rt::TextError& e) {
        rt::traceHere(e.message());
    }
}

Script::Image Script::getSubImage(const Image& image, int x, int y, int w, int h) {
    // All four values are in scene units. At SCALE 2, a request for (10, 5, 20, 20) cuts (20, 10,
    // 40, 40) from the picture.
    int sx = scaled(x), sy = scaled(y), sw = scaled(w), sh = scaled(h);
    // A null image, a negative start, an empty size or a start beyond the right or bottom edge
    // gives a 1x1 image and no trace, so the script still gets something it can draw on.
    if (!image || sx < 0 || sy < 0 || sw <= 0 || sh <= 0 || sx >= image->width() || sy >= image->height())
        return BitmapData::create(1, 1);
    // The same limits as newImage, which is called here only for its trace and its 1x1 result. A
    // rectangle that merely overhangs goes on: from a picture 100 wide, x 80 with width 40 takes
    // columns 80 to 99 and leaves 20 white ones.
    if (int64_t(sw) * sh > FileSave::MAX_IMAGE_PIXELS || sw > FileSave::MAX_IMAGE_SIDE || sh > FileSave::MAX_IMAGE_SIDE)
        return newImage(sw, sh);
    // Cut in one pass: only the part outside the picture takes newImage's white.
    return image->section(Rectangle(sx, sy, sw, sh), 0xFFFFFFFF);
}

Script::Image Script::resizeImage(const Image& image, double xScale, double yScale, bool smoothing) {
    if (!image) return nullptr;
    // The factors apply to the picture's real pixels, without SCALE: 100 x 50 at 0.5 and 2 becomes
    // 50 x 100. The fill is 0 because newImage's white would show through the source's transparent
    // parts. A negative factor gives a negative side and so the 1x1 image.
    auto out = newImage(rt::intPart(image->width() * xScale), rt::intPart(image->height() * yScale), true, 0);
    Matrix m(xScale, 0, 0, yScale, 0, 0);
    out->draw(*image, &m, nullptr, platform::media::BlendMode::NORMAL, nullptr, smoothing);
    return out;
}

// --- image instances ---

void Script::attachImageToActor(const ImageInstance& img, const rt::Dynamic& actor, int x, int y, int position) {
    auto a = actorOf(actor);
    if (!img || !a || !a->view) return;
    placeOnContainer(img, *a->view, position);
    // The actor's size is multiplied by the scale twice, as it always was.
    img->set_imgX(scaled(x) - a->getWidth() * Engine::SCALE * (Engine::SCALE * 0.5));
    // With y 0 and a height of 32, SCALE 1 gives 0 - 32 * 0.5 = -16, half the height, while SCALE
    // 2 gives 0 - 64 * 1 = -64.
    img->set_imgY(scaled(y) - a->getHeight() * Engine::SCALE * (Engine::SCALE * 0.5));
    img->set_smoothing(antialias());
    // The list is created on first use. removeImage takes the instance out again, so the two
    // methods have to be kept in step.
    if (!a->attachedImages) a->attachedImages = rt::Array::make();
    a->attachedImages->push(rt::Dynamic(img));
}

void Script::attachImageToHUD(const ImageInstance& img, int x, int y) {
    Engine* e = theEngine();
    if (!img || !e || !e->hudLayer) return;
    // No position argument here: the image goes wherever addChild puts it. Unlike on an actor, x
    // and y are used without an offset for size.
    e->hudLayer->addChild(img);
    img->set_imgX(scaled(x));
    img->set_imgY(scaled(y));
    img->set_smoothing(antialias());
}

void Script::attachImageToLayer(const ImageInstance& img, int refType, const std::string& ref, int x, int y,
                                int position) {
    Engine* e = theEngine();
    if (!img || !e) return;
    // A reference that gives no RegularLayer leaves the image unattached, without a trace.
    auto layer = e->getLayerByRef(refType, ref).objectAs<models::scene::layers::RegularLayer>();
    if (!layer) return;
    placeOnContainer(img, *layer, position);
    img->set_imgX(scaled(x));
    img->set_imgY(scaled(y));
    img->set_smoothing(antialias());
}

void Script::removeImage(const ImageInstance& img) {
    auto parent = parentOf(img);
    if (!parent) return;
    // An ActorView as parent means the image came from attachImageToActor, so the actor's list
    // must drop it too, or the list would go on holding an image that is no longer shown. The
    // view's link to its actor is weak, hence the lock.
    if (auto view = std::dynamic_pointer_cast<models::ActorView>(parent))
        if (auto a = view->actor.lock())
            if (a->attachedImages) a->attachedImages->remove(rt::Dynamic(img));
    parent->removeChild(img);
}

void Script::setOrderForImage(const ImageInstance& img, int order) {
    auto parent = parentOf(img);
    // An index out of range is ignored, not clamped. The bring methods rely on this at both ends
    // of the order.
    if (!parent || order < 0 || order >= parent->numChildren()) return;
    parent->setChildIndex(img, order);
}

int Script::getOrderForImage(const ImageInstance& img) {
    auto parent = parentOf(img);
    // -1 means the image is on no container; setOrderForImage ignores that value if it is passed
    // back.
    return parent ? parent->getChildIndex(img) : -1;
}

void Script::bringImageBack(const ImageInstance& img) {
    // At index 0 this asks for -1, which setOrderForImage ignores, so the rearmost image stays
    // put.
    if (parentOf(img)) setOrderForImage(img, getOrderForImage(img) - 1);
}

void Script::bringImageForward(const ImageInstance& img) {
    // With three children, the image at index 2 asks for 3 and is left where it is.
    if (parentOf(img)) setOrderForImage(img, getOrderForImage(img) + 1);
}

void Script::bringImageToBack(const ImageInstance& img) { setOrderForImage(img, 0); }

void Script::bringImagetoFront(const ImageInstance& img) {
    if (auto parent = parentOf(img)) setOrderForImage(img, parent->numChildren() - 1);
}

void Script::setXForImage(const ImageInstance& img, double value) {
    // Not cut to a whole pixel as the attach methods do: at SCALE 2, 10.25 becomes 20.5, so slow
    // movement stays smooth.
    if (img) img->set_imgX(value * Engine::SCALE);
}

void Script::setYForImage(const ImageInstance& img, double value) {
    if (img) img->set_imgY(value * Engine::SCALE);
}

void Script::setOriginForImage(const ImageInstance& img, double x, double y) {
    // The origin is passed on as given, without SCALE.
    if (img) img->setOrigin(x, y);
}

void Script::fadeImageTo(const ImageInstance& img, double alpha, double duration, const rt::Dynamic& easing) {
    if (img) startTween(img, duration, easing, {{"alpha", ALPHA, alpha}});
}

void Script::growImageTo(const ImageInstance& img, double scaleX, double scaleY, double duration,
                         const rt::Dynamic& easing) {
    // Both axes go into one tween, so they share duration and easing and run together.
    if (img) startTween(img, duration, easing, {{"scaleX", SCALE_X, scaleX}, {"scaleY", SCALE_Y, scaleY}});
}

void Script::spinImageTo(const ImageInstance& img, double angle, double duration, const rt::Dynamic& easing) {
    if (img) startTween(img, duration, easing, {{"rotation", ROTATION, angle}});
}

void Script::spinImageBy(const ImageInstance& img, double angle, double duration, const rt::Dynamic& easing) {
    // The target is fixed from the rotation at the time of the call: at 30 degrees, a spin by 90
    // ends at 120. A call made during another spin therefore counts from the angle reached so far,
    // not from that spin's goal.
    if (img) spinImageTo(img, img->rotation + angle, duration, easing);
}

void Script::moveImageTo(const ImageInstance& img, double x, double y, double duration, const rt::Dynamic& easing) {
    if (img)
        startTween(img, duration, easing, {{"imgX", IMG_X, x * Engine::SCALE}, {"imgY", IMG_Y, y * Engine::SCALE}});
}

void Script::moveImageBy(const ImageInstance& img, double dx, double dy, double duration,
                         const rt::Dynamic& easing) {
    // imgX and imgY are in screen pixels, and moveImageTo multiplies by SCALE again, so they are
    // divided first. At SCALE 2, an imgX of 40 moved by 5 gives 20 + 5 = 25 and a target of 50.
    if (img) moveImageTo(img, img->imgX / Engine::SCALE + dx, img->imgY / Engine::SCALE + dy, duration, easing);
}

void Script::clearFiltersForImage(const ImageInstance& img) {
    if (img) img->filters.clear();
}

void Script::setFilterForImage(const rt::Dynamic&, const rt::Dynamic&) {}

void Script::filterImage(const rt::Dynamic&, const rt::Dynamic&) {}

// --- pixels ---

void Script::clearImage(const Image& img) {
    // A fill of 0 is transparent black, so the image becomes empty and not merely dark.
    if (img) img->fillRect(img->rect(), 0);
}

void Script::clearImagePartially(const Image& img, int x, int y, int w, int h) {
    // The rectangle is in the image's own pixels; it does not go through scaled as getSubImage's
    // does.
    if (img) img->fillRect(Rectangle(x, y, w, h), 0);
}

void Script::fillImage(const Image& img, int color) {
    // The top byte of the script's colour is dropped and full alpha put in its place: 0x00FF00 is
    // written as 0xFF00FF00. Without this, a plain RGB number would fill with transparent pixels.
    if (img) img->fillRect(img->rect(), 0xFF000000u | (static_cast<uint32_t>(color) & 0xFFFFFFu));
}

void Script::imageSetPixel(const Image& img, int x, int y, int color) {
    if (!img) return;
    int px = scaled(x), py = scaled(y);
    // One scene pixel covers a block of screen pixels at a whole-number scale.
    int block = Engine::SCALE >= 2 ? rt::intPart(Engine::SCALE) : 1;
    // At SCALE 2, scene pixel (3, 4) fills columns 6 to 7 and rows 8 to 9. At 1.5 the block stays
    // a single pixel.
    for (int dy = 0; dy < block; ++dy)
        for (int dx = 0; dx < block; ++dx) img->setPixel(px + dx, py + dy, static_cast<uint32_t>(color));
}

int Script::imageGetPixel(const Image& img, double x, double y) {
    if (!img) return 0;
    // Reads just the top-left pixel of the block that imageSetPixel writes. The 0 returned for a
    // missing image looks the same as black.
    return static_cast<int>(img->getPixel(scaled(x), scaled(y)));
}

// Only pixels exactly equal to the opaque colour change, as with the
// framework's "==" threshold over the whole image; one tight pass.
void Script::imageSwapColor(const Image& img, int from, int to) {
    if (!img) return;
    // Both colours are given full alpha, so the top byte of either argument has no effect and
    // replaced pixels stay opaque.
    const uint32_t match = 0xFF000000u | (static_cast<uint32_t>(from) & 0xFFFFFFu);
    const uint32_t repl = 0xFF000000u | (static_cast<uint32_t>(to) & 0xFFFFFFu);
    uint32_t* p = img->data();
    // Widened before multiplying. The loop treats the pixels as one run, which relies on rows
    // following each other without gaps.
    const size_t n = size_t(img->width()) * size_t(img->height());
    for (size_t i = 0; i < n; ++i) p[i] = p[i] == match ? repl : p[i];
}

void Script::flipImageHorizontal(const Image& img) {
    if (!img) return;
    int w = img->width(), h = img->height();
    uint32_t* p = img->data();
    // Each row is reversed in place, so no second image is needed. The end pointer is one past the
    // row's last pixel, as std::reverse expects.
    for (int y = 0; y < h; ++y) std::reverse(p + size_t(y) * w, p + size_t(y) * w + w);
}

void Script::flipImageVertical(const Image& img) {
    if (!img) return;
    int w = img->width(), h = img->height();
    uint32_t* p = img->data();
    // Row y trades places with row h - 1 - y. Stopping at half the height matters, since going on
    // would swap the rows back. With a height of 5, rows 0 and 4 and rows 1 and 3 change places
    // and row 2 stays.
    for (int y = 0; y < h / 2; ++y) std::swap_ranges(p + size_t(y) * w, p + size_t(y) * w + w, p + size_t(h - 1 - y) * w);
}

namespace {

// Accepts a mode by name or by number. An unknown name, a number out of range or a value of
// another kind becomes NORMAL, so a bad argument still draws.
platform::media::BlendMode blendOf(const rt::Dynamic& mode) {
    if (mode.isString())
        return platform::media::blendModeFromName(mode.stringValue()).value_or(platform::media::BlendMode::NORMAL);
    // The range is tested before the cast, with HARDLIGHT as the highest value accepted. A mode
    // added after it would need this bound raised.
    if (mode.isInt() && mode.intValue() >= 0 && mode.intValue() <= static_cast<int>(platform::media::BlendMode::HARDLIGHT))
        return static_cast<platform::media::BlendMode>(mode.intValue());
    return platform::media::BlendMode::NORMAL;
}

}  // namespace

void Script::drawImageOnImage(const Image& source, const Image& dest, int x, int y, const rt::Dynamic& blendMode) {
    if (!source || !dest) return;
    int px = scaled(x), py = scaled(y);
    auto blend = blendOf(blendMode);
    // Normal drawing is a direct pixel copy at a whole-pixel offset. The other modes go through
    // draw, with a matrix that only moves the source.
    if (blend == platform::media::BlendMode::NORMAL) {
        dest->copyPixels(*source, source->rect(), Point(px, py), nullptr, nullptr, true);
        return;
    }
    Matrix m(1, 0, 0, 1, px, py);
    dest->draw(*source, &m, nullptr, blend, nullptr, false);
}

void Script::drawTextOnImage(const Image& img, const std::string& text, int x, int y, const rt::Dynamic& font) {
    if (!img) return;
    int px = scaled(x), py = scaled(y);
    auto f = font.objectAs<models::Font>();
    // The default font is used only when no Font is passed. A Font whose face is not a BitmapFont
    // draws nothing instead of falling back.
    auto glyphs = std::dynamic_pointer_cast<graphics::fonts::BitmapFont>(f ? f->font : models::Font::defaultFont);
    if (!glyphs) return;
    double fontScale = f ? f->fontScale : 1;
    // The flag is static and so shared by all BitmapFont text. It is on only for these render and
    // draw calls and has to be off again before other text is drawn.
    graphics::fonts::BitmapFont::skipFlags = true;
    std::vector<double> data;
    glyphs->render(data, text, 0, 1, 0, 0, 0, fontScale, rt::Dynamic(), false);
    // The glyphs are first drawn at the origin of a temporary sprite, which is then drawn onto the
    // image at the wanted position. The sprite is never put on the stage.
    platform::display::Sprite holder;
    glyphs->drawText(*holder.graphics(), data, true, 0);
    graphics::fonts::BitmapFont::skipFlags = false;
    ma = Matrix();
    ma.tx = px;
    ma.ty = py;
    img->draw(holder, &ma);
}

void Script::clearImageUsingMask(const Image& img, const Image& mask, int x, int y) {
    if (!img || !mask) return;
    // In 64 bits: a script's position near the ends of the int range plus the mask's size.
    const long long px = scaled(x), py = scaled(y);
    const long long mw = mask->width(), iw = img->width();
    // Each image pixel under the mask loses alpha in proportion to the mask's alpha.
    const long long x0 = std::max(px, 0LL), y0 = std::max(py, 0LL);
    // The overlap of mask and image, with exclusive ends. On an image 100 wide, a mask 40 wide at
    // 80 covers columns 80 to 99; at -10 it covers 0 to 29, and xx - px then starts reading at
    // mask column 10.
    const long long x1 = std::min(px + mw, iw), y1 = std::min(py + mask->height(), (long long)img->height());
    if (x0 >= x1 || y0 >= y1) return;
    uint32_t* p = img->data();
    const uint32_t* m = mask->data();
    for (long long yy = y0; yy < y1; ++yy)
        for (long long xx = x0; xx < x1; ++xx) {
            uint32_t ma8 = m[size_t((yy - py) * mw + (xx - px))] >> 24;
            uint32_t& q = p[size_t(yy * iw + xx)];
            // Adding 127 rounds the division to the nearest value. With a pixel alpha of 255, mask
            // alpha 0 leaves 255, mask alpha 128 gives 32512 / 255 = 127, and mask alpha 255 gives
            // 0.
            uint32_t a = ((q >> 24) * (255 - ma8) + 127) / 255;
            // A pixel that ends fully transparent is stored as 0, so it keeps no hidden colour.
            // Otherwise the colour bits stay as they were and only alpha changes.
            q = a == 0 ? 0 : ((a << 24) | (q & 0xFFFFFFu));
        }
}

void Script::retainImageUsingMask(const Image& img, const Image& mask, int x, int y) {
    if (!img || !mask) return;
    // The mask's alpha replaces the image's alpha here, whereas clearImageUsingMask scales it
    // down. Pixels outside the mask's rectangle keep theirs.
    img->copyChannel(*mask, mask->rect(), Point(scaled(x), scaled(y)), platform::media::BitmapDataChannel::ALPHA,
                     platform::media::BitmapDataChannel::ALPHA);
}

// --- filter descriptions ---

rt::Ref<rt::Array> Script::createGrayscaleFilter() { return rt::Array::make({"GrayscaleFilter"}); }

// Filters are plain arrays with the kind name first and any parameters after it. Creating one
// touches no image.
rt::Ref<rt::Array> Script::createNegativeFilter() { return rt::Array::make({"NegativeFilter"}); }

rt::Ref<rt::Array> Script::createTintFilter(int color, double amount) {
    // Splits the colour into bytes: 0xFF8000 becomes 255, 128, 0, followed by the amount
    // unchanged. The top byte is ignored.
    return rt::Array::make({"TintFilter", (color >> 16) & 255, (color >> 8) & 255, color & 255, amount});
}

// Four rows of five numbers: weights for red, green, blue and alpha, then an amount to add. The
// weights in the colour rows sum to 1, so a grey of 100 becomes 130, 120, 100, and the last row
// leaves alpha alone.
rt::Ref<rt::Array> Script::createSepiaFilter() {
    return rt::Array::make({"SepiaFilter", 0.34, 0.33, 0.33, 0.0, 30.0, 0.33, 0.34, 0.33, 0.0, 20.0, 0.33, 0.33, 0.34,
                            0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0});
}

namespace {

// The kind name, then the matrix's 20 numbers row by row.
rt::Ref<rt::Array> matrixFilter(const char* kind, const utils::ColorMatrix& m) {
    auto list = rt::Array::make({kind});
    for (double v : m.values()) list->push(v);
    return list;
}

}  // namespace

rt::Ref<rt::Array> Script::createHueFilter(double h) {
    auto m = std::make_shared<utils::ColorMatrix>();
    // A saturation of 1 is what createSaturationFilter passes on for 100 percent. The hue value
    // goes in without conversion.
    m->adjustHue(h)->adjustSaturation(1);
    return matrixFilter("HueFilter", *m);
}

rt::Ref<rt::Array> Script::createSaturationFilter(double s) {
    auto m = std::make_shared<utils::ColorMatrix>();
    // Scripts give a percentage and the matrix takes a fraction, so 50 becomes 0.5.
    m->adjustSaturation(s / 100);
    return matrixFilter("SaturationFilter", *m);
}

rt::Ref<rt::Array> Script::createBrightnessFilter(double b) {
    auto m = std::make_shared<utils::ColorMatrix>();
    m->adjustBrightness(b / 100);
    return matrixFilter("BrightnessFilter", *m);
}

// --- text encodings ---

std::string Script::toBase64(const std::string& bytes) {
    const std::string& abc = BASE_64_ENCODINGS;
    // The alphabet is writable by name; a short one would index past its end.
    if (abc.size() < 64)
        throw rt::TextError("Base-64 alphabet needs 64 characters, has " + std::to_string(abc.size()));
    std::string out;
    // Three bytes make four characters, with a partial group counted as whole: 4 bytes give (4 +
    // 2) / 3 = 2 groups and 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t n = bytes.size(), i = 0;
    // Read as unsigned, because a byte above 127 in a signed char would be negative and spill 1
    // bits over its neighbours when shifted and combined.
    auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    for (; i + 3 <= n; i += 3) {
        // Joins three bytes into 24 bits and cuts them into four indexes of 6 bits. The bytes 77,
        // 97, 110 give 19, 22, 5 and 46.
        uint32_t v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += abc[(v >> 6) & 63];
        out += abc[v & 63];
    }
    // One byte left over has 8 bits and needs two characters, the second filled up with zero bits:
    // 77 gives 19 and 16. Two bytes left over need three characters. The padding brings either
    // group up to four.
    if (n - i == 1) {
        uint32_t v = at(i) << 16;
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += BASE_64_PADDING + BASE_64_PADDING;
    } else if (n - i == 2) {
        uint32_t v = (at(i) << 16) | (at(i + 1) << 8);
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += abc[(v >> 6) & 63];
        out += BASE_64_PADDING;
    }
    return out;
}

std::string Script::fromBase64(const std::string& text) {
    std::string t = text;
    const std::string& pad = BASE_64_PADDING;
    // The last position but one is tested first: a pad there means the final two characters are
    // both padding. This reckons with a pad of one character.
    if (!pad.empty() && t.size() >= 2 && t.compare(t.size() - 2, pad.size(), pad) == 0)
        t.resize(t.size() - 2);
    else if (!pad.empty() && !t.empty() && t.compare(t.size() - 1, pad.size(), pad) == 0)
        t.resize(t.size() - 1);
    // A reverse table with room for every byte value, so the lookup below needs no range test. -1
    // marks a character outside the alphabet. If the alphabet repeats a character, its later
    // position wins.
    int codes[256];
    std::fill(std::begin(codes), std::end(codes), -1);
    for (size_t k = 0; k < BASE_64_ENCODINGS.size() && k < 64; ++k)
        codes[static_cast<unsigned char>(BASE_64_ENCODINGS[k])] = static_cast<int>(k);
    std::string out;
    out.reserve(t.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    for (unsigned char c : t) {
        int v = codes[c];
        // An unknown character is not skipped but counts as six zero bits, so a line break inside
        // the text shifts all that follows it.
        if (v < 0) v = 0;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        // A byte is written whenever eight bits are waiting. Over four characters the count runs
        // 6, 12 down to 4, 10 down to 2, and 8 down to 0, which gives three bytes. Bits left at
        // the end are filler and are dropped. Older bits in acc need no clearing, since the mask
        // hides them.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return out;
}

std::string Script::imageToText(const Image& img) {
    if (!img) return "";
    dummyRect = Rectangle(0, 0, img->width(), img->height());
    // The text is width, height and the encoded pixels, separated by semicolons. imageFromText
    // reads the same layout, so the two must change together.
    auto bytes = img->getPixels(dummyRect);
    return std::to_string(img->width()) + ";" + std::to_string(img->height()) + ";" +
           toBase64(std::string(bytes.begin(), bytes.end()));
}

Script::Image Script::imageFromText(const std::string& text) {
    size_t a = text.find(';');
    // Each missing semicolon just leaves its part empty: with none, the whole text is read as the
    // width, the height is 0 and there are no pixels.
    size_t b = a == std::string::npos ? std::string::npos : text.find(';', a + 1);
    int w = rt::parseInt(text.substr(0, a));
    // The length b - a - 1 leaves out both semicolons: in "12;8;..." a is 2 and b is 4, so one
    // character, "8", is read.
    int h = a == std::string::npos ? 0 : rt::parseInt(text.substr(a + 1, b == std::string::npos ? b : b - a - 1));
    std::string bytes = b == std::string::npos ? std::string() : fromBase64(text.substr(b + 1));
    auto image = newImage(w, h, true, 0);
    // Taken from the image made and not from w and h, because newImage may have answered a refused
    // size with 1x1.
    dummyRect = Rectangle(0, 0, image->width(), image->height());
    try {
        image->setPixels(dummyRect, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    } catch (const std::exception&) {
        // Too few bytes: the pixels written so far stay, the rest transparent.
    }
    return image;
}

// Copies ASCII as it is and writes each other character as "~x" with its code point in hex. The
// UTF-8 bytes C3 A9 become ~x00E9, and E2 82 AC become ~x20AC.
std::string Script::convertToPseudoUnicode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    size_t i = 0, n = text.size();
    auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < n) {
        unsigned char c = at(i);
        if (c < 128) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        uint32_t code;
        if ((c & 0xC0) == 0xC0) {
            int extra = 0;
            unsigned char m = 0x20;
            // Counts the 1 bits after the first two to learn how many bytes follow. For E2 it
            // finds one, and the increment after the loop makes that two.
            while (extra < 6 && (c & m)) {
                ++extra;
                m >>= 1;
            }
            ++extra;
            // The bits below the first 0 bit; a byte of eight 1 bits has none.
            code = m ? c & (m - 1) : 0;
            ++i;
            // Stops at the end of the text or at a byte below 128, so a sequence cut short yields
            // the bits read so far and the ASCII character after it is still copied.
            for (int k = 0; k < extra && i < n && at(i) >= 128; ++k, ++i) code = (code << 6) | (at(i) & 0x3F);
        } else {
            // A continuation byte with no lead byte becomes a code of its own from its low six
            // bits, and the loop moves on by one.
            code = c & 0x3F;
            ++i;
        }
        std::string digits;
        // The lowest digit comes out first, so each new one goes in front. The loop runs at least
        // once, which gives code 0 a digit. Four is only a minimum width: U+1F600 is written with
        // five digits.
        do {
            digits.insert(digits.begin(), hex[code & 15]);
            code >>= 4;
        } while (code);
        while (digits.size() < 4) digits.insert(digits.begin(), '0');
        out += "~x" + digits;
    }
    return out;
}

void Script::describeImages(rt::ClassBuilder<Script>& c) {
    using S = Script;
    // The null value used as the default easing.
    rt::Dynamic none;
    // The braces hold defaults for the trailing parameters, in order: the four for growImageTo
    // stand for scaleX, scaleY, duration and easing. Adding or moving a parameter at the end of
    // such a method means changing its list here too.
    c.staticMethod("captureScreenshot", &S::captureScreenshot)
        .staticMethod("getImageForActor", &S::getImageForActor)
        .staticMethod("getExternalImage", &S::getExternalImage)
        .staticMethod("loadImageFromURL", &S::loadImageFromURL)
        .staticMethod("getSubImage", &S::getSubImage)
        .staticMethod("resizeImage", &S::resizeImage, {1.0, 1.0, true})
        .staticMethod("attachImageToActor", &S::attachImageToActor, {MIDDLE})
        .staticMethod("attachImageToHUD", &S::attachImageToHUD)
        .staticMethod("attachImageToLayer", &S::attachImageToLayer, {MIDDLE})
        .staticMethod("removeImage", &S::removeImage)
        .staticMethod("setOrderForImage", &S::setOrderForImage)
        .staticMethod("getOrderForImage", &S::getOrderForImage)
        .staticMethod("bringImageBack", &S::bringImageBack)
        .staticMethod("bringImageForward", &S::bringImageForward)
        .staticMethod("bringImageToBack", &S::bringImageToBack)
        .staticMethod("bringImagetoFront", &S::bringImagetoFront)
        .staticMethod("setXForImage", &S::setXForImage)
        .staticMethod("setYForImage", &S::setYForImage)
        .staticMethod("setOriginForImage", &S::setOriginForImage)
        .staticMethod("fadeImageTo", &S::fadeImageTo, {1.0, none})
        .staticMethod("growImageTo", &S::growImageTo, {1.0, 1.0, 1.0, none})
        .staticMethod("spinImageTo", &S::spinImageTo, {1.0, none})
        .staticMethod("spinImageBy", &S::spinImageBy, {1.0, none})
        .staticMethod("moveImageTo", &S::moveImageTo, {1.0, none})
        .staticMethod("moveImageBy", &S::moveImageBy, {1.0, none})
        .staticMethod("clearFiltersForImage", &S::clearFiltersForImage)
        .staticMethod("setFilterForImage", &S::setFilterForImage)
        .staticMethod("filterImage", &S::filterImage)
        .staticMethod("clearImage", &S::clearImage)
        .staticMethod("clearImagePartially", &S::clearImagePartially)
        .staticMethod("fillImage", &S::fillImage)
        .staticMethod("imageSetPixel", &S::imageSetPixel)
        .staticMethod("imageGetPixel", &S::imageGetPixel)
        .staticMethod("imageSwapColor", &S::imageSwapColor)
        .staticMethod("flipImageHorizontal", &S::flipImageHorizontal)
        .staticMethod("flipImageVertical", &S::flipImageVertical)
        .staticMethod("drawImageOnImage", &S::drawImageOnImage)
        .staticMethod("drawTextOnImage", &S::drawTextOnImage)
        .staticMethod("clearImageUsingMask", &S::clearImageUsingMask)
        .staticMethod("retainImageUsingMask", &S::retainImageUsingMask)
        .staticMethod("createGrayscaleFilter", &S::createGrayscaleFilter)
        .staticMethod("createNegativeFilter", &S::createNegativeFilter)
        .staticMethod("createTintFilter", &S::createTintFilter, {1.0})
        .staticMethod("createSepiaFilter", &S::createSepiaFilter)
        .staticMethod("createHueFilter", &S::createHueFilter)
        .staticMethod("createSaturationFilter", &S::createSaturationFilter)
        .staticMethod("createBrightnessFilter", &S::createBrightnessFilter)
        .staticMethod("imageToText", &S::imageToText)
        .staticMethod("imageFromText", &S::imageFromText)
        .staticMethod("toBase64", &S::toBase64)
        .staticMethod("fromBase64", &S::fromBase64)
        .staticMethod("convertToPseudoUnicode", &S::convertToPseudoUnicode);
}

}  // namespace com::brevant::behavior
