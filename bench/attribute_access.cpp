// Attribute access by display name through an actor: one behaviour reads and
// writes an attribute of another behaviour of the same actor with getValue and
// setValue, the path the game's behaviours take hundreds of times a step.
// Goal: at most 150 ns per access.
#include <benchmark/benchmark.h>

#include <memory>

#include "com/brevant/Engine.h"
#include "com/brevant/behavior/ActorScript.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/models/Actor.h"
#include "engine/scenes/HeadlessSample.h"
#include "runtime/ClassBuilder.h"
#include "runtime/StringMap.h"

using com::brevant::behavior::ActorScript;
using com::brevant::behavior::Behavior;
using com::brevant::models::Actor;

namespace {

class Holder : public ActorScript {
public:
    using ActorScript::ActorScript;
    double height = 0;
    double speed = 0;
    bool grinding = false;
    // Each attribute is registered under its field name and its display name, and the two
    // benchmarks depend on this: the read asks for "HEIGHT", the display name, while the write
    // uses "_HEIGHT", the field name. Both reach the same height member.
    static void describe(rt::ClassBuilder<Holder>& c) {
        c.name("bench.Holder")
            .base<ActorScript>()
            .factory(&ActorScript::create<Holder>)
            .attribute("_Speed", "Speed", &Holder::speed)
            .attribute("_isGrinding", "Is Grinding", &Holder::grinding)
            .attribute("_HEIGHT", "HEIGHT", &Holder::height);
    }
};

// Leaves reader null when no actor with behaviours turns up, so a benchmark must test it before
// use.
struct Fixture {
    HeadlessSample sample;
    rt::Ref<ActorScript> reader;

    Fixture() {
        // The behaviours below name their class only by the string "bench.Holder", so it is
        // registered before they are made.
        rt::registerClass<Holder>();
        sample.switchTo(5);
        rt::Ref<Actor> actor;
        if (sample.engine->allActors)
            for (const auto& a : sample.engine->allActors->values())
                if ((actor = std::dynamic_pointer_cast<Actor>(a)) && actor->behaviors) break;
        // The loop assigns actor before testing its behaviours, so without a match it can end on
        // an actor that has none; hence the second test.
        if (!actor || !actor->behaviors) return;
        rt::Dynamic self{rt::Ref<rt::Object>(actor)};
        // Both behaviours run the same class and differ in name: READER makes the calls and HOLDER
        // is their target, so each access crosses from one behaviour to another.
        for (const char* name : {"HOLDER", "READER"}) {
            auto b = std::make_shared<Behavior>(self, sample.engine, 900, name, "bench.Holder", true, false,
                                                rt::StringMap::make(), "actor", false);
            actor->behaviors->add(b);
            b->initScript();
            if (std::string(name) == "READER") reader = std::dynamic_pointer_cast<ActorScript>(b->script);
        }
    }
};

void BM_GetValueByDisplayName(benchmark::State& state) {
    Fixture f;
    if (!f.reader) {
        state.SkipWithError("no actor with behaviours in the demo scene");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(f.reader->getValue("HOLDER", "HEIGHT"));
}
BENCHMARK(BM_GetValueByDisplayName);

void BM_SetValueByFieldName(benchmark::State& state) {
    Fixture f;
    if (!f.reader) {
        state.SkipWithError("no actor with behaviours in the demo scene");
        return;
    }
    // The value grows with each write, so no write repeats the one before it.
    double v = 0;
    for (auto _ : state) f.reader->setValue("HOLDER", "_HEIGHT", v += 1);
}
BENCHMARK(BM_SetValueByFieldName);

}  // namespace

BENCHMARK_MAIN();
