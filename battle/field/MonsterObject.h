#pragma once
// The model of one battlefield position: the model template instantiated as its child (a billboard
// sprite with an animator), a box collider that takes taps on the model, and a highlight shown on hover
// and selection.
//
// Taps: a pointer going down over the collider raises OnSelected and marks the model selected. The
// interface takes a tap before the colliders do, so whatever the battle UI lays over the field leaves
// raycastTarget off. Hover shows the highlight unless the model is selected.
//
// Lifecycle: the collider is taken when it wakes; Init replaces the model (the old one is destroyed)
// and switches the collider back on; Kill switches it off and destroys the model. Main thread only.
#include <string>

#include "platform/content/Content.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace Harrowlane::Core::Battle {

class MonsterObject : public Platform::Component, public Platform::IMouseHandler {
public:
    std::string TypeName() const override { return "MonsterObject"; }

    Platform::Ref<Platform::Animator> monsterAnimator;  // of the model; none without a model
    Platform::Ref<Platform::BoxCollider> boxCollider;
    Platform::Ref<Platform::GameObject> highlightObj;
    Platform::Event<> OnSelected;
    bool isSelected = false;

    // Replaces the model by a new instance of the template; its animator starts "Idle".
    void Init(const Platform::TemplateAsset& model);
    void AttackAnim();
    void SetInteractable(bool enable);
    void HighlightMonster(bool highlight);
    void DeselectMonster();
    void Kill();

    Platform::GameObject* Model() const { return model_.Get(); }
    bool IsInteractable() const;

    void OnMouseDown() override;
    void OnMouseEnter() override;
    void OnMouseExit() override;

protected:
    void Awake() override;

private:
    Platform::Ref<Platform::GameObject> model_;
};

}  // namespace Harrowlane::Core::Battle
