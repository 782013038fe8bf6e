// Throughput of writing and reading a large store: a data object holding
// arrays of 10,000 mixed values each.
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Serializer.h"
#include "runtime/StringMap.h"
#include "runtime/Unserializer.h"

#include <benchmark/benchmark.h>

namespace {

// Builds one large value and times turning it into text and back. largeStore() gathers eight lists
// from mixedArray() and a string map into one object; the writing run serialises that object on
// each pass, while the reading run serialises it once beforehand and times only the parsing. The
// seed shifts which kind of value comes first: with seed 3, index 0 takes case 3 and index 5 takes
// case 0.
rt::Dynamic mixedArray(int seed) {
    auto a = rt::Array::make();
    for (int i = 0; i < 10000; ++i) {
        switch ((i + seed) % 8) {
        case 0: a->push(i * 37 - 5000); break;
        case 1: a->push(i * 0.173 + seed); break;
        case 2: a->push("tag" + std::to_string(i % 50)); break;  // repeats become string references
        case 3: a->push("unique text " + std::to_string(i) + " with spaces"); break;
        case 4: a->push(rt::Dynamic()); break;
        case 5: a->push(i % 3 == 0); break;
        case 6: a->push(rt::Dynamic(rt::AnonObject::make({{"x", i}, {"y", i * 0.5}}))); break;
        default: a->push(0); break;
        }
    }
    return rt::Dynamic(a);
}

rt::Dynamic largeStore() {
    auto data = rt::AnonObject::make();
    for (int k = 0; k < 8; ++k) data->set("list" + std::to_string(k), mixedArray(k));
    auto map = rt::StringMap::make();
    // The 1,000 keys all differ, but the values cycle through 12 strings, control0 to control11,
    // so repeated text occurs here too.
    for (int k = 0; k < 1000; ++k) map->set("button" + std::to_string(k), "control" + std::to_string(k % 12));
    data->set("_joyControlMap", rt::Dynamic(map));
    return rt::Dynamic(data);
}

void BM_SerializeLargeStore(benchmark::State& state) {
    rt::Dynamic store = largeStore();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = rt::Serializer::run(store);
        // The store does not change between passes, so the last size stands for every pass in the
        // byte count below.
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerializeLargeStore)->Unit(benchmark::kMillisecond);

void BM_UnserializeLargeStorePlain(benchmark::State& state) {
    std::string text = rt::Serializer::run(largeStore());
    for (auto _ : state) {
        rt::Dynamic v = rt::Unserializer::runPlain(text);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_UnserializeLargeStorePlain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
