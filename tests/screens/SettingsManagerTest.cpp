// The settings manager with the real HUD: what the settings say reaches the screen that shows it.
#include "shell/managers/SettingsManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/GameObject.h"
#include "screens/HUDUI.h"
#include "shell/managers/GameManager.h"
#include "tests/support/ShellFolders.h"

namespace Harrowlane::Core::Managers {
namespace {

TEST(SettingsManagerTest, TheJoystickSideReachesTheHUDWhenThereIsOne) {
    ShellTest::ShellFolders folders;
    const std::shared_ptr<SettingsManager> settings = GameManager::Instance()->SettingsManager;
    settings->Init();

    settings->SetIsJoystickLeft(false);  // the main menu: no HUD, only stored
    EXPECT_FALSE(settings->IsJoystickLeft());

    HUDUI& hud = Platform::GameObject::Create("HUD").AddComponent<HUDUI>();
    ASSERT_TRUE(hud.IsJoystickLeft());
    settings->SetIsJoystickLeft(false);
    EXPECT_FALSE(hud.IsJoystickLeft());
    settings->SetIsJoystickLeft(true);
    EXPECT_TRUE(hud.IsJoystickLeft());
}

}  // namespace
}  // namespace Harrowlane::Core::Managers
