/*
 * Leaves the work to each screen scene's own Register; a new screen joins by including its header
 * and adding its call here.
 */
#include "screens/ScreenScenes.h"

#include "screens/InGameScene.h"
#include "screens/InventoryScene.h"
#include "screens/QuestScene.h"
#include "screens/SeasonPassScene.h"
#include "screens/SettingsScene.h"
#include "screens/ShopScene.h"
#include "screens/monsters/MonstersScene.h"

void RegisterScreenScenes() {
    InGameScene::Register();
    SettingsScene::Register();
    InventoryScene::Register();
    ShopScene::Register();
    SeasonPassScene::Register();
    QuestScene::Register();
    MonstersScene::Register();
}
