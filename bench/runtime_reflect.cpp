// By-name access is on the per-step path of every behaviour (getValue,
// setValue, say); these keep an eye on its cost.
#include <benchmark/benchmark.h>

#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"

namespace {

// Times access by string to a small registered object: reading a field, writing one and calling a
// method, plus a separate run that turns a float into text. The by-name runs get their object from
// probe(), which registers the class first, so that cost stays outside the timed loops. The
// strings used in the loops must match those given in describe.
class Probe : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Probe>& c) {
        c.name("bench.Probe")
            .field("_first", &Probe::_first)
            .field("_HEIGHT", &Probe::_HEIGHT)
            .field("_SPEED", &Probe::_SPEED)
            .field("_STATE", &Probe::_STATE)
            .method("_customEvent_bail", &Probe::_customEvent_bail);
    }
    int _first = 0;
    double _HEIGHT = 0;
    double _SPEED = 0;
    std::string _STATE;
    int bails = 0;
    void _customEvent_bail() { ++bails; }
};

rt::Ref<Probe> probe() {
    rt::registerClass<Probe>();
    return std::make_shared<Probe>();
}

void BM_GetFieldByName(benchmark::State& state) {
    auto p = probe();
    for (auto _ : state) benchmark::DoNotOptimize(rt::getField(p, "_SPEED"));
}
BENCHMARK(BM_GetFieldByName);

void BM_SetFieldByNameConverting(benchmark::State& state) {
    auto p = probe();
    // An int headed for a double field, so each pass includes the conversion.
    rt::Dynamic v(3);
    for (auto _ : state) rt::setField(p, "_HEIGHT", v);
}
BENCHMARK(BM_SetFieldByNameConverting);

void BM_CallMethodByName(benchmark::State& state) {
    auto p = probe();
    for (auto _ : state) rt::callMethod(p, "_customEvent_bail", {});
}
BENCHMARK(BM_CallMethodByName);

void BM_TextOfFloat(benchmark::State& state) {
    // In doubles this sum is 0.30000000000000004, not 0.3.
    rt::Dynamic v(0.1 + 0.2);
    for (auto _ : state) benchmark::DoNotOptimize(v.toText());
}
BENCHMARK(BM_TextOfFloat);

} // namespace

BENCHMARK_MAIN();
