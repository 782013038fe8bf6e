/*
 * Plain data holder that keeps its actor type alive through shared ownership until the record
 * itself is released.
 */
#pragma once

#include "runtime/Object.h"

#include <memory>
#include <string>

namespace com::brevant::models::actor {
class ActorType;
}

namespace com::brevant::models::scene {

// An actor to create when the next scene starts.
class DeferredActor : public rt::Object {
public:
    static void describe(rt::ClassBuilder<DeferredActor>& c);

    std::string toString() const override { return "DeferredActor"; }

    // Inside the initialisers, type names the parameter, so the move hands its reference to the
    // member.
    DeferredActor(std::shared_ptr<actor::ActorType> type, double x, double y, int layer)
        : type(std::move(type)), x(x), y(y), layer(layer) {}

    std::shared_ptr<actor::ActorType> type;
    double x = 0;
    double y = 0;
    int layer = 0;
};

}  // namespace com::brevant::models::scene
