// Benchmark of the real game in a window, each figure beside the bare SDL2 + GLES2 program's
// (window_bare, next to this program) measured in the same run, as separate processes.
//
// Without arguments it is the parent: it starts window_bare, window_bare --picture (the bare
// program drawing one picture a frame) and itself with --game, each --runs times (default 3),
// and prints the median of every figure with the ratios to both bare programs'. A game child
// mirrors the desktop program's start-up (files, host, the application object, the SDL window,
// the launch) in a 450 × 800 window, reports the time from the parent's start of the process
// to the first presented frame and the memory on the title (peak while loading, and resident
// once settled), then runs a play scene of the classic pack for --frames frames (no vsync,
// fixed 1/60 s steps, glFinish each frame) and reports frames per second, CPU per frame of the
// game thread and of the whole process (which includes the software rasteriser's threads) and
// fragments per window pixel. It also times what opening the sound output costs when it fails
// (the silent path).
//
// With --draws it runs one game child only and prints, for one frame of the title, the play
// scene and the level chooser, every submission with its texture, blending, fragments and
// design-space bounds (where the overdraw comes from) instead of the figures.
//
// usage: window_bench [--frames N] [--runs R] [--level N] [--draws]
// WINDOW_BENCH_SMAPS=FILE: a game child copies its /proc/self/smaps there once the title has
// settled (where the title's resident memory lies, mapping by mapping).
// WINDOW_BENCH_COMPILE_PROGRAMS=1: the game children compile their GL programs from source
// instead of loading them from the desktop program's cache (GlProgramCache), for comparison.
// WINDOW_BENCH_WHOLE_PICTURES=1: the game children keep every picture at its file's size
// instead of at the window's scale (TextureCache::setTextureScale), for comparison.
// Without DISPLAY the children use SDL's offscreen driver; LIBGL_ALWAYS_SOFTWARE=1 unless set.
#include <malloc.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Rovav.h"
#include "bench/window/ProcessFigures.h"
#include "game/Game.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/DesktopOptions.h"
#include "levels/LevelChooser.h"
#include "net/ServerUrls.h"
#include "platform/backend/Backend.h"
#include "platform/backend/sdl/GlDriverPreload.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/io/FileUtils.h"
#include "platform/resources/ImageReleaser.h"
#include "platform/resources/TextureCache.h"
#include "platform/scene/Scene.h"

#ifndef LUMO_ASSET_DIR
#define LUMO_ASSET_DIR "assets"
#endif

namespace {

using Figures = std::map<std::string, double>;

using windowbench::cpuMs;
using windowbench::monotonicNs;
using windowbench::statusKb;

std::string selfPath() {
    std::vector<char> buf(4096, 0);
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string();
}

void setChildEnvironment() {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
}

// --- the game child -------------------------------------------------------------------------

void runFrames(pf::SdlBackend& backend, int frames) {
    pf::Director* director = pf::Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        director->mainLoop(1.0f / 60);
        backend.renderer().finish();
    }
}

// Draws one frame with every submission recorded and prints them with the frame's totals.
void printDraws(pf::SdlBackend& backend, const char* screen) {
    auto& renderer = backend.renderer();
    renderer.setRecordDraws(true);
    pf::Director::getInstance()->mainLoop(1.0f / 60);
    renderer.setRecordDraws(false);
    int fw = 0, fh = 0;
    backend.window().drawableSize(fw, fh);
    const double pixels = fw > 0 && fh > 0 ? static_cast<double>(fw) * fh : 1;
    double total = 0;
    std::printf("%s: %zu submissions, %d draw calls\n", screen, renderer.lastFrameDraws().size(),
                renderer.lastFrameStats().drawCalls);
    std::printf("  %8s %6s  %-8s %5s  %-28s %s\n", "pixels", "screen", "blend", "verts", "bounds (x y w h)",
                "texture");
    for (const auto& d : renderer.lastFrameDraws()) {
        total += d.offscreen ? 0 : d.fragments;
        char bounds[64];
        std::snprintf(bounds, sizeof bounds, "%.0f %.0f %.0f %.0f", d.bounds.origin.x, d.bounds.origin.y,
                      d.bounds.size.width, d.bounds.size.height);
        std::printf("  %8.0f %5.2f%%  %-8s %5d  %-28s %s%s\n", d.fragments, 100 * d.fragments / pixels,
                    d.blend, d.vertices, bounds, d.texture.c_str(), d.offscreen ? " [offscreen]" : "");
    }
    std::printf("  %8.0f fragments on the window, %.3f a pixel\n\n", total, total / pixels);
}

int gameChild(int frames, int level, bool draws) {
    const double selfStart = monotonicNs();
    const char* t0 = std::getenv("BENCH_T0_NS");
    const double start = t0 ? std::atof(t0) : selfStart;

    // As the desktop program does: large allocations mapped on their own, and the GL driver
    // loaded on a worker while the game starts.
    pf::ImageReleaser::mapLargeAllocations();
    pf::GlDriverPreload::start();

    char dir[] = "/tmp/window-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr) return 1;
    pf::FileUtils* files = pf::FileUtils::getInstance();
    files->setWritablePath(dir);
    files->setSearchPaths({LUMO_ASSET_DIR});
    pf::randomSeed(1);
    pf::Application::setCurrentLanguageCode("en");
    // No maker's server: a closed port of this machine answers at once, so the figures hold
    // no name lookups or time-outs of outside hosts.
    ServerUrls::useServer("http://127.0.0.1:9/");

    DesktopHost::Config hostConfig;
    hostConfig.adOverlays = false;  // nothing drawn over the title and the level
    DesktopHost host(hostConfig);
    Rovav::setHost(&host);
    AppDelegate app;
    app.initGLContextAttrs();

    pf::SdlBackend backend;
    pf::SdlBackend::Config config;
    config.title = "window_bench";
    config.width = 450;
    config.height = 800;
    config.vsync = false;
    config.attrs = pf::Application::getGLContextAttrs();
    // As the desktop program does (unless WINDOW_BENCH_COMPILE_PROGRAMS).
    if (!std::getenv("WINDOW_BENCH_COMPILE_PROGRAMS"))
        config.programCacheFolder = DesktopOptions::defaultProgramCacheDir();
    // As the desktop program does: the title's pictures decode while the window is made.
    config.videoStarted = [&app] { app.prefetchFirstScene(); };
    // As the desktop program does (unless WINDOW_BENCH_WHOLE_PICTURES): pictures kept at the
    // window's scale.
    const bool wholePictures = std::getenv("WINDOW_BENCH_WHOLE_PICTURES") != nullptr;
    if (!wholePictures)
        pf::TextureCache::getInstance()->setTextureScale(AppDelegate::pictureScaleFor(450, 800));
    if (!backend.open(config)) {
        std::fprintf(stderr, "window_bench: no window\n");
        return 1;
    }
    if (std::getenv("WINDOW_BENCH_KEEP_FREED")) pf::ImageReleaser::setKeepFreedMemory(true);
    backend.view().setSharpPictures(!wholePictures);
    pf::installBackend(backend);
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "window_bench: the game did not launch\n");
        return 1;
    }
    pf::Director* director = pf::Director::getInstance();
    director->mainLoop(1.0f / 60);
    const double startupMs = (monotonicNs() - start) * 1e-6;

    // The title settles: its pictures are uploaded, its animations run.
    runFrames(backend, 120);
    const long titlePeakKb = statusKb("VmHWM");
    const long titleRssKb = statusKb("VmRSS");
    windowbench::copySmapsIfAsked();

    if (draws) printDraws(backend, "title");
    director->replaceScene(Game::createScene(level - 1, false));
    runFrames(backend, 120);  // the play scene is on stage, its pictures uploaded
    if (draws) {
        printDraws(backend, "play");
        director->replaceScene(LevelChooser::createScene(false));
        runFrames(backend, 120);
        printDraws(backend, "level chooser");
        director->reset();
        pf::uninstallBackend();
        Rovav::setHost(nullptr);
        files->removeDirectory(dir);
        return 0;
    }
    const long playRssKb = statusKb("VmRSS");

    int drawCalls = 0;
    const double wall0 = monotonicNs(), thread0 = cpuMs(CLOCK_THREAD_CPUTIME_ID),
                 proc0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < frames; ++i) {
        director->mainLoop(1.0f / 60);
        backend.renderer().finish();
        drawCalls += backend.renderer().lastFrameStats().drawCalls;
    }
    const double n = frames;
    const double frameMs = (monotonicNs() - wall0) * 1e-6 / n;
    const double threadMs = (cpuMs(CLOCK_THREAD_CPUTIME_ID) - thread0) / n;
    const double processMs = (cpuMs(CLOCK_PROCESS_CPUTIME_ID) - proc0) / n;
    const long playPeakKb = statusKb("VmHWM");

    // Overdraw, counted outside the timed frames (the count costs game-thread time).
    const int counted = 30;
    double fragments = 0;
    backend.renderer().setCountFragments(true);
    for (int i = 0; i < counted; ++i) {
        director->mainLoop(1.0f / 60);
        fragments += backend.renderer().lastFrameStats().fragments;
    }
    backend.renderer().setCountFragments(false);
    int fw = 0, fh = 0;
    backend.window().drawableSize(fw, fh);
    const double pixels = fw > 0 && fh > 0 ? static_cast<double>(fw) * fh : 1;

    // What opening a sound output costs when there is none (or what it costs at all).
    pf::SdlAudioDevice probe;
    const double audio0 = monotonicNs();
    const bool audible = probe.open();
    probe.close();
    const double audioMs = (monotonicNs() - audio0) * 1e-6;

    std::printf(
        "startup_ms=%.2f title_hwm_kb=%ld title_rss_kb=%ld play_rss_kb=%ld play_hwm_kb=%ld frame_ms=%.4f "
        "thread_ms=%.4f "
        "process_ms=%.4f fragments_per_pixel=%.4f draw_calls=%.2f audio_open_ms=%.2f audible=%d\n",
        startupMs, titlePeakKb, titleRssKb, playRssKb, playPeakKb, frameMs, threadMs, processMs,
        fragments / counted / pixels, drawCalls / n, audioMs, audible ? 1 : 0);
    std::fprintf(stderr, "window_bench: %s\n", backend.window().describe().c_str());
    std::fflush(stdout);

    director->reset();
    pf::uninstallBackend();
    Rovav::setHost(nullptr);
    files->removeDirectory(dir);
    return 0;
}

// --- the parent -----------------------------------------------------------------------------

// Runs a child to its end and reads the key=value figures of its stdout.
bool runChild(const std::vector<std::string>& args, Figures& out) {
    int pipefd[2];
    if (pipe(pipefd) != 0) return false;
    char t0[64];
    std::snprintf(t0, sizeof t0, "%.0f", monotonicNs());
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dup2(pipefd[1], 1);
        close(pipefd[0]);
        close(pipefd[1]);
        setenv("BENCH_T0_NS", t0, 1);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipefd[1]);
    std::string text;
    char buf[4096];
    ssize_t got;
    while ((got = read(pipefd[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(got));
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of(" \n", pos);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(pos, end - pos);
        const size_t eq = item.find('=');
        if (eq != std::string::npos) out[item.substr(0, eq)] = std::atof(item.c_str() + eq + 1);
        pos = end + 1;
    }
    return !out.empty();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

int parent(int frames, int runs, int level) {
    const std::string self = selfPath();
    const std::string bare = self.substr(0, self.rfind('/') + 1) + "window_bare";
    setChildEnvironment();
    std::map<std::string, std::vector<double>> game, base, picture;
    const std::string framesArg = std::to_string(frames);
    for (int r = 0; r < runs; ++r) {
        Figures b, p, g;
        if (!runChild({bare, "--frames", framesArg}, b) ||
            !runChild({bare, "--frames", framesArg, "--picture"}, p)) {
            std::fprintf(stderr, "window_bench: %s failed\n", bare.c_str());
            return 1;
        }
        if (!runChild({self, "--game", "--frames", framesArg, "--level", std::to_string(level)}, g)) {
            std::fprintf(stderr, "window_bench: the game child failed\n");
            return 1;
        }
        for (auto& kv : b) base[kv.first].push_back(kv.second);
        for (auto& kv : p) picture[kv.first].push_back(kv.second);
        for (auto& kv : g) game[kv.first].push_back(kv.second);
    }
    auto G = [&](const char* k) { return median(game[k]); };
    auto B = [&](const char* k) { return median(base[k]); };
    auto P = [&](const char* k) { return median(picture[k]); };
    std::printf("window_bench: 450x800 window (%s), classic level %d, %d frames, median of %d runs\n",
                std::getenv("DISPLAY") ? "X display" : "SDL offscreen", level, frames, runs);
    std::printf("  %-44s %10s %10s %8s %10s %8s\n", "measure", "game", "bare", "ratio", "picture", "ratio");
    // One row: the game's figure, then each bare program's with the game's ratio to it (a
    // dash where a program has no such figure).
    auto row = [](const char* what, double g, double b, double p) {
        std::printf("  %-44s %10.2f", what, g);
        for (double base : {b, p}) {
            if (base > 0)
                std::printf(" %10.2f %7.2fx", base, g / base);
            else
                std::printf(" %10s %8s", "-", "-");
        }
        std::printf("\n");
    };
    const auto mb = [](double kb) { return kb / 1024; };
    row("process start -> first presented frame, ms", G("startup_ms"), B("startup_ms"), P("startup_ms"));
    row("peak resident memory on the title, MB", mb(G("title_hwm_kb")), mb(B("hwm_kb")), mb(P("hwm_kb")));
    row("resident memory, title settled, MB", mb(G("title_rss_kb")), mb(B("rss_kb")), mb(P("rss_kb")));
    row("resident memory in play, MB", mb(G("play_rss_kb")), mb(B("rss_kb")), mb(P("rss_kb")));
    row("peak resident memory after play, MB", mb(G("play_hwm_kb")), mb(B("hwm_kb")), mb(P("hwm_kb")));
    row("frames per second in play", 1000 / G("frame_ms"), 1000 / B("frame_ms"), 1000 / P("frame_ms"));
    row("game-thread CPU ms per frame", G("thread_ms"), B("thread_ms"), P("thread_ms"));
    row("process CPU ms per frame", G("process_ms"), B("process_ms"), P("process_ms"));
    row("fragments shaded per window pixel", G("fragments_per_pixel"), 0, 0);
    row("draw calls per frame", G("draw_calls"), 0, 0);
    std::printf("  opening the sound output: %.2f ms (%s)\n", G("audio_open_ms"),
                G("audible") > 0 ? "a device opened" : "no device: silent");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300, runs = 3, level = 5;
    bool game = false, draws = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--level") && i + 1 < argc)
            level = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--game"))
            game = true;
        else if (!std::strcmp(argv[i], "--draws"))
            draws = true;
    }
    frames = std::max(frames, 1);
    runs = std::max(runs, 1);
    level = std::max(level, 1);
    if (draws) setChildEnvironment();
    if (game || draws) return gameChild(frames, level, draws);
    return parent(frames, runs, level);
}
