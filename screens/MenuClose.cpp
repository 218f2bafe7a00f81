/*
 * Brings the HUD back before unloading the overlay, because the coroutine runs on a screen in that
 * overlay and may end with it.
 */
#include "screens/MenuClose.h"

#include "shell/Shell.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/UIManager.h"

namespace Shell = Harrowlane::Core::Shell;

Platform::Routine CloseMenuOverlay(Platform::Ref<Platform::Component> screen, std::string scene) {
    co_await Platform::WaitForSeconds(Shell::TransitionSeconds());
    if (!screen)
        co_return;
    if (auto* ui = Shell::WorldUI())
        ui->EnableHUDUI(true);
    if (auto* scenes = Shell::Scenes())
        scenes->UnLoadOverlayScene(scene, 0);
}
