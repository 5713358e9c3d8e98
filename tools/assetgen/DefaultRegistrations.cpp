// Empty stand-ins for the registration functions of the skin, particle and sound units, so
// the generator links while those units are missing. Each is a weak symbol: the unit's own
// definition, once it is compiled in, replaces it.
#include "tools/assetgen/AssetRegistry.h"

namespace assetgen {

__attribute__((weak)) void registerSkinPictures(AssetRegistry&) {}
__attribute__((weak)) void registerParticles(AssetRegistry&) {}
__attribute__((weak)) void registerSounds(AssetRegistry&) {}

}  // namespace assetgen
