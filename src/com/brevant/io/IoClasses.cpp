/*
 * Registers the XML wrapper and the readers with the runtime in a single call. A new reader needs
 * its own line here to be reachable by name.
 */
#include "com/brevant/io/IoClasses.h"

#include "com/brevant/io/ActorTypeReader.h"
#include "com/brevant/io/BackgroundReader.h"
#include "com/brevant/io/BehaviorReader.h"
#include "com/brevant/io/FontReader.h"
#include "com/brevant/io/SoundReader.h"
#include "com/brevant/io/SpriteReader.h"
#include "com/brevant/io/TilesetReader.h"
#include "com/brevant/io/XmlElement.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::io {

void registerIoClasses() {
    rt::registerClass<XmlElement>();
    // Stands ahead of the readers whose describe names it as their base; BehaviorReader names
    // none.
    rt::registerClass<AbstractReader>();
    rt::registerClass<TilesetReader>();
    rt::registerClass<SpriteReader>();
    rt::registerClass<SoundReader>();
    rt::registerClass<FontReader>();
    rt::registerClass<BackgroundReader>();
    rt::registerClass<ActorTypeReader>();
    rt::registerClass<BehaviorReader>();
}

}  // namespace com::brevant::io
