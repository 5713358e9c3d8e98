#pragma once
// Backend: the contract a backend implements, and how it is installed.
//
// A backend supplies three pieces and owns them:
//   View         the window or its stand-in: frame size in pixels, input polled into the
//                EventDispatcher (View::handle… functions), presenting a drawn frame;
//   Renderer     the drawing contract of render/Renderer.h;
//   AudioDevice  what plays (or records) the sounds the AudioEngine asks for.
// `installBackend` hands them to the Director and the AudioEngine; `uninstallBackend` takes
// them back (before the backend is destroyed). Backends: headless/ (tests, tools), sdl/.
// Game thread only.

namespace pf {

class AudioDevice;
class Renderer;
class View;

class Backend {
public:
    virtual ~Backend() = default;
    virtual View* getView() = 0;
    virtual Renderer* getRenderer() = 0;
    // May be null: no sound at all.
    virtual AudioDevice* getAudioDevice() = 0;
};

void installBackend(Backend& backend);
void uninstallBackend();

}  // namespace pf
