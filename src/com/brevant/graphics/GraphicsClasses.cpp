/*
 * Registers the graphics classes with the runtime, one explicit call per class. Nothing is
 * discovered automatically: a class belongs to this set only through its own line in the function
 * below. Besides the canvas, fonts and transitions, the list covers the shaders and one polygon
 * helper from the utils namespace. Where a class's describe is in view, it supplies the name and
 * the members that registration makes reachable.
 */
#include "com/brevant/graphics/GraphicsClasses.h"

#include "com/brevant/graphics/BitmapFont.h"
#include "com/brevant/graphics/G.h"
#include "com/brevant/graphics/fonts/Label.h"
#include "com/brevant/graphics/fonts/TextAlign.h"
#include "com/brevant/graphics/fonts/BitmapFont.h"
#include "com/brevant/graphics/fonts/DefaultFontGenerator.h"
#include "com/brevant/graphics/fonts/FontSymbol.h"
#include "com/brevant/graphics/shaders/BasicShader.h"
#include "com/brevant/graphics/shaders/BloomShader.h"
#include "com/brevant/graphics/shaders/BlurShader.h"
#include "com/brevant/graphics/shaders/CSBShader.h"
#include "com/brevant/graphics/shaders/ExternalShader.h"
#include "com/brevant/graphics/shaders/GrainShader.h"
#include "com/brevant/graphics/shaders/GrayscaleShader.h"
#include "com/brevant/graphics/shaders/HueShader.h"
#include "com/brevant/graphics/shaders/InlineShader.h"
#include "com/brevant/graphics/shaders/InvertShader.h"
#include "com/brevant/graphics/shaders/PostProcess.h"
#include "com/brevant/graphics/shaders/ScanlineShader.h"
#include "com/brevant/graphics/shaders/SepiaShader.h"
#include "com/brevant/graphics/shaders/Shader.h"
#include "com/brevant/graphics/shaders/SharpenShader.h"
#include "com/brevant/graphics/shaders/TintShader.h"
#include "com/brevant/graphics/transitions/BlindsTransition.h"
#include "com/brevant/graphics/transitions/BubblesTransition.h"
#include "com/brevant/graphics/transitions/CircleTransition.h"
#include "com/brevant/graphics/transitions/CrossfadeTransition.h"
#include "com/brevant/graphics/transitions/FadeInTransition.h"
#include "com/brevant/graphics/transitions/FadeOutTransition.h"
#include "com/brevant/graphics/transitions/PixelizeTransition.h"
#include "com/brevant/graphics/transitions/RectangleTransition.h"
#include "com/brevant/graphics/transitions/SlideTransition.h"
#include "com/brevant/graphics/transitions/Transition.h"
#include "com/brevant/utils/PolyDecompBayazit.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics {

// Takes no arguments and returns nothing, since registerClass is given just the type. A new class
// therefore needs two edits: its header among the includes, so that the type is complete here, and
// a line in this list.
void registerGraphicsClasses() {
    rt::registerClass<G>();
    rt::registerClass<fonts::FontSymbol>();
    // This is the glyph-map font from the fonts namespace, registered as
    // com.brevant.graphics.fonts.BitmapFont. It is a different class from the plain BitmapFont
    // further down.
    rt::registerClass<fonts::BitmapFont>();
    rt::registerClass<fonts::DefaultFontGenerator>();
    rt::registerClass<transitions::Transition>();
    rt::registerClass<transitions::FadeOutTransition>();
    rt::registerClass<transitions::FadeInTransition>();
    rt::registerClass<transitions::CrossfadeTransition>();
    rt::registerClass<transitions::SlideTransition>();
    rt::registerClass<transitions::RectangleTransition>();
    rt::registerClass<transitions::CircleTransition>();
    rt::registerClass<transitions::BlindsTransition>();
    rt::registerClass<transitions::PixelizeTransition>();
    rt::registerClass<transitions::BubblesTransition>();
    // Lives in utils rather than graphics, yet it is registered here, so look in this list when
    // its name cannot be found.
    rt::registerClass<utils::PolyDecompBayazit>();
    rt::registerClass<fonts::TextAlign>();
    rt::registerClass<fonts::Label>();
    // Without a namespace prefix this resolves to com::brevant::graphics::BitmapFont. Adding
    // fonts:: would register the glyph-map font a second time and leave this class out.
    rt::registerClass<BitmapFont>();
    rt::registerClass<shaders::Shader>();
    rt::registerClass<shaders::PostProcess>();
    rt::registerClass<shaders::BasicShader>();
    rt::registerClass<shaders::TintShader>();
    rt::registerClass<shaders::SharpenShader>();
    rt::registerClass<shaders::SepiaShader>();
    rt::registerClass<shaders::ScanlineShader>();
    rt::registerClass<shaders::InvertShader>();
    rt::registerClass<shaders::InlineShader>();
    rt::registerClass<shaders::HueShader>();
    rt::registerClass<shaders::GrayscaleShader>();
    rt::registerClass<shaders::GrainShader>();
    rt::registerClass<shaders::ExternalShader>();
    rt::registerClass<shaders::CSBShader>();
    rt::registerClass<shaders::BlurShader>();
    rt::registerClass<shaders::BloomShader>();
}

}  // namespace com::brevant::graphics
