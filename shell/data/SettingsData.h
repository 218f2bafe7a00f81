#pragma once
// The player's settings and their file form: one JSON object with these members in this order, written
// without indentation. Booleans are JSON true/false, numbers JSON numbers (volumes and the sensitivity
// with a decimal point, "1.0"), texts JSON strings. A new record holds the defaults below.
//
// Reading is lenient, member by member, because the file outlives client versions: a member that is
// missing keeps its default (an older client wrote no CameraSensitivity), one of the wrong type or out
// of range keeps its default and is named in the problems, members we do not know are ignored, and the
// volumes are clamped to 0..1. Only a text that is not a JSON object at all is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Harrowlane::Core::Data {

struct Resolution {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t refreshRate = 0;

    friend bool operator==(const Resolution&, const Resolution&) = default;
};

struct SettingsData {
    bool IsFullScreen = true;          // stored only
    Data::Resolution Resolution;       // stored only
    std::string Language = "English";  // the localization's current language
    bool VSyncCount = false;           // stored only
    bool IsJoystickLeft = true;        // joystick on the left of the HUD
    std::int32_t TextSpeed = 1;        // stored only; the settings screen offers 0, 1 and 2
    float MusicVolume = 1.0f;          // 0..1
    float SFXVolume = 1.0f;            // 0..1
    float UIVolume = 1.0f;             // 0..1
    float CameraSensitivity = 1.0f;    // drag sensitivity of the follow camera
    bool isFTUEDone = false;           // stored only

    // The file text.
    std::string ToJson() const;

    struct Parsed;
    // The record of a file text; nothing (and Error) when the text is not a JSON object.
    static Parsed FromJson(std::string_view text);

    friend bool operator==(const SettingsData&, const SettingsData&) = default;
};

struct SettingsData::Parsed {
    std::optional<SettingsData> Record;
    std::string Error;                  // why there is no record
    std::vector<std::string> Problems;  // members not taken as written, what became of them, and why
};

}  // namespace Harrowlane::Core::Data
