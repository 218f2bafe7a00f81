#pragma once
// The client's one notification overlay, in the built-in overlay scene "Notification" (NotificationScene.h),
// which is loaded at boot and stays until the application quits. Six independent elements, each a
// panel of its own that is shown or hidden as a whole:
//   alert      a modal message with one button; its callback runs once, after the panel has closed
//   decision   a message with two buttons (yes / no), each with its optional callback
//   hint       a one-line text
//   spinner    a busy graphic that turns while shown
//   loading    a bar with a progress text, shown together with the application's version label
//   fade       a full-screen image whose alpha covers (FadeInTransition) or uncovers the screen
// Every caption comes from the caller; the overlay shows no text of its own and refuses nothing.
//
//   auto* ui = GameObject::FindObjectOfType<NotificationUI>();
//   ui->ShowAlertPanel("Error", "Connection lost", "Ok", [] { /* after the alert has closed */ });
//   ui->ShowHintPanel("Loading...");
//   ui->FadeInTransition();        // covers the screen over 1 s
//
// Lifecycle. The scene builder sets the references below before the component wakes; any reference
// left empty makes the operations on that element do nothing. The buttons are subscribed while the
// overlay is enabled (OnEnable / OnDisable). Callbacks run synchronously on the main thread, inside
// AlertOk, DecisionYes and DecisionNO, and may open the next alert or decision from there.
//
// The spinner is a flag, not a count: one HideSpinner hides it however many ShowSpinner calls came
// before. Clear closes only the alert and keeps its callback until the next ShowAlertPanel replaces it.
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class NotificationUI : public Platform::Component {
public:
    // A callback without arguments; a caller may pass none.
    using ButtonDelegate = std::function<void()>;

    // How long each fade takes.
    static constexpr float FadeDuration = 1.0f;
    // How fast the spinner turns about its z axis while shown (negative: clockwise on screen).
    static constexpr float SpinnerDegreesPerSecond = -500.0f;

    std::string TypeName() const override { return "NotificationUI"; }

    // Scene references, set by the scene builder.
    Platform::Ref<Platform::GameObject> decisionPanel, alertPanel, hintPanel, versionPanel, spinnerPanel,
        loadingPanel;
    Platform::Ref<Platform::UI::Text> decisionText, alertTitleTxt, alertBodyTxt, hintText, versionText,
        progressText;
    // Each carries a text label among its children, which shows the caption the caller passes.
    Platform::Ref<Platform::UI::Button> decisionYesBtn, decisionNoBtn, alertOkBtn;
    Platform::Ref<Platform::UI::RectTransform> spinnerT;
    Platform::Ref<Platform::UI::Image> loadingFill;      // its fill amount (0 to 1) is the bar
    Platform::Ref<Platform::UI::Image> transitionImage;  // full screen; its alpha is the fade

    // The alert. An absent or empty title hides the title line. A second call while an alert is open
    // replaces its texts and its callback, so the first callback never runs.
    void ShowAlertPanel(const std::optional<std::string>& title, const std::string& message,
                        const std::string& response, ButtonDelegate notifyOkFunc);
    // The alert's button: closes the alert, then runs its callback once.
    void AlertOk();
    // Hides the alert panel; nothing else changes.
    void Clear();

    void ShowDecisionPanel(const std::string& message, const std::string& positiveResponse,
                           const std::string& negativeResponse, ButtonDelegate decisionYesFunc,
                           ButtonDelegate decisionNoFunc);
    // Hide the decision panel, then run the yes or the no callback when one was given. Both callbacks
    // stay kept until the next ShowDecisionPanel.
    void DecisionYes();
    void DecisionNO();

    void ShowHintPanel(const std::string& message);
    void CloseHintPanel();

    void ShowSpinner() { SetSpinnerEnable(true); }
    void HideSpinner() { SetSpinnerEnable(false); }
    void SetSpinnerEnable(bool enable);

    // Fill 0 and an empty progress text; shows the loading panel and the version panel.
    void ShowLoadingBar();
    // Works whether or not the bar is shown. progress is clamped to 0..1.
    void SetLoadingProgress(float progress, const std::string& progressMessage);
    // Hides the loading panel and the version panel; the version text stays.
    void CloseLoadingBar();
    void SetVersion(const std::string& version);

    // Cover (alpha 0 to 1) and uncover (1 to 0) the screen over FadeDuration. A fade started while
    // another runs stops that one where it stands, without completing it, jumps to its own start value
    // and replaces it.
    void FadeInTransition();
    void FadeOutTransition();

    // Does nothing: the overlay is always there.
    void Enable(bool enable);

    // State, for the screens and tests that look.
    bool IsSpinnerEnabled() const { return isSpinnerEnabled; }
    const Platform::TweenPtr& RunningFade() const { return test; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Fade(float from, float to);
    void SetTransitionAlpha(float alpha);

    Platform::TweenPtr test;  // the running fade, or none
    ButtonDelegate decisionYesFunc, decisionNoFunc, alertOkFunc;
    bool isSpinnerEnabled = false;
    Platform::Subscriptions subscriptions_;
};
