#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "com/brevant/Engine.h"
#include "engine/scenes/HeadlessSample.h"

using com::brevant::Engine;

// GCC says so with __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define WG_SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WG_SOAK_UNDER_ASAN 1
#endif
#endif
#ifndef WG_SOAK_UNDER_ASAN
#define WG_SOAK_UNDER_ASAN 0
#endif

namespace {

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Scene after scene is torn down and built again, between the sample's loading
// scene and its yard, each one stepped and drawn: memory must not grow with the count.
TEST(EngineSoak, ThousandSceneSwitchesKeepMemoryFlat) {
    constexpr int SWITCHES = 1000;
    const int scenes[2] = {4, 5};
    long afterTenth = 0;
    long afterLast = 0;
    int reached = 0;
    testing::internal::CaptureStdout();
    {
        HeadlessSample game;
        for (int i = 1; game.engine && i <= SWITCHES; ++i) {
            if (!game.switchTo(scenes[i % 2])) break;
            game.frame();
            reached = i;
            if (i == 10) afterTenth = residentKiB();
        }
        afterLast = residentKiB();
    }
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(reached, SWITCHES) << "every switch lands in the scene it asked for";
    ASSERT_GT(afterTenth, 0);
    std::printf("resident memory: %ld KiB after 10 switches, %ld KiB after %d\n", afterTenth, afterLast, SWITCHES);
#if !WG_SOAK_UNDER_ASAN
    // Under the sanitizer freed memory sits in quarantine, so resident size
    // says nothing there; that build looks for bad accesses and leaks instead.
    EXPECT_LE(afterLast, afterTenth * 105 / 100);
#endif
}

}  // namespace
