#include "platform/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <cmath>

#include "platform/backend/sdl/MixerApi.h"
#include "platform/backend/sdl/SoundOutputProbe.h"
#include "platform/base/Log.h"

namespace pf {

namespace {

// Converts a 0..1 volume to the mixer's integer scale, clamping both ends; 0.5 gives 64 of 128.
// The negated test also sends NaN to 0.
int mixVolume(float volume) {
    if (!(volume > 0)) return 0;
    if (volume >= 1) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    close();
}

bool SdlAudioDevice::open() {
    if (open_) return true;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        // Nothing to play through: SDL's audio is not started at all, which costs nothing,
        // where starting it only to find no device costs milliseconds.
        if (SoundOutputProbe::findOutput().empty()) {
            log("Audio: no sound device (no sound server, card or driver setting); playing silently");
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("Audio: no sound device (%s); playing silently", SDL_GetError());
            return false;
        }
        initialisedSubsystem_ = true;
    }
    // A driver that lists no output device has nothing to open. Asking the mixer anyway costs
    // far more than the answer: after a failed open, stopping the audio subsystem waits for
    // the driver (about 100 ms under X with ALSA). A count below 0 means the driver cannot
    // tell, and the open is tried.
    if (SDL_GetNumAudioDevices(0) == 0) {
        log("Audio: no sound device (%s lists none); playing silently", SDL_GetCurrentAudioDriver());
        if (initialisedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialisedSubsystem_ = false;
        return false;
    }
    // There is something to play through: only now is the mixer loaded.
    mix_ = MixerApi::get();
    if (!mix_) {
        log("Audio: no mixer; playing silently");
        if (initialisedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialisedSubsystem_ = false;
        return false;
    }
    mix_->Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (mix_->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log("Audio: no sound device (%s); playing silently", SDL_GetError());
        mix_->Quit();
        if (initialisedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialisedSubsystem_ = false;
        return false;
    }
    mix_->AllocateChannels(kChannels);
    channelOwner_.assign(kChannels, -1);
    open_ = true;
    return true;
}

void SdlAudioDevice::close() {
    if (!open_) return;
    mix_->HaltChannel(-1);
    mix_->HaltMusic();
    if (music_) mix_->FreeMusic(music_);
    music_ = nullptr;
    musicId_ = -1;
    for (auto& entry : chunks_) mix_->FreeChunk(entry.second);
    chunks_.clear();
    playing_.clear();
    mix_->CloseAudio();
    mix_->Quit();
    if (initialisedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initialisedSubsystem_ = false;
    open_ = false;
}

Mix_Chunk* SdlAudioDevice::chunk(const std::string& fullPath) {
    auto it = chunks_.find(fullPath);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = mix_->LoadWAV_RW(SDL_RWFromFile(fullPath.c_str(), "rb"), 1);
    if (!c) {
        log("Audio: cannot decode %s: %s", fullPath.c_str(), SDL_GetError());
        return nullptr;
    }
    chunks_[fullPath] = c;
    return c;
}

// Null for an unknown id or one that lost its place. If id 5 played on channel 3 and id 9 was
// later put there, channelOwner_[3] is 9 and find(5) gives null. A sound that merely ended is
// still found until its place is reused.
const SdlAudioDevice::Playing* SdlAudioDevice::find(int id) const {
    auto it = playing_.find(id);
    if (it == playing_.end()) return nullptr;
    const Playing& p = it->second;
    if (p.channel == kMusic) return musicId_ == id ? &p : nullptr;
    // A channel that has moved on to another sound no longer belongs to this id.
    if (channelOwner_[static_cast<size_t>(p.channel)] != id) return nullptr;
    return &p;
}

bool SdlAudioDevice::preload(const std::string& fullPath) {
    if (!open_) return true;
    return chunk(fullPath) != nullptr;
}

void SdlAudioDevice::uncache(const std::string& fullPath) {
    if (!open_) return;
    auto it = chunks_.find(fullPath);
    if (it == chunks_.end()) return;
    // A chunk must not be freed while a channel mixes it.
    for (int ch = 0; ch < kChannels; ++ch)
        if (mix_->GetChunk(ch) == it->second) mix_->HaltChannel(ch);
    mix_->FreeChunk(it->second);
    chunks_.erase(it);
}

bool SdlAudioDevice::play(int id, const std::string& fullPath, bool loop, float volume) {
    if (!open_) return true;  // silent: the sound "ends" at once
    for (auto it = playing_.begin(); it != playing_.end();) {
        if (!find(it->first))
            it = playing_.erase(it);
        else
            ++it;
    }
    if (loop && (musicId_ < 0 || !mix_->PlayingMusic())) {
        Mix_Music* m = mix_->LoadMUS(fullPath.c_str());
        if (m) {
            mix_->HaltMusic();
            if (music_) mix_->FreeMusic(music_);
            music_ = m;
            mix_->VolumeMusic(mixVolume(volume));
            if (mix_->PlayMusic(m, -1) == 0) {
                musicId_ = id;
                playing_[id] = Playing{kMusic, fullPath};
                return true;
            }
            log("Audio: cannot play %s: %s", fullPath.c_str(), SDL_GetError());
            return false;
        }
        // Fall through: some formats only decode as chunks.
    }
    Mix_Chunk* c = chunk(fullPath);
    if (!c) return false;
    int ch = mix_->PlayChannelTimed(-1, c, loop ? -1 : 0, -1);
    if (ch < 0 || ch >= kChannels) {
        log("Audio: no free channel for %s", fullPath.c_str());
        return false;
    }
    mix_->Volume(ch, mixVolume(volume));
    channelOwner_[static_cast<size_t>(ch)] = id;
    playing_[id] = Playing{ch, fullPath};
    return true;
}

void SdlAudioDevice::stop(int id) {
    const Playing* p = find(id);
    if (p) {
        if (p->channel == kMusic) {
            mix_->HaltMusic();
            musicId_ = -1;
        } else {
            mix_->HaltChannel(p->channel);
            channelOwner_[static_cast<size_t>(p->channel)] = -1;
        }
    }
    playing_.erase(id);
}

void SdlAudioDevice::pause(int id) {
    const Playing* p = find(id);
    if (!p) return;
    if (p->channel == kMusic)
        mix_->PauseMusic();
    else
        mix_->Pause(p->channel);
}

void SdlAudioDevice::resume(int id) {
    const Playing* p = find(id);
    if (!p) return;
    if (p->channel == kMusic)
        mix_->ResumeMusic();
    else
        mix_->Resume(p->channel);
}

void SdlAudioDevice::setVolume(int id, float volume) {
    const Playing* p = find(id);
    if (!p) return;
    if (p->channel == kMusic)
        mix_->VolumeMusic(mixVolume(volume));
    else
        mix_->Volume(p->channel, mixVolume(volume));
}

bool SdlAudioDevice::isPlaying(int id) const {
    const Playing* p = find(id);
    if (!p) return false;
    if (p->channel == kMusic) return mix_->PlayingMusic() != 0;
    return mix_->Playing(p->channel) != 0;
}

}  // namespace pf
