#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/Object.h"

// Statics only: registers the application package and opens the window whose
// completion starts the game.
class ApplicationMain : public rt::Object {
public:
    static constexpr int WIDTH = 1024;
    static constexpr int HEIGHT = 704;
    static constexpr int FPS = 65;
    static constexpr const char* TITLE = "WheelgustDEMO";

    static void main();
    // Runs once the window and stage exist.
    static void onWindowReady();
    static void registerClass();

    // The whole process start: registration, static initialisers, main, and an
    // escaped error shown as "Error" with exit code -1. Returns the exit code.
    // registerGame adds the game layer's classes, which live above the engine.
    // A program option of the layers above the engine: its exact argument and one line of help.
    struct ProgramOption {
        std::string argument;
        std::string help;
    };
    // Parses the command line ("--help" prints every option and returns 0; an
    // option nobody knows is an error naming it, returning 2), then starts.
    static int run(int argc, char** argv, const std::function<void()>& registerGame = {},
                   const std::vector<ProgramOption>& gameOptions = {});
    static std::string help(const std::vector<ProgramOption>& gameOptions);

private:
    static void startRoot();
    static void installAssetLibrary();
};
