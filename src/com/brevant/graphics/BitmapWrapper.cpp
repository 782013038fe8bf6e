/*
 * Keeps a bitmap inside a container so that the container's position can stand for any chosen
 * point of the picture. The inner bitmap is shifted by minus the origin, and the container's x and
 * y equal the origin plus imgX and imgY when set through this class's setters. setOrigin changes
 * both shifts together, so the two stay in step. The rest exposes the wrapper to scripts,
 * converting colour-matrix filters to and from plain lists.
 */
#include "com/brevant/graphics/BitmapWrapper.h"

#include <array>

#include "com/brevant/models/scene/layers/MakeDisplayed.h"
#include "platform/media/BitmapData.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics {

std::shared_ptr<BitmapWrapper> BitmapWrapper::create(const std::shared_ptr<platform::display::Bitmap>& img) {
    return models::scene::layers::makeDisplayed<BitmapWrapper>(img);
}

// A null image is accepted and gives a wrapper whose bitmap has nothing to show.
std::shared_ptr<BitmapWrapper> BitmapWrapper::fromImage(const std::shared_ptr<platform::media::BitmapData>& image) {
    return create(std::make_shared<platform::display::Bitmap>(image));
}

BitmapWrapper::BitmapWrapper(std::shared_ptr<platform::display::Bitmap> img_) : img(std::move(img_)) {
    // img is dereferenced without a check by the smoothing and origin methods, so it must hold a
    // bitmap from here on.
    if (!img) img = std::make_shared<platform::display::Bitmap>();
    addChild(img);
}

// Places the picture's left edge, not the origin: with offsetX 16, a value of 100 puts the
// container at 116 and the bitmap, shifted by -16, at 100. Writing x directly does not update
// imgX.
double BitmapWrapper::set_imgX(double value) {
    x = offsetX + value;
    imgX = value;
    return value;
}

double BitmapWrapper::set_imgY(double value) {
    y = offsetY + value;
    imgY = value;
    return value;
}

bool BitmapWrapper::set_smoothing(bool value) {
    img->smoothing = value;
    return value;
}

bool BitmapWrapper::get_smoothing() const { return img->smoothing; }

// At scale 1 and without rotation, moving the origin from 0 to 16 takes x from 100 to 116 and
// img->x from 0 to -16, so the left edge stays at 100 and imgX remains valid.
void BitmapWrapper::setOrigin(double ox, double oy) {
    // Uses the old offsets, so both position changes must come before the offsets are overwritten.
    x += ox - offsetX;
    y += oy - offsetY;
    offsetX = ox;
    offsetY = oy;
    img->x = -ox;
    img->y = -oy;
}

namespace {

// The container's colour-matrix filters as lists of their 20 numbers.
rt::Dynamic filterList(const BitmapWrapper& w) {
    // The lists are copies: a script that edits one must assign filters again for the change to
    // take effect.
    auto list = rt::Array::make();
    for (const auto& m : w.filters) {
        auto numbers = rt::Array::make();
        for (double v : m) numbers->push(v);
        list->push(numbers);
    }
    return list;
}

// Each entry is a colour matrix of 20 numbers, which may follow a kind name (the
// form the scripting interface's matrix filter makers give); other entries are skipped.
void setFilterList(BitmapWrapper& w, const rt::Dynamic& value) {
    // Clearing first means that null, or a value that is no list, removes all filters.
    w.filters.clear();
    auto list = value.array();
    if (!list) return;
    for (const rt::Dynamic& entry : *list) {
        auto numbers = entry.array();
        if (!numbers) continue;
        // With a leading name the numbers start at index 1, so a list of 21 passes as 21 - 1 = 20;
        // without one, exactly 20 entries are needed.
        int first = numbers->length() > 0 && numbers->get(0).isString() ? 1 : 0;
        if (numbers->length() - first != 20) continue;
        std::array<double, 20> m{};
        for (int i = 0; i < 20; ++i) m[i] = numbers->get(first + i).toNumber();
        w.filters.push_back(m);
    }
}

}  // namespace

// img reads as the image data, not the Bitmap object, and has no setter. Writing offsetX or
// offsetY by name only stores the number; unlike setOrigin, it moves neither the container nor the
// bitmap.
void BitmapWrapper::describe(rt::ClassBuilder<BitmapWrapper>& c) {
    using W = BitmapWrapper;
    c.name("com.brevant.graphics.BitmapWrapper")
        .factory([](const rt::Args& a) {
            return fromImage(a.empty() ? nullptr : a[0].objectAs<platform::media::BitmapData>());
        })
        .emptyFactory([] { return fromImage(nullptr); })
        .property("img", [](W& w) { return rt::Dynamic(rt::Ref<rt::Object>(w.img->bitmapData)); })
        .field("offsetX", &W::offsetX)
        .field("offsetY", &W::offsetY)
        .property("smoothing", [](W& w) { return rt::Dynamic(w.get_smoothing()); },
                  [](W& w, const rt::Dynamic& v) { w.set_smoothing(v.toFlag()); })
        .property("imgX", [](W& w) { return rt::Dynamic(w.get_imgX()); },
                  [](W& w, const rt::Dynamic& v) { w.set_imgX(v.toNumber()); })
        .property("imgY", [](W& w) { return rt::Dynamic(w.get_imgY()); },
                  [](W& w, const rt::Dynamic& v) { w.set_imgY(v.toNumber()); })
        .property("x", [](W& w) { return rt::Dynamic(w.x); }, [](W& w, const rt::Dynamic& v) { w.x = v.toNumber(); })
        .property("y", [](W& w) { return rt::Dynamic(w.y); }, [](W& w, const rt::Dynamic& v) { w.y = v.toNumber(); })
        .property("alpha", [](W& w) { return rt::Dynamic(w.alpha); },
                  [](W& w, const rt::Dynamic& v) { w.alpha = v.toNumber(); })
        .property("rotation", [](W& w) { return rt::Dynamic(w.rotation); },
                  [](W& w, const rt::Dynamic& v) { w.rotation = v.toNumber(); })
        .property("scaleX", [](W& w) { return rt::Dynamic(w.scaleX); },
                  [](W& w, const rt::Dynamic& v) { w.scaleX = v.toNumber(); })
        .property("scaleY", [](W& w) { return rt::Dynamic(w.scaleY); },
                  [](W& w, const rt::Dynamic& v) { w.scaleY = v.toNumber(); })
        .property("visible", [](W& w) { return rt::Dynamic(w.visible); },
                  [](W& w, const rt::Dynamic& v) { w.visible = v.toFlag(); })
        .property("filters", [](W& w) { return filterList(w); }, [](W& w, const rt::Dynamic& v) { setFilterList(w, v); })
        .method("set_imgX", &W::set_imgX)
        .method("get_imgX", &W::get_imgX)
        .method("set_imgY", &W::set_imgY)
        .method("get_imgY", &W::get_imgY)
        .method("set_smoothing", &W::set_smoothing)
        .method("get_smoothing", &W::get_smoothing)
        .method("setOrigin", &W::setOrigin);
}

}  // namespace com::brevant::graphics
