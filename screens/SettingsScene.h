#pragma once
// The built-in overlay "Settings": the settings screen (SettingsUI) in a window in the middle of the
// screen, at 1920 x 1080:
//   Tabs          along the window's top: GeneralTab, SoundTab, RespawnTab
//   GeneralPanel  LanguageDropdown, TextSpeedDropdown, JoystickDropdown ("Left", "Right"),
//                 CameraSensitivitySlider (0.1..5) with CameraSensitivityValue
//   SoundPanel    MusicVolumeSlider, SFXVolumeSlider, UIVolumeSlider (0..1), each with its icon
//   RespawnPanel  RespawnButton: back to the room's spawn point
//   ExitSettings  bottom right of the window
// The display controls (ResolutionDropDown, FullScreenToggle, VSyncToggle) are built and hidden by the
// screen. Above the menu screens' world, below the notification overlay.
#include <string_view>

#include "platform/engine/Scene.h"
#include "shell/data/SceneData.h"

struct SettingsScene {
    static constexpr std::string_view Name = Harrowlane::Core::Data::SceneData::SETTINGS;
    static constexpr int SortingOrder = 200;

    static void Build(Platform::Scene scene);
    // Registers Build under Name as a built-in scene.
    static void Register();
};
