/*
 * Enters the game-data model classes in the runtime's class registry through one function, in a
 * fixed sequence that finishes with the io package's own registration. Resource and Atlas also
 * appear in the list kept by Resource::registerClasses.
 */
#include "com/brevant/models/ModelClasses.h"

#include "com/brevant/io/IoClasses.h"
#include "com/brevant/models/Atlas.h"
#include "com/brevant/models/CollisionGroupDef.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/GroupDef.h"
#include "com/brevant/models/Resource.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/actor/Group.h"
#include "com/brevant/models/scene/ActorInstance.h"
#include "com/brevant/models/scene/DeferredActor.h"
#include "com/brevant/models/scene/RegionDef.h"
#include "com/brevant/models/scene/TerrainDef.h"
#include "com/brevant/models/scene/Wireframe.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::models {

void registerModelClasses() {
    rt::registerClass<Resource>();
    rt::registerClass<Atlas>();
    rt::registerClass<GroupDef>();
    rt::registerClass<CollisionGroupDef>();
    rt::registerClass<GameModel>();
    rt::registerClass<Scene>();
    rt::registerClass<actor::Group>();
    rt::registerClass<scene::ActorInstance>();
    rt::registerClass<scene::RegionDef>();
    rt::registerClass<scene::TerrainDef>();
    rt::registerClass<scene::Wireframe>();
    rt::registerClass<scene::DeferredActor>();
    // Delegates to the io package's own list, so a caller of registerModelClasses gets those
    // classes too and a new io class needs no line here.
    io::registerIoClasses();
}

}  // namespace com::brevant::models
