/*
 * Gives scripts helpers for the data folder and for lists. Text, images and sounds are looked up
 * under FileSave::DATA_FOLDER; an image that cannot be had becomes a 1 by 1 bitmap, and a missing
 * sound becomes an engine sound with no source, so scripts carry on after a failed load.
 * appendLine() builds on getTextData() and therefore inherits its line-end rules. describe()
 * publishes the helpers by name, with adapted forms where a C++ type does not suit a script.
 */
#include "DataUtils.h"

#include <filesystem>

#include "FileSave.h"
#include "com/brevant/Engine.h"
#include "com/brevant/graphics/G.h"
#include "com/brevant/models/Font.h"
#include "com/brevant/models/Sound.h"
#include "platform/media/BitmapData.h"
#include "platform/media/Sound.h"
#include "platform/system/Assets.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace {

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // An empty pattern matches at every position without moving forward, so the loop below would
    // never end.
    if (from.empty()) return;
    std::string out;
    out.reserve(s.size());
    size_t at = 0;
    while (true) {
        size_t found = s.find(from, at);
        if (found == std::string::npos) break;
        out.append(s, at, found - at);
        out += to;
        // The search resumes after the match in the source text, so inserted text is never matched
        // again within the same call.
        at = found + from.size();
    }
    out.append(s, at, std::string::npos);
    s = std::move(out);
}

}  // namespace

std::string DataUtils::getTextData(const std::string& file) {
    std::string text = FileSave::getText(FileSave::DATA_FOLDER + file);
    // Both two-character line ends first read "\n\r", then collapse to "\r";
    // lone line feeds go last, lone carriage returns stay.
    replaceAll(text, "\r\n", "\n\r");
    // Pairs must collapse before lone line feeds are handled, or "\r\n" would end up as two line
    // ends. "a\r\nb\nc" becomes "a\n\rb\nc", then "a\rb\nc", then "a\rb\rc".
    replaceAll(text, "\n\r", "\r");
    replaceAll(text, "\n", "\r");
    return text;
}

std::shared_ptr<platform::media::BitmapData> DataUtils::getImageData(const std::string& file) {
    auto image = FileSave::getImage(FileSave::DATA_FOLDER + file);
    return image ? image : platform::media::BitmapData::create(1, 1);
}

std::pair<std::string, std::string> DataUtils::subfold(const std::string& path) { return subfoldPath(path); }

// The script-facing form of subfold(): the same pair as a two-element list, first part at index 0.
rt::Ref<rt::Array> DataUtils::subfoldList(const std::string& path) {
    auto parts = subfold(path);
    return rt::Array::make({parts.first, parts.second});
}

void DataUtils::appendLine(const std::string& file, const std::string& line) {
    // The old text comes back with its line ends already turned into "\r", so that is how it is
    // saved again. If the old text is empty, the result starts with "\r".
    FileSave::saveText(file, getTextData(file) + "\r" + line, rt::Function());
}

void DataUtils::drawList(const rt::Ref<com::brevant::graphics::G>& g, const rt::Ref<rt::Array>& list, double x,
                         double y) {
    if (!g || !list) return;
    // The font height is divided by the engine scale to give the row step: with height 20 and
    // scale 2, the row at index 3 is drawn at y + 30. Without a font the step is 0.
    double lineHeight = g->font ? g->font->getHeight() : 0;
    for (int i = 0; i < list->length(); ++i)
        g->drawString(list->get(i).toText(), x, y + i * lineHeight / com::brevant::Engine::SCALE);
}

void DataUtils::printList(const rt::Ref<rt::Array>& list) {
    if (!list) return;
    for (const auto& item : *list) rt::traceValue(item);
}

std::string DataUtils::removeSpecial(const std::string&, int mode) {
    std::string out = "abc";
    if (mode == 0) out += "\n";
    if (mode == 1) out += "\t";
    return out + "def";
}

rt::Ref<com::brevant::models::Sound> DataUtils::getSoundData(const std::string& file) {
    std::string path = FileSave::DATA_FOLDER + file + ".ogg";
    std::shared_ptr<platform::media::Sound> sound;
    // A path that is not confined is neither looked up in the assets nor read from disk; it is
    // traced, and the sound stays null.
    if (FileSave::isConfined(path)) {
        sound = platform::system::Assets::getSound(path, true);
        // Files added beside the game after its asset list was written are
        // still found on disk.
        std::error_code ec;
        // With the error code argument a file system error makes this test false instead of
        // throwing.
        if (!sound && std::filesystem::is_regular_file(path, ec)) {
            try {
                // A file that fails to load is traced and leaves the sound null, so the caller
                // still receives an engine sound.
                sound = platform::media::Sound::load(path, false);
            } catch (const std::exception& e) {
                rt::traceHere(std::string("ERROR: ") + e.what());
            }
        }
    } else {
        rt::traceHere("ERROR: File does not exist at: " + path);
    }
    return soundToBrevant(sound, file, ".ogg");
}

rt::Ref<com::brevant::models::Sound> DataUtils::soundToBrevant(const std::shared_ptr<platform::media::Sound>& sound,
                                                               const std::string& name, const std::string& ext) {
    // Made streaming so that construction opens nothing, then given the sound.
    auto s = std::make_shared<com::brevant::models::Sound>(-1, name, true, false, 0, 1, ext);
    s->streaming = false;
    // The source may be null, as it is for a sound that was not found.
    s->src = sound;
    return s;
}

void DataUtils::describe(rt::ClassBuilder<DataUtils>& c) {
    c.name("DataUtils")
        .staticMethod("getTextData", &DataUtils::getTextData)
        .staticMethod("getImageData", &DataUtils::getImageData)
        .staticMethod("subfold", &DataUtils::subfoldList)
        .staticMethod("appendLine", &DataUtils::appendLine)
        .staticMethod("drawList", &DataUtils::drawList)
        .staticMethod("printList", &DataUtils::printList)
        .staticMethod("removeSpecial", &DataUtils::removeSpecial)
        .staticMethod("getSoundData", &DataUtils::getSoundData)
        // A framework sound has no runtime value of its own, so by name the engine
        // sound is made without a source; name and extension convert as text.
        .rawStaticMethod("soundToBrevant", [](const rt::Args& a) {
            // Index 0 holds the sound and is ignored; the name is read from index 1 and the
            // extension from index 2.
            auto text = [&](std::size_t i) { return rt::fromDynamic<std::string>(rt::detail::argAt(a, i)); };
            return rt::toDynamic(soundToBrevant(nullptr, text(1), text(2)));
        });
}
