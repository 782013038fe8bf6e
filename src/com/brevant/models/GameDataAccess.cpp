/*
 * Finds the game-data holder by class name; a missing class, an empty result and an object of
 * another type all end in the same text error.
 */
#include "com/brevant/models/GameDataAccess.h"

#include "runtime/Object.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace com::brevant::models {

GameDataAccess& GameDataAccess::holder() {
    const rt::Class* data = rt::findClass("com.brevant.Data");
    rt::Dynamic held = data ? rt::callStatic(*data, "get", {}) : rt::Dynamic();
    auto* access = dynamic_cast<GameDataAccess*>(held.object().get());
    if (!access) throw rt::TextError("The game data is not loaded");
    return *access;
}

}  // namespace com::brevant::models
