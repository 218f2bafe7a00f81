#include "screens/ScreenScenes.h"

#include "screens/InGameScene.h"
#include "screens/SettingsScene.h"

void RegisterScreenScenes() {
    InGameScene::Register();
    SettingsScene::Register();
}
