/*
 * Builds the settings overlay's widget tree in code and hands the parts to SettingsUI, which runs
 * the screen. Build lays out the window, the tabs and one panel per tab with the helpers above it,
 * storing the controls in the component's fields as it goes. No setting is read or written here:
 * stored values, the language and text speed entries and the choice of volume icon come from
 * SettingsUI. Register makes the overlay known by name.
 */
#include "screens/SettingsScene.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UI.h"
#include "screens/SettingsUI.h"
#include "screens/UIPointerHandler.h"
#include "shell/ui/ScreenBuild.h"

namespace {

using namespace Platform;
using namespace Platform::UI;
using namespace Harrowlane::Core::UI::ScreenBuild;
using Harrowlane::Core::UI::SettingsUI;

constexpr Color kField{0.2f, 0.22f, 0.28f, 1.0f};
constexpr Color kTrack{0.1f, 0.1f, 0.12f, 1.0f};
constexpr glm::vec2 kWindowSize{1400.0f, 860.0f};

// A plain square icon drawn by code: the three volume levels differ by colour and by how much is filled.
SpritePtr VolumeIcon(const char* address, glm::u8vec4 color, int filledColumns) {
    auto sprite = std::make_shared<Sprite>();
    sprite->Address = address;
    sprite->Size = {16, 16};
    sprite->Pixels.resize(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The four left columns are opaque at any level, so the icon never vanishes: 0 filled
            // columns still draws a bar 4 wide, 10 draws 10 and 16 the full square.
            const bool on = x < filledColumns || x < 4;
            // Four bytes per pixel, row by row: x 3, y 2 lands at (2 * 16 + 3) * 4 = 140.
            const std::size_t i = static_cast<std::size_t>(y * 16 + x) * 4;
            sprite->Pixels[i] = color.r;
            sprite->Pixels[i + 1] = color.g;
            sprite->Pixels[i + 2] = color.b;
            sprite->Pixels[i + 3] = on ? color.a : 0;
        }
    return sprite;
}

// Rows step down by 130 and are 100 high, which leaves 30 between them: index 0 sits at -40 and
// index 3 at -430. The caption is a child of the row, so hiding the row hides it too.
RectTransform& Row(RectTransform& panel, int index, const char* caption) {
    RectTransform& row = Placed(std::string(caption) + "Row", panel, {0.0f, 1.0f},
                                {60.0f, -40.0f - 130.0f * index}, {1280.0f, 100.0f});
    Label(Placed("Caption", row, {0.0f, 0.5f}, {0.0f, 0.0f}, {440.0f, 90.0f}), 40.0f, TextAlignment::Left,
          caption);
    return row;
}

// Starts at 480, clear of the caption's 440, and is 600 wide, which leaves 200 of the row's 1280
// for a value or an icon at the right. The list is empty on return; entries come from Build or
// from SettingsUI.
Dropdown& DropdownField(RectTransform& row, const char* name) {
    RectTransform& rt = Placed(name, row, {0.0f, 0.5f}, {480.0f, 0.0f}, {600.0f, 90.0f});
    TapTarget(rt, kField);
    auto& dropdown = rt.GetGameObject().AddComponent<Dropdown>();
    dropdown.captionText = Label(Stretched("Label", rt), 38.0f, TextAlignment::Center);
    return dropdown;
}

Slider& SliderField(RectTransform& row, const char* name, float min, float max) {
    RectTransform& rt = Placed(name, row, {0.0f, 0.5f}, {480.0f, 0.0f}, {600.0f, 40.0f});
    TapTarget(rt, kTrack);
    RectTransform& fill = Stretched("Fill", rt);
    Picture(fill, kButtonFace);
    auto& slider = rt.GetGameObject().AddComponent<Slider>();
    slider.fillRect = fill;
    slider.SetMinValue(min);
    slider.SetMaxValue(max);
    // The slider's own sound when the finger lets go of it.
    rt.GetGameObject().AddComponent<UIPointerHandler>();
    return slider;
}

// A tab's face is a picture the screen tints (white shows it as drawn), so it carries a sprite of its
// own colour rather than a plain colour, and a dark caption.
Button& TabButton(RectTransform& window, int index, const char* name, const char* caption) {
    RectTransform& rt = Placed(name, window, {0.0f, 1.0f}, {40.0f + 300.0f * index, -30.0f}, {280.0f, 90.0f});
    Button& button = PushButton(rt, caption);
    if (auto* face = rt.GetGameObject().GetComponent<Image>()) {
        // One sprite, made on first use and shared by the tabs. Only each Image's colour differs,
        // so SettingsUI::ShowTab can mark the open tab without touching the others.
        static const SpritePtr kTabFace = VolumeIcon("TabFace", {200, 206, 222, 255}, 16);
        face->sprite = kTabFace;
        face->color = Colors::White;
    }
    if (auto* label = rt.GetGameObject().GetComponentInChildren<Text>(true))
        label->color = {0.08f, 0.09f, 0.13f, 1.0f};
    return button;
}

}  // namespace

void SettingsScene::Build(Scene) {
    RectTransform& canvas = ScreenCanvas("SettingsUI", SortingOrder);
    GameObject& root = canvas.GetGameObject();
    RectTransform& content = Stretched("Content", canvas);
    FadeTweens(content, 0.25f);
    TapTarget(Stretched("Backdrop", content), kBackdrop);
    RectTransform& window = Window("Window", content, kWindowSize);

    // The component is added before its fields are set. SettingsUI::Awake reads those fields, so
    // it has to run after Build has filled them.
    auto& ui = root.AddComponent<SettingsUI>();
    ui.selectedColor = {0.45f, 0.7f, 1.0f, 1.0f};

    // A tab's place in this table is the index SettingsUI keeps as the current tab, and the code
    // below picks panels by the same numbers. Reordering the entries means changing panels[0] to
    // panels[2] and tabs[2] as well.
    const struct {
        const char* button;
        const char* caption;
        const char* panel;
    } tabs[] = {{"GeneralTab", "General", "GeneralPanel"},
                {"SoundTab", "Sound", "SoundPanel"},
                {"RespawnTab", "Respawn", "RespawnPanel"}};
    std::vector<RectTransform*> panels;
    for (int i = 0; i < 3; ++i) {
        Button& button = TabButton(window, i, tabs[i].button, tabs[i].caption);
        RectTransform& panel =
            Placed(tabs[i].panel, window, {0.5f, 1.0f}, {0.0f, -150.0f}, {1400.0f, 560.0f});
        ui.tabs.push_back({button, &panel.GetGameObject()});
        panels.push_back(&panel);
    }
    // The same button as tabs[2], kept in its own field so that SettingsUI::OnEnable can switch it
    // off without a connection; its tap is still wired through the tabs list.
    ui.RespawnTab = ui.tabs[2].button;
    ui.RespawnPanel = &panels[2]->GetGameObject();

    RectTransform& general = *panels[0];
    ui.LanguageDropdown = DropdownField(Row(general, 0, "Language"), "LanguageDropdown");
    ui.TextSpeedDropdown = DropdownField(Row(general, 1, "Text speed"), "TextSpeedDropdown");
    Dropdown& joystick = DropdownField(Row(general, 2, "Joystick"), "JoystickDropdown");
    // The order carries meaning: SettingsUI reads entry 0 as left and any other as right.
    joystick.AddOptions({"Left", "Right"});
    ui.JoystickDropdown = joystick;
    RectTransform& camera = Row(general, 3, "Camera");
    ui.CameraSensitivitySlider = SliderField(camera, "CameraSensitivitySlider", 0.1f, 5.0f);
    ui.CameraSensitivityValue =
        Label(Placed("CameraSensitivityValue", camera, {1.0f, 0.5f}, {0.0f, 0.0f}, {160.0f, 90.0f}), 38.0f,
              TextAlignment::Right);

    RectTransform& sound = *panels[1];
    const struct {
        const char* caption;
        const char* slider;
        const char* icon;
        Ref<Slider> SettingsUI::*sliderField;
        Ref<Image> SettingsUI::*iconField;
    } volumes[] = {{"Music", "MusicVolumeSlider", "MusicVolumeImage", &SettingsUI::MusicVolumeSlider,
                    &SettingsUI::MusicVolumeImage},
                   {"Effects", "SFXVolumeSlider", "SFXVolumeImage", &SettingsUI::SFXVolumeSlider,
                    &SettingsUI::SFXVolumeImage},
                   {"Interface", "UIVolumeSlider", "UIVolumeImage", &SettingsUI::UIVolumeSlider,
                    &SettingsUI::UIVolumeImage}};
    for (int i = 0; i < 3; ++i) {
        RectTransform& row = Row(sound, i, volumes[i].caption);
        // Member access binds tighter than .*, so this reads as ui.*(volumes[i].sliderField): the
        // table names the field and one loop fills all three.
        ui.*volumes[i].sliderField = SliderField(row, volumes[i].slider, 0.0f, 1.0f);
        ui.*volumes[i].iconField = Picture(
            Placed(volumes[i].icon, row, {1.0f, 0.5f}, {-60.0f, 0.0f}, {64.0f, 64.0f}), Colors::White);
    }
    ui.VolumeOff = VolumeIcon("VolumeOff", {200, 70, 70, 255}, 0);
    ui.VolumerMid = VolumeIcon("VolumerMid", {230, 230, 230, 255}, 10);
    ui.VolumeMax = VolumeIcon("VolumeMax", {255, 255, 255, 255}, 16);

    RectTransform& respawn = *panels[2];
    Label(Placed("Hint", respawn, {0.5f, 1.0f}, {0.0f, -60.0f}, {1200.0f, 120.0f}), 38.0f,
          TextAlignment::Center, "Stuck? Go back to the room's spawn point.");
    ui.RespawnButton =
        PushButton(Placed("RespawnButton", respawn, {0.5f, 0.5f}, {0.0f, 0.0f}, {420.0f, 100.0f}), "Respawn");

    // Display choices: their values are stored only, so the screen keeps them hidden.
    RectTransform& display = Row(general, 4, "Display");
    ui.ResolutionDropDown = DropdownField(display, "ResolutionDropDown");
    ui.isFullScreenTG = Placed("FullScreenToggle", display, {1.0f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f})
                            .GetGameObject()
                            .AddComponent<Toggle>();
    ui.VSyncToggle = Placed("VSyncToggle", display, {1.0f, 0.5f}, {-100.0f, 0.0f}, {90.0f, 90.0f})
                         .GetGameObject()
                         .AddComponent<Toggle>();
    // Hides the whole row, caption included; SettingsUI::Awake hides just the three controls.
    display.GetGameObject().SetActive(false);

    ui.ExitSettings =
        PushButton(Placed("ExitSettings", window, {1.0f, 0.0f}, {-40.0f, 30.0f}, {300.0f, 96.0f}), "Close");
}

void SettingsScene::Register() {
    // SettingsUI::Close unloads the overlay by the same SETTINGS constant, so the two names must
    // stay equal.
    Platform::SceneManager::Register(std::string(Name), &Build);
}
