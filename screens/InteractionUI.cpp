/*
 * Keeps a table of interactions by id and mirrors it as buttons under a container. Adding an entry
 * stores its row first and then tries to make a widget, so the table works even when no widget can
 * be made. A tap carries only the id and goes through Press, which looks the row up again and runs
 * its current click. The F key takes a separate path: Update polls it and calls the callback given
 * to Init, without consulting the table.
 */
#include "screens/InteractionUI.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Text.h"

namespace {

// Gone from the layout at once (a destroyed object stays a child until the end of the frame), then gone.
void Discard(Platform::GameObject& widget) {
    widget.SetActive(false);
    Platform::Destroy(widget);
}

}  // namespace

void InteractionUI::Init(std::function<void()> interactionKeyDown) {
    // A new game or room: what the manager lists starts afresh.
    buttons_.clear();
    // May be empty: Update tests it before calling.
    onInteractionKeyDown_ = std::move(interactionKeyDown);
}

void InteractionUI::AddInteractableObjectUI(const std::string& id, const std::string& interactionText,
                                            std::function<void()> click) {
    // The first entry wins: adding "door" twice keeps the first text and click, and the second
    // click is dropped.
    if (std::ranges::any_of(buttons_, [&](const Button& b) { return b.id == id; })) {
        Platform::Log::Warning("Interactbale button for {} already exists", Platform::Log::OneLine(id));
        return;
    }
    // The reference points into the vector and holds only until the table next grows or shrinks,
    // so the widget is made straight away.
    Button& button = buttons_.emplace_back(Button{id, interactionText, std::move(click), {}, {}});
    if (MakeWidget(button))
        RebuildLayout();
}

// On failure the row stays in the table without a widget, and Press still works for it.
Platform::GameObject* InteractionUI::MakeWidget(Button& button) {
    Platform::UI::RectTransform* container = interactionBtnContainer.Get();
    if (!container || interactionButtonTemplate.empty())
        return nullptr;
    Platform::GameObject* widget = Platform::Templates::Instantiate(
        interactionButtonTemplate, container->GetGameObject().GetTransform());
    if (!widget)
        return nullptr;
    widget->SetName(std::string(ButtonNamePrefix) + button.id);
    if (auto* label = widget->GetComponentInChildren<Platform::UI::Text>(true))
        label->SetText(button.text);
    // The subscription is stored in the row, so erasing the row or clearing the table also ends
    // the tap's link to this component.
    if (auto* tap = widget->GetComponentInChildren<Platform::UI::Button>(true)) {
        // By id: the tap runs whatever the table holds for it when it comes.
        button.tapped = tap->onClick.Subscribe([this, id = button.id] { Press(id); });
    }
    button.widget = widget;
    return widget;
}

void InteractionUI::RemoveInteractableObjectUI(const std::string& id) {
    auto it = std::ranges::find_if(buttons_, [&](const Button& b) { return b.id == id; });
    if (it == buttons_.end()) {
        Platform::Log::Warning("Interactable button for {} does not exists", Platform::Log::OneLine(id));
        return;
    }
    // Taken before the erase, which destroys the row and its reference to the widget.
    Platform::GameObject* widget = it->widget.Get();
    buttons_.erase(it);
    if (widget) {
        Discard(*widget);
        RebuildLayout();
    }
}

void InteractionUI::RemoveAllInteractableObjectUI() {
    Platform::UI::RectTransform* container = interactionBtnContainer.Get();
    if (!container)
        return;
    // Works on a copy of the child list, so changes to the hierarchy during the loop cannot
    // disturb it. It goes by the container's children and not by the table, which also catches
    // buttons whose rows Init has already dropped.
    const std::vector<Platform::Transform*> children = container->GetGameObject().GetTransform().Children();
    for (Platform::Transform* child : children)
        Discard(child->GetGameObject());
}

void InteractionUI::Enable(bool enable) {
    // Recorded even without a container, so IsShown reports the last request.
    shown_ = enable;
    if (Platform::UI::RectTransform* container = interactionBtnContainer.Get()) {
        container->GetGameObject().SetActive(enable);
        RebuildLayout();
    }
}

void InteractionUI::Clear() {
    buttons_.clear();
    RemoveAllInteractableObjectUI();
    Enable(false);
}

void InteractionUI::RebuildLayout() {
    if (Platform::UI::RectTransform* container = interactionBtnContainer.Get()) {
        // Twice: a button's own size may only settle once the stack around it has.
        Platform::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
        Platform::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
    }
}

// A row with an empty click counts as not pressed and gives false, just like an unknown id.
bool InteractionUI::Press(const std::string& id) const {
    auto it = std::ranges::find_if(buttons_, [&](const Button& b) { return b.id == id; });
    if (it == buttons_.end() || !it->click)
        return false;
    // A copy: the click may change the buttons.
    auto click = it->click;
    click();
    return true;
}

void InteractionUI::Update() {
    if (Platform::Input::GetKeyDown(Platform::KeyCode::F) && onInteractionKeyDown_) {
        // Called through a copy, because the callback may lead to Init, which replaces the stored
        // function while it would still be running.
        auto keyDown = onInteractionKeyDown_;
        keyDown();
    }
}
