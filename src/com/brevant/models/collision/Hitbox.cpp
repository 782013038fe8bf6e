/*
 * Implements an axis-aligned box that is positioned relative to its actor and tested for overlap
 * in scene coordinates. The tests go through box(), which adds the actor's collision corner to the
 * stored offset, and a hit records that box and this mask. Changes made through the setters pass
 * through setField() and notifyChange() to the Masklist that holds the box, so the list can
 * recompute its bounds. The tests need an attached parent and answer false without one.
 */
#include "com/brevant/models/collision/Hitbox.h"

#include "com/brevant/models/Actor.h"
#include "com/brevant/models/collision/Masklist.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::models::collision {

Hitbox::Hitbox(int width, int height, int x, int y, bool solid_, int groupID_)
    : _width(width), _height(height), _x(x), _y(y) {
    lastBounds.width = width;
    lastBounds.height = height;
    solid = solid_;
    groupID = groupID_;
}

// Grid and Pixelmask are left out, so Mask::collide() asks the other mask whether it can run the
// test instead.
bool Hitbox::handles(Kind other) const {
    return other == Kind::Mask || other == Kind::Masklist || other == Kind::Hitbox;
}

// Copies only the constructor values. The copy starts without parent or list, and with default
// collideTypes and last-hit data.
std::shared_ptr<Hitbox> Hitbox::clone() const {
    return std::make_shared<Hitbox>(_width, _height, _x, _y, solid, groupID);
}

// With an actor at colX 100 and _x 5, a width of 20 covers 105 to 125. Without a parent the offset
// itself is returned as the position.
platform::geom::Rectangle Hitbox::box() const {
    Actor* a = parentPtr();
    if (!a) return platform::geom::Rectangle(_x, _y, _width, _height);
    return platform::geom::Rectangle(a->colX + _x, a->colY + _y, _width, _height);
}

bool Hitbox::collideMask(Mask& other) {
    Actor* b = other.parentPtr();
    if (!parentPtr() || !b) return false;
    platform::geom::Rectangle r = box();
    // Compares this box with the other actor's whole cached box. The comparisons are strict, so
    // boxes that only share an edge do not hit: a right edge of 10 against a left edge of 10 fails
    // 10 > 10.
    bool hit = r.x + r.width > b->colX && r.y + r.height > b->colY && r.x < b->colX + b->cacheWidth &&
               r.y < b->colY + b->cacheHeight;
    if (!hit) return false;
    // The box that hit; nothing reads it before the next test, and this is the useful value.
    lastBounds = r;
    lastCheckedMask = std::static_pointer_cast<Mask>(shared_from_this());
    return true;
}

bool Hitbox::collideHitbox(Hitbox& other) {
    if (!parentPtr() || !other.parentPtr()) return false;
    platform::geom::Rectangle a = box();
    platform::geom::Rectangle b = other.box();
    bool hit = a.x + a.width > b.x && a.y + a.height > b.y && a.x < b.x + b.width && a.y < b.y + b.height;
    if (!hit) return false;
    lastBounds = a;
    // shared_from_this() requires the mask to be owned by a shared_ptr already. Only this side is
    // recorded; the other box keeps its old values.
    lastCheckedMask = std::static_pointer_cast<Mask>(shared_from_this());
    return true;
}

// Masklist::update() ends by calling this, which is how a change climbs from a nested list to the
// list around it.
void Hitbox::update() {
    if (!parentPtr()) return;
    if (auto l = list.lock()) l->update();
}

int Hitbox::setField(int& field, int v) {
    // Writing the same value returns early and spares the holder a recalculation.
    if (field == v) return field;
    field = v;
    notifyChange();
    return field;
}

void Hitbox::notifyChange() {
    if (auto l = list.lock()) {
        l->update();
        return;
    }
    // Reached only without a list. update() is virtual, so a Masklist recomputes its bounds here
    // while a plain Hitbox finds nothing to inform.
    if (parentPtr()) update();
}

// The underscore fields write the members directly, while x, y, width and height go through the
// setters and so notify the list.
void Hitbox::describe(rt::ClassBuilder<Hitbox>& c) {
    c.name("com.brevant.models.collision.Hitbox")
        .base<Mask>()
        .factory([](const rt::Args& a) {
            // A missing or null argument takes the default d, matching the constructor's own
            // defaults.
            auto num = [&](std::size_t i, int d) { return i < a.size() && !a[i].isNull() ? a[i].toInt() : d; };
            bool solid = a.size() > 4 && !a[4].isNull() ? a[4].toFlag() : true;
            return std::make_shared<Hitbox>(num(0, 1), num(1, 1), num(2, 0), num(3, 0), solid, num(5, 0));
        })
        .field("_width", &Hitbox::_width)
        .field("_height", &Hitbox::_height)
        .field("_x", &Hitbox::_x)
        .field("_y", &Hitbox::_y)
        .property("x", [](Hitbox& h) { return rt::Dynamic(h._x); }, [](Hitbox& h, const rt::Dynamic& v) { h.set_x(v.toInt()); })
        .property("y", [](Hitbox& h) { return rt::Dynamic(h._y); }, [](Hitbox& h, const rt::Dynamic& v) { h.set_y(v.toInt()); })
        .property("width", [](Hitbox& h) { return rt::Dynamic(h._width); },
                  [](Hitbox& h, const rt::Dynamic& v) { h.set_width(v.toInt()); })
        .property("height", [](Hitbox& h) { return rt::Dynamic(h._height); },
                  [](Hitbox& h, const rt::Dynamic& v) { h.set_height(v.toInt()); })
        .rawMethod("clone", [](Hitbox& h, const rt::Args&) { return rt::Dynamic(rt::Ref<rt::Object>(h.clone())); })
        .rawMethod("collideHitbox",
                   [](Hitbox& h, const rt::Args& a) {
                       auto other = rt::detail::argAt(a, 0).objectAs<Hitbox>();
                       return rt::Dynamic(other && h.collideHitbox(*other));
                   })
        .method("get_x", &Hitbox::get_x)
        .method("get_y", &Hitbox::get_y)
        .method("get_width", &Hitbox::get_width)
        .method("get_height", &Hitbox::get_height)
        .method("set_x", &Hitbox::set_x)
        .method("set_y", &Hitbox::set_y)
        .method("set_width", &Hitbox::set_width)
        .method("set_height", &Hitbox::set_height);
}

}  // namespace com::brevant::models::collision
