/*
 * Assembles an avatar on a given root object and registers that assembly under a content address.
 * Build adds the root's components first and the child objects after them, wiring each reference
 * once both ends exist, so the later blocks rely on the character and controller made earlier.
 */
#include "world/room/AvatarTemplate.h"

#include <string>

#include "platform/engine/CameraFacingShape.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Templates.h"
#include "platform/motor/CharacterMotor.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Text.h"
#include "world/control/ExampleCharacterController.h"
#include "world/control/ExamplePlayer.h"
#include "world/room/AnimEventListener.h"
#include "world/room/PlayerController.h"
#include "world/room/PlayerNamePlateUI.h"

void AvatarTemplate::Build(Platform::GameObject& root) {
    root.SetTag(PlayerController::PlayerTag);
    // The player's glue reads the frame's inputs before the controller takes them.
    auto& player = root.AddComponent<ExamplePlayer>();
    player.GrassFootStep = std::string(GrassFootStep);
    player.SandFootStep = std::string(SandFootStep);
    auto& motor = root.AddComponent<Platform::CharacterMotor>();
    // A centre at half the height, 0.9, puts the capsule's bottom at the root's origin, so the
    // root's position is that of the feet.
    motor.SetCapsuleDimensions(CapsuleRadius, CapsuleHeight, CapsuleHeight / 2);
    auto& character = root.AddComponent<ExampleCharacterController>();
    character.Motor = &motor;
    player.Character = &character;
    auto& sensor = root.AddComponent<Platform::SphereCollider>();
    // A trigger reports overlaps without blocking movement, so the sensor does not widen the
    // avatar's solid body.
    sensor.isTrigger = true;
    sensor.radius = SensorRadius;
    // Level with the capsule's centre: with radius 0.5 the sphere spans 0.4 to 1.4 above the feet
    // and reaches 0.1 beyond the capsule's side.
    sensor.center = {0.0f, 0.9f, 0.0f};
    auto& look = root.AddComponent<Platform::CameraFacingShape>();
    look.shape = Platform::CameraFacingShape::Shape::Ellipse;
    look.color = {0.25f, 0.55f, 0.95f, 1.0f};
    look.size = {0.8f, 1.8f};
    auto& controller = root.AddComponent<PlayerController>();

    auto& followPoint = Platform::GameObject::Create("CameraFollowPoint", root.GetTransform());
    // Local to the root, so the point moves with the avatar and its height counts from the feet.
    followPoint.GetTransform().SetLocalPosition({0.0f, FollowPointHeight, 0.0f});
    character.CameraFollowPoint = &followPoint;

    auto& model = Platform::GameObject::Create("Model", root.GetTransform());
    // Left unbound here: its FootStep does nothing until Init gives it a player.
    model.AddComponent<AnimEventListener>();
    character.model = &model;

    auto& plateObject = Platform::GameObject::Create("NamePlate", root.GetTransform());
    // 0.3 above the capsule's top at 1.8; the status indicator goes another 0.4 higher, so the two
    // do not share a spot.
    plateObject.GetTransform().SetLocalPosition({0.0f, 2.1f, 0.0f});
    plateObject.AddComponent<Platform::SpriteRenderer>().color = {0.0f, 0.0f, 0.0f, 0.5f};
    auto& label = plateObject.AddComponent<Platform::UI::Text>();
    // With rich text off, markup in a name is shown as plain characters.
    label.richText = false;
    label.fontSize = 1.0f;
    label.alignment = Platform::UI::TextAlignment::Center;
    auto& plate = plateObject.AddComponent<PlayerNamePlateUI>();
    plate.nameText = &label;
    controller.namePlateUI = &plate;

    auto& indicator = Platform::GameObject::Create("StatusIndicator", root.GetTransform());
    indicator.GetTransform().SetLocalPosition({0.0f, 2.5f, 0.0f});
    indicator.SetActive(false);
    controller.playerStatusIndicator = &indicator;
}

void AvatarTemplate::Register() {
    Platform::Templates::Register(std::string(Address), Build);
}
