// Benchmark of the headless QA autoplay over a range of the classic pack: the game-thread
// cost per frame of the first levels beside the last ones, so that a cost that grows with the
// levels played (something kept and walked every frame) shows as a ratio above 1. Also prints
// how many sounds the audio engine's device still counts as playing at the end.
//
// usage: autoplay_bench [--levels N] [--window K]   (levels 1..N, default 150; K levels at
// each end, default 10; the first window starts at level 2, after the first loads)
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Rovav.h"
#include "host/desktop/DesktopHost.h"
#include "net/ServerUrls.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/backend/Backend.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/base/Random.h"
#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/io/FileUtils.h"
#include "qa/Autoplay.h"

#ifndef LUMO_ASSET_DIR
#define LUMO_ASSET_DIR "assets"
#endif

namespace {

double threadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

struct Level {
    long frames = 0;
    double ms = 0;
};

double perFrame(const std::vector<Level>& levels, size_t from, size_t to) {
    long frames = 0;
    double ms = 0;
    for (size_t i = from; i < to && i < levels.size(); ++i) {
        frames += levels[i].frames;
        ms += levels[i].ms;
    }
    return frames > 0 ? ms / static_cast<double>(frames) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    int levels = 150, window = 10;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--levels") && i + 1 < argc)
            levels = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--window") && i + 1 < argc)
            window = std::atoi(argv[++i]);
    }
    levels = std::max(levels, 2);
    window = std::clamp(window, 1, levels / 2);

    char dir[] = "/tmp/autoplay-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr) return 1;
    pf::FileUtils* files = pf::FileUtils::getInstance();
    files->setWritablePath(dir);
    files->setSearchPaths({LUMO_ASSET_DIR});
    pf::randomSeed(1);
    pf::Application::setCurrentLanguageCode("en");
    // No maker's server: a closed port of this machine answers at once.
    ServerUrls::useServer("http://127.0.0.1:9/");
    DesktopHost::Config hostConfig;
    hostConfig.adOverlays = false;
    DesktopHost host(hostConfig);
    Rovav::setHost(&host);
    AppDelegate app;
    app.initGLContextAttrs();
    pf::HeadlessBackend backend(pf::Size(450, 800));
    pf::installBackend(backend);
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "autoplay_bench: the game did not launch\n");
        return 1;
    }
    pf::Director* director = pf::Director::getInstance();
    director->mainLoop(1.0f / 60);

    std::vector<Level> played;
    Level current;
    Autoplay autoplay(
        [&] {
            const double t0 = threadMs();
            director->mainLoop(1.0f / 60);
            current.ms += threadMs() - t0;
            ++current.frames;
        },
        1.0f / 60);
    Autoplay::Range range;
    range.first = 1;
    range.last = levels;
    bool allSolved = true;
    autoplay.run(range, [&](const Autoplay::Result& r) {
        allSolved = allSolved && r.solved;
        played.push_back(current);
        current = Level();
    });
    const size_t n = played.size();
    const double early = perFrame(played, 1, static_cast<size_t>(window) + 1);
    const double late = perFrame(played, n - static_cast<size_t>(std::min<size_t>(n, window)), n);
    long frames = 0;
    for (const Level& l : played) frames += l.frames;
    std::printf("autoplay_bench: classic 1-%zu headless, %ld frames%s\n", n, frames,
                allSolved ? "" : " (a level stayed unsolved)");
    std::printf("  game-thread ms per frame, levels 2-%d: %.4f; levels %zu-%zu: %.4f; late/early %.2fx\n",
                window + 1, early, n - static_cast<size_t>(window) + 1, n, late,
                early > 0 ? late / early : 0);
    std::printf("  sounds the headless device still counts as playing: %zu; calls recorded: %zu\n",
                backend.audio().liveCount(), backend.audio().calls().size());

    director->reset();
    pf::uninstallBackend();
    Rovav::setHost(nullptr);
    files->removeDirectory(dir);
    return allSolved ? 0 : 1;
}
