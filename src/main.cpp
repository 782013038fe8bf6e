// The process entry: registers every class by name, runs the static
// initialisers in their fixed order, then ApplicationMain.main. An error that
// escapes is shown as "Error" and the process returns -1.
#include "ApplicationMain.h"
#include "physics/PhysicsClasses.h"
#include "scripts/GameClasses.h"
#include "scripts/InputProbe.h"
#include "scripts/tricks/RideProbe.h"

namespace {

void registerAboveEngine() {
    physics::registerPhysicsClasses();
    // The game's classes, the project settings among them, register last, so
    // their initialisers run after the engine's.
    scripts::registerGameClasses();
}

}  // namespace

int main(int argc, char** argv) {
    return ApplicationMain::run(argc, argv, registerAboveEngine,
                                {{scripts::InputProbe::ARGUMENT, "trace the controls bound to gamepad inputs (tests)"},
                                 {scripts::RideProbe::ARGUMENT, "trace the skater's tricks, grinds, masks and sounds (tests)"}});
}
