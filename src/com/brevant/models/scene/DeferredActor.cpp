/*
 * Makes the record creatable by name from the arguments type, x, y and layer, in that order, and
 * exposes the same values as fields.
 */
#include "com/brevant/models/scene/DeferredActor.h"

#include "com/brevant/models/actor/ActorType.h"
#include "com/brevant/models/scene/RecordArgs.h"

namespace com::brevant::models::scene {

void DeferredActor::describe(rt::ClassBuilder<DeferredActor>& c) {
    c.name("com.brevant.models.scene.DeferredActor")
        .factory([](const rt::Args& args) {
            // Holds only a reference to args, so it must not outlive this call.
            RecordArgs a{args};
            return std::make_shared<DeferredActor>(rt::cast<actor::ActorType>(a.at(0)), a.number(1), a.number(2),
                                                   a.integer(3));
        })
        .field("type", &DeferredActor::type)
        .field("x", &DeferredActor::x)
        .field("y", &DeferredActor::y)
        .field("layer", &DeferredActor::layer);
}

}  // namespace com::brevant::models::scene
