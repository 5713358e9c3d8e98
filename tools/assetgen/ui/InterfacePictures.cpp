// Every interface picture: buttons, panels, texts and the pictures of the screens.
#include "tools/assetgen/AssetRegistry.h"
#include "tools/assetgen/ui/UiArt.h"

namespace assetgen {

void registerInterfacePictures(AssetRegistry& registry) {
    ui::registerButtons(registry);
    ui::registerPanels(registry);
    ui::registerTexts(registry);
    ui::registerScreens(registry);
}

}  // namespace assetgen
