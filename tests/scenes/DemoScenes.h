#pragma once
// DemoScenes: scenes for seeing, testing and measuring the SDL backend without the game. The
// screenshot tests check render-check and fade through the desktop program (--demo NAME,
// which links them), and the SDL benchmark draws bench.
//
//   "shapes"        what the program shows while the game has no start-up of its own: the
//                   default background and a few wooden blocks when the assets are there,
//                   colour layers, shapes and labels in English and Chinese;
//   "render-check"  a fixed arrangement of named nodes whose colours the screenshot test
//                   checks: rotation, scale, flips, tint, cascading opacity, nested and
//                   inverted clipping, an alpha-threshold clip, a render texture and a
//                   custom strip surface (each with invisible "probe…" nodes marking where a
//                   colour is expected and "expect" in their user-visible name);
//   "fade"          red, then after 0.2 s a 1-second fade through white to blue (the
//                   transition every scene change of the game uses);
//   "bench"         the busy scene of the benchmark: 300 moving sprites sharing a texture,
//                   20 labels, one 1,056-vertex strip surface and two particle systems.
//
// Scenes are laid out in the Director's visible rectangle when they are created. Autoreleased
// like every create(); null for an unknown name. Game thread only.

#include <string>
#include <vector>

namespace pf {
class Scene;
}

class DemoScenes {
public:
    static pf::Scene* create(const std::string& name);
    static std::vector<std::string> names();

    static pf::Scene* createShapes();
    static pf::Scene* createRenderCheck();
    static pf::Scene* createBench();
    static pf::Scene* createFade();
};
