#pragma once

#include <memory>

#include "com/brevant/models/collision/Hitbox.h"

namespace platform::media {
class BitmapData;
}

namespace com::brevant::models::collision {

// A mask shaped by an image's pixels. This display framework offers no pixel
// hit test, so every test answers false.
class Pixelmask : public Hitbox {
public:
    static void describe(rt::ClassBuilder<Pixelmask>& c);

    explicit Pixelmask(const rt::Dynamic& source, int x = 0, int y = 0);

    Kind kind() const override { return Kind::Pixelmask; }
    bool handles(Kind other) const override { return other != Kind::Grid; }

    bool collideMask(Mask&) override { return false; }
    bool collideHitbox(Hitbox&) override { return false; }
    bool collidePixelmask(Pixelmask&) override { return false; }

    std::shared_ptr<platform::media::BitmapData> get_data() const { return _data; }
    std::shared_ptr<platform::media::BitmapData> set_data(const std::shared_ptr<platform::media::BitmapData>& image);

    int threshold = 1;
    std::shared_ptr<platform::media::BitmapData> _data;
};

}  // namespace com::brevant::models::collision
