/*
 * Reacts to pointer and lifecycle events with small effects on the objects held in each
 * component's Ref fields. The references are looked up at the moment of use, and one that is not
 * set turns the step into a no-op. Only TransitionUI carries state from call to call: Awake finds
 * the effect, and the fades drive it through one tween at a time.
 */
#include "screens/SmallBehaviours.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"
#include "screens/UIPointerHandler.h"
#include "shell/Shell.h"
#include "shell/managers/AudioManager.h"

namespace Shell = Harrowlane::Core::Shell;

void UIPointerHandler::OnPointerUp(Platform::UI::PointerEventData&) {
    if (auto* audio = Shell::Audio())
        audio->PlaySliderChanged();
}

void InfoButton::Hide() {
    if (Platform::GameObject* popup = helpTextPopup.Get())
        popup->SetActive(false);
}

void InfoButton::OnPointerEnter(Platform::UI::PointerEventData&) {
    if (Platform::GameObject* popup = helpTextPopup.Get())
        popup->SetActive(true);
    if (auto* audio = Shell::Audio())
        audio->PlayTabClick();
}

void InfoButton::OnPointerExit(Platform::UI::PointerEventData&) {
    Hide();
}

// Counting starts at 0, so the first row is white, the second grey and the third white.
void DropDownColorBG::Start() {
    const std::size_t sibling = GetTransform().GetSiblingIndex();
    Platform::Log::Info("OnEnable : sibling {}", sibling);
    if (Platform::UI::Image* image = bgImage.Get())
        image->color = sibling % 2 == 1 ? greyColor : Platform::UI::Colors::White;
}

void ResponsiveCanvas::Awake() {
    if (Platform::UI::CanvasScaler* scaler = canvasScaler.Get())
        scaler->SetReferenceResolution({1920.0f, static_cast<float>(mobileRefHeight)});
}

// If there is no volume, _transition stays null and later fades do nothing. On success progress
// starts at 0, where FadeIn begins.
void TransitionUI::Awake() {
    Platform::PostProcessVolume* volume = effectsVolume.Get();
    if (!volume) {
        Platform::Log::Warning("TransitionUI {} has no volume", Name());
        return;
    }
    effectVolumeProfile = volume->Profile();
    if (!effectVolumeProfile->TryGet(_transition)) {
        Platform::Log::Warning("TransitionUI {}: the volume has no screen transition", Name());
        return;
    }
    _transition->progress.Override(0.0f);
}

void TransitionUI::FadeIn() {
    Fade(0.0f, 1.0f);
}

void TransitionUI::FadeOut() {
    Fade(1.0f, 0.0f);
}

// The running tween is killed first, since two of them would write progress in turn.
void TransitionUI::Fade(float from, float to) {
    if (test)
        test->Kill();
    test = nullptr;
    if (!_transition)
        return;
    // Sets the starting value at once, without waiting for the tween's first step.
    _transition->progress.Override(from);
    // The profile is shared with the volume, so the effect lives as long as this component holds it.
    auto profile = effectVolumeProfile;
    Platform::ScreenTransition* effect = _transition;
    test =
        Platform::Tweens::To([effect] { return effect->progress.value; },
                             [effect, profile](float v) { effect->progress.Override(v); }, to, FadeSeconds);
    test->SetEase(Platform::Ease::Linear).LinkTo(*this);
}

// Stops a fade still running, so it does not go on changing the volume's effect.
void TransitionUI::OnDestroy() {
    if (test)
        test->Kill();
}
