/*
 * Chooses among four kinds of background. The types "color-bg" and "grad-bg" yield packed colours,
 * and other types yield an image that scrolls when it has a speed. Since accepts answers only to
 * "background", a caller wanting a colour or gradient has to call read directly.
 */
#include "com/brevant/io/BackgroundReader.h"

#include <cstdint>

#include "com/brevant/io/DataText.h"
#include "runtime/ClassBuilder.h"
#include "com/brevant/models/background/ColorBackground.h"
#include "com/brevant/models/background/GradientBackground.h"
#include "com/brevant/models/background/ScrollingBackground.h"
#include "runtime/Convert.h"

namespace com::brevant::io {

using models::background::ColorBackground;
using models::background::GradientBackground;
using models::background::ImageBackground;
using models::background::ScrollingBackground;

namespace {

// Packs the parts as 0xFFRRGGBB, so 255, 128, 0 becomes 0xFFFF8000. Parts must lie in 0 to 255:
// nothing is masked, and a blue of 256 would spill into green. The shifts are done unsigned to
// keep the sign bit out of them.
std::int32_t opaque(int r, int g, int b) {
    std::uint32_t c = 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
                      static_cast<std::uint32_t>(b);
    return static_cast<std::int32_t>(c);
}

}  // namespace

std::shared_ptr<models::Resource> BackgroundReader::read(int ID, int atlasID, const std::string& type,
                                                         const std::string& name, const rt::Xml& xml) {
    if (type == "color-bg") {
        int r = DataText::intAtt(xml, "red"), g = DataText::intAtt(xml, "green"), b = DataText::intAtt(xml, "blue");
        // A missing component means no background; the sentinel colour alone would draw (255, 255, 254).
        if (r == -1 || g == -1 || b == -1) return ColorBackground::none();
        return std::make_shared<ColorBackground>(opaque(r, g, b));
    }
    if (type == "grad-bg") {
        int r1 = DataText::intAtt(xml, "r1"), g1 = DataText::intAtt(xml, "g1"), b1 = DataText::intAtt(xml, "b1");
        int r2 = DataText::intAtt(xml, "r2"), g2 = DataText::intAtt(xml, "g2"), b2 = DataText::intAtt(xml, "b2");
        return std::make_shared<GradientBackground>(opaque(r1, g1, b1), opaque(r2, g2, b2));
    }
    double dx = DataText::floatAtt(xml, "dx"), dy = DataText::floatAtt(xml, "dy");
    double xpf = DataText::floatAtt(xml, "xpf"), ypf = DataText::floatAtt(xml, "ypf");
    int numframes = DataText::intAtt(xml, "numframes");
    std::vector<int> durations;
    // Guarded because splitting an empty text still yields one piece, which would give a still
    // image a single duration of 0. The number of durations follows the text, not numframes.
    if (numframes > 0)
        for (const auto& piece : DataText::split(xml.att("durations"), ',')) durations.push_back(rt::parseInt(piece));
    bool repeats = DataText::boolAtt(xml, "repeats");
    // Speed on either axis is enough to make the background scroll.
    if (dx == 0 && dy == 0) return std::make_shared<ImageBackground>(ID, atlasID, name, durations, xpf, ypf, repeats);
    return std::make_shared<ScrollingBackground>(ID, atlasID, name, durations, xpf, ypf, repeats, dx, dy);
}

void BackgroundReader::describe(rt::ClassBuilder<BackgroundReader>& c) {
    c.name("com.brevant.io.BackgroundReader").base<AbstractReader>().method("accepts", &BackgroundReader::accepts);
}

}  // namespace com::brevant::io
