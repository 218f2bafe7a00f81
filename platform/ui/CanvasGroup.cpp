/*
 * Walks from an object up through its ancestors' enabled groups and folds their settings into one
 * answer: whether it takes input, whether it takes taps, or how opaque it is. Nothing is cached
 * between calls.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UiRegistry.h"

namespace Platform::UI {
namespace {

// Visits the groups from the object up, stopping after one that ignores its parents; `visit` returns
// false to stop early.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        for (CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>()) {
            if (!g->IsActiveAndEnabled())
                continue;
            // The group is visited before its flag is tested, so one that ignores its parents
            // still counts itself: alpha 0.5 under 0.4 gives 0.2, but 0.5 when the lower group
            // ignores its parents.
            if (!visit(*g) || g->ignoreParentGroups)
                return;
        }
    }
}

}  // namespace

void CanvasGroup::OnEnable() {
    UiRegistry::Current().Add(*this);
}

void CanvasGroup::OnDisable() {
    UiRegistry::Current().Remove(*this);
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    // The assignment is also the visitor's result, so the first refusal ends the walk.
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

}  // namespace Platform::UI
