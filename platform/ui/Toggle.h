#pragma once
// An on/off switch: a click flips isOn and raises onValueChanged(isOn); `graphic` (the check mark) is
// enabled exactly while it is on. In a ToggleGroup, turning one on turns the others off, and a click
// on the one that is on leaves it on unless the group allows switching off.
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace Platform::UI {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    std::string TypeName() const override { return "Toggle"; }

    Event<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData&) override;

protected:
    void Awake() override { ShowState(); }

private:
    void Set(bool on, bool notify);
    void ShowState();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    std::string TypeName() const override { return "ToggleGroup"; }

    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    // The toggles that name this group and are on.
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    void TurnedOn(Toggle& t);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace Platform::UI
