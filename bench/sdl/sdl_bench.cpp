// Benchmark of the SDL backend: the busy scene (300 moving sprites of one texture, 20 labels,
// a 1,056-vertex strip surface, two particle systems) at 750 × 1334 design units in a
// 540 × 960 window, drawn as fast as possible. Prints frames per second and CPU milliseconds
// per frame (the whole process, which includes the software rasteriser's threads, and the
// game thread alone).
//
// usage: sdl_bench [--frames N] [--size WxH]
// Without DISPLAY it uses SDL's offscreen driver; it sets LIBGL_ALWAYS_SOFTWARE=1 unless set.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Director.h"
#include "platform/scene/Scene.h"
#include "tests/scenes/DemoScenes.h"

namespace {

double cpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300, width = 540, height = 960;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
    }
    if (frames < 1) frames = 1;
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    pf::SdlBackend backend;
    pf::SdlBackend::Config config;
    config.title = "sdl_bench";
    config.width = width;
    config.height = height;
    config.vsync = false;
    config.audio = false;
    if (!backend.open(config)) {
        std::fprintf(stderr, "sdl_bench: no window\n");
        return 1;
    }
    pf::installBackend(backend);
    pf::randomSeed(1);
    pf::Director* director = pf::Director::getInstance();
    director->setDesignResolutionSize(750, 1334, pf::ResolutionPolicy::Cover);
    director->runWithScene(DemoScenes::createBench());

    const float dt = 1.0f / 60;
    for (int i = 0; i < 60; ++i) director->mainLoop(dt);  // uploads, particles filling up
    backend.renderer().finish();

    long drawCalls = 0, vertices = 0;
    const auto wall0 = std::chrono::steady_clock::now();
    const double proc0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID), thread0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (int i = 0; i < frames; ++i) {
        director->mainLoop(dt);
        backend.renderer().finish();
        drawCalls += backend.renderer().lastFrameStats().drawCalls;
        vertices += backend.renderer().lastFrameStats().vertices;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const double proc = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - proc0;
    const double thread = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0;

    int fw = 0, fh = 0;
    backend.window().drawableSize(fw, fh);
    std::printf(
        "sdl_bench: busy scene (300 sprites, 20 labels, 1056-vertex strip surface, 2 particle systems)\n");
    std::printf("  design 750x1334 in a %dx%d window; %s\n", fw, fh, backend.window().describe().c_str());
    std::printf("  %d frames, %.1f draw calls and %.0f vertices per frame\n", frames,
                static_cast<double>(drawCalls) / frames, static_cast<double>(vertices) / frames);
    std::printf("  frames per second: %.1f\n", frames / wall);
    std::printf("  CPU ms per frame: %.2f (process, incl. rasteriser threads), %.2f (game thread)\n",
                proc * 1000 / frames, thread * 1000 / frames);
    director->reset();
    pf::uninstallBackend();
    return 0;
}
