#pragma once
// MixerApi: the SDL_mixer functions SdlAudioDevice plays through, loaded at run time.
//
// SDL_mixer brings its decoders' libraries with it (MIDI synthesis, module players, codecs:
// about fifteen shared libraries). Linked into the program they would all be loaded and
// relocated before main, a few milliseconds of every start and megabytes of memory, even
// where no sound is ever played. So nothing links it: the first open of a sound output that
// has somewhere to play loads it (dlopen) and fills this table; a machine without one never
// loads it.
//
// One table for the process, filled once and never unloaded. Game thread only.

#include <SDL_mixer.h>

namespace pf {

struct MixerApi {
    template <typename Function>
    using Pointer = Function*;

#define PF_MIXER_FUNCTIONS(X)                           \
    X(int(int), Init)                                   \
    X(void(), Quit)                                     \
    X(int(int, Uint16, int, int), OpenAudio)            \
    X(void(), CloseAudio)                               \
    X(int(int), AllocateChannels)                       \
    X(Mix_Chunk*(SDL_RWops*, int), LoadWAV_RW)          \
    X(Mix_Music*(const char*), LoadMUS)                 \
    X(void(Mix_Chunk*), FreeChunk)                      \
    X(void(Mix_Music*), FreeMusic)                      \
    X(int(int, Mix_Chunk*, int, int), PlayChannelTimed) \
    X(int(Mix_Music*, int), PlayMusic)                  \
    X(int(int), HaltChannel)                            \
    X(int(), HaltMusic)                                 \
    X(void(int), Pause)                                 \
    X(void(int), Resume)                                \
    X(void(), PauseMusic)                               \
    X(void(), ResumeMusic)                              \
    X(int(int, int), Volume)                            \
    X(int(int), VolumeMusic)                            \
    X(int(int), Playing)                                \
    X(int(), PlayingMusic)                              \
    X(Mix_Chunk*(int), GetChunk)

#define PF_MIXER_MEMBER(type, name) Pointer<type> name = nullptr;
    PF_MIXER_FUNCTIONS(PF_MIXER_MEMBER)
#undef PF_MIXER_MEMBER

    // The loaded table, or null (logged once) when the library or one of its functions is
    // missing; the first call loads it.
    static const MixerApi* get();
};

}  // namespace pf
