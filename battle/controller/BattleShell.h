#pragma once
// The battle's ways into the shell, in one place: the game manager's managers, looked up without
// creating anything (a battle scene torn down with the game finds none and does nothing).
#include <memory>

#include "shell/managers/AudioManager.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/UIManager.h"

namespace Harrowlane::Core::Battle::BattleShell {

Managers::GameManager* Game();
std::shared_ptr<Managers::AudioManager> Audio();
std::shared_ptr<Managers::SceneManager> Scenes();
std::shared_ptr<Managers::UIManager> UI();
// How long a screen's exit tweens run (the UI manager's setting, 0.5 s without one).
float TransitionSeconds();
void PlayButtonClick();

}  // namespace Harrowlane::Core::Battle::BattleShell
