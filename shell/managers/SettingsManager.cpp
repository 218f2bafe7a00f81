/*
 * Keeps one settings record in memory and moves it between the file, the screen's setters and the
 * systems that act on it. Init fills the record from ReadFile or from defaults, then sends
 * language and volumes through the same setters the screen uses, so stored and applied values
 * follow one path. Setters change memory only, apart from SetIsFTUEDone; SaveSettings writes the
 * whole record. The audio manager and the HUD are looked up at each use and may be absent, in
 * which case the value is still stored.
 */
#include "shell/managers/SettingsManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/i18n/Localization.h"
#include "shell/Shell.h"
#include "shell/controls/HUDUIControl.h"
#include "shell/managers/AudioManager.h"

namespace Harrowlane::Core::Managers {

std::string SettingsManager::FilePath() {
    return Platform::Application::persistentDataPath() + std::string(fileName);
}

void SettingsManager::Init() {
    currentTab = 0;
    OnCameraSensitivityChanged.Clear();
    Platform::Application::SetTargetFrameRate(FrameRate);

    const std::string path = FilePath();
    // Nothing comes back both for a missing file and for an unusable one, so both lead to fresh
    // defaults being written at once.
    if (std::optional<Data::SettingsData> stored = ReadFile(path)) {
        settingsData = std::move(*stored);
    } else {
        settingsData = Data::SettingsData{};
        settingsData.Language =
            std::string(Platform::SystemLanguageName(Platform::Application::systemLanguage()));
        settingsData.VSyncCount = true;
        SaveSettings();
    }

    // Each setter is handed the record's own field. That is harmless for storing, and it is what
    // passes the loaded values on to the localization and the audio manager.
    SetLanguage(settingsData.Language);
    SetMusicVolume(settingsData.MusicVolume);
    SetSFXVolume(settingsData.SFXVolume);
    SetUIVolume(settingsData.UIVolume);
}

// symlink_status does not follow links, so a link to a missing target still counts as present and
// goes on to the read; only a path with nothing there returns without a warning. The error code
// keeps the check from throwing.
std::optional<Data::SettingsData> SettingsManager::ReadFile(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found)
        return std::nullopt;

    std::string reason;
    if (std::optional<std::string> text = Platform::AtomicFile::Read(path, &reason)) {
        Data::SettingsData::Parsed parsed = Data::SettingsData::FromJson(*text);
        if (parsed.Record) {
            for (const std::string& problem : parsed.Problems)
                Platform::Log::Warning("Settings file: {}", Platform::Log::OneLine(problem));
            return std::move(parsed.Record);
        }
        // From here reason holds either the read error or the parse error, so one warning serves
        // both cases.
        reason = parsed.Error;
    }
    // Keep the unreadable file for a look later instead of overwriting it with the defaults; a later
    // unusable file takes the next number, so the first one (usually the telling one) stays.
    std::string why;
    if (const std::optional<std::string> aside = Platform::AtomicFile::KeepAside(path, &why)) {
        Platform::Log::Warning("Settings file is unusable ({}); kept as {} and starting from the defaults",
                               Platform::Log::OneLine(reason), *aside);
    } else {
        Platform::Log::Warning(
            "Settings file is unusable ({}) and could not be kept aside: {}; starting from "
            "the defaults",
            Platform::Log::OneLine(reason), Platform::Log::OneLine(why));
    }
    return std::nullopt;
}

// A failed write is only logged. The record stays in memory, and the next save writes all of it
// again.
void SettingsManager::SaveSettings() {
    const std::string path = FilePath();
    std::string error;
    if (!Platform::AtomicFile::Write(path, settingsData.ToJson(), &error))
        Platform::Log::Error("Settings could not be saved to {}: {}", path, error);
}

// Saves the whole record, so other changes not yet saved reach the file too.
void SettingsManager::SetIsFTUEDone(bool value) {
    settingsData.isFTUEDone = value;
    SaveSettings();
}

// One zero replaces all three values: 1920 by 1080 at rate 0 becomes the screen's full current
// resolution. The replacement is kept in the record, so later calls return it and the next save
// writes it.
Data::Resolution SettingsManager::Resolution() {
    Data::Resolution& stored = settingsData.Resolution;
    if (stored.width == 0 || stored.height == 0 || stored.refreshRate == 0) {
        const Platform::Resolution screen = Platform::Screen::currentResolution();
        stored = Data::Resolution{screen.width, screen.height, screen.refreshRate};
    }
    return stored;
}

void SettingsManager::SetLanguage(const std::string& value) {
    settingsData.Language = value;
    // An unknown language is warned about by the localization, which keeps its current one; the stored
    // name stays, so a later client that offers it picks it up.
    Platform::Localization::SetLanguage(value);
}

void SettingsManager::SetIsJoystickLeft(bool value) {
    settingsData.IsJoystickLeft = value;
    UpdateJoystick();
}

void SettingsManager::UpdateJoystick() {
    if (HUDUIControl* hud = HUDUIControl::Find())
        hud->UpdateJoystick(settingsData.IsJoystickLeft);
}

// Refuses infinities as well as NaN, but has no range: zero and negative values are stored and
// raised.
void SettingsManager::SetCameraSensitivity(float value) {
    if (!std::isfinite(value)) {
        Platform::Log::Warning("Camera sensitivity {} refused; it stays {}", value,
                               settingsData.CameraSensitivity);
        return;
    }
    settingsData.CameraSensitivity = value;
    if (OnCameraSensitivityChanged.HasSubscribers())
        OnCameraSensitivityChanged.Raise(value);
}

// NaN must be caught first because std::clamp would return it unchanged. Infinities pass and are
// clamped: 1.4 or plus infinity is stored as 1, -0.2 as 0. On a refusal the field is untouched and
// false tells the setter to skip the audio manager.
bool SettingsManager::StoredVolume(float& into, float value, std::string_view name) {
    if (std::isnan(value)) {
        Platform::Log::Warning("{} volume {} refused; it stays {}", name, value, into);
        return false;
    }
    into = std::clamp(value, 0.0f, 1.0f);
    return true;
}

void SettingsManager::SetMusicVolume(float value) {
    if (!StoredVolume(settingsData.MusicVolume, value, "Music"))
        return;
    // Sends the stored value, not the argument, so the audio manager gets the clamped one.
    if (AudioManager* audio = Shell::Audio())
        audio->SetMusicVolume(settingsData.MusicVolume);
}

void SettingsManager::SetSFXVolume(float value) {
    if (!StoredVolume(settingsData.SFXVolume, value, "SFX"))
        return;
    if (AudioManager* audio = Shell::Audio())
        audio->SetSFXVolume(settingsData.SFXVolume);
}

void SettingsManager::SetUIVolume(float value) {
    if (!StoredVolume(settingsData.UIVolume, value, "UI"))
        return;
    if (AudioManager* audio = Shell::Audio())
        audio->SetUIVolume(settingsData.UIVolume);
}

// 2400 by 1080 has a ratio of about 2.22 and gives 20; 2560 by 1440 has about 1.78 and gives 16.
// The width test uses x alone, so 1080 by 2400 gives 16 despite its ratio.
std::int32_t SettingsManager::PPU() const {
    const glm::ivec2 screen = Platform::Camera::ScreenSize();
    const int shorter = std::min(screen.x, screen.y);
    if (shorter <= 0)
        return 16;  // no screen to speak of: the ordinary value
    const float aspect = static_cast<float>(std::max(screen.x, screen.y)) / static_cast<float>(shorter);
    return screen.x > 2000 && aspect > 1.8f ? 20 : 16;
}

}  // namespace Harrowlane::Core::Managers
