#include "screens/ScreenScenes.h"

#include "screens/InGameScene.h"
#include "screens/InventoryScene.h"
#include "screens/ShopScene.h"

void RegisterScreenScenes() {
    InGameScene::Register();
    InventoryScene::Register();
    ShopScene::Register();
}
