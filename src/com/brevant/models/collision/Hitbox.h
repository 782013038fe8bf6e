#pragma once

#include <memory>

#include "com/brevant/models/collision/Mask.h"

namespace com::brevant::models::collision {

// A rectangular mask placed relative to its actor's collision box corner.
class Hitbox : public Mask {
public:
    static void describe(rt::ClassBuilder<Hitbox>& c);

    explicit Hitbox(int width = 1, int height = 1, int x = 0, int y = 0, bool solid = true, int groupID = 0);

    int _width = 1;
    int _height = 1;
    int _x = 0;
    int _y = 0;

    Kind kind() const override { return Kind::Hitbox; }
    bool handles(Kind other) const override;

    virtual std::shared_ptr<Hitbox> clone() const;
    bool collideMask(Mask& other) override;
    virtual bool collideHitbox(Hitbox& other);
    virtual bool collidePixelmask(Pixelmask&) { return false; }
    void update() override;

    int get_x() const { return _x; }
    int get_y() const { return _y; }
    int get_width() const { return _width; }
    int get_height() const { return _height; }
    int set_x(int v) { return setField(_x, v); }
    int set_y(int v) { return setField(_y, v); }
    int set_width(int v) { return setField(_width, v); }
    int set_height(int v) { return setField(_height, v); }

    // This mask's box in scene pixels.
    platform::geom::Rectangle box() const;

protected:
    int setField(int& field, int v);
    // Tells the holder of this box that it changed.
    void notifyChange();
};

}  // namespace com::brevant::models::collision
