#include "tools/assetgen/AssetRegistry.h"
namespace assetgen {
void registerInterfacePictures(AssetRegistry&) {}
}
