/*
 * Each helper searches the scene afresh for the game manager and builds on that result, so nothing
 * is cached here. A null at any step falls through to a null manager, the default duration or a
 * silent click.
 */
#include "battle/controller/BattleShell.h"

#include "platform/engine/GameObject.h"

namespace Harrowlane::Core::Battle::BattleShell {

Managers::GameManager* Game() {
    return Platform::FindObjectOfType<Managers::GameManager>();
}

std::shared_ptr<Managers::AudioManager> Audio() {
    auto* game = Game();
    return game ? game->AudioManager : nullptr;
}

std::shared_ptr<Managers::SceneManager> Scenes() {
    auto* game = Game();
    return game ? game->SceneManager : nullptr;
}

std::shared_ptr<Managers::UIManager> UI() {
    auto* game = Game();
    return game ? game->UIManager : nullptr;
}

float TransitionSeconds() {
    auto ui = UI();
    return ui ? ui->ScreenTransitionDuration : 0.5f;
}

void PlayButtonClick() {
    if (auto audio = Audio())
        audio->PlayButtonClick();
}

}  // namespace Harrowlane::Core::Battle::BattleShell
