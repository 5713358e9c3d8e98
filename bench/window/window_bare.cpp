// The bare program the window benchmark compares the game with: SDL2 opens a 450 × 800
// window with the same OpenGL ES 2 surface the game asks for (RGBA8, depth 24, stencil 8,
// double-buffered), clears it and presents the frame, then presents --frames more cleared
// frames. It links SDL2 only; GL is reached through SDL_GL_GetProcAddress.
//
// It prints one line of key=value figures for window_bench to read:
//   startup_ms   from BENCH_T0_NS (a CLOCK_MONOTONIC time set by the parent just before it
//                started this process; else this process's own first instruction in main)
//                to the return of the first buffer swap
//   frame_ms, thread_ms, process_ms   wall, game-thread CPU and process CPU per frame
//   rss_kb, hwm_kb   resident and peak resident memory at the end
//
// usage: window_bare [--frames N] [--size WxH]
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/window/ProcessFigures.h"

using windowbench::cpuMs;
using windowbench::monotonicNs;
using windowbench::statusKb;

int main(int argc, char** argv) {
    const double selfStart = monotonicNs();
    int frames = 0, width = 450, height = 800;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
    }
    const char* t0 = std::getenv("BENCH_T0_NS");
    const double start = t0 ? std::atof(t0) : selfStart;

    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "window_bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window =
        SDL_CreateWindow("window_bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "window_bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0);
    using ClearColor = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    using Finish = void (*)();
    auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
    auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
    const unsigned kClearBits = 0x4000 | 0x0100 | 0x0400;  // colour, depth, stencil
    clearColor(0.1f, 0.3f, 0.5f, 1);
    clear(kClearBits);
    SDL_GL_SwapWindow(window);
    const double startupMs = (monotonicNs() - start) * 1e-6;

    SDL_Event event;
    const double wall0 = monotonicNs(), thread0 = cpuMs(CLOCK_THREAD_CPUTIME_ID),
                 proc0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < frames; ++i) {
        while (SDL_PollEvent(&event)) {
        }
        clear(kClearBits);
        SDL_GL_SwapWindow(window);
        finish();
    }
    const double n = frames > 0 ? frames : 1;
    windowbench::copySmapsIfAsked();  // as the game child does
    std::printf("startup_ms=%.2f frame_ms=%.4f thread_ms=%.4f process_ms=%.4f rss_kb=%ld hwm_kb=%ld\n",
                startupMs, (monotonicNs() - wall0) * 1e-6 / n, (cpuMs(CLOCK_THREAD_CPUTIME_ID) - thread0) / n,
                (cpuMs(CLOCK_PROCESS_CPUTIME_ID) - proc0) / n, statusKb("VmRSS"), statusKb("VmHWM"));
    std::fflush(stdout);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
