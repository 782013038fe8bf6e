/*
 * Checks that GlSurface::isSoftwareRenderer tells CPU rasterisers from graphics hardware by the
 * renderer string alone.
 */
#include <gtest/gtest.h>

#include "platform/gl/GlSurface.h"

using platform::gl::GlSurface;

TEST(GlSurface, KnowsTheSoftwareRasterisers) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // "Mesa" occurs in both software and hardware names, so that word cannot decide the answer.
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                          Case{"Software Rasterizer", true}, Case{"Mesa swrast", true},
                          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false}, Case{"AMD Radeon RX 6600", false},
                          Case{"", false}})
        EXPECT_EQ(GlSurface::isSoftwareRenderer(c.renderer), c.software) << c.renderer;
}
