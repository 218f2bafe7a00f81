/*
 * Registers the shell's scenes in one call, then gives the scene manager a remote fallback that
 * does nothing with the scene it receives, and last has the content layer install its scene
 * source.
 */
#include "shell/ShellScenes.h"

#include "platform/content/Content.h"
#include "platform/engine/SceneManager.h"
#include "shell/DownloadScene.h"
#include "shell/LoginScene.h"
#include "shell/MainMenuScene.h"
#include "shell/NotificationScene.h"
#include "shell/RemoteContentTestScene.h"
#include "shell/SplashScene.h"

namespace Harrowlane::Core {

void RegisterShellScenes() {
    NotificationScene::Register();
    UI::SplashScene::Register();
    UI::LoginScene::Register();
    UI::DownloadScene::Register();
    UI::MainMenuScene::Register();
    RemoteContentTestScene::Register();
    Platform::SceneManager::SetRemoteFallback([](Platform::Scene) {});
    Platform::Content::InstallSceneSource();
}

}  // namespace Harrowlane::Core
