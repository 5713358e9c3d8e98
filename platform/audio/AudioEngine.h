#pragma once
// AudioEngine: the static sound API of the platform — play a file once or looped, stop,
// pause and resume, preload and uncache.
//
// Files are found through FileUtils (packaged-asset search paths); the engine hands the
// resolved full path to the installed AudioDevice. The backend installs its device with
// setDevice() and keeps ownership of it; with none installed the engine uses its own
// RecordingAudioDevice (the headless default), reachable through getRecordingDevice().
// A file that cannot be found gives INVALID_AUDIO_ID and a log line. Game thread only.

#include <map>
#include <string>

namespace pf {

class AudioDevice;
class RecordingAudioDevice;

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    enum class AudioState { ERROR = -1, PLAYING, PAUSED };

    // Starts the sound; returns its id, or INVALID_AUDIO_ID.
    static int play2d(const std::string& path, bool loop = false, float volume = 1.0f);
    static void stop(int id);
    static void stopAll();
    static void pause(int id);
    static void resume(int id);
    // Pauses every sound that is playing / resumes every paused sound.
    static void pauseAll();
    static void resumeAll();
    static void setVolume(int id, float volume);
    // ERROR for unknown, stopped or finished ids.
    static AudioState getState(int id);

    // A frame of dt seconds has passed (Director::mainLoop): the device ends what has played
    // to its end, and the engine forgets it.
    static void advance(float dt);

    static bool preload(const std::string& path);
    static void uncache(const std::string& path);
    static void uncacheAll();

    // Installs the backend's device (not owned; null returns to the recording default).
    // Sounds of the previous device are forgotten.
    static void setDevice(AudioDevice* device);
    static AudioDevice* getDevice();
    // The built-in recording device (what headless runs play into).
    static RecordingAudioDevice* getRecordingDevice();
    // Forgets every sound and preload, keeping the device (tests call it between cases).
    static void reset();

private:
    struct Sound {
        std::string fullPath;
        bool paused = false;
    };
    static std::map<int, Sound>& sounds();
    static void prune();
};

}  // namespace pf
