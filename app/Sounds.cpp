/*
 * Maps effects and skins to audio files and tracks what was started, so that it can be stopped
 * later. Effects are remembered by type in a map, the music by one id and a flag. The switches in
 * Settings are read only when a sound starts, so turning one off does not silence what is already
 * playing.
 */
#include "app/Sounds.h"

#include <map>

#include "app/Settings.h"
#include "platform/audio/AudioEngine.h"
#include "shop/SkinManager.h"

namespace {

// Effect type to the id of its latest start. Entries leave only through stopEffect or reset, not
// when a sound ends.
std::map<int, int> gEffectIds;
bool gMusicPlaying = false;
int gMusicId = pf::AudioEngine::INVALID_AUDIO_ID;

// Indexed by EffectType, so the order must follow the enum, and the bound 6 in effectFile must
// match the length.
const char* const kEffectFiles[] = {"sfx/start.mp3", "sfx/start.mp3", "sfx/move.mp3",
                                    "sfx/win.mp3",   "sfx/win.mp3",   "sfx/camera.mp3"};

}  // namespace

const char* Sounds::effectFile(EffectType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < 6 ? kEffectFiles[i] : "";
}

const char* Sounds::musicFile(int skinIndex) {
    switch (skinIndex) {
        case 2:
            return "sfx/spring_bg.mp3";
        case 3:
            return "sfx/fall_bg.mp3";
        case 4:
            return "sfx/winter_bg.mp3";
        case 5:
            return "sfx/fall_bg.mp3";
        case 6:
            return "sfx/fall_bg.mp3";
        case 7:
            return "sfx/rain_bg.mp3";
        case 8:
            return "sfx/bg.mp3";
        case 9:
            return "sfx/spring_bg.mp3";
        default:
            return "sfx/bg.mp3";
    }
}

void Sounds::preloadEffects() {
    for (const char* file : kEffectFiles) pf::AudioEngine::preload(file);
}

void Sounds::playEffect(EffectType type, bool loop) {
    if (!Settings::isSoundOn()) return;
    const char* file = effectFile(type);
    if (!*file) return;
    // Starting the same effect again replaces its id, so stopEffect reaches the latest one.
    gEffectIds[static_cast<int>(type)] = pf::AudioEngine::play2d(file, loop, 1.0f);
}

bool Sounds::isPlaying(EffectType type) {
    return gEffectIds.count(static_cast<int>(type)) != 0;
}

void Sounds::stopEffect(EffectType type) {
    auto it = gEffectIds.find(static_cast<int>(type));
    if (it == gEffectIds.end()) return;
    pf::AudioEngine::stop(it->second);
    gEffectIds.erase(it);
}

void Sounds::playBackgroundMusic() {
    if (gMusicPlaying || !Settings::isMusicOn()) return;
    // The skin is read at this moment only. After a skin change, call stopBackgroundMusic and then
    // this method to switch tracks.
    gMusicId = pf::AudioEngine::play2d(musicFile(SkinManager::getInstance()->getSkinIndex()), true, 1.0f);
    gMusicPlaying = true;
}

void Sounds::stopBackgroundMusic() {
    if (!gMusicPlaying) return;
    pf::AudioEngine::stop(gMusicId);
    gMusicId = pf::AudioEngine::INVALID_AUDIO_ID;
    gMusicPlaying = false;
}

bool Sounds::isMusicPlaying() {
    return gMusicPlaying;
}

void Sounds::pauseMusic() {
    // gMusicPlaying stays true during a pause, so playBackgroundMusic does not start a second
    // track on top of the paused one.
    pf::AudioEngine::pauseAll();
}
void Sounds::resumeMusic() {
    pf::AudioEngine::resumeAll();
}
void Sounds::applicationDidEnterBackground() {
    pf::AudioEngine::pauseAll();
}
void Sounds::applicationWillEnterForeground() {
    pf::AudioEngine::resumeAll();
}

void Sounds::reset() {
    // Only the bookkeeping is cleared; no sound is stopped.
    gEffectIds.clear();
    gMusicPlaying = false;
    gMusicId = pf::AudioEngine::INVALID_AUDIO_ID;
}
