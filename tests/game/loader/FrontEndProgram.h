#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationMain.h"
#include "AttributeSaving.h"
#include "com/brevant/Data.h"
#include "com/brevant/Engine.h"
#include "com/brevant/models/GameModel.h"
#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/Input.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/Scene.h"
#include "platform/backend/Application.h"
#include "platform/backend/LaunchOptions.h"
#include "platform/media/BitmapData.h"
#include "platform/events/JoystickEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FrameClock.h"
#include "platform/system/SharedObject.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "scripts/GameClasses.h"
#include "scripts/loader/Design_53_53_ANIMCreate.h"
#include "TestTempDir.h"

// The real program, headless, in this process, on a private copy of the
// generated sample data with its own storage folder. Tests and benchmarks
// write stores or replace data files before start() and then drive it frame
// by frame with keys and gamepad buttons as the window would deliver them.
class FrontEndProgram {
public:
    using Engine = com::brevant::Engine;
    using Script = com::brevant::behavior::Script;
    using Loader = scripts::Design_53_53_ANIMCreate;

    // Key codes of the controls the front end answers.
    static constexpr int SPACE = 32, ENTER = 13, BACKSPACE = 8, KEY_K = 75, KEY_W = 87, KEY_P = 80, KEY_Q = 81,
                         KEY_S = 83, KEY_C = 67, KEY_T = 84, KEY_Z = 90, SHIFT = 16, LEFT = 37, UP = 38, RIGHT = 39,
                         DOWN = 40;

    // The private copy and storage folder; call before start().
    void prepare() {
        rootTmp = std::make_unique<TestTempDir>("wg-frontend");
        root = rootTmp->path();
        std::filesystem::create_directories(root / "storage");
        std::filesystem::copy(std::string(WG_BINARY_DIR) + "/sample", root / "game",
                              std::filesystem::copy_options::recursive);
        storage = (root / "storage").string();
        platform::system::SharedObject::setStorageDirectory(storage);
    }

    void cleanUp() {
        stop();
        platform::system::SharedObject::setStorageDirectory("");
        rootTmp.reset();
    }

    // A data file of the copy, replaced (lists are written without a final line break).
    void writeData(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / "game/assets/data" / path).parent_path());
        std::ofstream(root / "game/assets/data" / path, std::ios::binary) << text;
    }
    std::string dataPath(const std::string& path) const { return (root / "game/assets/data" / path).string(); }

    // A sheet of columns x rows cells of `cell` pixels whose top-left pixel
    // tells the sheet (tag), the row and the column apart; `paint` fills each cell.
    void writeSheet(const std::string& path, int columns, int rows, int cell, uint32_t tag, uint32_t paint = 0) {
        auto im = platform::media::BitmapData::create(columns * cell, rows * cell, true, paint);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) im->setPixel32(c * cell, r * cell, marker(tag, r, c));
        auto bytes = im->encodePng();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    static uint32_t marker(uint32_t tag, int r, int c) { return 0xFF000000u | tag << 16 | r << 8 | c; }

    // Frame lists and sheets small enough to load in a few steps: two master
    // entries (rows rowA, rowB and rowC), a nolland row, a 2 x 3 grind sheet,
    // 32 board lines over two sheets and a bail list ending in a line break.
    // Every cell is painted in `paint` (a part colour, to see recolouring).
    void smallFrameData(uint32_t paint = 0) {
        writeData("animtext/master.txt", "animtext/t1.txt\nanimtext/t2.txt");
        writeData("animtext/t1.txt", "rowA\nrowB");
        writeData("animtext/t2.txt", "rowC");
        writeData("animtext/img_reg.txt", "anim/r1.png\nanim/r2.png");
        writeData("animtext/img_swi.txt", "anim/s1.png\nanim/s2.png");
        writeSheet(dataPath("anim/r1.png"), 32, 2, 75, 1, paint);
        writeSheet(dataPath("anim/r2.png"), 32, 1, 75, 2, paint);
        writeSheet(dataPath("anim/s1.png"), 32, 2, 75, 3, paint);
        writeSheet(dataPath("anim/s2.png"), 32, 1, 75, 4, paint);
        writeData("animtext/anim_nolland.txt", "rowA");
        writeSheet(dataPath("anim/anim_nolland.png"), 32, 1, 75, 5, paint);
        writeData("animtext/anim_grind_all.txt", "a_\nc_");
        writeData("animtext/anim_grind1.txt", "b\nd\ne");
        writeSheet(dataPath("anim/allgrind2.png"), 3, 2, 75, 6, paint);
        std::string boards;
        for (int b = 0; b < 32; ++b) {
            if (b) boards += '\n';
            boards += b == 31 ? "last" : "b";
        }
        writeData("animtext/anim_board.txt", boards);
        writeSheet(dataPath("board/b.png"), 20, 7, 50, 7, paint);
        writeSheet(dataPath("board/last.png"), 20, 7, 50, 8, paint);
        writeData("animtext/anim_bail.txt", "bailrow\n");
        writeSheet(dataPath("anim/bail_all.png"), 8, 1, 75, 9, paint);
    }

    static rt::Ref<rt::StringMap> map(const char* name) { return Script::getGameAttribute(name).stringMap(); }
    // The pixel at (x, y) of the frame under key, or 0 when the key is missing.
    static uint32_t frame(const char* mapName, const std::string& key, int x = 0, int y = 0) {
        auto m = map(mapName);
        auto im = m ? m->get(key).objectAs<platform::media::BitmapData>() : nullptr;
        return im ? im->getPixel32(x, y) : 0;
    }

    void start() {
        using platform::backend::Application;
        Engine::resetStatics();
        // Every start reads the game data afresh: its frame maps are filled in place.
        com::brevant::Data::reset();
        com::brevant::models::GameModel::instance = nullptr;
        previousDir = platform::system::FileSystem::workingDirectory();
        platform::system::FileSystem::setWorkingDirectory((root / "game").string());
        com::brevant::registerEngineClasses();
        registerRootClasses();
        scripts::registerGameClasses();
        platform::backend::LaunchOptions o;
        o.headless = true;
        o.frames = 1;
        o.storage = storage;
        Application::init(o);
        Application::createWindow(ApplicationMain::WIDTH, ApplicationMain::HEIGHT, ApplicationMain::FPS, 0, 0,
                                  ApplicationMain::TITLE, [] {
                                      if (const rt::Class* universal = rt::findClass("Universal"))
                                          rt::callStatic(*universal, "main", {});
                                  });
        engine = Engine::engine;
        started = true;
    }

    void stop() {
        if (!started) return;
        using platform::backend::Application;
        engine = nullptr;
        platform::system::Assets::unregisterAll();
        Application::reset();
        platform::system::FrameClock::useRealClock();
        platform::system::FileSystem::setWorkingDirectory(previousDir);
        Engine::resetStatics();
        com::brevant::Input::resetStatics();
        com::brevant::Data::reset();
        com::brevant::models::GameModel::instance = nullptr;
        started = false;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform::system::FrameClock::advanceFrame();
            engine->onUpdate(rt::Dynamic());
        }
    }
    // Runs frames until the scene is the given one (and its transition is over), at most `limit`.
    bool runUntilScene(int id, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (sceneID() == id && !Script::isTransitioning()) return true;
            frames(1);
        }
        return false;
    }
    int sceneID() const { return engine && engine->scene ? engine->scene->ID : -1; }

    void keyDown(int code) {
        com::brevant::Input::onKeyDown(platform::events::KeyboardEvent(platform::events::KeyboardEvent::KEY_DOWN,
                                                                       true, false, code, code));
    }
    void keyUp(int code) {
        com::brevant::Input::onKeyUp(platform::events::KeyboardEvent(platform::events::KeyboardEvent::KEY_UP, true,
                                                                     false, code, code));
    }
    // Down in one frame, up in the next, as a quick tap arrives.
    void tap(int code) {
        keyDown(code);
        frames(1);
        keyUp(code);
        frames(1);
    }
    void button(int device, int id, bool down) {
        using platform::events::JoystickEvent;
        JoystickEvent e(down ? JoystickEvent::BUTTON_DOWN : JoystickEvent::BUTTON_UP, false, false, device, id);
        if (down)
            com::brevant::Input::onJoyButtonDown(e);
        else
            com::brevant::Input::onJoyButtonUp(e);
    }

    // The loader behaviour on the loading scene's carrier actor.
    std::shared_ptr<Loader> loader() const {
        auto actors = Script::getActorsOfType(Script::getActorType(63)).array();
        for (int i = 0; actors && i < actors->length(); ++i) {
            auto a = actors->get(i).objectAs<com::brevant::models::Actor>();
            if (!a || !a->behaviors) continue;
            if (auto b = a->behaviors->find("ANIM_Create"))
                if (auto s = std::dynamic_pointer_cast<Loader>(b->script)) return s;
        }
        return nullptr;
    }

    rt::Dynamic game(const std::string& name) const { return Script::getGameAttribute(name); }
    static rt::Dynamic stored(const char* key, const char* store) { return AttributeSaving::loadData(key, store); }

    std::unique_ptr<TestTempDir> rootTmp;
    std::filesystem::path root;
    std::string storage;
    std::shared_ptr<Engine> engine;
    std::string previousDir;
    bool started = false;
};
