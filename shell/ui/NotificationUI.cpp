#include "shell/ui/NotificationUI.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace {

void SetShown(const Platform::Ref<Platform::GameObject>& panel, bool shown) {
    if (auto* go = panel.Get())
        go->SetActive(shown);
}

void SetText(const Platform::Ref<Platform::UI::Text>& text, const std::string& value) {
    if (auto* t = text.Get())
        t->SetText(value);
}

// A button's caption lives on the text label among its children.
void SetCaption(const Platform::Ref<Platform::UI::Button>& button, const std::string& caption) {
    if (auto* b = button.Get())
        if (auto* label = b->GetComponentInChildren<Platform::UI::Text>(true))
            label->SetText(caption);
}

}  // namespace

void NotificationUI::Awake() {
    isSpinnerEnabled = false;
}

void NotificationUI::OnEnable() {
    if (auto* b = alertOkBtn.Get())
        subscriptions_ += b->onClick.Subscribe([this] { AlertOk(); });
    if (auto* b = decisionYesBtn.Get())
        subscriptions_ += b->onClick.Subscribe([this] { DecisionYes(); });
    if (auto* b = decisionNoBtn.Get())
        subscriptions_ += b->onClick.Subscribe([this] { DecisionNO(); });
}

void NotificationUI::OnDisable() {
    subscriptions_.Clear();
}

void NotificationUI::Update() {
    if (!isSpinnerEnabled)
        return;
    if (auto* spinner = spinnerT.Get())
        spinner->GetTransform().Rotate({0.0f, 0.0f, SpinnerDegreesPerSecond * Platform::Time::deltaTime()});
}

// Alert ----------------------------------------------------------------------------------------------

void NotificationUI::ShowAlertPanel(const std::optional<std::string>& title, const std::string& message,
                                    const std::string& response, ButtonDelegate notifyOkFunc) {
    const bool hasTitle = title && !title->empty();
    if (auto* t = alertTitleTxt.Get()) {
        t->GetGameObject().SetActive(hasTitle);
        t->SetText(title.value_or(""));
    }
    SetText(alertBodyTxt, message);
    SetCaption(alertOkBtn, response);
    alertOkFunc = std::move(notifyOkFunc);
    SetShown(alertPanel, true);
}

void NotificationUI::AlertOk() {
    // Taken out before it runs: a callback that opens the next alert stores that alert's callback,
    // which must survive this one finishing.
    ButtonDelegate callback = std::exchange(alertOkFunc, nullptr);
    SetShown(alertPanel, false);
    if (callback)
        callback();
}

void NotificationUI::Clear() {
    SetShown(alertPanel, false);
}

// Decision -------------------------------------------------------------------------------------------

void NotificationUI::ShowDecisionPanel(const std::string& message, const std::string& positiveResponse,
                                       const std::string& negativeResponse, ButtonDelegate yesFunc,
                                       ButtonDelegate noFunc) {
    SetText(decisionText, message);
    SetCaption(decisionYesBtn, positiveResponse);
    SetCaption(decisionNoBtn, negativeResponse);
    decisionYesFunc = std::move(yesFunc);
    decisionNoFunc = std::move(noFunc);
    SetShown(decisionPanel, true);
}

void NotificationUI::DecisionYes() {
    SetShown(decisionPanel, false);
    // A copy runs, so a callback that opens the next decision may replace the kept one meanwhile.
    if (ButtonDelegate callback = decisionYesFunc)
        callback();
}

void NotificationUI::DecisionNO() {
    SetShown(decisionPanel, false);
    if (ButtonDelegate callback = decisionNoFunc)
        callback();
}

// Hint, spinner, loading bar -------------------------------------------------------------------------

void NotificationUI::ShowHintPanel(const std::string& message) {
    SetText(hintText, message);
    SetShown(hintPanel, true);
}

void NotificationUI::CloseHintPanel() {
    SetShown(hintPanel, false);
}

void NotificationUI::SetSpinnerEnable(bool enable) {
    isSpinnerEnabled = enable;
    SetShown(spinnerPanel, enable);
}

void NotificationUI::ShowLoadingBar() {
    if (auto* fill = loadingFill.Get())
        fill->SetFillAmount(0.0f);
    SetText(progressText, "");
    SetShown(loadingPanel, true);
    SetShown(versionPanel, true);
}

void NotificationUI::SetLoadingProgress(float progress, const std::string& progressMessage) {
    if (auto* fill = loadingFill.Get())
        fill->SetFillAmount(progress);
    SetText(progressText, progressMessage);
}

void NotificationUI::CloseLoadingBar() {
    SetShown(loadingPanel, false);
    SetShown(versionPanel, false);
}

void NotificationUI::SetVersion(const std::string& version) {
    SetText(versionText, version);
}

void NotificationUI::Enable(bool) {}

// Fades ----------------------------------------------------------------------------------------------

void NotificationUI::FadeInTransition() {
    Fade(0.0f, 1.0f);
}

void NotificationUI::FadeOutTransition() {
    Fade(1.0f, 0.0f);
}

void NotificationUI::Fade(float from, float to) {
    auto* image = transitionImage.Get();
    if (!image)
        return;
    SetTransitionAlpha(from);
    if (test)
        test->Kill();
    Platform::Ref<Platform::UI::Image> target = image;
    test = Platform::Tweens::FadeTo([target] { return target->color; },
                                    [this](glm::vec4 c) { SetTransitionAlpha(c.a); }, to, FadeDuration);
    // Both links stop the tween before it could reach a destroyed image or overlay.
    test->LinkTo(image->GetGameObject()).LinkTo(*this);
}

void NotificationUI::SetTransitionAlpha(float alpha) {
    auto* image = transitionImage.Get();
    if (!image)
        return;
    image->color.a = alpha;
    // While any of it covers the screen it takes the taps, so nothing beneath a covered (or half
    // covered) screen is pressed by accident while a scene changes under it; fully transparent, it
    // lets every tap through.
    image->raycastTarget = alpha > 0.0f;
}
