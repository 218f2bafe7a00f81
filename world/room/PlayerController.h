#pragma once
// Binds an avatar object to its player: identity, whether this client steers it, the status indicator,
// the name plate of remote avatars, the interaction sensor of the local avatar, the tap that offers a
// challenge and the named animations of a dialogue. The room binds every avatar it spawns with Init,
// which adds the replication component (Network).
//
// The local avatar (the one this client controls) becomes the game manager's player controller, walks
// and takes the joystick that the HUD has loaded, when there is one, shown or hidden: an avatar bound
// after the HUD bound its joystick can walk all the same. Remote avatars show their player's name on the
// plate.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "backend/data/PlayerInfo.h"
#include "backend/data/PlayerPos.h"
#include "backend/data/config/Enums.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Collider.h"
#include "shell/controls/PlayerControllerControl.h"
#include "world/control/ExampleCharacterController.h"
#include "world/control/ExamplePlayer.h"
#include "world/room/InteractionSensor.h"
#include "world/room/PlayerNamePlateUI.h"
#include "world/room/PlayerNetworking.h"

class PlayerController : public Platform::Component,
                         public Harrowlane::Core::Managers::PlayerControllerControl,
                         public Platform::ITriggerHandler {
public:
    using PlayerStatus = Backend::Common::Data::PlayerStatus;
    using ClickHandler = std::function<void(std::int32_t playerId, const glm::vec3& position)>;

    // The tag of every avatar's root object, and the one of things the local avatar can interact with.
    static constexpr const char* PlayerTag = "Player";
    static constexpr const char* InteractableTag = InteractionSensor::InteractableTag;
    static constexpr float AnimationFade = 0.25f;

    std::string TypeName() const override { return "PlayerController"; }

    // Template parts.
    Platform::Ref<Platform::GameObject> playerStatusIndicator;
    Platform::Ref<Platform::Animator> animator;
    Platform::Ref<PlayerNamePlateUI> namePlateUI;
    // The components of the same object, taken when it wakes.
    Platform::Ref<ExampleCharacterController> characterController;
    Platform::Ref<ExamplePlayer> examplePlayer;

    const std::shared_ptr<const Backend::Gloamkin::Data::PlayerInfo>& Data() const { return data_; }
    Backend::PlayerNetworking* Network() const { return network_.Get(); }
    PlayerStatus Status() const { return status_; }

    void Init(std::shared_ptr<const Backend::Gloamkin::Data::PlayerInfo> data,
              const Backend::Gloamkin::Data::PlayerPos& pos, bool isControlled, ClickHandler onClicked);

    bool IsControlled() const override;
    void SetPlayerMovementEnable(bool enable) override;

    // The challenge prompt's tap hit this avatar.
    void OnPlayerClicked();
    void ChangeStatus(PlayerStatus status);

    void ShowEmotion(const std::string& emotion);
    void StopEmotion();
    void ShowAnimation(const std::string& animation);
    void StopAnimation();

    // The interaction sensor: on the local avatar, things tagged "Interactable" that come into or leave
    // its trigger are handed to the interaction manager, and what is still listed is taken back when the
    // avatar is switched off or destroyed (a re-spawn). Remote avatars sense nothing.
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider& other) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    InteractionSensor sensor_;
    std::shared_ptr<const Backend::Gloamkin::Data::PlayerInfo> data_;
    Platform::Ref<Backend::PlayerNetworking> network_;
    PlayerStatus status_ = PlayerStatus::None;
    ClickHandler onClicked_;
};

// The text of a status ("None", "Active", "InBattle").
std::string StatusName(Backend::Common::Data::PlayerStatus status);
