#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::backend {

// The platform's own command-line options. Everything else is kept, in
// order, for the program (System::args), e.g. the game's "-livereload".
class LaunchOptions {
public:
    bool headless = false;
    // Stop after this many frames; 0 runs until the program quits.
    int64_t frames = 0;
    std::string screenshot;
    std::string storage;
    // The display the headless backend pretends to have.
    int displayWidth = 1280;
    int displayHeight = 720;
    std::vector<std::string> programArgs;

    // Parses the arguments after the program name; a bad or missing option
    // value throws rt::TextError naming the option.
    static LaunchOptions parse(const std::vector<std::string>& args);
    static LaunchOptions parse(int argc, char** argv);

    static const char* usage();
};

}  // namespace platform::backend
