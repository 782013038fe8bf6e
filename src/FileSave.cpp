/*
 * Reads text and images from the game's folders and writes text and PNG files under the data
 * folder. Both image readers go through decodeData, which checks the path and the claimed size
 * before handing the bytes to a decoder. savePNG encodes and then passes the bytes to saveText, so
 * one function does the path checks and the writing. Failures while saving are traced, shown on
 * the error screen and reported as false to the callback; failed reads are only traced and give a
 * fallback value.
 */
#include "FileSave.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string_view>
#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/graphics/G.h"
#include "com/brevant/models/Font.h"
#include "platform/media/BitmapData.h"
#include "platform/media/PngCodec.h"
#include "platform/system/Browser.h"
#include "platform/system/FileSystem.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

using platform::media::BitmapData;
using platform::system::FileSystem;

// Splits a path into its folder and file name, after dropping the characters
// a file name may not hold and folding back slashes and doubled slashes.
std::pair<std::string, std::string> subfoldPath(const std::string& path) {
    std::string p = path;
    auto replace = [&p](const std::string& from, const std::string& to) {
        // The search resumes behind the inserted text, so a replacement is not itself matched
        // again.
        for (size_t at = p.find(from); at != std::string::npos; at = p.find(from, at + to.size()))
            p.replace(at, from.size(), to);
    };
    for (const char* bad : {":", "*", "?", "\"", "<", ">", "|"}) replace(bad, "");
    replace("\\", "/");
    replace("//", "/");
    size_t start = p.find_first_not_of('/');
    // Leading slashes go, which makes the result relative; a path of nothing but slashes becomes
    // empty.
    p = start == std::string::npos ? std::string() : p.substr(start);
    size_t i = p.rfind('/');
    if (i == std::string::npos) return {"", p};
    // "/assets/data/a\b.txt" arrives here as "assets/data/a/b.txt" and splits into "assets/data/a"
    // and "b.txt".
    return {p.substr(0, i), p.substr(i + 1)};
}

namespace {

constexpr const char* MISSING = "ERROR: File does not exist at: ";

// The size a PNG header claims, read before anything is decoded; false for
// bytes that are no PNG at all (the decoder then says what is wrong).
bool pngSize(std::string_view bytes, long long& w, long long& h) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The first 24 bytes are the 8-byte signature, the 4-byte length and 4-byte type of the header
    // chunk, then width at 16 and height at 20. Shorter input is turned away so be32 cannot read
    // past the end.
    if (bytes.size() < 24 || !std::equal(signature, signature + 8, reinterpret_cast<const unsigned char*>(bytes.data())))
        return false;
    auto be32 = [&](size_t at) {
        long long v = 0;
        // The highest byte comes first: 0, 0, 1, 0 gives 256. The cast stops a byte of 0x80 or
        // more from being sign-extended, and long long keeps a full 32-bit value positive.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    w = be32(16);
    h = be32(20);
    return true;
}

std::string lower(std::string s) {
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void finish(const rt::Function& onComplete, bool success) {
    if (!onComplete.isNull()) onComplete({rt::Dynamic(success)});
}

std::string refusal(const std::string& fileName) {
    std::string text = "Refused to write outside ";
    text.append(FileSave::DATA_FOLDER).append(": ").append(fileName);
    return text;
}

// The callback comes last, after the trace and the request for the error screen.
void fail(const std::string& error, const rt::Function& onComplete) {
    rt::traceHere("ERROR: " + error);
    FileSave::errorify(error);
    finish(onComplete, false);
}

}  // namespace

bool FileSave::isConfined(const std::string& path) {
    std::string p = path;
    // Back slashes are folded first, so "..\x" is judged just like "../x" on every platform.
    std::replace(p.begin(), p.end(), '\\', '/');
    return FileSystem::isSafeRelativePath(p);
}

std::string FileSave::getText(const std::string& path) {
    std::string full = FileSystem::fullPath(path);
    // A path that is not confined gets the same trace as a missing file, and the file system is
    // not asked about it.
    if (!isConfined(path)) {
        rt::traceHere(MISSING + full);
        return "";
    }
    try {
        if (FileSystem::exists(full) && !FileSystem::isDirectory(full)) return FileSystem::readText(full);
    } catch (const std::exception& e) {
        rt::traceHere(std::string("ERROR: ") + e.what());
        return "";
    }
    rt::traceHere(MISSING + full);
    return "";
}

bool FileSave::decodeData(const std::string& path,
                          const std::function<void(const uint8_t*, size_t, const std::string&)>& decode) {
    std::string full = FileSystem::fullPath(path);
    if (!isConfined(path) || !FileSystem::exists(full) || FileSystem::isDirectory(full)) {
        rt::traceHere(MISSING + full);
        return false;
    }
    try {
        // The file's bytes are only read: decoded from where they were read into.
        auto file = FileSystem::readBytes(full);
        const std::vector<uint8_t>& data = file->bytes();
        std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
        long long w = 0, h = 0;
        // The sides are tested before the product, which is then at most 16384 * 16384. A
        // 4096x4096 image is exactly 1 << 24 pixels and passes; 5000x4000 is 20,000,000 and is
        // refused. Bytes without a PNG header skip the limits and go to the decoder.
        if (pngSize(bytes, w, h) && (w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE || w * h > MAX_IMAGE_PIXELS)) {
            rt::traceHere("ERROR: Image too large (" + std::to_string(w) + "x" + std::to_string(h) + ") at: " + full);
        } else {
            decode(data.data(), data.size(), full);
            return true;
        }
    } catch (const std::exception& e) {
        rt::traceHere(std::string("ERROR: ") + e.what());
    }
    // Reached after an oversized image or an exception, so those cases leave two traces.
    rt::traceHere(MISSING + path);
    return false;
}

FileSave::Image FileSave::getImage(const std::string& path) {
    Image image;
    bool read = decodeData(path, [&](const uint8_t* bytes, size_t size, const std::string& full) {
        image = BitmapData::fromPngBytes(bytes, size, full);
    });
    // The second test covers a decoder that returns null without throwing, which keeps the result
    // non-null.
    return read && image ? image : BitmapData::create(1, 1);
}

bool FileSave::getImageRows(const std::string& path, int bandRows, const RowSink& onRows) {
    return decodeData(path, [&](const uint8_t* bytes, size_t size, const std::string& full) {
        platform::media::PngCodec::decodeRows(bytes, size, full, bandRows, onRows);
    });
}

void FileSave::saveText(const std::string& fileName, const std::string& text, const rt::Function& onComplete) {
    // Cleaning alone would let ".." climb out of the data folder, so such a
    // name is refused before anything is touched.
    if (!isConfined(fileName)) {
        fail(refusal(fileName), onComplete);
        return;
    }
    std::string target = "/";
    target.append(DATA_FOLDER).append(fileName);
    auto parts = subfoldPath(target);
    std::string folder = parts.first, name = parts.second;
    // Checked again because cleaning can create a new "..": ".:." loses its colon and becomes
    // "..". A name ending in a slash leaves no file name and is refused too.
    if (name.empty() || !isConfined(folder + "/" + name)) {
        fail(refusal(fileName), onComplete);
        return;
    }
    try {
        if (!folder.empty() && !FileSystem::isDirectory(FileSystem::fullPath(folder)))
            FileSystem::createDirectory(FileSystem::fullPath(folder));
        // Temporary file renamed over the old one: a failed write leaves it whole.
        FileSystem::writeText(FileSystem::fullPath(folder + "/" + name), text);
    } catch (const std::exception& e) {
        fail(e.what(), onComplete);
        return;
    }
    finish(onComplete, true);
}

void FileSave::savePNG(const std::string& fileName, const Image& image, const rt::Function& onComplete) {
    std::string name = fileName;
    // The length test must come first, since size() - 4 would wrap around for shorter names.
    // "shot.PNG" stays as it is, "shot" becomes "shot.png".
    if (name.size() < 4 || lower(name.substr(name.size() - 4)) != ".png") name += ".png";
    if (!image) {
        fail("No image to save as " + name, onComplete);
        return;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes = image->encodePng();
    } catch (const std::exception& e) {
        fail(e.what(), onComplete);
        return;
    }
    // Building the string from a range keeps zero bytes, which PNG data contains. saveText also
    // takes over the callback, so it runs once.
    saveText(name, std::string(bytes.begin(), bytes.end()), onComplete);
}

// The text is not shown on the screen; fail traces it beforehand. Without an engine nothing
// happens.
void FileSave::errorify(const std::string&) {
    using com::brevant::Engine;
    Engine* engine = com::brevant::behavior::Script::theEngine();
    if (!engine) return;
    if (engine->whenMousePressedListeners)
        engine->whenMousePressedListeners->push(rt::Function([](const rt::Args&) {
            platform::system::Browser::openURL(AUTHOR_PAGE);
            return rt::Dynamic();
        }));
    // The task lives in the engine, so the engine outlives it.
    auto addScreen = rt::Function([engine](const rt::Args&) {
        Engine* e = engine;
        // The list is looked up when the task runs, not when it is queued, and may be null by
        // then.
        if (!e->whenDrawingListeners) return rt::Dynamic();
        auto font = std::make_shared<com::brevant::models::Font>(-1, -1, "Default Font", true);
        // The font is captured by shared pointer, so it is made once and lives as long as this
        // listener.
        e->whenDrawingListeners->push(rt::Function([font](const rt::Args& args) {
            auto g = args.empty() ? nullptr : args[0].objectAs<com::brevant::graphics::G>();
            if (!g) return rt::Dynamic();
            g->setFont(font);
            g->fillColor = 0xFFFFFF;
            g->strokeSize = 0;
            g->alpha = 1;
            g->fillRect(0, 0, Engine::screenWidth, 106);
            static const char* lines[] = {"Uh-oh! Something went really wrong", "with the External Data extension!",
                                          "Click anywhere on the screen to con-", "tact the author, Quenmoor.",
                                          "See Log Viewer for error details."};
            // The lines start at y 8, 28, 48, 68 and 88, inside the band of height 106 filled
            // above.
            for (int i = 0; i < 5; ++i) g->drawString(lines[i], 8, 8 + 20 * i);
            return rt::Dynamic();
        }));
        return rt::Dynamic();
    });
    com::brevant::behavior::Script::runLater(20, addScreen, rt::Dynamic());
}

void FileSave::describe(rt::ClassBuilder<FileSave>& c) {
    c.name("FileSave")
        .staticMethod("getText", &FileSave::getText)
        .staticMethod("getImage", &FileSave::getImage)
        .staticMethod("saveText", &FileSave::saveText)
        .staticMethod("savePNG", &FileSave::savePNG)
        .staticMethod("errorify", &FileSave::errorify);
}
