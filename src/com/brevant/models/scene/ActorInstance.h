#pragma once

#include "runtime/Object.h"

#include <memory>
#include <string>

#include "com/brevant/io/BehaviorInstance.h"
#include "runtime/StringMap.h"

namespace com::brevant::models {
class Resource;
}
namespace com::brevant::models::actor {
class ActorType;
}

namespace com::brevant::models::scene {

// One actor placed in a scene description.
class ActorInstance : public rt::Object {
public:
    static void describe(rt::ClassBuilder<ActorInstance>& c);

    std::string toString() const override { return "ActorInstance"; }

    // resource is what the game data holds under actorID: null, or it must be an actor type.
    ActorInstance(int elementID, int x, int y, double scaleX, double scaleY, int layerID, int angle, int groupID,
                  int actorID, std::shared_ptr<io::BehaviorValues> behaviorValues, bool isCustomized,
                  const std::shared_ptr<Resource>& resource);

    // The placement's own behaviour values as the runtime's text-keyed map; null when not customised.
    rt::Ref<rt::StringMap> behaviorValuesMap() const;

    int elementID = 0;
    int x = 0;
    int y = 0;
    double scaleX = 1;
    double scaleY = 1;
    int layerID = 0;
    int angle = 0;
    int groupID = 0;
    int actorID = 0;
    bool isCustomized = false;
    std::shared_ptr<io::BehaviorValues> behaviorValues;
    std::shared_ptr<actor::ActorType> actorType;
};

}  // namespace com::brevant::models::scene
