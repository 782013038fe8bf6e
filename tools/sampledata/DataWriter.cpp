/*
 * Turns generated content into files under one root folder. text, lines and png convert their
 * input and hand it to bytes, the one place that makes parent folders, writes and counts a file.
 * list only records a path and a type in memory, and manifest writes those records out, so it
 * belongs after the last list call.
 */
#include "DataWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/media/BitmapData.h"
#include "platform/media/PngCodec.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Serializer.h"

namespace sampledata {

DataWriter::DataWriter(std::string root) : root_(std::move(root)) {}

void DataWriter::ensureFolder(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(root_ + "/" + path).parent_path());
}

void DataWriter::bytes(const std::string& path, const std::vector<uint8_t>& content) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureFolder(path);
    std::string full = root_ + "/" + path;
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    // A failed open leaves the stream in a failed state, so this one test covers the open and the
    // write, and files_ counts only files that passed it.
    if (!out) throw std::runtime_error("cannot write " + full);
    ++files_;
}

void DataWriter::text(const std::string& path, const std::string& content) {
    bytes(path, std::vector<uint8_t>(content.begin(), content.end()));
}

void DataWriter::lines(const std::string& path, const std::vector<std::string>& lines) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) joined += "\n";
        joined += lines[i];
    }
    text(path, joined);
}

void DataWriter::png(const std::string& path, const Image& image) {
    platform::media::BitmapData bitmap(image.width(), image.height(), true, 0);
    std::copy(image.pixels().begin(), image.pixels().end(), bitmap.data());
    bytes(path, platform::media::PngCodec::encode(bitmap));
}

void DataWriter::list(const std::string& path, const std::string& type) {
    std::lock_guard<std::mutex> lock(mutex_);
    listed_.emplace_back(path, type);
}

void DataWriter::manifest() {
    // Sorting makes the result independent of the order in which threads listed files. text ends
    // in bytes, which takes the mutex, so holding it across this method would deadlock.
    std::sort(listed_.begin(), listed_.end());
    auto records = rt::Array::make();
    for (const auto& [path, type] : listed_) {
        auto r = rt::AnonObject::make();
        r->set("id", path);
        r->set("path", path);
        r->set("type", type);
        records->push(r);
    }
    text("manifest", rt::Serializer::run(records));
}

}  // namespace sampledata
