#include "screens/ScreenScenes.h"

#include "screens/InGameScene.h"

void RegisterScreenScenes() {
    InGameScene::Register();
}
