// Reading speed of the game data: a large tile-layer file and a large resource list.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "com/brevant/io/BigEndianReader.h"
#include "com/brevant/io/GameDataFolder.h"
#include "com/brevant/models/GameDataAccess.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/scene/Tile.h"
#include "com/brevant/models/scene/Tileset.h"
#include "runtime/Xml.h"

using namespace com::brevant;

namespace {

// Stands in for the data folder: text and byte lookups come back empty, and id 1 alone gives a
// resource, the tileset, which the benchmark must set before reading layers.
class BenchData : public models::GameDataAccess {
public:
    std::optional<std::string> readText(const std::string&) override { return std::nullopt; }
    std::optional<std::vector<std::uint8_t>> readBytes(const std::string&) override { return std::nullopt; }
    std::shared_ptr<models::Resource> getResource(int id) override { return id == 1 ? tileset : nullptr; }
    std::shared_ptr<models::scene::Tileset> tileset;
};

// Writes the most significant byte first, so 258 becomes 0, 0, 1, 2. The unsigned cast makes the
// shift of a negative value fill with zeros.
void putInt(std::vector<std::uint8_t>& out, std::int32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> shift));
}

// Keeps the low 16 bits in two's complement, high byte first: -1 becomes two bytes of 255.
void putShort(std::vector<std::uint8_t>& out, int v) {
    auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
    out.push_back(static_cast<std::uint8_t>(u));
}

// 4 layers of 200 x 200 tiles, with short runs so the reader does real work per run.
std::vector<std::uint8_t> bigScene(int layers, int side) {
    // Records are built apart from the output because all their sizes must be written before the
    // first record's bytes.
    std::vector<std::vector<std::uint8_t>> records;
    for (int l = 0; l < layers; ++l) {
        std::vector<std::uint8_t> r;
        putInt(r, l + 1);
        putInt(r, l);
        int cells = side * side;
        // A run is four shorts, 8 bytes, and c advances by its length, not by one. Lengths cycle
        // from 1 to 7, so seven runs cover 28 cells, and the loop ends with the first run that
        // reaches or passes the last cell. With a side of 200 that takes 10,002 runs, or 80,024
        // bytes a record with its two leading ints.
        for (int c = 0, i = 0; c < cells; ++i) {
            int count = 1 + (i % 7);
            putShort(r, i % 3 == 0 ? -(i % 256) : i % 256);
            // Every fifth run carries -1; the others carry 1, the one id that getResource answers.
            putShort(r, i % 5 == 0 ? -1 : 1);
            // Stays within 0 to 3, the ids of the four tiles the benchmark puts in the tileset.
            putShort(r, i % 4);
            putShort(r, count);
            c += count;
        }
        records.push_back(std::move(r));
    }
    std::vector<std::uint8_t> out;
    // The size table takes 4 bytes a layer, and the records follow in the same order.
    for (const auto& r : records) putInt(out, static_cast<std::int32_t>(r.size()));
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

void BM_ReadTileLayers(benchmark::State& state) {
    const int side = 200, layers = 4;
    BenchData data;
    // The tileset starts without tiles because each tile's constructor takes the tileset itself;
    // they are added afterwards. Tile 1 alone gets two durations.
    data.tileset = std::make_shared<models::scene::Tileset>(1, 0, "T", 2, 2, 32, 32,
                                                            std::vector<std::shared_ptr<models::scene::Tile>>{});
    for (int t = 0; t < 4; ++t)
        data.tileset->tiles.push_back(std::make_shared<models::scene::Tile>(
            t, t == 0 ? 0 : -1, "", 0, t == 1 ? std::vector<int>{100, 100} : std::vector<int>{0}, nullptr,
            std::nullopt, data.tileset));
    // Encoded once, outside the timed loop. Each iteration makes a new scene and a new reader, so
    // it reads the same bytes from the start.
    auto bytes = bigScene(layers, side);
    for (auto _ : state) {
        models::Scene scene(1, "Bench");
        scene.sceneWidth = scene.sceneHeight = side * 32;
        scene.tileWidth = scene.tileHeight = 32;
        io::BigEndianReader reader(bytes, "bench.scn");
        auto table = scene.readRawLayers(data, reader, layers);
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    // Counts 160,000 cells an iteration; the rate flag divides the total by the elapsed time.
    state.counters["cells"] = benchmark::Counter(static_cast<double>(layers * side * side) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadTileLayers)->Unit(benchmark::kMillisecond);

// Cycles through four kinds of resource, so 2000 entries give 500 of each. Ids start at 1 and are
// unique across the kinds.
std::string bigResourceList(int count) {
    std::string xml = "<resources>";
    for (int i = 0; i < count; ++i) {
        std::string id = std::to_string(i + 1);
        switch (i % 4) {
        case 0:
            xml += "<sprite id=\"" + id + "\" name=\"S" + id + "\" width=\"32\" height=\"32\" defaultAnimation=\"0\">"
                   "<anim id=\"0\" name=\"A\" width=\"64\" height=\"32\" originx=\"16\" originy=\"16\" numframes=\"2\" "
                   "across=\"2\" down=\"1\" loop=\"true\" sync=\"false\" durations=\"100,100\">"
                   "<poly id=\"0\" gid=\"0\" sensor=\"false\" data=\"4,0,0,32,0,32,32,0,32\" density=\"1\" fric=\"0\" rest=\"0\"/>"
                   "</anim></sprite>";
            break;
        case 1:
            // Every actor points to sprite 1, which exists because the first entry, at i = 0, is a
            // sprite with that id.
            xml += "<actor id=\"" + id + "\" name=\"A" + id + "\" sprite=\"1\" gid=\"3\" physicsMode=\"1\" ascale=\"true\" "
                   "pausable=\"true\" fixedrot=\"false\" bodytype=\"2\" ldamp=\"0\" adamp=\"0\" fric=\"0\" rest=\"0\" "
                   "mass=\"1\" inertia=\"1\" ignoreg=\"false\" continuous=\"false\" eventsnippetid=\"\"><snippets>"
                   "<s id=\"4\" enabled=\"true\"><a id=\"1\" val=\"3\"/><a id=\"2\" val=\"\" list=\"1\">"
                   "<text order=\"0\" value=\"x\"/></a></s></snippets></actor>";
            break;
        case 2:
            xml += "<background id=\"" + id + "\" name=\"B" + id + "\" dx=\"0\" dy=\"0\" xpf=\"1\" ypf=\"1\" numframes=\"1\" "
                   "durations=\"0\" repeats=\"false\"/>";
            break;
        // Takes the remainder 3. The second tile has two durations, the first only one.
        default:
            xml += "<tileset id=\"" + id + "\" name=\"T" + id + "\" across=\"2\" down=\"2\" tw=\"32\" th=\"32\">"
                   "<tile id=\"0\" collision=\"0\" data=\"\" frames=\"0\" durations=\"0\"/>"
                   "<tile id=\"1\" collision=\"-1\" data=\"\" frames=\"1\" durations=\"100,100\"/></tileset>";
        }
    }
    return xml + "</resources>";
}

void BM_ReadResourceList(benchmark::State& state) {
    // The list is made before timing starts. Both the XML parse and the building of resources from
    // its root are timed, so the byte rate covers the two together.
    const std::string text = bigResourceList(2000);
    for (auto _ : state) {
        auto root = rt::Xml::parse(text, "resources.xml").firstElement();
        auto resources = io::GameDataFolder::readResourceList(root);
        benchmark::DoNotOptimize(resources);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadResourceList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
