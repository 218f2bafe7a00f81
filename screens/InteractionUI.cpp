/*
 * Keeps the interaction buttons as rows with unique ids and runs their callbacks. Init empties the
 * list and stores the handler for the F key, which Update calls on the frame the key goes down.
 * Press runs a single row's click by id.
 */
#include "screens/InteractionUI.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"

void InteractionUI::Init(std::function<void()> interactionKeyDown) {
    // A new game or room: what the manager lists starts afresh.
    buttons_.clear();
    onInteractionKeyDown_ = std::move(interactionKeyDown);
}

void InteractionUI::AddInteractableObjectUI(const std::string& id, const std::string& interactionText,
                                            std::function<void()> click) {
    // Ids must stay unique, since removal and Press find rows by id; a duplicate leaves the first
    // row as it was.
    if (std::ranges::any_of(buttons_, [&](const Button& b) { return b.id == id; })) {
        Platform::Log::Warning("Interactbale button for {} already exists", Platform::Log::OneLine(id));
        return;
    }
    buttons_.push_back({id, interactionText, std::move(click)});
}

void InteractionUI::RemoveInteractableObjectUI(const std::string& id) {
    if (std::erase_if(buttons_, [&](const Button& b) { return b.id == id; }) == 0)
        Platform::Log::Warning("Interactable button for {} does not exists", Platform::Log::OneLine(id));
}

void InteractionUI::Clear() {
    buttons_.clear();
    Enable(false);
}

bool InteractionUI::Press(const std::string& id) const {
    auto it = std::ranges::find_if(buttons_, [&](const Button& b) { return b.id == id; });
    // A row may carry an empty click, and calling an empty std::function would throw.
    if (it == buttons_.end() || !it->click)
        return false;
    // A copy: the click may change the buttons.
    auto click = it->click;
    click();
    return true;
}

void InteractionUI::Update() {
    if (Platform::Input::GetKeyDown(Platform::KeyCode::F) && onInteractionKeyDown_) {
        // Called through a copy, so the handler may call Init and replace the stored function
        // while it is still running.
        auto keyDown = onInteractionKeyDown_;
        keyDown();
    }
}
