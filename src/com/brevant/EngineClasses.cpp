#include "com/brevant/EngineClasses.h"

#include "com/brevant/Engine.h"
#include "com/brevant/ImageClasses.h"
#include "com/brevant/InputClasses.h"
#include "com/brevant/behavior/BehaviorClasses.h"
#include "com/brevant/graphics/GraphicsClasses.h"
#include "com/brevant/models/ActorClasses.h"
#include "com/brevant/models/ModelClasses.h"
#include "com/brevant/models/Resource.h"
#include "com/brevant/utils/Utils.h"
#include "platform/display/DisplayClasses.h"
#include "platform/events/EventClasses.h"
#include "platform/system/URLLoader.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"

namespace com::brevant {

void registerEngineClasses() {
    rt::registerRuntimeClasses();
    platform::display::registerDisplayClasses();
    platform::events::registerEventClasses();
    rt::registerClass<Engine>();
    registerInputClasses();
    models::registerModelClasses();
    // Resources, sounds, layers and tiles: the engine creates its sound channels and layers by name.
    models::Resource::registerClasses();
    models::registerActorClasses();
    behavior::registerBehaviorClasses();
    rt::registerClass<utils::Utils>();
    // Web callbacks read the reply from their event's target by name.
    rt::registerClass<platform::system::URLLoader>();
    graphics::registerGraphicsClasses();
    registerImageClasses();
    // The engine's statics start at their declared values; the game's settings
    // initialise after the engine's classes, which never read them at this point.
    rt::addStaticInitializer([] { Engine::resetStatics(); });
}

}  // namespace com::brevant
