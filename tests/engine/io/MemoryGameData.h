/*
 * Supplies reader tests with game data and input without touching the disk. A test fills the
 * public maps first and then passes the object wherever game data access is expected; lookups
 * search those maps and leave them unchanged. The free functions prepare the other inputs, parsing
 * XML text to its root element or packing tile-layer records into bytes. The packing has to stay
 * in step with the layout that Scene::readRawLayers consumes.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/brevant/models/GameDataAccess.h"
#include "com/brevant/models/Resource.h"
#include "runtime/Xml.h"

// Game files and resources held in memory, for reader tests.
class MemoryGameData : public com::brevant::models::GameDataAccess {
public:
    // An unknown path gives nullopt, which callers can tell apart from a stored but empty file.
    std::optional<std::string> readText(const std::string& path) override {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return std::string(it->second.begin(), it->second.end());
    }
    std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path) override {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    // Uses find instead of operator[], so asking for an unknown id returns null without adding an
    // entry.
    std::shared_ptr<com::brevant::models::Resource> getResource(int id) override {
        auto it = resources.find(id);
        return it == resources.end() ? nullptr : it->second;
    }
    bool noPhysics() const override { return simpleMode; }

    void putText(const std::string& path, const std::string& text) { files[path].assign(text.begin(), text.end()); }

    std::map<std::string, std::vector<std::uint8_t>> files;
    std::map<int, std::shared_ptr<com::brevant::models::Resource>> resources;
    bool simpleMode = true;
};

// The root element of an XML text.
inline rt::Xml xmlRoot(const std::string& text) { return rt::Xml::parse(text, "test.xml").firstElement(); }

// Big-endian bytes of a tile-layer file: record lengths, then each record's id, z-order and runs.
struct ScnRun {
    // Each field is written as 16 bits, so a run takes 8 bytes and values outside -32768 to 32767
    // do not survive.
    int flags, tileset, tile, count;
};
struct ScnRecord {
    int id, z;
    std::vector<ScnRun> runs;
};

// Converts to unsigned first so that shifting a negative number simply yields its two's complement
// bytes: -20 becomes FF FF FF EC.
inline void putInt(std::vector<std::uint8_t>& out, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(u >> shift));
}

inline void putShort(std::vector<std::uint8_t>& out, int v) {
    auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
    out.push_back(static_cast<std::uint8_t>(u));
}

inline std::vector<std::uint8_t> scnBytes(const std::vector<ScnRecord>& records) {
    std::vector<std::uint8_t> out;
    // A length counts the 8 bytes of id and z-order plus 8 per run, but not itself: two runs give
    // 24.
    for (const auto& r : records) putInt(out, static_cast<std::int32_t>(8 + 8 * r.runs.size()));
    for (const auto& r : records) {
        putInt(out, r.id);
        putInt(out, r.z);
        for (const auto& run : r.runs) {
            putShort(out, run.flags);
            putShort(out, run.tileset);
            putShort(out, run.tile);
            putShort(out, run.count);
        }
    }
    return out;
}
