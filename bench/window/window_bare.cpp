// The bare program the window benchmark compares the game with: SDL2 opens a 450 × 800
// window with the same OpenGL ES 2 surface the game asks for (RGBA8, depth 24, stencil 8,
// double-buffered), clears it and presents the frame, then presents --frames more cleared
// frames. It links SDL2 only; GL is reached through SDL_GL_GetProcAddress.
//
// With --picture every frame also draws one 256 × 256 picture, blended, through a program of
// its own: what any program pays for drawing at all on this GL (a software GL compiles its
// triangle set-up and shaders on the first draw, and those compiler pages stay resident).
//
// It prints one line of key=value figures for window_bench to read:
//   startup_ms   from BENCH_T0_NS (a CLOCK_MONOTONIC time set by the parent just before it
//                started this process; else this process's own first instruction in main)
//                to the return of the first buffer swap
//   frame_ms, thread_ms, process_ms   wall, game-thread CPU and process CPU per frame
//   rss_kb, hwm_kb   resident and peak resident memory at the end
//
// usage: window_bare [--frames N] [--size WxH] [--picture]
#include <SDL.h>
#include <SDL_opengles2.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/window/ProcessFigures.h"

using windowbench::cpuMs;
using windowbench::monotonicNs;
using windowbench::statusKb;

namespace {

// The GL entry points the program uses, taken through SDL (SDL's GL ES header gives their
// types and constants; nothing links GL).
struct BareGl {
    PFNGLCLEARCOLORPROC clearColor;
    PFNGLCLEARPROC clear;
    PFNGLFINISHPROC finish;
    PFNGLCREATESHADERPROC createShader;
    PFNGLSHADERSOURCEPROC shaderSource;
    PFNGLCOMPILESHADERPROC compileShader;
    PFNGLCREATEPROGRAMPROC createProgram;
    PFNGLATTACHSHADERPROC attachShader;
    PFNGLBINDATTRIBLOCATIONPROC bindAttribLocation;
    PFNGLLINKPROGRAMPROC linkProgram;
    PFNGLGETPROGRAMIVPROC getProgramiv;
    PFNGLUSEPROGRAMPROC useProgram;
    PFNGLGENTEXTURESPROC genTextures;
    PFNGLBINDTEXTUREPROC bindTexture;
    PFNGLTEXIMAGE2DPROC texImage2D;
    PFNGLTEXPARAMETERIPROC texParameteri;
    PFNGLVERTEXATTRIBPOINTERPROC vertexAttribPointer;
    PFNGLENABLEVERTEXATTRIBARRAYPROC enableVertexAttribArray;
    PFNGLENABLEPROC enable;
    PFNGLBLENDFUNCPROC blendFunc;
    PFNGLDRAWARRAYSPROC drawArrays;

    template <typename F>
    static bool take(F& f, const char* name) {
        f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
        return f != nullptr;
    }
    bool load() {
        return take(clearColor, "glClearColor") && take(clear, "glClear") && take(finish, "glFinish") &&
               take(createShader, "glCreateShader") && take(shaderSource, "glShaderSource") &&
               take(compileShader, "glCompileShader") && take(createProgram, "glCreateProgram") &&
               take(attachShader, "glAttachShader") && take(bindAttribLocation, "glBindAttribLocation") &&
               take(linkProgram, "glLinkProgram") && take(getProgramiv, "glGetProgramiv") &&
               take(useProgram, "glUseProgram") && take(genTextures, "glGenTextures") &&
               take(bindTexture, "glBindTexture") && take(texImage2D, "glTexImage2D") &&
               take(texParameteri, "glTexParameteri") && take(vertexAttribPointer, "glVertexAttribPointer") &&
               take(enableVertexAttribArray, "glEnableVertexAttribArray") && take(enable, "glEnable") &&
               take(blendFunc, "glBlendFunc") && take(drawArrays, "glDrawArrays");
    }
};

// The picture's corners in clip space (a 256 × 256 square of a 450 × 800 window, near the
// middle), each with its texture coordinates, as a triangle strip.
const float kPictureCorners[] = {-0.57f, -0.32f, 0, 1, 0.57f, -0.32f, 1, 1,
                                 -0.57f, 0.32f,  0, 0, 0.57f, 0.32f,  1, 0};

// Compiles the program, uploads a 256 × 256 picture with soft alpha (premultiplied) and sets
// both up for drawArrays; false when any step fails.
bool setUpPicture(const BareGl& gl) {
    const char* vertex =
        "attribute vec2 a_position; attribute vec2 a_texCoord; varying vec2 v_texCoord;\n"
        "void main() { v_texCoord = a_texCoord; gl_Position = vec4(a_position, 0.0, 1.0); }\n";
    const char* fragment =
        "precision mediump float; varying vec2 v_texCoord; uniform sampler2D u_texture;\n"
        "void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }\n";
    const GLuint vs = gl.createShader(GL_VERTEX_SHADER), fs = gl.createShader(GL_FRAGMENT_SHADER);
    gl.shaderSource(vs, 1, &vertex, nullptr);
    gl.shaderSource(fs, 1, &fragment, nullptr);
    gl.compileShader(vs);
    gl.compileShader(fs);
    const GLuint program = gl.createProgram();
    gl.attachShader(program, vs);
    gl.attachShader(program, fs);
    gl.bindAttribLocation(program, 0, "a_position");
    gl.bindAttribLocation(program, 1, "a_texCoord");
    gl.linkProgram(program);
    GLint linked = 0;
    gl.getProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) return false;
    gl.useProgram(program);

    constexpr int kSide = 256;
    static unsigned char pixels[kSide * kSide * 4];
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            unsigned char* p = pixels + (y * kSide + x) * 4;
            const int alpha = 255 - (std::abs(x - kSide / 2) + std::abs(y - kSide / 2)) * 255 / kSide;
            p[0] = static_cast<unsigned char>(x * alpha / 255);
            p[1] = static_cast<unsigned char>(y * alpha / 255);
            p[2] = static_cast<unsigned char>(160 * alpha / 255);
            p[3] = static_cast<unsigned char>(alpha);
        }
    GLuint texture = 0;
    gl.genTextures(1, &texture);
    gl.bindTexture(GL_TEXTURE_2D, texture);
    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    gl.vertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), kPictureCorners);
    gl.vertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), kPictureCorners + 2);
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
    gl.enable(GL_BLEND);
    gl.blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const double selfStart = monotonicNs();
    int frames = 0, width = 450, height = 800;
    bool picture = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        else if (!std::strcmp(argv[i], "--picture"))
            picture = true;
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
    BareGl gl{};
    if (!gl.load()) {
        std::fprintf(stderr, "window_bare: the GL lacks an entry point it needs\n");
        return 1;
    }
    if (picture && !setUpPicture(gl)) {
        std::fprintf(stderr, "window_bare: the picture could not be set up\n");
        return 1;
    }
    const GLbitfield kClearBits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    auto drawFrame = [&] {
        gl.clear(kClearBits);
        if (picture) gl.drawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(window);
    };
    gl.clearColor(0.1f, 0.3f, 0.5f, 1);
    drawFrame();
    const double startupMs = (monotonicNs() - start) * 1e-6;

    SDL_Event event;
    const double wall0 = monotonicNs(), thread0 = cpuMs(CLOCK_THREAD_CPUTIME_ID),
                 proc0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < frames; ++i) {
        while (SDL_PollEvent(&event)) {
        }
        drawFrame();
        gl.finish();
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
