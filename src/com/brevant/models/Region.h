#pragma once

#include <memory>
#include <vector>

#include "com/brevant/models/Actor.h"
#include "platform/geom/Rectangle.h"

namespace com::brevant::models {

// An invisible actor marking an area of the scene; it reports the actors
// that enter and leave it at its own step, newest first.
class Region : public Actor {
public:
    static void describe(rt::ClassBuilder<Region>& c);

    static constexpr int UNSET_ID = -1;

    Region() = default;
    // x, y in physics units, the bounds in pixels.
    static std::shared_ptr<Region> create(Engine* engine, double x, double y, const rt::Dynamic& shapes,
                                          const platform::geom::Rectangle& simpleBounds);

    bool isCircle = false;
    rt::Ref<rt::IntMap> containedActors;
    rt::Dynamic copy;
    platform::geom::Rectangle simpleBounds;
    double regionWidth = 0;
    double regionHeight = 0;
    double originalWidth = 0;
    double originalHeight = 0;
    rt::Ref<rt::Array> whenActorEntersListeners;
    rt::Ref<rt::Array> whenActorExitsListeners;
    std::vector<std::shared_ptr<Actor>> justAdded;
    std::vector<std::shared_ptr<Actor>> justRemoved;

    void innerUpdate(double elapsed, bool flag) override;
    void follow(const ActorRef& actor) override;
    double getWidth() const override { return regionWidth; }
    double getHeight() const override { return regionHeight; }
    bool isMouseOver() override;
    void setLocation(double x, double y) override;

    bool containsActor(const ActorRef& actor) const;
    rt::Ref<rt::IntMap> getContainedActors() const { return containedActors; }
    void addActor(const ActorRef& actor);
    void removeActor(const ActorRef& actor);
    void resetSize() { setRegionSize(originalWidth, originalHeight); }
    void setRegionDiameter(double d) { setRegionSize(d, d); }
    void setRegionSize(double width, double height);
};

}  // namespace com::brevant::models
