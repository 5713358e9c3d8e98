#include "platform/backend/sdl/MixerApi.h"

#include <type_traits>

#include "platform/base/SharedLibrary.h"

#ifndef PF_SDL_MIXER_LIBRARY
#define PF_SDL_MIXER_LIBRARY "libSDL2_mixer-2.0.so.0"
#endif

namespace pf {

namespace {

// The table's types are those of SDL_mixer's header.
#define PF_MIXER_CHECK(type, name)                                                  \
    static_assert(std::is_same_v<decltype(&::Mix_##name), MixerApi::Pointer<type>>, \
                  "Mix_" #name " has another type in SDL_mixer.h");
PF_MIXER_FUNCTIONS(PF_MIXER_CHECK)
#undef PF_MIXER_CHECK

// Fills the table from the library; false (logged) when it cannot.
bool load(MixerApi& api) {
    // The mixer's symbols serve this table only; it stays loaded, as its decoders may keep
    // threads and callbacks of their own until the process ends.
    const SharedLibrary library = SharedLibrary::open(PF_SDL_MIXER_LIBRARY, "Audio");
    if (!library.isOpen()) return false;
#define PF_MIXER_LOAD(type, name) \
    if (!library.find("Mix_" #name, api.name)) return false;
    PF_MIXER_FUNCTIONS(PF_MIXER_LOAD)
#undef PF_MIXER_LOAD
    return true;
}

}  // namespace

const MixerApi* MixerApi::get() {
    static MixerApi api;
    static const bool loaded = load(api);
    return loaded ? &api : nullptr;
}

}  // namespace pf
