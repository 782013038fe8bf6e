#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzFiles.h"
#include "com/brevant/graphics/fonts/BitmapFont.h"
#include "platform/display/Shape.h"
#include "platform/media/BitmapData.h"
#include "platform/media/PngCodec.h"
#include "runtime/TextError.h"

using com::brevant::graphics::fonts::BitmapFont;
using platform::media::BitmapData;

// A font description (.fnt) over a fixed page image: loaded as the game loads
// its fonts, then a line of text laid out, measured and drawn.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool page = [] {
        platform::media::PngCodec::encodeFile(*BitmapData::create(64, 16, true, 0xFFFFFFFF),
                                              fuzzFolder() + "/fuzz-font.png");
        return true;
    }();
    (void)page;
    putFuzzFile("fuzz-font.fnt", data, size);
    try {
        auto font = BitmapFont::loadAngelCodeFiles("fuzz-font.fnt", "fuzz-font.png");
        BitmapFont::DrawData drawData;
        font->render(drawData, "Ag ~x0041\xC3\xA9", 0xFF8000, 1, 2, 3, 1, 1.5);
        font->getTextWidth("Ag ~x0041", 1, 2);
        font->getFontHeight();
        auto shape = std::make_shared<platform::display::Shape>();
        font->drawText(*shape->graphics(), drawData);
        BitmapData::create(32, 16, true, 0)->draw(*shape);
    } catch (const rt::TextError&) {
    }
    return 0;
}
