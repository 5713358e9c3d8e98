/*
 * Tracks the sounds that are playing or paused and forwards requests to the current device. Paths
 * are first resolved to full paths of existing files, which key the preload set and find the
 * sounds to stop on uncache. The device knows when a one-shot sound has ended, so prune() drops
 * finished ids before a state is read or a sound is paused. Ids come from one counter that neither
 * setDevice() nor reset() restarts, so an old id does not come to name a newer sound.
 */
#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <set>
#include <vector>

#include "platform/audio/RecordingAudioDevice.h"
#include "platform/base/Log.h"
#include "platform/io/FileUtils.h"

namespace pf {

namespace {

AudioDevice* gDevice = nullptr;
int gNextId = 0;

std::set<std::string>& preloaded() {
    static std::set<std::string> files;
    return files;
}

std::string resolve(const std::string& path) {
    if (path.empty()) return "";
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(path);
    if (full.empty() || !fu->isFileExist(full)) return "";
    return full;
}

float clampVolume(float v) {
    // NaN is the one value unequal to itself; it becomes full volume, as std::clamp is not meant
    // for it.
    return v != v ? 1.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

std::map<int, AudioEngine::Sound>& AudioEngine::sounds() {
    static std::map<int, Sound> live;
    return live;
}

RecordingAudioDevice* AudioEngine::getRecordingDevice() {
    static RecordingAudioDevice* device = new RecordingAudioDevice();  // process lifetime
    return device;
}

AudioDevice* AudioEngine::getDevice() {
    return gDevice != nullptr ? gDevice : getRecordingDevice();
}

void AudioEngine::setDevice(AudioDevice* device) {
    // Only the engine's records are dropped: the previous device is not told to stop or uncache
    // anything.
    sounds().clear();
    preloaded().clear();
    gDevice = device;
}

void AudioEngine::reset() {
    sounds().clear();
    preloaded().clear();
}

void AudioEngine::prune() {
    AudioDevice* device = getDevice();
    auto& live = sounds();
    for (auto it = live.begin(); it != live.end();) {
        // Paused sounds are kept without asking the device, which may report them as not playing.
        if (!it->second.paused && !device->isPlaying(it->first))
            it = live.erase(it);
        else
            ++it;
    }
}

void AudioEngine::advance(float dt) {
    getDevice()->advance(dt);
    if (!sounds().empty()) prune();
}

int AudioEngine::play2d(const std::string& path, bool loop, float volume) {
    std::string full = resolve(path);
    if (full.empty()) {
        log("AudioEngine: cannot find sound \"%s\"", path.c_str());
        return INVALID_AUDIO_ID;
    }
    prune();
    // The id is used up even if play() fails, so a failed attempt leaves a gap in the numbering.
    int id = gNextId++;
    if (!getDevice()->play(id, full, loop, clampVolume(volume))) {
        log("AudioEngine: cannot play \"%s\"", path.c_str());
        return INVALID_AUDIO_ID;
    }
    sounds()[id] = Sound{full, false};
    return id;
}

void AudioEngine::stop(int id) {
    auto& live = sounds();
    auto it = live.find(id);
    if (it == live.end()) return;
    live.erase(it);
    getDevice()->stop(id);
}

void AudioEngine::stopAll() {
    std::vector<int> ids;
    for (auto& entry : sounds()) ids.push_back(entry.first);
    sounds().clear();
    for (int id : ids) getDevice()->stop(id);
}

void AudioEngine::pause(int id) {
    // Without this, a one-shot that has already ended would be marked paused, and prune() would
    // then keep it.
    prune();
    auto it = sounds().find(id);
    if (it == sounds().end() || it->second.paused) return;
    it->second.paused = true;
    getDevice()->pause(id);
}

void AudioEngine::resume(int id) {
    auto it = sounds().find(id);
    if (it == sounds().end() || !it->second.paused) return;
    it->second.paused = false;
    getDevice()->resume(id);
}

void AudioEngine::pauseAll() {
    prune();
    for (auto& entry : sounds()) {
        if (!entry.second.paused) {
            entry.second.paused = true;
            getDevice()->pause(entry.first);
        }
    }
}

void AudioEngine::resumeAll() {
    for (auto& entry : sounds()) {
        if (entry.second.paused) {
            entry.second.paused = false;
            getDevice()->resume(entry.first);
        }
    }
}

void AudioEngine::setVolume(int id, float volume) {
    if (sounds().count(id) == 0) return;
    getDevice()->setVolume(id, clampVolume(volume));
}

AudioEngine::AudioState AudioEngine::getState(int id) {
    prune();
    auto it = sounds().find(id);
    if (it == sounds().end()) return AudioState::ERROR;
    return it->second.paused ? AudioState::PAUSED : AudioState::PLAYING;
}

bool AudioEngine::preload(const std::string& path) {
    std::string full = resolve(path);
    if (full.empty()) {
        log("AudioEngine: cannot find sound \"%s\" to preload", path.c_str());
        return false;
    }
    // Checked by full path, so two names that resolve to the same file are decoded once.
    if (preloaded().count(full) != 0) return true;
    if (!getDevice()->preload(full)) {
        log("AudioEngine: cannot decode \"%s\"", path.c_str());
        return false;
    }
    preloaded().insert(full);
    return true;
}

void AudioEngine::uncache(const std::string& path) {
    std::string full = resolve(path);
    if (full.empty()) return;
    // stop() erases from the map, so the matching ids are collected first; erasing inside the
    // range loop would invalidate its iterator.
    std::vector<int> playing;
    for (auto& entry : sounds()) {
        if (entry.second.fullPath == full) playing.push_back(entry.first);
    }
    for (int id : playing) stop(id);
    // Comes after the stops because the device expects no sound to be playing from a file it
    // forgets; a file that was not preloaded is not passed on.
    if (preloaded().erase(full) != 0) getDevice()->uncache(full);
}

void AudioEngine::uncacheAll() {
    stopAll();
    for (const std::string& full : preloaded()) getDevice()->uncache(full);
    preloaded().clear();
}

}  // namespace pf
