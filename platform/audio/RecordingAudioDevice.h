#pragma once
// RecordingAudioDevice: the headless AudioDevice. It plays nothing and records every call
// in order, so tests can read what the game asked to hear. Sounds stay "playing" until
// stopped, unless a test ends them with finish(id). Game thread only.

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace pf {

class RecordingAudioDevice : public AudioDevice {
public:
    enum class Op { Preload, Uncache, Play, Stop, Pause, Resume, SetVolume };
    struct Call {
        Op op;
        int id;            // -1 for Preload/Uncache
        std::string path;  // Preload/Uncache/Play
        bool loop;
        float volume;
    };

    bool preload(const std::string& fullPath) override;
    void uncache(const std::string& fullPath) override;
    bool play(int id, const std::string& fullPath, bool loop, float volume) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    void setVolume(int id, float volume) override;
    bool isPlaying(int id) const override;

    // Ends a sound as if it had played to its end.
    void finish(int id);

    const std::vector<Call>& calls() const { return calls_; }
    // The Play calls only, in order.
    std::vector<Call> plays() const;
    bool isPaused(int id) const;
    void clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
    std::map<int, bool> live_;  // id → paused
};

}  // namespace pf
