/*
 * Resolves each request from GameManager::Find at the moment of the call and caches nothing, so a
 * game manager that comes or goes is noticed at the next call. The accessors for its parts share
 * one template, and the rest build on those or on Find directly.
 */
#include "shell/Shell.h"

#include "shell/managers/GameManager.h"
#include "shell/managers/UIManager.h"

namespace Harrowlane::Core::Shell {

namespace {

// The member of the game manager that is there, or none.
template <class T>
T* Member(std::shared_ptr<T> Managers::GameManager::*member) {
    // The member pointer lets one function serve parts of different types. An empty shared pointer
    // yields null just as a missing game manager does, and the caller gets no ownership.
    Managers::GameManager* game = Managers::GameManager::Find();
    return game ? (game->*member).get() : nullptr;
}

}  // namespace

Managers::GameManager* Game() {
    return Managers::GameManager::Find();
}

::NotificationUI* Notifications() {
    // Null can come from two steps: no UI manager, or a UI manager that has no overlay to give.
    Managers::UIManager* ui = WorldUI();
    return ui ? ui->NotificationUI() : nullptr;
}

Managers::SceneManager* Scenes() {
    return Member(&Managers::GameManager::SceneManager);
}

Managers::UIManager* WorldUI() {
    return Member(&Managers::GameManager::UIManager);
}

Managers::AudioManager* Audio() {
    return Member(&Managers::GameManager::AudioManager);
}

Managers::SettingsManager* Settings() {
    return Member(&Managers::GameManager::SettingsManager);
}

Managers::InteractionManger* Interactions() {
    return Member(&Managers::GameManager::InteractionManger);
}

Managers::QuestManager* Quests() {
    return Member(&Managers::GameManager::QuestManager);
}

const AppConf* Conf() {
    return Member(&Managers::GameManager::appConf);
}

float TransitionSeconds() {
    if (Managers::UIManager* ui = WorldUI())
        return ui->ScreenTransitionDuration;
    return Managers::UIManager::DefaultTransitionSeconds;
}

Platform::RoutineHandle RunOnGame(Platform::Routine routine) {
    if (Managers::GameManager* game = Managers::GameManager::Find())
        return game->StartCoroutine(std::move(routine));
    return {};
}

}  // namespace Harrowlane::Core::Shell
