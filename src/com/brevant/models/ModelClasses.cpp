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
    io::registerIoClasses();
}

// Resource and Atlas are described here until their own sources do it; one definition only.

void Resource::describe(rt::ClassBuilder<Resource>& c) {
    c.name("com.brevant.models.Resource")
        .field("ID", &Resource::ID)
        .field("name", &Resource::name)
        .field("atlasID", &Resource::atlasID)
        .method("loadGraphics", &Resource::loadGraphics)
        .method("unloadGraphics", &Resource::unloadGraphics)
        .method("isAtlasActive", &Resource::isAtlasActive);
}

void Atlas::describe(rt::ClassBuilder<Atlas>& c) {
    c.name("com.brevant.models.Atlas")
        .factory([](const rt::Args& a) {
            return std::make_shared<Atlas>(rt::detail::argAt(a, 0).toInt(),
                                           rt::fromDynamic<std::string>(rt::detail::argAt(a, 1)),
                                           rt::detail::argAt(a, 2).toFlag(),
                                           rt::fromDynamic<std::vector<int>>(rt::detail::argAt(a, 3)));
        })
        .field("ID", &Atlas::ID)
        .field("name", &Atlas::name)
        .field("allScenes", &Atlas::allScenes)
        .field("members", &Atlas::members)
        .field("active", &Atlas::active);
}

}  // namespace com::brevant::models
