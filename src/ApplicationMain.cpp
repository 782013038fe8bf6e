/*
 * Takes the program from its command line to a running game. run() checks the options, registers
 * the classes, runs the static initialisers and calls main(), which opens the window with
 * onWindowReady() as its callback. That callback prepares the stage, the working directory and the
 * asset library, then startRoot() hands over to the game's root. Exceptions that reach run()
 * during the start become a message box and exit code -1, and the engine's statics are reset
 * afterwards either way.
 */
#include "ApplicationMain.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "DefaultAssetLibrary.h"
#include "DocumentClass.h"
#include "Universal.h"
#include "RootClasses.h"
#include "com/brevant/Engine.h"
#include "com/brevant/EngineClasses.h"
#include "platform/backend/Application.h"
#include "platform/backend/LaunchOptions.h"
#include "platform/backend/WindowFlags.h"
#include "platform/display/Stage.h"
#include "platform/system/AssetLibrary.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"
#include "runtime/Class.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

using platform::backend::Application;
using platform::backend::WindowFlags;

void ApplicationMain::main() {
    Application::registerPackage("Brevant", "WheelgustDEMO", "com.yourcompany.gamename", "1.0");
    Application::createWindow(WIDTH, HEIGHT, FPS, 0x000000,
                              WindowFlags::HARDWARE | WindowFlags::VSYNC | WindowFlags::ALLOW_SHADERS, TITLE,
                              onWindowReady);
}

void ApplicationMain::onWindowReady() {
    if (auto stage = Application::stage()) {
        stage->align = platform::display::Stage::ALIGN_TOP_LEFT;
        stage->scaleMode = platform::display::Stage::SCALE_NO_SCALE;
    }
    try {
        using platform::system::FileSystem;
        // Relative paths resolve against the working directory, so moving it beside the executable
        // lets the game find its data wherever it was launched from.
        FileSystem::setWorkingDirectory(FileSystem::directory(FileSystem::executablePath()));
    } catch (...) {
        // Staying in the current folder is fine: the data may be there.
    }
    // The library goes first: a problem with the asset list throws here, before any root object
    // has been created.
    installAssetLibrary();
    startRoot();
}

void ApplicationMain::installAssetLibrary() {
    DefaultAssetLibrary::install();
    // Without a readable asset list no game file can be found: stop here, naming the list.
    auto library = std::dynamic_pointer_cast<DefaultAssetLibrary>(platform::system::Assets::getLibrary("default"));
    // The cast gives null when another kind of library is registered as "default", and the check
    // is then skipped.
    if (library && !library->manifestProblem().empty()) throw rt::TextError(library->manifestProblem());
}

void ApplicationMain::startRoot() {
    // A registered Universal class with a static main takes over the start completely;
    // DocumentClass is created only when there is none.
    const rt::Class* universal = rt::findClass("Universal");
    bool hasMain = false;
    if (universal)
        for (const std::string& name : universal->staticNames()) hasMain = hasMain || name == "main";
    if (hasMain) {
        rt::callStatic(*universal, "main", {});
        return;
    }
    auto made = rt::createInstance("DocumentClass");
    auto display = std::dynamic_pointer_cast<platform::display::DisplayObject>(made);
    auto root = Application::root();
    // Only a display object can join the root, so an instance of another type is dropped here
    // without an error.
    if (root && display) root->addChild(display);
}

void ApplicationMain::registerClass() {
    rt::Class* cls = rt::classForType(typeid(ApplicationMain));
    // A name that is already set marks the class as registered, which makes a second call
    // harmless.
    if (!cls->name().empty()) return;
    cls->setName("ApplicationMain");
    rt::addClassName(cls);
    cls->addStaticMethod(rt::StaticMethodInfo{"main", [](const rt::Args&) {
                                                  main();
                                                  // main() returns nothing, so a caller by name
                                                  // receives a null value.
                                                  return rt::Dynamic();
                                              }});
}

std::string ApplicationMain::help(const std::vector<ProgramOption>& gameOptions) {
    std::vector<ProgramOption> all = {
        {"--headless", "no window and no audio device; a virtual clock of 1000/65 ms a frame"},
        {"--frames N", "stop after N frames"},
        {"--screenshot FILE", "write the last frame as a PNG file"},
        {"--storage DIR", "where saved data goes"},
        {"--display-size WxH", "the display size a headless run reports"},
        {"-livereload", "re-read the asset list when it changes"},
    };
    all.insert(all.end(), gameOptions.begin(), gameOptions.end());
    // Added after the game's options so that it closes the list.
    all.push_back({"--help", "print this help and exit"});
    std::string text = std::string("Usage: ") + TITLE + " [options]\nRuns the game on the data beside the program.\n";
    for (const auto& o : all) {
        std::string name = "  " + o.argument;
        // Pads the option column to 24 characters, or to two more than a longer name needs. "
        // --frames N" has 12 characters and grows to 24; a name of 30 grows to 32, so the help
        // text never touches it.
        name.resize(std::max<std::size_t>(name.size() + 2, 24), ' ');
        text += name + o.help + "\n";
    }
    return text;
}

int ApplicationMain::run(int argc, char** argv, const std::function<void()>& registerGame,
                         const std::vector<ProgramOption>& gameOptions) {
    platform::backend::LaunchOptions options;
    try {
        options = platform::backend::LaunchOptions::parse(argc, argv);
    } catch (const rt::TextError& e) {
        std::fprintf(stderr, "%s\n%s\n", e.what(), platform::backend::LaunchOptions::usage());
        return 2;
    }
    // Whatever the platform did not take must be one of the program's own options.
    for (const std::string& arg : options.programArgs) {
        // Help has a pass of its own, so it wins over an unknown option that precedes it: "--bogus
        // --help" prints the help and returns 0.
        if (arg == "--help") {
            std::fputs(help(gameOptions).c_str(), stdout);
            return 0;
        }
    }
    for (const std::string& arg : options.programArgs) {
        bool known = arg == "-livereload";
        // The whole argument is compared, so a game option matches only when it is typed exactly
        // as declared.
        for (const auto& o : gameOptions) known = known || arg == o.argument;
        if (!known) {
            std::fprintf(stderr, "Unknown option: %s\n%s", arg.c_str(), help(gameOptions).c_str());
            return 2;
        }
    }
    int status = 0;
    try {
        Application::init(options);
        // Classes are registered before the initialisers and main() run, because startRoot() later
        // finds its classes by name.
        com::brevant::registerEngineClasses();
        registerRootClasses();
        // The default argument is an empty function, and calling one would throw.
        if (registerGame) registerGame();
        rt::runStaticInitializers();
        main();
    } catch (const std::exception& e) {
        Application::showMessageBox("Error", e.what());
        status = -1;
    } catch (...) {
        Application::showMessageBox("Error", "Unknown error");
        status = -1;
    }
    // The scene's actors, behaviours and listeners hold one another: the engine
    // lets them go before the process ends, on every way out.
    try {
        com::brevant::Engine::resetStatics();
    } catch (const std::exception& e) {
        // A failure while stopping is only reported; the exit code keeps the result of the start.
        std::fprintf(stderr, "Stopping the engine: %s\n", e.what());
    }
    return status;
}
