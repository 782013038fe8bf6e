// Preloaded into the game for bench/window_ride.sh: notes the wall-clock and
// process CPU time of every frame shown (SDL_UpdateWindowSurface or
// SDL_GL_SwapWindow) and writes them, one frame a line in nanoseconds, to the
// file named by WG_PRESENT_LOG when the program ends.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { PRESENT_CLOCK_CAPACITY = 1 << 20 };

static long long presentClockWall[PRESENT_CLOCK_CAPACITY];
static long long presentClockCpu[PRESENT_CLOCK_CAPACITY];
static int presentClockCount;

static long long presentClockNs(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void presentClockNote(void) {
    if (presentClockCount >= PRESENT_CLOCK_CAPACITY) return;
    presentClockWall[presentClockCount] = presentClockNs(CLOCK_MONOTONIC);
    presentClockCpu[presentClockCount] = presentClockNs(CLOCK_PROCESS_CPUTIME_ID);
    ++presentClockCount;
}

int SDL_UpdateWindowSurface(void* window) {
    static int (*next)(void*);
    if (!next) next = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    int result = next(window);
    presentClockNote();
    return result;
}

void SDL_GL_SwapWindow(void* window) {
    static void (*next)(void*);
    if (!next) next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    next(window);
    presentClockNote();
}

__attribute__((destructor)) static void presentClockWrite(void) {
    const char* path = getenv("WG_PRESENT_LOG");
    if (!path) return;
    FILE* f = fopen(path, "w");
    if (!f) return;
    for (int i = 0; i < presentClockCount; ++i) fprintf(f, "%lld %lld\n", presentClockWall[i], presentClockCpu[i]);
    fclose(f);
}
