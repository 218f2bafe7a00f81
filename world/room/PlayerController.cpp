/*
 * Ties an avatar object to the player it stands for and passes what happens to it on to the parts
 * that act. The sibling components must be taken in Awake before Init runs, because Init hands the
 * character controller to the networking component it adds and switches on local control through
 * it. From then on the networking component answers whether the avatar is local, and that answer
 * gates the trigger callbacks that feed the sensor.
 */
#include "world/room/PlayerController.h"

#include <fmt/format.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/InteractionManger.h"
#include "world/control/MobileInputController.h"

using Backend::Gloamkin::Data::PlayerInfo;
using Backend::Gloamkin::Data::PlayerPos;
using Harrowlane::Core::Managers::GameManager;

std::string StatusName(Backend::Common::Data::PlayerStatus status) {
    using S = Backend::Common::Data::PlayerStatus;
    switch (status) {
        case S::None:
            return "None";
        case S::Active:
            return "Active";
        case S::InBattle:
            return "InBattle";
    }
    // A status without a case above comes back as its number, so a raw value of 7 gives "7".
    return std::to_string(static_cast<int>(status));
}

void PlayerController::Awake() {
    characterController = GetComponent<ExampleCharacterController>();
    examplePlayer = GetComponent<ExamplePlayer>();
}

void PlayerController::Init(std::shared_ptr<const PlayerInfo> data, const PlayerPos& pos, bool isControlled,
                            ClickHandler onClicked) {
    onClicked_ = std::move(onClicked);
    status_ = PlayerStatus::Active;
    // Read before data is moved into data_ below, which leaves the parameter empty; without a
    // record the id is 0 and the object is named Player_0.
    const std::int32_t id = data ? data->Id : 0;
    GetGameObject().SetName(fmt::format("Player_{}", id));
    data_ = std::move(data);

    auto& network = GetGameObject().AddComponent<Backend::PlayerNetworking>();
    network_ = &network;
    network.Init(id, pos, isControlled, characterController.Get());

    if (ExampleCharacterController* controller = characterController.Get())
        controller->Init(isControlled);
    if (ExamplePlayer* player = examplePlayer.Get())
        player->Init(isControlled);

    if (isControlled) {
        if (GameManager* game = GameManager::Find())
            game->SetPlayerController(this);
        if (ExampleCharacterController* controller = characterController.Get()) {
            controller->isPlayerMovementEnabled = true;
            // The HUD binds its joystick when the world UI stands; an avatar bound later takes it here,
            // also while the HUD is hidden (its joystick hidden with it), so it walks once the HUD shows.
            if (!controller->mobileControls)
                controller->mobileControls = Platform::FindObjectOfType<MobileInputController>(true);
        }
        if (PlayerNamePlateUI* plate = namePlateUI.Get())
            plate->DisableNameplate();
    } else if (PlayerNamePlateUI* plate = namePlateUI.Get()) {
        // A missing record and a record without a name both give an empty label.
        plate->SetName(data_ && data_->Name ? *data_->Name : std::string());
    }
}

bool PlayerController::IsControlled() const {
    const Backend::PlayerNetworking* network = network_.Get();
    // False until Init has added the networking component, so triggers before that are ignored.
    return network && network->IsControlled();
}

void PlayerController::SetPlayerMovementEnable(bool enable) {
    if (ExampleCharacterController* controller = characterController.Get())
        controller->isPlayerMovementEnabled = enable;
}

void PlayerController::OnPlayerClicked() {
    Platform::Log::Warning("OnPlayerClicked: {}", Platform::Log::OneLine(Name()));
    // Calling an empty std::function throws, so an avatar bound without a handler just logs the
    // tap.
    if (onClicked_)
        onClicked_(data_ ? data_->Id : 0, GetTransform().Position());
}

void PlayerController::ChangeStatus(PlayerStatus status) {
    status_ = status;
    Platform::Log::Info("Status = {}", StatusName(status));
    if (Platform::GameObject* indicator = playerStatusIndicator.Get())
        indicator->SetActive(status == PlayerStatus::InBattle);
}

void PlayerController::ShowEmotion(const std::string& emotion) {
    Platform::Log::Info("Emotion showing {}", Platform::Log::OneLine(emotion));
}

void PlayerController::StopEmotion() {
    Platform::Log::Info("Stopping emotion ");
}

void PlayerController::ShowAnimation(const std::string& animation) {
    Platform::Log::Info("Animation showing {}", Platform::Log::OneLine(animation));
    if (Platform::Animator* model = animator.Get())
        model->CrossFade(animation, AnimationFade);
}

void PlayerController::StopAnimation() {
    Platform::Animator* model = animator.Get();
    // The layer count is tested first because the state query asks for layer 0, and a model
    // already in Idle is left alone so that no new fade starts.
    if (model && model->layerCount() > 0 && !model->GetCurrentAnimatorStateInfo(0).IsName("Idle"))
        model->CrossFade("Idle", AnimationFade);
}

void PlayerController::OnTriggerEnter(Platform::Collider& other) {
    if (IsControlled())
        sensor_.Enter(other);
}

void PlayerController::OnTriggerExit(Platform::Collider& other) {
    if (IsControlled())
        sensor_.Exit(other);
}

void PlayerController::OnDisable() {
    // Needs no IsControlled test, since the trigger callbacks hand nothing to a remote avatar's
    // sensor.
    sensor_.Release();
}
