#pragma once

#include <memory>

#include "com/brevant/models/Actor.h"

namespace com::brevant::models {

// A terrain region: solid, unmoving scene geometry made of physics shapes, with a fill colour.
// It lives only as a static body; other actors' contacts with it mark their records as terrain.
class Terrain : public Actor {
public:
    static void describe(rt::ClassBuilder<Terrain>& c);

    static constexpr int UNSET_ID = -1;

    Terrain() = default;
    // x, y in physics units; shapes a list of physics shapes.
    static std::shared_ptr<Terrain> create(Engine* engine, double x, double y, const rt::Dynamic& shapes, int groupID,
                                           int fillColor = 0);

    bool isCircle = false;
    int fillColor = 0;
    rt::Ref<physics::collision::shapes::PhShape> copy;
    double originalWidth = 0;
    double originalHeight = 0;
    double regionWidth = 0;
    double regionHeight = 0;

    void follow(const ActorRef& actor) override;
    double getWidth() const override { return regionWidth; }
    double getHeight() const override { return regionHeight; }
    void setLocation(double x, double y) override;

    void resetSize() { setRegionSize(originalWidth, originalHeight); }
    void setRegionDiameter(double d) { setRegionSize(d, d); }
    void setRegionSize(double width, double height);
    int getFillColor() const { return fillColor; }
};

}  // namespace com::brevant::models
