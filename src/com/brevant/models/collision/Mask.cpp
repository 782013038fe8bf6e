/*
 * Decides whether two masks hit by dispatching on both of their kinds. collide() first looks for a
 * test on this mask and then for one on the other mask, and runTest() picks the method from the
 * kind of its argument. A successful test stores the tested box and the mask in lastBounds and
 * lastCheckedMask. A plain Mask uses its actor's cached box, so a parent must be set before
 * collide() is called. The same tests are also offered by name through a map built for each
 * request.
 */
#include "com/brevant/models/collision/Mask.h"

#include <algorithm>

#include "com/brevant/models/Actor.h"
#include "com/brevant/models/collision/CollisionInfo.h"
#include "com/brevant/models/collision/Hitbox.h"
#include "com/brevant/models/collision/Masklist.h"
#include "com/brevant/models/collision/Pixelmask.h"
#include "com/brevant/models/actor/ByNameValues.h"
#include "runtime/ClassBuilder.h"
#include "runtime/StringMap.h"
#include "runtime/TextError.h"

namespace com::brevant::models::collision {

Mask::Mask() = default;

// Derived from the virtual kind(), so a subclass gets its name by overriding that alone. A value
// outside the enum gives an empty string.
std::string Mask::_class() const {
    switch (kind()) {
        case Kind::Mask: return "com.brevant.models.collision.Mask";
        case Kind::Hitbox: return "com.brevant.models.collision.Hitbox";
        case Kind::Grid: return "com.brevant.models.collision.Grid";
        case Kind::Pixelmask: return "com.brevant.models.collision.Pixelmask";
        case Kind::Masklist: return "com.brevant.models.collision.Masklist";
    }
    return {};
}

bool Mask::handles(Kind other) const { return other == Kind::Mask || other == Kind::Masklist; }

// Call this only after handles() has accepted the other kind. The casts of this mask to Hitbox are
// unchecked, and a plain Mask is kept away from them because its handles() refuses Hitbox, Grid
// and Pixelmask.
bool Mask::runTest(Mask& other) {
    switch (other.kind()) {
        case Kind::Mask: return collideMask(other);
        case Kind::Masklist: return collideMasklist(static_cast<Masklist&>(other));
        case Kind::Hitbox:
        case Kind::Grid: return static_cast<Hitbox&>(*this).collideHitbox(static_cast<Hitbox&>(other));
        case Kind::Pixelmask:
            return static_cast<Hitbox&>(*this).collidePixelmask(static_cast<Pixelmask&>(other));
    }
    return false;
}

bool Mask::collide(const std::shared_ptr<Mask>& other) {
    // Checked before the null test, so a mask without a parent throws even when other is null.
    if (!parentPtr()) throw rt::TextError("Mask must be attached to a parent Entity");
    if (!other) return false;
    if (handles(other->kind())) return runTest(*other);
    // Roles swap here, so a hit is recorded on the other mask. For a plain Mask against a Hitbox,
    // Mask has no Hitbox test, Hitbox::collideMask() runs, and this mask's lastBounds stays as it
    // was.
    if (other->handles(kind())) return other->runTest(*this);
    return false;
}

bool Mask::collideMask(Mask& other) {
    Actor* a = parentPtr();
    Actor* b = other.parentPtr();
    if (!a || !b) return false;
    // Touching edges do not count: an actor at colX 0 with width 32 against one at colX 32 fails
    // 32 > 32.
    bool hit = a->colX + a->cacheWidth > b->colX && a->colY + a->cacheHeight > b->colY &&
               a->colX < b->colX + b->cacheWidth && a->colY < b->colY + b->cacheHeight;
    if (!hit) return false;
    // Stores this actor's full box, not the overlapping area.
    lastBounds.setTo(a->colX, a->colY, a->cacheWidth, a->cacheHeight);
    lastCheckedMask = std::static_pointer_cast<Mask>(shared_from_this());
    return true;
}

// Hands the walk over to the list, which tests its members against this mask. The list records the
// hit and takes this mask's groupID as its lastColID.
bool Mask::collideMasklist(Masklist& other) { return other.collide(std::static_pointer_cast<Mask>(shared_from_this())); }

void Mask::assignTo(const std::shared_ptr<Actor>& actor) {
    parent_ = actor;
    // update() has to follow the parent assignment because Hitbox::update() returns at once
    // without a parent. Detaching with null skips it.
    if (actor) update();
}

// Takes the dot product of each box corner with the axis and keeps the extremes. Corners are
// measured from the actor's origin, so its scene position is not included. With origin 16,16, size
// 32 by 32 and axis (1, 0) the result is -16 to 16. The axis is not normalised: (2, 0) gives -32
// to 32. Without a parent, projection is left unchanged.
void Mask::projectMask(double axisX, double axisY, CollisionInfo& projection) {
    Actor* a = parentPtr();
    if (!a) return;
    double ox = a->originX, oy = a->originY, w = a->cacheWidth, h = a->cacheHeight;
    double corners[4][2] = {{-ox, -oy}, {-ox + w, -oy}, {-ox, -oy + h}, {-ox + w, -oy + h}};
    // Both limits start far outside ordinary values so that the first corner replaces them.
    double lo = 9999999999.0, hi = -9999999999.0;
    for (auto& c : corners) {
        double v = c[0] * axisX + c[1] * axisY;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    projection.min = lo;
    projection.max = hi;
}

namespace {

std::shared_ptr<Mask> maskArgAt(const rt::Args& a, std::size_t i) { return rt::detail::argAt(a, i).objectAs<Mask>(); }

// The class name of each kind of other mask this one tests, with the test that
// handles it, bound to this mask (held weakly: the map is a fresh copy).
rt::Dynamic maskCheckMap(Mask& m) {
    auto map = rt::StringMap::make();
    // If the mask has been destroyed by the time a stored function is called, lock() gives null
    // and the function answers false.
    std::weak_ptr<Mask> self = std::static_pointer_cast<Mask>(m.weak_from_this().lock());
    auto entry = [&](Mask::Kind kind, const char* name, bool (*test)(Mask&, Mask&)) {
        // Only accepted kinds get a key, so a plain Mask has two entries, a Hitbox three and a
        // Pixelmask four.
        if (!m.handles(kind)) return;
        map->set(name, rt::Function([self, test](const rt::Args& a) {
                     auto me = self.lock();
                     auto other = maskArgAt(a, 0);
                     return rt::Dynamic(me && other && test(*me, *other));
                 }));
    };
    entry(Mask::Kind::Mask, "com.brevant.models.collision.Mask",
          [](Mask& a, Mask& b) { return a.collideMask(b); });
    entry(Mask::Kind::Masklist, "com.brevant.models.collision.Masklist",
          [](Mask& a, Mask& b) {
              // A caller by name can pass a mask of a different kind than the key says, so the
              // cast is checked and a mismatch answers false.
              auto* list = dynamic_cast<Masklist*>(&b);
              return list && a.collideMasklist(*list);
          });
    entry(Mask::Kind::Hitbox, "com.brevant.models.collision.Hitbox",
          [](Mask& a, Mask& b) {
              auto* box = dynamic_cast<Hitbox*>(&b);
              // The unchecked cast of a relies on the handles() filter above, which gives a plain
              // Mask no Hitbox entry.
              return box && static_cast<Hitbox&>(a).collideHitbox(*box);
          });
    entry(Mask::Kind::Pixelmask, "com.brevant.models.collision.Pixelmask",
          [](Mask& a, Mask& b) {
              auto* pixels = dynamic_cast<Pixelmask*>(&b);
              return pixels && static_cast<Hitbox&>(a).collidePixelmask(*pixels);
          });
    return map;
}

}  // namespace

// Writing parent by name only replaces the link, whereas assignTo also runs update(). Properties
// without a setter function, such as _class and _check, are computed on each read.
void Mask::describe(rt::ClassBuilder<Mask>& c) {
    c.name("com.brevant.models.collision.Mask")
        .property("parent", [](Mask& m) { return rt::Dynamic(rt::Ref<rt::Object>(m.parent())); },
                  [](Mask& m, const rt::Dynamic& v) { m.parent_ = v.objectAs<Actor>(); })
        .field("groupID", &Mask::groupID)
        .property("list", [](Mask& m) { return rt::Dynamic(rt::Ref<rt::Object>(m.list.lock())); },
                  [](Mask& m, const rt::Dynamic& v) { m.list = v.objectAs<Masklist>(); })
        .property("lastBounds", [](Mask& m) { return actor::rectToDynamic(m.lastBounds); },
                  [](Mask& m, const rt::Dynamic& v) { actor::rectFromDynamic(v, m.lastBounds); })
        .property("lastCheckedMask",
                  [](Mask& m) { return rt::Dynamic(rt::Ref<rt::Object>(m.lastCheckedMask.lock())); },
                  [](Mask& m, const rt::Dynamic& v) { m.lastCheckedMask = v.objectAs<Mask>(); })
        .field("lastColID", &Mask::lastColID)
        .field("solid", &Mask::solid)
        .field("collideTypes", &Mask::collideTypes)
        .property("_class", [](Mask& m) { return rt::Dynamic(m._class()); })
        .property("_check", [](Mask& m) { return maskCheckMap(m); })
        .rawMethod("collide", [](Mask& m, const rt::Args& a) {
            // A missing argument becomes null, which collide() answers with false once the parent
            // check has passed.
            return rt::Dynamic(m.collide(a.empty() ? nullptr : a[0].objectAs<Mask>()));
        })
        .rawMethod("collideMask", [](Mask& m, const rt::Args& a) {
            auto other = maskArgAt(a, 0);
            return rt::Dynamic(other && m.collideMask(*other));
        })
        .rawMethod("collideMasklist", [](Mask& m, const rt::Args& a) {
            auto other = rt::detail::argAt(a, 0).objectAs<Masklist>();
            return rt::Dynamic(other && m.collideMasklist(*other));
        })
        .rawMethod("assignTo", [](Mask& m, const rt::Args& a) {
            // Calling without an argument detaches the mask from its actor.
            m.assignTo(a.empty() ? nullptr : a[0].objectAs<Actor>());
            return rt::Dynamic();
        })
        // Masks draw nothing for debugging.
        .rawMethod("debugDraw", [](Mask&, const rt::Args&) { return rt::Dynamic(); })
        .method("update", &Mask::update)
        .rawMethod("projectMask", [](Mask& m, const rt::Args& a) {
            const rt::Dynamic& axis = rt::detail::argAt(a, 0);
            // The axis is read only when the second argument is a CollisionInfo; otherwise the
            // call does nothing.
            if (auto projection = rt::detail::argAt(a, 1).objectAs<CollisionInfo>())
                m.projectMask(rt::getProperty(axis, "x").toNumber(), rt::getProperty(axis, "y").toNumber(),
                              *projection);
            return rt::Dynamic();
        });
}

}  // namespace com::brevant::models::collision
