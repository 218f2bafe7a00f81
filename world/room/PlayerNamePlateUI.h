#pragma once
// The floating name over a remote avatar. It faces the way the local avatar's camera looks and keeps a
// constant size on screen: every frame it is scaled so that sizeOfText screen pixels at its depth are
// one unit of its label, and it disappears when that would need a scale of 4 or more (far away). The
// local avatar's own plate is switched off for good.
//
// The name is shown as plain text: tags in a player's name are shown as written. Main thread only.
#include <optional>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/Text.h"

class PlayerNamePlateUI : public Platform::Component {
public:
    // The largest scale at which the plate still shows.
    static constexpr float MaxScale = 4.0f;

    std::string TypeName() const override { return "PlayerNamePlateUI"; }

    Platform::Ref<Platform::SpriteRenderer> bg;  // taken when it wakes
    Platform::Ref<Platform::UI::Text> nameText;
    float sizeOfText = 20.0f;  // screen pixels
    bool localPlayer = false;
    Platform::Ref<Platform::GameObject> pCam;  // the local avatar's camera, once there is one
    Platform::Ref<Platform::Camera> camComp;   // taken when it wakes

    void SetName(const std::string& name);
    void DisableNameplate();
    // Whether label and background show.
    bool IsShown() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(bool shown);
    // The local avatar's camera object, or none.
    static Platform::GameObject* LocalCamera();

    std::optional<bool> shown_;  // what Show last made of label and background
};
