#include "tools/assetgen/AssetRegistry.h"
namespace assetgen {
void registerBoardPictures(AssetRegistry&) {}
}
