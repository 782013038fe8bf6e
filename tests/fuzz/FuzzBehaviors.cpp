#include <cstdint>
#include <memory>

#include "FuzzClasses.h"
#include "FuzzFiles.h"
#include "com/brevant/Engine.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/io/GameDataFolder.h"
#include "runtime/Array.h"
#include "runtime/TextError.h"

using com::brevant::io::GameDataFolder;

// The behaviour list (behaviors.xml): definitions and their attributes, with
// every class the game registers known. Each definition is then made a
// behaviour of a scene the way the engine makes one, its class found by name
// and its script made and given its attributes (its init is not run: that
// needs a whole scene).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    registerGameClassesOnce();
    putFuzzFile(GameDataFolder::BEHAVIORS_FILE, data, size);
    GameDataFolder folder(fuzzFolder());
    try {
        folder.loadBehaviors();
    } catch (const rt::TextError&) {
        return 0;
    }
    auto engine = std::make_shared<com::brevant::Engine>();
    engine->tasks = rt::Array::make();
    for (const auto& [id, templ] : folder.behaviors) {
        if (!templ) continue;
        rt::Ref<com::brevant::behavior::Behavior> b;
        try {
            b = com::brevant::behavior::Behavior::forOwner(*templ, nullptr, rt::Dynamic(), engine);
            b->initScript(true);
        } catch (const rt::TextError&) {
        }
        // The script and its behaviour hold each other; the engine's cleanup cuts
        // that for the behaviours it owns, and this one is owned by no engine.
        if (b) b->script = nullptr;
    }
    com::brevant::behavior::Script::resetStatics();
    com::brevant::Engine::resetStatics();
    return 0;
}
