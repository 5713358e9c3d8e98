/*
 * Keeps two separate states: a log of calls in order, and a map of live sounds keyed by id. The
 * requests log themselves first, then play, stop, pause and resume update the map, which isPlaying
 * and isPaused read. Only advance moves time, so a one-shot sound never runs out unless it is
 * called.
 */
#include "platform/audio/RecordingAudioDevice.h"

#include "platform/audio/SoundLength.h"
#include "platform/io/FileUtils.h"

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
    // Playing an id that is already live replaces its entry, so the new sound starts unpaused. A
    // looped sound gets 0 because advance ignores its remaining time, and its file is not read.
    live_[id] = Live{false, loop, loop ? 0 : lengthOf(fullPath)};
    return true;
}

void RecordingAudioDevice::stop(int id) {
    calls_.push_back({Op::Stop, id, "", false, 0});
    live_.erase(id);
}

void RecordingAudioDevice::pause(int id) {
    calls_.push_back({Op::Pause, id, "", false, 0});
    auto it = live_.find(id);
    if (it != live_.end()) it->second.paused = true;
}

void RecordingAudioDevice::resume(int id) {
    calls_.push_back({Op::Resume, id, "", false, 0});
    auto it = live_.find(id);
    if (it != live_.end()) it->second.paused = false;
}

void RecordingAudioDevice::setVolume(int id, float volume) {
    calls_.push_back({Op::SetVolume, id, "", false, volume});
}

bool RecordingAudioDevice::isPlaying(int id) const {
    return live_.count(id) != 0;
}

void RecordingAudioDevice::advance(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0)) return;
    for (auto it = live_.begin(); it != live_.end();) {
        Live& sound = it->second;
        if (!sound.loop && !sound.paused) {
            sound.remaining -= dt;
            if (sound.remaining <= 0) {
                // erase returns the next entry, so the increment below must be skipped.
                it = live_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

double RecordingAudioDevice::lengthOf(const std::string& fullPath) {
    auto it = lengths_.find(fullPath);
    if (it != lengths_.end()) return it->second;
    double seconds = SoundLength::secondsOf(FileUtils::getInstance()->getDataFromFile(fullPath));
    // Catches the negative "unknown" answer and zero. The fallback is cached too, so such a file
    // is read only once.
    if (!(seconds > 0)) seconds = kUnknownSeconds;
    lengths_[fullPath] = seconds;
    return seconds;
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
    return it != live_.end() && it->second.paused;
}

}  // namespace pf
