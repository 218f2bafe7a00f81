#pragma once
// The one way into the shell for the code around it: the screens, the world and the managers reach the
// game manager and the parts of it they use here, never by walking the game manager's members.
//
//   if (NotificationUI* ui = Shell::Notifications())
//       ui->ShowSpinner();
//   co_await Platform::WaitForSeconds(Shell::TransitionSeconds());
//   Shell::RunOnGame(scenes->LoadOverlaySceneCR("Settings", 0));
//
// Nothing here creates anything. Every accessor looks up the game manager that is there
// (GameManager::Find) and answers none when there is none: before the boot screen made it, in another
// engine, or during shutdown, when a screen's OnDisable runs after the game manager is gone. Only the
// boot screen creates the game manager (GameManager::Instance).
//
// A pointer is good for the current frame only. Main thread only.
#include "platform/engine/Routine.h"

class NotificationUI;

namespace Harrowlane {
struct AppConf;
}

namespace Harrowlane::Core::Managers {
class AudioManager;
class GameManager;
class InteractionManger;
class QuestManager;
class SceneManager;
class SettingsManager;
class UIManager;
}  // namespace Harrowlane::Core::Managers

namespace Harrowlane::Core::Shell {

// The game manager of the run, or none. The same as GameManager::Find.
Managers::GameManager* Game();

// The notification overlay (alerts, spinner, fade, loading bar). Its absence logs the UI manager's
// warning, as every lookup of it does.
::NotificationUI* Notifications();
// The client's scene layout (base scene and overlays).
Managers::SceneManager* Scenes();
// The world UI and the screens' common transition time.
Managers::UIManager* WorldUI();
Managers::AudioManager* Audio();
Managers::SettingsManager* Settings();
Managers::InteractionManger* Interactions();
Managers::QuestManager* Quests();
// The application configuration, or none.
const AppConf* Conf();

// How long a screen's exit tweens run before its scene changes: the UI manager's value, else its default.
float TransitionSeconds();

// Starts the routine on the game manager, so it outlives the scene of whoever asked. Without a game
// manager the routine is dropped unstarted and the handle is empty.
Platform::RoutineHandle RunOnGame(Platform::Routine routine);

}  // namespace Harrowlane::Core::Shell
