#pragma once
// The interaction list of the "ingame" overlay: one button per thing in the player's range, in the order
// the interaction manager adds them, and the F key as the shortcut for the first. For now it keeps its
// buttons as rows (id, label, click) and whether it is shown; their widgets come with the HUD's screens.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "shell/controls/InteractionUIControl.h"

class InteractionUI : public Platform::Component, public Harrowlane::Core::Managers::InteractionUIControl {
public:
    struct Button {
        std::string id;
        std::string text;
        std::function<void()> click;
    };

    std::string TypeName() const override { return "InteractionUI"; }

    void Init(std::function<void()> interactionKeyDown) override;
    void AddInteractableObjectUI(const std::string& id, const std::string& interactionText,
                                 std::function<void()> click) override;
    void RemoveInteractableObjectUI(const std::string& id) override;
    void Enable(bool enable) override { shown_ = enable; }
    void Clear() override;

    const std::vector<Button>& Buttons() const { return buttons_; }
    bool IsShown() const { return shown_; }
    // Presses the button of the id, as a tap on it would; false when there is none.
    bool Press(const std::string& id) const;

protected:
    void Update() override;

private:
    std::vector<Button> buttons_;
    std::function<void()> onInteractionKeyDown_;
    bool shown_ = false;
};
