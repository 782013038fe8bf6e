/*
 * Wraps an image as a mask whose box takes the image's size. The constructor and set_data() both
 * copy width and height from the image, and set_data() also calls update() so that a holding list
 * can adjust its bounds. Collision tests are overridden in the class to answer false, whatever the
 * pixels are.
 */
#include "com/brevant/models/collision/Pixelmask.h"

#include "platform/media/BitmapData.h"
#include "com/brevant/models/actor/ByNameValues.h"
#include "com/brevant/utils/Utils.h"
#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"

namespace com::brevant::models::collision {

Pixelmask::Pixelmask(const rt::Dynamic& source, int x, int y) {
    _data = source.objectAs<platform::media::BitmapData>();
    // Must come before the size is read, since a source that is not a BitmapData leaves _data
    // null.
    if (!_data) throw rt::TextError("Invalid Pixelmask source image.");
    _width = _data->width();
    _height = _data->height();
    _x = x;
    _y = y;
}

std::shared_ptr<platform::media::BitmapData> Pixelmask::set_data(
    const std::shared_ptr<platform::media::BitmapData>& image) {
    _data = image;
    // A null image is accepted and leaves the previous width and height in place.
    if (image) {
        _width = image->width();
        _height = image->height();
    }
    // Reaches the holding list only when this mask has a parent.
    update();
    return _data;
}

// Writing _data by name swaps the image without touching the size, while data goes through
// set_data(). The _rect and _point properties ignore the instance and return values shared by all
// Pixelmasks.
void Pixelmask::describe(rt::ClassBuilder<Pixelmask>& c) {
    c.name("com.brevant.models.collision.Pixelmask")
        .base<Hitbox>()
        .factory([](const rt::Args& a) {
            auto at = [&](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            return std::make_shared<Pixelmask>(at(0), at(1).toInt(), at(2).toInt());
        })
        .field("threshold", &Pixelmask::threshold)
        .field("_data", &Pixelmask::_data)
        .property("_rect", [](Pixelmask&) { return actor::rectToDynamic(utils::Utils::rect); })
        .property("_point", [](Pixelmask&) { return actor::pointToDynamic(utils::Utils::point); })
        .property("_point2", [](Pixelmask&) { return actor::pointToDynamic(utils::Utils::point2); })
        .property("data", [](Pixelmask& p) { return rt::Dynamic(rt::Ref<rt::Object>(p._data)); },
                  [](Pixelmask& p, const rt::Dynamic& v) { p.set_data(v.objectAs<platform::media::BitmapData>()); })
        .rawMethod("collidePixelmask",
                   [](Pixelmask& p, const rt::Args& a) {
                       auto other = rt::detail::argAt(a, 0).objectAs<Pixelmask>();
                       return rt::Dynamic(other && p.collidePixelmask(*other));
                   })
        .method("get_data", &Pixelmask::get_data)
        .rawMethod("set_data", [](Pixelmask& p, const rt::Args& a) {
            return rt::toDynamic(p.set_data(rt::detail::argAt(a, 0).objectAs<platform::media::BitmapData>()));
        });
}

}  // namespace com::brevant::models::collision
