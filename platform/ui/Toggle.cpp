/*
 * Switches a toggle on or off and keeps the toggles of a group exclusive. Clicks and setters meet
 * in Toggle::Set; turning on calls the group's TurnedOn, which turns the others off through their
 * own SetIsOn. That does not loop back, because only turning on reaches the group.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <utility>

#include "platform/ui/Graphic.h"

namespace Platform::UI {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaving first also covers joining the same group again, which would otherwise list the
    // toggle twice.
    if (ToggleGroup* old = group_.Get())
        old->Unregister(*this);
    group_ = group;
    if (group) {
        group->Register(*this);
        // A toggle that joins while on wins over the one already on.
        if (isOn_)
            group->TurnedOn(*this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable())
        return;
    const ToggleGroup* g = group_.Get();
    if (isOn_ && g && !g->allowSwitchOff)
        return;
    SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_)
        return;
    // Stored before the group is told, so listeners of the toggles being turned off already find
    // this one on.
    isOn_ = on;
    if (on)
        if (ToggleGroup* g = group_.Get())
            g->TurnedOn(*this);
    ShowState();
    if (notify)
        onValueChanged.Raise(on);
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.Get())
        g->SetEnabled(isOn_);
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isOn())
            out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allow = std::exchange(allowSwitchOff, true);
    for (Toggle* t : ActiveToggles())
        t->SetIsOn(false);
    allowSwitchOff = allow;
}

void ToggleGroup::Register(Toggle& t) {
    toggles_.emplace_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
    // Also clears out references whose toggle is gone.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return r.Get() == &t || !r; });
}

void ToggleGroup::TurnedOn(Toggle& on) {
    // ActiveToggles() returns a separate list, so a listener that changes toggles_ does not
    // disturb this loop.
    for (Toggle* t : ActiveToggles())
        if (t != &on)
            t->SetIsOn(false);
}

}  // namespace Platform::UI
