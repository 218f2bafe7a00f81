/*
 * Registers the shell's scenes by name, then sets the builder for remote scenes without a
 * registration and installs the content's scene source.
 */
#include "shell/ShellScenes.h"

#include <utility>

#include "platform/content/Content.h"
#include "platform/engine/SceneManager.h"
#include "shell/dev/RemoteContentTestScene.h"
#include "shell/startup/DownloadScene.h"
#include "shell/startup/LoginScene.h"
#include "shell/startup/MainMenuScene.h"
#include "shell/startup/SplashScene.h"
#include "shell/ui/NotificationScene.h"

namespace Harrowlane::Core {

void RegisterShellScenes(Platform::SceneBuilder unlistedRemoteScenes) {
    NotificationScene::Register();
    UI::SplashScene::Register();
    UI::LoginScene::Register();
    UI::DownloadScene::Register();
    UI::MainMenuScene::Register();
    RemoteContentTestScene::Register();
    // An empty builder is swapped for one that does nothing, so SetRemoteFallback is never handed
    // an empty one.
    if (!unlistedRemoteScenes)
        unlistedRemoteScenes = [](Platform::Scene) {};
    Platform::SceneManager::SetRemoteFallback(std::move(unlistedRemoteScenes));
    Platform::Content::InstallSceneSource();
}

}  // namespace Harrowlane::Core
