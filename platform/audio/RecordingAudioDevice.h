#pragma once
// RecordingAudioDevice: the headless AudioDevice. It plays nothing and records every call
// in order, so tests can read what the game asked to hear; the record keeps every call.
//
// A one-shot sound ends once the frames have advanced by its length: the length is read from
// the file (SoundLength: MP3 and WAV headers), once per path; a file whose length cannot be
// told plays for kUnknownSeconds. Paused time does not count. Looped sounds play until they
// are stopped. A test may end any sound at once with finish(id). Game thread only.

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
    void advance(float dt) override;

    // Ends a sound as if it had played to its end.
    void finish(int id);
    // The sounds still playing or paused.
    size_t liveCount() const { return live_.size(); }

    // How long a one-shot sound of a file whose length cannot be told plays.
    static constexpr double kUnknownSeconds = 1.0;

    const std::vector<Call>& calls() const { return calls_; }
    // The Play calls only, in order.
    std::vector<Call> plays() const;
    bool isPaused(int id) const;
    void clear() { calls_.clear(); }

private:
    struct Live {
        bool paused = false;
        bool loop = false;
        double remaining = 0;  // seconds still to play (one-shot sounds)
    };
    double lengthOf(const std::string& fullPath);

    std::vector<Call> calls_;
    std::map<int, Live> live_;
    std::map<std::string, double> lengths_;  // full path → seconds
};

}  // namespace pf
