#pragma once
// HeadlessBackend: the backend without window, GPU or sound card, for tests and tools. It owns
// a HeadlessView of the given frame size, a HeadlessRenderer and a RecordingAudioDevice;
// the caller steps frames itself (`step(dt)` = one Director::mainLoop). Install it with
// installBackend (the constructor does not). Game thread only.

#include "platform/audio/RecordingAudioDevice.h"
#include "platform/backend/Backend.h"
#include "platform/backend/headless/HeadlessRenderer.h"
#include "platform/backend/headless/HeadlessView.h"

namespace pf {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(const Size& frameSize) : view_(frameSize) {}

    View* getView() override { return &view_; }
    Renderer* getRenderer() override { return &renderer_; }
    AudioDevice* getAudioDevice() override { return &audio_; }

    HeadlessView& view() { return view_; }
    HeadlessRenderer& renderer() { return renderer_; }
    RecordingAudioDevice& audio() { return audio_; }
    // Runs one frame of dt seconds.
    void step(float dt);

private:
    HeadlessView view_;
    HeadlessRenderer renderer_;
    RecordingAudioDevice audio_;
};

}  // namespace pf
