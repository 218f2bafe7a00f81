#pragma once
// The in-world HUD of the "ingame" overlay, for now as far as the world and the settings reach it: the
// on-screen joystick with its sprint button, bound to the local avatar and placed for left- or
// right-handed play, and the treasure-hunt map it carries. Its menu buttons and toasts come with the HUD
// screen itself.
//
// Init (the world UI stands) binds the joystick to the local avatar's controller (an avatar bound later
// takes it by itself), shows the HUD and places the joystick by the settings. Showing and hiding switch
// the joystick's and the sprint button's objects at once; Clear hides the HUD, clears the map and lets
// go of the joystick (it reads (0, 0) from the next frame). Without a game manager, a local avatar or a
// joystick, Init binds nothing.
#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/TreasureHuntQuest.h"
#include "shell/controls/HUDUIControl.h"
#include "world/control/MobileInputController.h"

class HUDUI : public Platform::Component, public Harrowlane::Core::Managers::HUDUIControl {
public:
    std::string TypeName() const override { return "HUDUI"; }

    // Anchored positions (canvas units) and anchors of the joystick and the sprint button per side.
    struct Placement {
        glm::vec2 joystickPosition, joystickAnchor, sprintPosition, sprintAnchor;
    };
    static constexpr Placement LeftHanded{{62, 0}, {0, 0}, {-114, 109}, {1, 0}};
    static constexpr Placement RightHanded{{-440, 0}, {1, 0}, {300, 109}, {0, 0}};

    void UpdateJoystick(bool isLeft) override;
    void Init() override;
    // Hides the HUD, clears the treasure-hunt map and centres the joystick.
    void Clear() override;
    void EnableUI(bool enable) override;
    bool IsShown() const { return shown_; }

    Platform::Ref<MobileInputController> joystick;
    Platform::Ref<Platform::UI::RectTransform> sprintButton;
    Platform::Ref<TreasureHuntQuest> treasureHunt;
    Harrowlane::Core::Managers::TreasureHuntControl* TreasureHunt() override { return treasureHunt.Get(); }

    // The monsters button: the HUD hides and the monster screen "Monsters" loads 0.5 s later as an
    // overlay over the world UI.
    Platform::Ref<Platform::UI::Button> MonstersButton;
    void OnMonstersClicked();

    // The side last placed: true for the left; true before the first placement, like a new settings
    // record.
    bool IsJoystickLeft() const { return isJoystickLeft_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Subscriptions buttons_;
    bool isJoystickLeft_ = true;
    bool shown_ = false;
};
