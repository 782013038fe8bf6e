#include "com/brevant/graphics/GraphicsClasses.h"

#include "com/brevant/graphics/G.h"
#include "com/brevant/graphics/fonts/BitmapFont.h"
#include "com/brevant/graphics/fonts/DefaultFontGenerator.h"
#include "com/brevant/graphics/fonts/FontSymbol.h"
#include "com/brevant/graphics/transitions/CrossfadeTransition.h"
#include "com/brevant/graphics/transitions/FadeInTransition.h"
#include "com/brevant/graphics/transitions/FadeOutTransition.h"
#include "com/brevant/graphics/transitions/SlideTransition.h"
#include "com/brevant/graphics/transitions/Transition.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics {

void registerGraphicsClasses() {
    rt::registerClass<G>();
    rt::registerClass<fonts::FontSymbol>();
    rt::registerClass<fonts::BitmapFont>();
    rt::registerClass<fonts::DefaultFontGenerator>();
    rt::registerClass<transitions::Transition>();
    rt::registerClass<transitions::FadeOutTransition>();
    rt::registerClass<transitions::FadeInTransition>();
    rt::registerClass<transitions::CrossfadeTransition>();
    rt::registerClass<transitions::SlideTransition>();
}

}  // namespace com::brevant::graphics
