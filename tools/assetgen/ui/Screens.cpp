#include "tools/assetgen/ui/UiArt.h"
namespace assetgen::ui {
void registerScreens(AssetRegistry&) {}
}
