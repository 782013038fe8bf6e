/*
 * Keeps recoloured copies of the game's pictures in a folder under the storage directory, beside a
 * text record of the six colours each copy carries. Reading takes a copy when its path is
 * confined, recorded and on disk, and falls back to the game's own picture otherwise or when
 * decoding throws. The record is read from disk again at each question, so no list is held in
 * memory between calls. Writing stores the picture first and its record second.
 */
#include "scripts/loader/LookPictures.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "DataUtils.h"
#include "FileSave.h"
#include "com/brevant/behavior/Script.h"
#include "platform/media/BitmapData.h"
#include "platform/media/PngCodec.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/SharedObject.h"
#include "runtime/Trace.h"

namespace scripts {

namespace {

// Rows shorter than eight are filled with zeros, which would read as black, so PALETTE_SIZES must
// match the colours listed. Column 0 repeats DEFAULTS. No colour stands in two rows, which
// recolour() relies on.
const int PALETTES[LookPictures::PARTS][8] = {
    {0xE1A989, 0x976A46, 0x654018, 0xFBD9A9, 0xC17053},
    {0x583806, 0xA37704, 0xDCC869, 0xDC7D4D, 0xB7BABD, 0x181409},
    {0xE1E6E3, 0x4A4945, 0x4CD726, 0x830D0D, 0x0F2BCA, 0xE9EC66},
    {0x6BA4E6, 0xA8A8A8, 0x232323, 0xD5C38C, 0x0B501C, 0x162F71},
    {0x252525, 0x6E5920, 0x27A305, 0xD11717, 0x2F4BE6, 0xE0E611},
    {0xD5AD2F, 0x00E14F, 0x27D1FF, 0xFF7FE3, 0xDFDFDF, 0xF0F014, 0xE1772D, 0x000099},
};

std::string withPng(const std::string& path) {
    // Only the copied tail is lowered: "a.PNG" stays as it is, while "a" becomes "a.png".
    std::string tail = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png" ? path : path + ".png";
}

std::string recordFile() { return LookPictures::folder() + "colors.txt"; }

// One line a picture: its path, then its six colours in hexadecimal.
std::map<std::string, LookPictures::Colors> records() {
    std::map<std::string, LookPictures::Colors> out;
    // With no record file the loop ends at once and the map is empty, so no copy counts.
    std::ifstream in(recordFile());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string path;
        LookPictures::Colors c{};
        if (!(words >> path)) continue;
        bool whole = true;
        // A line with fewer than six readable colours is dropped whole, and its picture then
        // counts as having no copy.
        for (int& v : c) whole = whole && static_cast<bool>(words >> std::hex >> v);
        if (whole) out[path] = c;
    }
    return out;
}

}  // namespace

const LookPictures::Colors LookPictures::DEFAULTS = {0xE1A989, 0x583806, 0xE1E6E3, 0x6BA4E6, 0x252525, 0xD5AD2F};
const int LookPictures::PALETTE_SIZES[PARTS] = {5, 6, 6, 6, 6, 8};

int LookPictures::paletteColor(int part, int position) {
    // Positions are checked against the row's own size: part 0 has five colours, so position 5
    // gives -1, not the filler zero.
    if (part < 0 || part >= PARTS || position < 0 || position >= PALETTE_SIZES[part]) return -1;
    return PALETTES[part][position];
}

std::string LookPictures::folder() { return platform::system::SharedObject::storageDirectory() + "/looks/"; }

LookPictures::Colors LookPictures::colorsOf(const std::string& path) {
    if (!FileSave::isConfined(path)) return DEFAULTS;
    auto all = records();
    auto found = all.find(path);
    // The same conditions as hasCopy(), so a record whose picture is gone answers with the default
    // colours.
    if (found == all.end() || !std::filesystem::is_regular_file(folder() + path)) return DEFAULTS;
    return found->second;
}

namespace {

// A copy without its record is one a failed write left behind: the data's picture holds.
bool hasCopy(const std::string& path) {
    return FileSave::isConfined(path) && records().count(path) &&
           std::filesystem::is_regular_file(LookPictures::folder() + path);
}

void traceCopyFault(const std::exception& e) {
    rt::traceHere(std::string("ERROR: ") + e.what() + "; the game's own picture is used");
}

}  // namespace

LookPictures::Image LookPictures::read(const std::string& path) {
    if (hasCopy(path)) {
        try {
            return platform::media::BitmapData::fromPngFile(folder() + path);
        } catch (const std::exception& e) {
            traceCopyFault(e);
        }
    }
    return DataUtils::getImageData(path);
}

bool LookPictures::readRows(const std::string& path, int bandRows,
                            const std::function<void(const Image& rows, int top)>& onRows) {
    if (hasCopy(path)) {
        try {
            // Bands may already have been handed on when this throws; the fallback then starts
            // again at the top, so onRows must be able to start over.
            platform::media::PngCodec::decodeFileRows(folder() + path, bandRows, onRows);
            return true;
        } catch (const std::exception& e) {
            traceCopyFault(e);
        }
    }
    return FileSave::getImageRows(FileSave::DATA_FOLDER + path, bandRows, onRows);
}

void LookPictures::recolour(const Image& image, const Colors& from, const Colors& to, unsigned partMask) {
    // The swaps run in turn on one picture, so a new colour equal to a later part's old one would
    // be swapped again. A mask of 5 swaps parts 0 and 2.
    for (int k = 0; k < PARTS; ++k)
        if (partMask & (1u << k)) com::brevant::behavior::Script::imageSwapColor(image, from[k], to[k]);
}

bool LookPictures::write(const std::string& path, const Image& image, const Colors& colors) {
    std::string name = withPng(path);
    try {
        // Thrown inside the try, so a bad name or missing picture ends like a failed write:
        // traced, reported and false.
        if (!FileSave::isConfined(name) || !image) throw std::runtime_error("cannot keep a picture named " + name);
        std::filesystem::create_directories(std::filesystem::path(folder() + name).parent_path());
        auto bytes = image->encodePng();
        platform::system::AtomicFile::write(folder() + name,
                                            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // The record file is rewritten whole, so the other pictures' lines are read back first.
        auto all = records();
        all[name] = colors;
        std::ostringstream text;
        for (const auto& [p, c] : all) {
            // Colours go out in hexadecimal without leading zeros, 0x000099 as "99", which
            // records() reads back the same.
            text << p << std::hex;
            for (int v : c) text << ' ' << v;
            text << std::dec << '\n';
        }
        try {
            platform::system::AtomicFile::write(recordFile(), text.str());
        } catch (...) {
            // Without its record the copy would carry unknown colours: the data's picture holds instead.
            std::error_code ec;
            std::filesystem::remove(folder() + name, ec);
            throw;
        }
        return true;
    } catch (const std::exception& e) {
        rt::traceHere(std::string("ERROR: ") + e.what());
        FileSave::errorify(e.what());
        return false;
    }
}

void LookPictures::clear() {
    std::error_code ec;
    // The record lies in this folder too, so copies and colours go together.
    std::filesystem::remove_all(folder(), ec);
}

}  // namespace scripts
