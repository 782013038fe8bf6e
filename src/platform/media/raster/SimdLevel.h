#pragma once

// Which vector instructions the rasteriser's loops may use: SSE2 wherever
// the compiler targets it, AVX2 on x86-64 too, chosen while running.
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#define WG_RASTER_AVX2 1
#include <immintrin.h>
#endif
