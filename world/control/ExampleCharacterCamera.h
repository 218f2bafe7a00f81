#pragma once
// The orbit camera rig of a room that follows the local avatar: the player turns it by dragging
// (UpdateWithInput once a frame, after the frame's updates), and it keeps at a distance from the
// follow point, drawing in where something stands between them (a sphere cast against
// ObstructionLayers, ignoring triggers and IgnoredColliders, which the player fills with the avatar's
// own colliders). Rotation, follow point and distance ease by their sharpness (1 - e^(-s dt) a step).
//
// Dialogues: SetCameraZoomDialogue forces DialogueDistance (unclamped) until ClearCameraZoomDistance,
// which puts back the wanted distance of before the dialogue, or the distance held at an obstruction
// when the dialogue began obstructed. A second start during a dialogue keeps the distance of before the
// first, so the camera always returns to the player's distance.
//
// The obstruction test fills a preallocated buffer of MaxObstructions hits; a frame allocates nothing.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Physics.h"

class ExampleCharacterCamera : public Platform::Component {
public:
    std::string TypeName() const override { return "ExampleCharacterCamera"; }

    static constexpr int MaxObstructions = 32;

    Platform::Ref<Platform::Camera> Camera;
    glm::vec2 FollowPointFraming{0.0f};
    float FollowingSharpness = 10000.0f;
    float DefaultDistance = 6.0f;
    float MinDistance = 0.0f;
    float MaxDistance = 10.0f;
    float DistanceMovementSpeed = 5.0f;
    float DistanceMovementSharpness = 10.0f;
    float DialogueDistance = 5.0f;
    float overrideCameraZoomDistance = 0.0f;
    float cachedCurrentDistance = 0.0f;
    bool InvertX = false;
    bool InvertY = false;
    float DefaultVerticalAngle = 20.0f;
    float MinVerticalAngle = -90.0f;
    float MaxVerticalAngle = 90.0f;
    float RotationSpeed = 1.0f;
    float RotationSharpness = 10000.0f;
    bool RotateWithPhysicsMover = false;
    float ObstructionCheckRadius = 0.2f;
    int ObstructionLayers = Platform::Physics::AllLayers;
    float ObstructionSharpness = 10000.0f;
    std::vector<Platform::Ref<Platform::Collider>> IgnoredColliders;

    Platform::Transform* Transform() const;
    Platform::Transform* FollowTransform() const;
    glm::vec3 PlanarDirection{0.0f, 0.0f, 1.0f};
    float TargetDistance = 6.0f;

    float CurrentDistance() const { return currentDistance_; }
    float TargetVerticalAngle() const { return targetVerticalAngle_; }
    bool IsObstructed() const { return obstructed_; }

    // Follows t (nullptr: nothing more happens until another is set): looks along its forward from its
    // position at once.
    void SetFollowTransform(Platform::Transform* t);
    void UpdateWithInput(float deltaTime, float zoomInput, glm::vec3 rotationInput);
    void SetCameraZoomDialogue();
    void ClearCameraZoomDistance();

protected:
    void Awake() override;

private:
    bool IsIgnored(const Platform::Collider* c) const;

    Platform::Ref<Platform::GameObject> follow_;
    float currentDistance_ = 6.0f;
    float targetVerticalAngle_ = 0.0f;
    bool obstructed_ = false;
    glm::vec3 currentFollowPosition_{0.0f};
    std::array<Platform::RaycastHit, MaxObstructions> hits_{};
};
