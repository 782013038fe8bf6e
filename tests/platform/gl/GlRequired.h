#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

// Where no OpenGL context can be made a GL test is skipped, unless the run
// sets WG_REQUIRE_GL (CI does, having installed a software GL): there a
// missing context is a fault, and the test fails saying so.
#define WG_SKIP_WITHOUT_GL(why)                                                        \
    do {                                                                               \
        if (std::getenv("WG_REQUIRE_GL")) FAIL() << why << ", and WG_REQUIRE_GL is set"; \
        GTEST_SKIP() << why;                                                           \
    } while (0)
