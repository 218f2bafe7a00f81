#include "shell/ShellScenes.h"

#include "shell/NotificationScene.h"

namespace Harrowlane::Core {

void RegisterShellScenes() {
    NotificationScene::Register();
}

}  // namespace Harrowlane::Core
