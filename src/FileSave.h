#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "runtime/Dynamic.h"
#include "runtime/Function.h"
#include "runtime/Object.h"

namespace platform::media {
class BitmapData;
}

// The folder and the file name of a path, cleaned as the game's files are named.
std::pair<std::string, std::string> subfoldPath(const std::string& path);

// Reads and writes the game's own files. Reads are relative to the working
// directory; writes always land under "assets/data/" there, and a name that
// would leave that folder is refused.
class FileSave : public rt::Object {
public:
    using Image = std::shared_ptr<platform::media::BitmapData>;

    static constexpr const char* DATA_FOLDER = "assets/data/";
    // An image whose header claims more pixels than this is not decoded: the
    // 1x1 fallback takes its place, so a bad file cannot ask for gigabytes.
    static constexpr long long MAX_IMAGE_PIXELS = 1LL << 24;
    static constexpr int MAX_IMAGE_SIDE = 16384;
    static constexpr const char* AUTHOR_PAGE = "https://community.brevant.com/messages/new?to=Quenmoor";

    // The whole file, or "" after a trace when it is missing or outside the working directory.
    static std::string getText(const std::string& path);
    // The decoded image, or a new 1x1 image after a trace; never null.
    static Image getImage(const std::string& path);
    // Gets `top` and a bitmap of the image's width holding the rows from there on.
    using RowSink = std::function<void(const Image& rows, int top)>;
    // The image decoded `bandRows` rows at a time into onRows, with no whole
    // image kept; false after getImage's traces when getImage would give its
    // 1x1 image (a fault may come after some runs were handed over).
    static bool getImageRows(const std::string& path, int bandRows, const RowSink& onRows);
    // Replaces assets/data/<fileName> with text, atomically; onComplete(success) when given.
    static void saveText(const std::string& fileName, const std::string& text, const rt::Function& onComplete);
    // The image as PNG, ".png" added unless the name ends in it (any case).
    static void savePNG(const std::string& fileName, const Image& image, const rt::Function& onComplete);
    // Shows the error screen until the next scene loads.
    static void errorify(const std::string& error);

    // Whether a path given by data or scripts stays inside its folder.
    static bool isConfined(const std::string& path);

    static void describe(rt::ClassBuilder<FileSave>& c);

private:
    // Runs `decode` on the file's bytes and its full path; false after a trace
    // when the file is missing, too large or `decode` throws.
    static bool decodeData(const std::string& path,
                           const std::function<void(const uint8_t*, size_t, const std::string&)>& decode);
};
