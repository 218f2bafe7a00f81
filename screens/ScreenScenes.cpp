#include "screens/ScreenScenes.h"

#include "screens/InGameScene.h"
#include "screens/QuestScene.h"
#include "screens/SeasonPassScene.h"

void RegisterScreenScenes() {
    InGameScene::Register();
    SeasonPassScene::Register();
    QuestScene::Register();
}
