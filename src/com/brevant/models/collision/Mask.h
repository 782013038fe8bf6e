#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/geom/Rectangle.h"
#include "runtime/Object.h"

namespace com::brevant::models {
class Actor;
}

namespace com::brevant::models::collision {

class Masklist;
class Hitbox;
class Pixelmask;
class CollisionInfo;

// Base of the simple-mode collision masks. A plain Mask stands for its
// actor's whole cached collision box; the subclasses narrow it down.
class Mask : public rt::Object {
public:
    // The kinds other masks dispatch on (the class names of the dispatch table).
    enum class Kind { Mask, Hitbox, Grid, Pixelmask, Masklist };

    static void describe(rt::ClassBuilder<Mask>& c);

    Mask();
    virtual ~Mask() = default;

    // The owning actor; masks never keep their actor alive.
    std::shared_ptr<Actor> parent() const { return parent_.lock(); }
    Actor* parentPtr() const { return parent_.lock().get(); }
    void setParent(const std::shared_ptr<Actor>& actor) { parent_ = actor; }

    int groupID = 0;
    std::weak_ptr<Masklist> list;
    platform::geom::Rectangle lastBounds;
    std::weak_ptr<Mask> lastCheckedMask;
    int lastColID = -1;
    bool solid = true;
    std::vector<int> collideTypes;

    virtual Kind kind() const { return Kind::Mask; }
    // Full dotted class name, the key other masks find this kind under.
    std::string _class() const;

    virtual bool collide(const std::shared_ptr<Mask>& other);
    virtual bool collideMask(Mask& other);
    virtual bool collideMasklist(Masklist& other);
    virtual void assignTo(const std::shared_ptr<Actor>& actor);
    virtual void debugDraw(double, double) {}
    virtual void update() {}
    // Projects the actor's box onto an axis into projection.min and .max.
    virtual void projectMask(double axisX, double axisY, CollisionInfo& projection);

    // Whether this mask has a test for the other kind (its dispatch map).
    virtual bool handles(Kind other) const;
    // Runs the test registered for the other mask's kind.
    bool runTest(Mask& other);

protected:
    std::weak_ptr<Actor> parent_;
};

}  // namespace com::brevant::models::collision
