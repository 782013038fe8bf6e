/*
 * Turns a descriptor text and a glyph sheet into a font object made through the runtime by class
 * name. Construction loads at once: loadGraphics finds the text, checks it, fetches the sheet and
 * hands both to the new object. The default font is also kept in a shared static, which other
 * fonts fall back on when their descriptor is missing or they are unloaded, so it has to be loaded
 * before them.
 */
#include "com/brevant/models/Font.h"

#include <cmath>

#include "com/brevant/Engine.h"
#include "platform/media/BitmapData.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"

namespace com::brevant::models {

rt::Ref<rt::Object> Font::defaultFont;

namespace {

// The asset store is asked first and the file system only when it has nothing.
std::optional<std::string> readText(const std::string& path) {
    if (auto text = platform::system::Assets::getText(path)) return text;
    return platform::system::FileSystem::readTextOrNull(path);
}

// The text cached under a key in the game data's image cache.
std::optional<std::string> cachedText(const std::string& key) {
    // The game data is reached by name through the runtime. Any gap on the way, from a missing
    // class to an entry that is not a string, gives no text, and the caller tries the file.
    const rt::Class* cls = rt::findClass("com.brevant.Data");
    if (!cls) return std::nullopt;
    auto data = rt::getStatic(*cls, "instance").object();
    if (!data || !rt::hasField(data, "resourceAssets")) return std::nullopt;
    auto cache = rt::getField(data, "resourceAssets").stringMap();
    if (!cache || !cache->get(key).isString()) return std::nullopt;
    return cache->get(key).stringValue();
}

}  // namespace

Font::Font(int ID_, int atlasID_, std::string name_, bool isDefault_)
    : Resource(ID_, std::move(name_), atlasID_), isDefault(isDefault_) {
    // Inside a constructor this runs Font's own loadGraphics, even for an object of a derived
    // class.
    loadGraphics();
}

std::optional<std::string> Font::descriptorText() const {
    if (isDefault) return readText(DEFAULT_DESCRIPTOR);
    if (auto text = cachedText(std::to_string(ID) + ".fnt")) return text;
    // Without the game data's cache (tools, tests) the descriptor sits beside the sheet.
    return readText(imageFolder() + "font-" + std::to_string(ID) + ".fnt");
}

std::shared_ptr<platform::media::BitmapData> Font::glyphSheet() const {
    if (!isDefault)
        return getGraphicAsset(std::to_string(ID) + ".png", imageFolder() + "font-" + std::to_string(ID) + ".png");
    if (auto image = platform::system::Assets::getBitmapData(DEFAULT_IMAGE, true)) return image;
    return getGraphicAsset("default-font.png", DEFAULT_IMAGE);
}

void Font::loadGraphics() {
    const std::string where = isDefault ? DEFAULT_DESCRIPTOR : "font " + std::to_string(ID) + " descriptor";
    auto text = descriptorText();
    // The default font has nothing to fall back on, so its absence is an error.
    if (!text && isDefault) throw rt::TextError(where + ": not found");
    if (!text) {
        // A game font without its descriptor draws with the default font rather than ending the game.
        rt::traceHere(where + ": not found; the default font stands in");
        // Points font at the default, which is null if none has been loaded yet.
        unloadGraphics();
        return;
    }
    // The parsed result is dropped: this is a check that stops a malformed descriptor before the
    // current font is replaced.
    rt::Xml::parse(*text, where);
    auto image = glyphSheet();
    font = nullptr;
    // If the class is not registered, font stays null and getHeight answers 0.
    if (rt::findClass(BITMAP_FONT_CLASS)) {
        auto made = rt::createInstance(BITMAP_FONT_CLASS);
        rt::Dynamic loaded = rt::callMethod(made, "loadAngelCode", {rt::toDynamic(image), *text, where});
        // The loader's returned object is used if there is one, otherwise the instance it was
        // called on.
        font = loaded.object() ? loaded.object() : made;
    }
    if (isDefault) defaultFont = font;
    fontScale = isDefault ? Engine::SCALE : 1;
    letterSpacing = 0;
}

void Font::unloadGraphics() {
    font = defaultFont;
    fontScale = 1;
    letterSpacing = 0;
    // Drops the sheet under the same key that glyphSheet uses for a game font.
    removeGraphicAsset(std::to_string(ID) + ".png");
}

int Font::getHeight() {
    if (!font || !rt::hasMethod(font, "getFontHeight")) return 0;
    return rt::callMethod(font, "getFontHeight", {}).toInt();
}

void Font::setLetterSpacing(double spacing) {
    // NaN and infinity have no integer part to take, so they become 0.
    letterSpacing = std::isfinite(spacing) ? rt::intPart(spacing) : 0;
}

void Font::describe(rt::ClassBuilder<Font>& c) {
    c.name("com.brevant.models.Font")
        .base<Resource>()
        .factory([](const rt::Args& a) {
            auto at = [&](std::size_t i) { return rt::detail::argAt(a, i); };
            return std::make_shared<Font>(at(0).toInt(), at(1).toInt(), rt::fromDynamic<std::string>(at(2)),
                                          at(3).toFlag());
        })
        .field("font", &Font::font)
        .field("fontScale", &Font::fontScale)
        .field("letterSpacing", &Font::letterSpacing)
        .field("isDefault", &Font::isDefault)
        .staticField("defaultFont", &Font::defaultFont)
        .method("loadGraphics", &Font::loadGraphics)
        .method("unloadGraphics", &Font::unloadGraphics)
        .method("getHeight", &Font::getHeight)
        .method("setLetterSpacing", &Font::setLetterSpacing);
}

}  // namespace com::brevant::models
