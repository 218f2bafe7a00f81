#include "screens/ScreenScenes.h"

#include "screens/InGameScene.h"
#include "screens/monsters/MonstersScene.h"

void RegisterScreenScenes() {
    InGameScene::Register();
    MonstersScene::Register();
}
