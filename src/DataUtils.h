#pragma once

#include <memory>
#include <string>
#include <utility>

#include "runtime/Array.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace platform::media {
class BitmapData;
class Sound;
}
namespace com::brevant::models {
class Sound;
}
namespace com::brevant::graphics {
class G;
}

// The game's own tables, images and music under "assets/data/", read anew at
// every call, and a few list helpers.
class DataUtils : public rt::Object {
public:
    // The file's text with every line end turned into a single "\r".
    static std::string getTextData(const std::string& file);
    // Never null: a missing or broken image gives a 1x1 image.
    static std::shared_ptr<platform::media::BitmapData> getImageData(const std::string& file);
    // [folder, file name] of a cleaned path.
    static std::pair<std::string, std::string> subfold(const std::string& path);
    static rt::Ref<rt::Array> subfoldList(const std::string& path);
    static void appendLine(const std::string& file, const std::string& line);
    static void drawList(const rt::Ref<com::brevant::graphics::G>& g, const rt::Ref<rt::Array>& list, double x,
                         double y);
    static void printList(const rt::Ref<rt::Array>& list);
    static std::string removeSpecial(const std::string& text, int mode);
    static rt::Ref<com::brevant::models::Sound> getSoundData(const std::string& file);
    static rt::Ref<com::brevant::models::Sound> soundToBrevant(const std::shared_ptr<platform::media::Sound>& sound,
                                                               const std::string& name, const std::string& ext);

    static void describe(rt::ClassBuilder<DataUtils>& c);
};
