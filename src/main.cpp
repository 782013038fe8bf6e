// The process entry. Until the engine's start-up takes over, it opens the
// window with the game's settings and shows a small moving square, which is
// enough to check the platform end to end.
#include <cstdio>
#include <exception>
#include <memory>

#include "platform/backend/Application.h"
#include "platform/backend/LaunchOptions.h"
#include "platform/backend/WindowFlags.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "runtime/TextError.h"

namespace {

using platform::backend::Application;
using platform::backend::WindowFlags;

void showDemo() {
    auto square = std::make_shared<platform::display::Sprite>();
    square->graphics()->beginFill(0x2A9D8F);
    square->graphics()->drawRect(0, 0, 128, 128);
    square->graphics()->endFill();
    square->x = 448;
    square->y = 288;
    Application::root()->addChild(square);
    auto frame = std::make_shared<int>(0);
    square->addEventListener(platform::events::Event::ENTER_FRAME,
                             platform::events::makeListener([square, frame](platform::events::Event&) {
                                 square->rotation = (*frame)++ % 360;
                             }));
}

}  // namespace

int main(int argc, char** argv) {
    platform::backend::LaunchOptions options;
    try {
        options = platform::backend::LaunchOptions::parse(argc, argv);
    } catch (const rt::TextError& e) {
        std::fprintf(stderr, "%s\n%s\n", e.what(), platform::backend::LaunchOptions::usage());
        return 2;
    }
    try {
        Application::init(options);
        Application::registerPackage("Brevant", "WheelgustDEMO", "com.yourcompany.gamename", "1.0");
        Application::createWindow(1024, 704, 65, 0x000000,
                                  WindowFlags::HARDWARE | WindowFlags::VSYNC | WindowFlags::ALLOW_SHADERS,
                                  "WheelgustDEMO", showDemo);
    } catch (const std::exception& e) {
        Application::showMessageBox("Error", e.what());
        return -1;
    }
    return 0;
}
