/*
 * Names the window options as bits, so that several of them fit into one int.
 */
#pragma once

namespace platform::backend {

// Bits of the window flags passed to Application::createWindow.
struct WindowFlags {
    static constexpr int FULLSCREEN = 1;
    static constexpr int BORDERLESS = 2;
    static constexpr int RESIZABLE = 4;
    static constexpr int HARDWARE = 8;
    static constexpr int VSYNC = 16;
    static constexpr int HW_AA = 32;
    // 96 is 32 + 64, so a test of the HW_AA bit holds for this value too.
    static constexpr int HW_AA_HIRES = 96;
    static constexpr int ALLOW_SHADERS = 128;
    static constexpr int REQUIRE_SHADERS = 256;
    static constexpr int DEPTH_BUFFER = 512;
    static constexpr int STENCIL_BUFFER = 1024;
};

}  // namespace platform::backend
