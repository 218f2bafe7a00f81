#pragma once
// The settings screen, the built-in overlay "Settings": tabs of language, text speed, joystick side and
// camera sensitivity; the music, effects and interface volumes; and, while connected to a game server, a
// respawn request. Every change goes straight into the settings manager's properties, so it takes effect
// at once; the file is written when the screen goes.
//
// Lifecycle. Wake fills every control from the settings (language entries from the enabled languages,
// text speed "Slow", "Normal", "Fast"), hides the display controls, shows the tab last open in this run
// and plays the settings sound. The handlers are wired when it becomes active, after the filling, so
// filling sends nothing; they are dropped when it goes inactive. The first frame restarts the "OnEnter"
// tweens. While active it rebuilds the text-speed entries when the language changes, and the respawn tab
// takes taps only while the socket is connected (tested when the screen becomes active).
//
// Leaving. The exit button (and a sent respawn) saves, clears the world's cover, restarts the "OnExit"
// tweens and, after the screens' transition time, shows the HUD (when there is one) and unloads the
// overlay. A screen that goes any other way (the world UI cleared at a battle, a room change or the game's
// end) saves as it goes and shows nothing, so no change waits for a later save. A second exit tap while
// closing does nothing.
//
// Bad input: a stored language the list lacks selects no entry and stays stored until one is picked.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shell/data/SettingsData.h"
#include "shell/ui/ScreenBuild.h"

namespace Harrowlane::Core::UI {

struct Tab {
    Platform::Ref<Platform::UI::Button> button;
    Platform::Ref<Platform::GameObject> panel;
};

class SettingsUI : public Platform::Component {
public:
    std::string TypeName() const override { return "SettingsUI"; }

    Platform::Ref<Platform::UI::Slider> CameraSensitivitySlider;
    Platform::Ref<Platform::UI::Text> CameraSensitivityValue;
    Platform::Ref<Platform::UI::Dropdown> LanguageDropdown, TextSpeedDropdown, JoystickDropdown;
    Platform::Ref<Platform::UI::Button> RespawnTab;
    Platform::Ref<Platform::GameObject> RespawnPanel;
    Platform::Ref<Platform::UI::Button> RespawnButton;
    Platform::Ref<Platform::UI::Dropdown> ResolutionDropDown;
    Platform::Ref<Platform::UI::Toggle> isFullScreenTG, VSyncToggle;
    Platform::Ref<Platform::UI::Slider> MusicVolumeSlider, SFXVolumeSlider, UIVolumeSlider;
    Platform::Ref<Platform::UI::Image> MusicVolumeImage, SFXVolumeImage, UIVolumeImage;
    Platform::SpritePtr VolumeOff, VolumerMid, VolumeMax;
    Platform::Ref<Platform::UI::Button> ExitSettings;
    std::vector<Tab> tabs;
    Platform::UI::Color selectedColor = Platform::UI::Colors::White;
    // For the hidden resolution dropdown; nothing fills it.
    std::vector<Data::Resolution> Resolutions;

    void OpenTab(int index);
    void OnLanguageSelected(int index);
    void OnTextSpeedSelected(int value);
    void OnJoystickSelected(int index);
    void OnCamerSensitivityChanged(float value);
    void OnMusicVolumeChanged(float value);
    void OnSFXVolumeChanged(float value);
    void OnUIVolumeChanged(float value);
    void OnRespawn();
    void OnExitSettingsClicked();
    // The hidden controls' handlers; nothing wires them.
    void OnFullScreenChanged(bool value);
    void OnResolutionSelected(int index);
    void OnVsyncToggled(bool value);

    void InitLocalizedUI();
    void UpdateImage(Platform::UI::Image& image, float value) const;
    void ShowTab();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static Platform::Routine Close(Platform::Ref<SettingsUI> self);

    ScreenBuild::TweenRefs entryTweens, exitTweens;
    Platform::Subscriptions controls_;
    bool closing_ = false;
};

}  // namespace Harrowlane::Core::UI
