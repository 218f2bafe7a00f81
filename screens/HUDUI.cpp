#include "screens/HUDUI.h"

#include "platform/engine/GameObject.h"
#include "shell/Shell.h"
#include "shell/controls/PlayerControllerControl.h"
#include "shell/data/SceneData.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/SettingsManager.h"
#include "shell/managers/UIManager.h"
#include "world/room/PlayerController.h"

using Harrowlane::Core::Managers::GameManager;

namespace {

void Place(Platform::UI::RectTransform& rect, glm::vec2 position, glm::vec2 anchor) {
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetAnchoredPosition(position);
}

}  // namespace

void HUDUI::Init() {
    if (GameManager* game = GameManager::Find()) {
        auto* local = dynamic_cast<::PlayerController*>(game->PlayerController());
        if (ExampleCharacterController* controller = local ? local->characterController.Get() : nullptr)
            controller->mobileControls = joystick;
    }
    EnableUI(true);
    const GameManager* game = GameManager::Find();
    UpdateJoystick(game && game->SettingsManager ? game->SettingsManager->IsJoystickLeft() : true);
}

void HUDUI::UpdateJoystick(bool isLeft) {
    isJoystickLeft_ = isLeft;
    const Placement& p = isLeft ? LeftHanded : RightHanded;
    if (MobileInputController* stick = joystick.Get())
        if (auto* rect = stick->GetComponent<Platform::UI::RectTransform>())
            Place(*rect, p.joystickPosition, p.joystickAnchor);
    if (Platform::UI::RectTransform* sprint = sprintButton.Get())
        Place(*sprint, p.sprintPosition, p.sprintAnchor);
}

void HUDUI::EnableUI(bool enable) {
    shown_ = enable;
    if (MobileInputController* stick = joystick.Get())
        stick->GetGameObject().SetActive(enable);
    if (Platform::UI::RectTransform* sprint = sprintButton.Get())
        sprint->GetGameObject().SetActive(enable);
}

void HUDUI::Clear() {
    EnableUI(false);
    if (TreasureHuntQuest* map = treasureHunt.Get())
        map->Clear();
    if (MobileInputController* stick = joystick.Get())
        stick->Clear();
}

void HUDUI::OnEnable() {
    if (Platform::UI::Button* monsters = MonstersButton.Get())
        buttons_ += monsters->onClick.Subscribe([this] { OnMonstersClicked(); });
}

void HUDUI::OnDisable() {
    buttons_.Clear();
}

void HUDUI::OnMonstersClicked() {
    EnableUI(false);
    if (auto* scenes = Harrowlane::Core::Shell::Scenes())
        scenes->LoadOverlayScene(std::string(Harrowlane::Core::Data::SceneData::MONSTERS), 0.5f);
    if (auto* ui = Harrowlane::Core::Shell::WorldUI())
        ui->OverlayUI(true);
}
