/*
 * Enters the behaviour classes into the runtime's registry, where lookups by dotted name, such as
 * the one in Behavior's constructor, can find them.
 */
#include "com/brevant/behavior/BehaviorClasses.h"

#include "com/brevant/behavior/ActorScript.h"
#include "com/brevant/behavior/Attribute.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorInstance.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/behavior/SceneScript.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/behavior/TimedTask.h"
#include "platform/system/SharedObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"

namespace com::brevant::behavior {

void registerBehaviorClasses() {
    rt::registerClass<Behavior>();
    rt::registerClass<BehaviorInstance>();
    rt::registerClass<Attribute>();
    rt::registerClass<BehaviorManager>();
    rt::registerClass<Script>();
    rt::registerClass<ActorScript>();
    rt::registerClass<SceneScript>();
    rt::registerClass<TimedTask>();
    // The saving statics hand stores to scripts, which then reach them by name.
    rt::registerClass<platform::system::SharedObject>();
    // The reset puts the plain statics back to their starting values and makes the scratch objects
    // anew, so nothing that scripts left there carries over.
    rt::addStaticInitializer([] { Script::resetStatics(); });
}

}  // namespace com::brevant::behavior
