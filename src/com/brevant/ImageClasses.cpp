/*
 * Registers the image, animation and colour classes with the runtime, so that code which finds
 * classes by name can reach them; it must run before the first such lookup.
 */
#include "com/brevant/ImageClasses.h"

#include "com/brevant/graphics/AbstractAnimation.h"
#include "com/brevant/graphics/BitmapAnimation.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "com/brevant/graphics/BlendModes.h"
#include "com/brevant/graphics/SheetAnimation.h"
#include "com/brevant/utils/ARGB.h"
#include "com/brevant/utils/ColorDeficiencyTypes.h"
#include "com/brevant/utils/ColorMatrix.h"
#include "com/brevant/utils/Mathematics.h"
#include "com/brevant/utils/RGB.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant {

void registerImageClasses() {
    // The animation interface goes in ahead of the two animation classes.
    graphics::AbstractAnimation::registerInterface();
    rt::registerClass<graphics::BitmapWrapper>();
    rt::registerClass<graphics::SheetAnimation>();
    rt::registerClass<graphics::BitmapAnimation>();
    rt::registerClass<graphics::BlendModes>();
    rt::registerClass<utils::Mathematics>();
    rt::registerClass<utils::RGB>();
    rt::registerClass<utils::ARGB>();
    rt::registerClass<utils::ColorMatrix>();
    // This one is called for its effect; the value it returns is dropped.
    utils::ColorDeficiencyTypes::type();
}

}  // namespace com::brevant
