#pragma once
// Owns the player's settings record and its file, "Settings.dat" in the persistent data folder.
//
//   game.SettingsManager->Init();                   // boot: frame rate, file (or a first one), effects
//   game.SettingsManager->SetMusicVolume(0.4f);     // the settings screen; the bus follows at once
//   game.SettingsManager->SaveSettings();           // when the settings screen closes
//
// Init caps the frame rate at 30, reads the file (or, on the first run, writes one with the system
// language and vertical sync on) and applies the language and the three volumes. The setters store the
// value and, for the settings that act at once, apply it: language, joystick side, camera sensitivity
// and the volumes. Full screen, vertical sync, resolution and text speed are only stored. Changes stay in
// memory until the next save: when the settings screen closes, and whenever IsFTUEDone is set.
//
// Bad files. A file that cannot be read (a FIFO or a folder in its place included: nothing waits) or is
// not a JSON object is kept aside as "Settings.dat.corrupt", a later one as "Settings.dat.corrupt.1" and
// so on, never over an earlier copy (a warning names the copy), and the first-run defaults are written
// in its place (ten copies at most; past them a warning says the file was not kept). A member of the
// wrong type keeps its default with a warning, and the volumes are clamped to 0..1 (SettingsData.h). A
// language that no string table offers stays stored; the localization keeps its current one and warns.
//
// Main thread only. Held by std::shared_ptr in the game manager, which it reaches for the audio manager.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Event.h"
#include "shell/data/SettingsData.h"

namespace Harrowlane::Core::Managers {

class SettingsManager {
public:
    static constexpr std::string_view fileName = "/Settings.dat";
    static constexpr int FrameRate = 30;

    SettingsManager() = default;
    virtual ~SettingsManager() = default;
    SettingsManager(const SettingsManager&) = delete;
    SettingsManager& operator=(const SettingsManager&) = delete;

    // The tab the settings screen shows; 0 after Init, then kept for the run.
    std::int32_t currentTab = 0;
    // Raised with the new sensitivity when CameraSensitivity is set; the follow camera subscribes while
    // it is enabled. Init drops every subscriber.
    Platform::Event<float> OnCameraSensitivityChanged;

    void Init();
    // Writes the record to the file, replacing it whole (a crash leaves the old file or the new one).
    void SaveSettings();

    // The persistent data folder + "/Settings.dat".
    static std::string FilePath();

    const Data::SettingsData& Settings() const { return settingsData; }

    bool IsFTUEDone() const { return settingsData.isFTUEDone; }
    void SetIsFTUEDone(bool value);  // saves at once
    std::int32_t TextSpeed() const { return settingsData.TextSpeed; }
    void SetTextSpeed(std::int32_t value) { settingsData.TextSpeed = value; }
    bool IsFullScreen() const { return settingsData.IsFullScreen; }
    void SetIsFullScreen(bool value) { settingsData.IsFullScreen = value; }
    bool VSyncCount() const { return settingsData.VSyncCount; }
    void SetVSyncCount(bool value) { settingsData.VSyncCount = value; }
    // A resolution with any value 0 is replaced by the screen's current one first.
    Data::Resolution Resolution();
    void SetResolution(const Data::Resolution& value) { settingsData.Resolution = value; }
    const std::string& Language() const { return settingsData.Language; }
    void SetLanguage(const std::string& value);
    bool IsJoystickLeft() const { return settingsData.IsJoystickLeft; }
    void SetIsJoystickLeft(bool value);
    float CameraSensitivity() const { return settingsData.CameraSensitivity; }
    void SetCameraSensitivity(float value);
    // Clamped to 0..1; a value that is not a number is refused with a warning.
    float MusicVolume() const { return settingsData.MusicVolume; }
    void SetMusicVolume(float value);
    float SFXVolume() const { return settingsData.SFXVolume; }
    void SetSFXVolume(float value);
    float UIVolume() const { return settingsData.UIVolume; }
    void SetUIVolume(float value);

    // Puts the joystick on the stored side when a HUD exists; the HUD also reads it when it starts.
    void UpdateJoystick();

    // Pixels per unit for the world camera: 20 on a screen wider than 2000 pixels whose longer side is
    // more than 1.8 times its shorter one, else 16.
    std::int32_t PPU() const;

private:
    // The record of the file, or nothing when there is no file or it is unusable (then kept aside).
    static std::optional<Data::SettingsData> ReadFile(const std::string& path);
    static bool StoredVolume(float& into, float value, std::string_view name);

    Data::SettingsData settingsData;
};

}  // namespace Harrowlane::Core::Managers
