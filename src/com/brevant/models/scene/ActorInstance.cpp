/*
 * Holds the record of one actor placed in a scene: position, scale, layer, angle, group and
 * behavior values. When created by name, the factory looks up the resource for the actor ID and
 * the constructor keeps it as the actor type. Behavior values are converted between the typed
 * container and a runtime string map whenever they are read or written by name.
 */
#include "com/brevant/models/scene/ActorInstance.h"

#include "com/brevant/models/GameDataAccess.h"
#include "com/brevant/models/Resource.h"
#include "com/brevant/models/actor/ActorType.h"
#include "com/brevant/models/scene/RecordArgs.h"
#include "runtime/StringMap.h"
#include "runtime/TextError.h"

namespace com::brevant::models::scene {

ActorInstance::ActorInstance(int elementID_, int x_, int y_, double scaleX_, double scaleY_, int layerID_, int angle_,
                             int groupID_, int actorID_, std::shared_ptr<io::BehaviorValues> behaviorValues_,
                             bool isCustomized_, const std::shared_ptr<Resource>& resource)
    : elementID(elementID_), x(x_), y(y_), scaleX(scaleX_), scaleY(scaleY_), layerID(layerID_), angle(angle_),
      groupID(groupID_), actorID(actorID_), isCustomized(isCustomized_), behaviorValues(std::move(behaviorValues_)) {
    // Without a resource the record is still valid and actorType stays null. A resource of another
    // type is refused with an exception.
    if (!resource) return;
    actorType = std::dynamic_pointer_cast<actor::ActorType>(resource);
    if (!actorType) throw rt::TextError("Invalid Cast");
}

// Builds a new map on every call, so adding or removing keys in it does not alter the record until
// the map is written back. Null stays null and is distinct from an empty map.
rt::Ref<rt::StringMap> ActorInstance::behaviorValuesMap() const {
    if (!behaviorValues) return nullptr;
    auto out = rt::StringMap::make();
    for (const auto& [key, instance] : *behaviorValues) out->set(key, rt::Dynamic(instance));
    return out;
}

namespace {

// A value that is not a string map gives null, while an empty map gives an empty container.
// Entries that are not a BehaviorInstance are dropped.
std::shared_ptr<io::BehaviorValues> valuesFrom(const rt::Dynamic& v) {
    auto map = v.stringMap();
    if (!map) return nullptr;
    auto out = std::make_shared<io::BehaviorValues>();
    for (const auto& [key, value] : map->entries())
        if (auto instance = value.objectAs<io::BehaviorInstance>()) (*out)[key] = instance;
    return out;
}

}  // namespace

void ActorInstance::describe(rt::ClassBuilder<ActorInstance>& c) {
    c.name("com.brevant.models.scene.ActorInstance")
        .factory([](const rt::Args& args) {
            RecordArgs a{args};
            // Read ahead of the other arguments because it serves both as the lookup key and as
            // the stored actorID.
            int actorID = a.integer(8);
            // The type comes from this lookup, not from the arguments. Writing actorID by name
            // later does not repeat it, so actorType has to be set separately.
            auto resource = GameDataAccess::holder().getResource(actorID);
            return std::make_shared<ActorInstance>(a.integer(0), a.integer(1), a.integer(2), a.number(3),
                                                   a.number(4), a.integer(5), a.integer(6), a.integer(7), actorID,
                                                   valuesFrom(a.at(9)), a.flag(10), resource);
        })
        .field("elementID", &ActorInstance::elementID)
        .field("x", &ActorInstance::x)
        .field("y", &ActorInstance::y)
        .field("scaleX", &ActorInstance::scaleX)
        .field("scaleY", &ActorInstance::scaleY)
        .field("layerID", &ActorInstance::layerID)
        .field("angle", &ActorInstance::angle)
        .field("groupID", &ActorInstance::groupID)
        .field("actorID", &ActorInstance::actorID)
        .field("isCustomized", &ActorInstance::isCustomized)
        .property("behaviorValues", [](ActorInstance& i) { return rt::Dynamic(i.behaviorValuesMap()); },
                  [](ActorInstance& i, const rt::Dynamic& v) { i.behaviorValues = valuesFrom(v); })
        .field("actorType", &ActorInstance::actorType);
}

}  // namespace com::brevant::models::scene
