#pragma once
// The interaction list of the "ingame" overlay: one button per thing in the player's range, in the order
// the interaction manager adds them, stacked in a container, and the F key as the shortcut for the first.
//
// The scene sets interactionButtonTemplate (the template address of one button: a label and a button
// among its children) and interactionBtnContainer (the rectangle whose layout group stacks them). Each
// added id gets a button made from the template under the container, named "InteractionButton_<id>", its
// first label showing the text and its first button running the click; a person's tap (or the headless
// press) goes through the event system like any other. Without a container or template the list keeps
// its rows only (Buttons()), so the managers' tests run without widgets.
//
// Init starts a new empty table (buttons made before stay, but their taps do nothing any more); Clear
// destroys every button under the container, inactive ones included, and hides the list. Enable shows or
// hides the container; the component itself stays on an object that is always active, so the F key and
// the managers' lookup keep working while the list is hidden. A duplicate or unknown id is a warning and
// changes nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"
#include "shell/controls/InteractionUIControl.h"

class InteractionUI : public Platform::Component, public Harrowlane::Core::Managers::InteractionUIControl {
public:
    struct Button {
        std::string id;
        std::string text;
        std::function<void()> click;
        Platform::Ref<Platform::GameObject> widget;  // none without a container
        Platform::Subscription tapped;
    };

    // What a button's object is called: a route of presses can name it.
    static constexpr std::string_view ButtonNamePrefix = "InteractionButton_";

    std::string TypeName() const override { return "InteractionUI"; }

    std::string interactionButtonTemplate;
    Platform::Ref<Platform::UI::RectTransform> interactionBtnContainer;

    void Init(std::function<void()> interactionKeyDown) override;
    void AddInteractableObjectUI(const std::string& id, const std::string& interactionText,
                                 std::function<void()> click) override;
    void RemoveInteractableObjectUI(const std::string& id) override;
    // Every button under the container destroyed; the table stays as it is.
    void RemoveAllInteractableObjectUI();
    void Enable(bool enable) override;
    void Clear() override;
    // The container's layout, laid out at once (a screen that reads positions in this frame).
    void RebuildLayout();

    const std::vector<Button>& Buttons() const { return buttons_; }
    bool IsShown() const { return shown_; }
    // Presses the button of the id, as a tap on it would; false when there is none.
    bool Press(const std::string& id) const;

protected:
    void Update() override;

private:
    // The button's widget from the template under the container; none without either.
    Platform::GameObject* MakeWidget(Button& button);

    std::vector<Button> buttons_;
    std::function<void()> onInteractionKeyDown_;
    bool shown_ = false;
};
