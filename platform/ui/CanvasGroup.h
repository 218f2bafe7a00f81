#pragma once
// Settings shared by everything below an object: alpha (multiplies the drawn alpha), interactable
// (selectables below take no input when any group above says no) and blocksRaycasts (graphics below
// are not tap targets, so taps pass to what lies beneath). ignoreParentGroups stops the walk up at this
// group. Read live at every tap, so changing a field needs no notice.
#include <string>

#include "platform/engine/Component.h"

namespace Platform::UI {

class CanvasGroup : public Component {
public:
    std::string TypeName() const override { return "CanvasGroup"; }

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The groups at and above `object` (up to a group that ignores its parents) all allow it.
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
    // The product of their alphas.
    static float EffectiveAlpha(const GameObject& object);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Platform::UI
