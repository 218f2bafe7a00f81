/*
 * Runs a toast's whole life in one coroutine: Awake collects the tweens, Start launches Show, and
 * either Show or OnDisable destroys the game object.
 */
#include "screens/ItemNotificationUI.h"

#include "platform/engine/GameObject.h"
#include "shell/Shell.h"

namespace ScreenBuild = Harrowlane::Core::UI::ScreenBuild;

void ItemNotificationUI::Awake() {
    entryTweens = ScreenBuild::Tweens(GetGameObject(), "OnItemEnter");
    exitTweens = ScreenBuild::Tweens(GetGameObject(), "OnItemExit");
}

void ItemNotificationUI::Start() {
    StartCoroutine(Show(Platform::Ref<ItemNotificationUI>(this)));
}

Platform::Routine ItemNotificationUI::Show(Platform::Ref<ItemNotificationUI> self) {
    ScreenBuild::RestartAll(self->entryTweens);
    co_await Platform::WaitForSeconds(self->uiScreenTime);
    // The toast may be destroyed during a wait, so the Ref is tested after each one before its
    // members are used.
    if (!self)
        co_return;
    ScreenBuild::RestartAll(self->exitTweens);
    co_await Platform::WaitForSeconds(Harrowlane::Core::Shell::TransitionSeconds());
    if (self)
        Platform::Destroy(self->GetGameObject());
}

void ItemNotificationUI::OnDisable() {
    StopAllCoroutines();
    Platform::Destroy(GetGameObject());
}
