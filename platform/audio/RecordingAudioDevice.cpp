#include "platform/audio/RecordingAudioDevice.h"

namespace pf {

bool RecordingAudioDevice::preload(const std::string& fullPath) {
    calls_.push_back({Op::Preload, -1, fullPath, false, 0});
    return true;
}

void RecordingAudioDevice::uncache(const std::string& fullPath) {
    calls_.push_back({Op::Uncache, -1, fullPath, false, 0});
}

bool RecordingAudioDevice::play(int id, const std::string& fullPath, bool loop, float volume) {
    calls_.push_back({Op::Play, id, fullPath, loop, volume});
    live_[id] = false;
    return true;
}

void RecordingAudioDevice::stop(int id) {
    calls_.push_back({Op::Stop, id, "", false, 0});
    live_.erase(id);
}

void RecordingAudioDevice::pause(int id) {
    calls_.push_back({Op::Pause, id, "", false, 0});
    auto it = live_.find(id);
    if (it != live_.end()) it->second = true;
}

void RecordingAudioDevice::resume(int id) {
    calls_.push_back({Op::Resume, id, "", false, 0});
    auto it = live_.find(id);
    if (it != live_.end()) it->second = false;
}

void RecordingAudioDevice::setVolume(int id, float volume) {
    calls_.push_back({Op::SetVolume, id, "", false, volume});
}

bool RecordingAudioDevice::isPlaying(int id) const {
    return live_.count(id) != 0;
}

void RecordingAudioDevice::finish(int id) {
    live_.erase(id);
}

std::vector<RecordingAudioDevice::Call> RecordingAudioDevice::plays() const {
    std::vector<Call> out;
    for (const Call& c : calls_) {
        if (c.op == Op::Play) out.push_back(c);
    }
    return out;
}

bool RecordingAudioDevice::isPaused(int id) const {
    auto it = live_.find(id);
    return it != live_.end() && it->second;
}

}  // namespace pf
