/*
 * Carries values both ways between the settings manager and the controls. Awake copies the stored
 * values in without raising change events; from OnEnable on, each control's event runs a handler
 * that writes the new value back and refreshes any label or icon tied to it. The shell's services
 * and the controls may each be null, in which case that step is skipped and the rest still runs.
 * closing_ links the two ways out, so that OnDisable saves only when the exit path has not done
 * so.
 */
#include "screens/SettingsUI.h"

#include <algorithm>

#include "backend/data/RespawnPlayer.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Mathf.h"
#include "platform/i18n/Localization.h"
#include "shell/Shell.h"
#include "shell/data/SceneData.h"
#include "shell/managers/AudioManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/SettingsManager.h"
#include "shell/managers/UIManager.h"
#include "shell/ui/NumberText.h"

namespace Harrowlane::Core::UI {

namespace {

using Platform::UI::Dropdown;
using Platform::UI::Slider;

// Looked up at each use and possibly null, so callers test the result.
Managers::SettingsManager* Settings() {
    return Shell::Settings();
}

bool Connected() {
    const auto* socket = Backend::Server::Socket();
    return socket && socket->IsConnected();
}

void CheckBoxSound() {
    if (auto* audio = Shell::Audio())
        audio->PlayCheckBox(true);
}

// Raises no change event, so showing a stored value is not taken for a choice by the player.
void SetSlider(const Platform::Ref<Slider>& slider, float value) {
    if (Slider* s = slider.Get())
        s->SetValueWithoutNotify(value);
}

}  // namespace

void SettingsUI::Awake() {
    for (Platform::Component* hidden : std::initializer_list<Platform::Component*>{
             ResolutionDropDown.Get(), isFullScreenTG.Get(), VSyncToggle.Get()})
        if (hidden)
            hidden->GetGameObject().SetActive(false);

    if (const Managers::SettingsManager* settings = Settings()) {
        if (Dropdown* joystick = JoystickDropdown.Get())
            joystick->SetValueWithoutNotify(settings->IsJoystickLeft() ? 0 : 1);
        SetSlider(CameraSensitivitySlider, settings->CameraSensitivity());
        if (Platform::UI::Text* label = CameraSensitivityValue.Get())
            label->SetText(NumberText::Fixed(settings->CameraSensitivity(), 1));
        if (Dropdown* languages = LanguageDropdown.Get()) {
            languages->ClearOptions();
            const std::vector<std::string> names = Platform::Localization::EnabledLanguages();
            languages->AddOptions(names);
            // The position in names is also the dropdown index: with two names and the second one
            // stored, at - names.begin() is 1.
            const auto at = std::find(names.begin(), names.end(), settings->Language());
            // A stored language the list lacks selects nothing: no entry claims to be the current one.
            languages->SetValueWithoutNotify(at == names.end() ? -1 : static_cast<int>(at - names.begin()));
        }
        SetSlider(MusicVolumeSlider, settings->MusicVolume());
        SetSlider(SFXVolumeSlider, settings->SFXVolume());
        SetSlider(UIVolumeSlider, settings->UIVolume());
        // The silent slider updates above run no volume handler, so the icons have to be set here
        // to match.
        if (MusicVolumeImage)
            UpdateImage(*MusicVolumeImage, settings->MusicVolume());
        if (SFXVolumeImage)
            UpdateImage(*SFXVolumeImage, settings->SFXVolume());
        if (UIVolumeImage)
            UpdateImage(*UIVolumeImage, settings->UIVolume());
    }
    InitLocalizedUI();
    ShowTab();
    entryTweens = ScreenBuild::Tweens(GetGameObject(), "OnEnter");
    exitTweens = ScreenBuild::Tweens(GetGameObject(), "OnExit");
    if (auto* audio = Shell::Audio())
        audio->PlaySettingsTransition(true);
}

void SettingsUI::OnEnable() {
    // Accepts dropdowns and sliders alike: v takes the event's own type, int or float, and is
    // passed to the given member function. The subscriptions capture this, so they go into
    // controls_, which OnDisable clears; enabling again therefore adds no second set.
    auto wire = [this](const auto& control, auto handler) {
        if (auto* c = control.Get())
            controls_ += c->onValueChanged.Subscribe([this, handler](auto v) { (this->*handler)(v); });
    };
    wire(LanguageDropdown, &SettingsUI::OnLanguageSelected);
    wire(TextSpeedDropdown, &SettingsUI::OnTextSpeedSelected);
    wire(JoystickDropdown, &SettingsUI::OnJoystickSelected);
    wire(MusicVolumeSlider, &SettingsUI::OnMusicVolumeChanged);
    wire(SFXVolumeSlider, &SettingsUI::OnSFXVolumeChanged);
    wire(UIVolumeSlider, &SettingsUI::OnUIVolumeChanged);
    wire(CameraSensitivitySlider, &SettingsUI::OnCamerSensitivityChanged);
    if (Platform::UI::Button* respawn = RespawnButton.Get())
        controls_ += respawn->onClick.Subscribe([this] { OnRespawn(); });
    if (Platform::UI::Button* exit = ExitSettings.Get())
        controls_ += exit->onClick.Subscribe([this] { OnExitSettingsClicked(); });
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (Platform::UI::Button* button = tabs[i].button.Get())
            controls_ += button->onClick.Subscribe([this, i] { OpenTab(static_cast<int>(i)); });
    controls_ += Platform::Localization::OnLanguageChanged().Subscribe(
        [this](const std::string&) { InitLocalizedUI(); });
    if (Platform::UI::Button* tab = RespawnTab.Get())
        tab->interactable = Connected();
}

// closing_ is still false here only if OnExitSettingsClicked never ran; after a normal exit the
// save is already done and is not repeated.
void SettingsUI::OnDisable() {
    controls_.Clear();
    // Gone without its exit (the world UI cleared under it): what was changed is written now, not at
    // some later save that may never come.
    if (!closing_)
        if (Managers::SettingsManager* settings = Settings()) {
            Platform::Log::Info("Settings screen closed without its exit; saving");
            settings->SaveSettings();
        }
}

void SettingsUI::Start() {
    ScreenBuild::RestartAll(entryTweens);
}

void SettingsUI::InitLocalizedUI() {
    Dropdown* speeds = TextSpeedDropdown.Get();
    if (!speeds)
        return;
    // Runs again at each language change, so the old entries go first; otherwise the list would
    // grow from three to six.
    speeds->ClearOptions();
    speeds->AddOptions({"Slow", "Normal", "Fast"});
    // The index is the stored speed itself (0 slow, 1 normal, 2 fast), so the order of the entries
    // must not change. By a language change OnTextSpeedSelected is wired, and a notifying call
    // would store the value again and play its sound.
    if (const Managers::SettingsManager* settings = Settings())
        speeds->SetValueWithoutNotify(settings->TextSpeed());
}

// The top test is strict: 0.81 shows VolumeMax, 0.8 and 0.05 show VolumerMid, and only a value at
// or within rounding of 0 shows VolumeOff.
void SettingsUI::UpdateImage(Platform::UI::Image& image, float value) const {
    if (value > 0.8f)
        image.sprite = VolumeMax;
    else if (Platform::Mathf::Approximately(value, 0.0f))
        image.sprite = VolumeOff;
    else
        image.sprite = VolumerMid;
}

// The current tab is only compared, never used as an index, so a number outside the list closes
// every panel instead of reading past the end. White restores the face sprite's own colour on the
// tabs that are not open.
void SettingsUI::ShowTab() {
    const Managers::SettingsManager* settings = Settings();
    const int current = settings ? settings->currentTab : 0;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const bool open = static_cast<int>(i) == current;
        if (Platform::GameObject* panel = tabs[i].panel.Get())
            panel->SetActive(open);
        if (Platform::UI::Button* button = tabs[i].button.Get())
            if (auto* face = button->GetComponent<Platform::UI::Image>())
                face->color = open ? selectedColor : Platform::UI::Colors::White;
    }
}

// The index lives in the settings manager, not in this screen, so it outlasts the overlay. It must
// be stored before ShowTab, which reads it back; without a manager ShowTab falls back to tab 0.
void SettingsUI::OpenTab(int index) {
    if (Managers::SettingsManager* settings = Settings())
        settings->currentTab = index;
    ShowTab();
    if (auto* audio = Shell::Audio())
        audio->PlayTabClick();
}

void SettingsUI::OnLanguageSelected(int index) {
    Dropdown* languages = LanguageDropdown.Get();
    // Also turns away -1, the value Awake sets when no entry matches. The entry's text, not its
    // index, is what gets stored, so the list may change order between runs.
    if (!languages || index < 0 || index >= static_cast<int>(languages->options.size()))
        return;
    if (Managers::SettingsManager* settings = Settings())
        settings->SetLanguage(languages->options[static_cast<std::size_t>(index)].text);
    CheckBoxSound();
}

void SettingsUI::OnTextSpeedSelected(int value) {
    if (Managers::SettingsManager* settings = Settings())
        settings->SetTextSpeed(value);
    CheckBoxSound();
}

void SettingsUI::OnJoystickSelected(int index) {
    if (Managers::SettingsManager* settings = Settings())
        settings->SetIsJoystickLeft(index == 0);
    CheckBoxSound();
}

// Plays no sound, unlike the dropdown handlers: the slider has its own for when it is let go.
void SettingsUI::OnCamerSensitivityChanged(float value) {
    if (Managers::SettingsManager* settings = Settings())
        settings->SetCameraSensitivity(value);
    if (Platform::UI::Text* label = CameraSensitivityValue.Get())
        label->SetText(NumberText::Fixed(value, 1));
}

void SettingsUI::OnMusicVolumeChanged(float value) {
    if (Managers::SettingsManager* settings = Settings())
        settings->SetMusicVolume(value);
    if (MusicVolumeImage)
        UpdateImage(*MusicVolumeImage, value);
}

void SettingsUI::OnSFXVolumeChanged(float value) {
    if (Managers::SettingsManager* settings = Settings())
        settings->SetSFXVolume(value);
    if (SFXVolumeImage)
        UpdateImage(*SFXVolumeImage, value);
}

void SettingsUI::OnUIVolumeChanged(float value) {
    if (Managers::SettingsManager* settings = Settings())
        settings->SetUIVolume(value);
    if (UIVolumeImage)
        UpdateImage(*UIVolumeImage, value);
}

void SettingsUI::OnRespawn() {
    // Tested again because the tab's state dates from OnEnable and the connection may have dropped
    // since. When it has, nothing is sent and the screen stays open; when it holds, the socket is
    // also known to be non-null for the Send below.
    const bool connected = Connected();
    Platform::Log::Info("Server.Socket: {}", connected);
    if (!connected)
        return;
    Backend::Server::Socket()->Send(Backend::Gloamkin::Data::RespawnPlayer{});
    OnExitSettingsClicked();
}

void SettingsUI::OnExitSettingsClicked() {
    if (closing_)
        return;
    // Set before anything else, so a tap during the transition, or one after a respawn, cannot
    // save again or start a second Close. The save comes before the wait and so does not depend on
    // Close finishing.
    closing_ = true;
    if (Managers::SettingsManager* settings = Settings())
        settings->SaveSettings();
    if (auto* ui = Shell::WorldUI())
        ui->OverlayUI(false);
    ScreenBuild::RestartAll(exitTweens);
    StartCoroutine(Close(Platform::Ref<SettingsUI>(this)));
    if (auto* audio = Shell::Audio())
        audio->PlaySettingsTransition(false);
}

// Static and holding a Ref instead of this, because the screen can be destroyed during the wait.
// The Ref then tests false and the routine ends without showing the HUD or unloading anything.
Platform::Routine SettingsUI::Close(Platform::Ref<SettingsUI> self) {
    co_await Platform::WaitForSeconds(Shell::TransitionSeconds());
    if (!self)
        co_return;
    if (auto* ui = Shell::WorldUI())
        ui->EnableHUDUI(true);
    if (auto* scenes = Shell::Scenes())
        scenes->UnLoadOverlayScene(std::string(Data::SceneData::SETTINGS), 0);
}

void SettingsUI::OnFullScreenChanged(bool value) {
    if (Managers::SettingsManager* settings = Settings())
        settings->SetIsFullScreen(value);
    if (auto* audio = Shell::Audio())
        audio->PlayCheckBox(value);
}

void SettingsUI::OnVsyncToggled(bool value) {
    if (Managers::SettingsManager* settings = Settings())
        settings->SetVSyncCount(value);
    if (auto* audio = Shell::Audio())
        audio->PlayCheckBox(value);
}

void SettingsUI::OnResolutionSelected(int index) {
    // With Resolutions empty every index stops here: index 0 already fails, as 0 >= 0.
    if (index < 0 || index >= static_cast<int>(Resolutions.size()))
        return;
    if (Managers::SettingsManager* settings = Settings())
        settings->SetResolution(Resolutions[static_cast<std::size_t>(index)]);
    if (auto* audio = Shell::Audio())
        audio->PlayCheckBox(true);
}

}  // namespace Harrowlane::Core::UI
