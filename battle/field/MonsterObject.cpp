/*
 * Keeps at most one model instance and the state of its taps and highlight. Init and Kill both
 * destroy the present model and clear model_ together with monsterAnimator, so neither reference
 * outlasts the model it belongs to. A tap sets isSelected, which stops hover from changing the
 * highlight until DeselectMonster clears it. Collider, highlight and animator are tested before
 * use, so a call that needs a missing one does nothing with it.
 */
#include "battle/field/MonsterObject.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"

namespace Harrowlane::Core::Battle {

using Platform::Log;

void MonsterObject::Awake() {
    boxCollider = GetComponent<Platform::BoxCollider>();
}

void MonsterObject::Init(const Platform::TemplateAsset& model) {
    if (auto* old = model_.Get())
        Platform::Destroy(old);
    // Cleared before the new instance is made, so a template that cannot be instantiated leaves no
    // model and no animator, and the collider stays as it was.
    model_ = {};
    monsterAnimator = {};
    Platform::GameObject* instance = Platform::Templates::Instantiate(model.Address, GetTransform(),
                                                                      glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    if (!instance)
        return;
    model_ = instance;
    if (auto* animator = instance->GetComponentInChildren<Platform::Animator>(true)) {
        monsterAnimator = animator;
        animator->Play("Idle", 0, 0.0f);
    }
    // Needed after Kill, which switched the collider off.
    SetInteractable(true);
}

void MonsterObject::AttackAnim() {
    Log::Warning("AttackAnim NormalAttack");
    if (auto* animator = monsterAnimator.Get()) {
        Log::Warning("NormalAttack");
        animator->SetTrigger("NormalAttack");
    }
}

void MonsterObject::SetInteractable(bool enable) {
    if (auto* collider = boxCollider.Get())
        collider->SetEnabled(enable);
}

bool MonsterObject::IsInteractable() const {
    const auto* collider = boxCollider.Get();
    return collider && collider->Enabled();
}

void MonsterObject::HighlightMonster(bool highlight) {
    if (auto* h = highlightObj.Get())
        h->SetActive(highlight);
}

void MonsterObject::DeselectMonster() {
    isSelected = false;
    HighlightMonster(false);
}

void MonsterObject::Kill() {
    SetInteractable(false);
    if (auto* old = model_.Get())
        Platform::Destroy(old);
    model_ = {};
    monsterAnimator = {};
    HighlightMonster(false);
}

void MonsterObject::OnMouseDown() {
    Log::Info("OnMouseDown {}", Name());
    OnSelected.Raise();
    isSelected = true;
}

void MonsterObject::OnMouseEnter() {
    if (!isSelected)
        HighlightMonster(true);
}

// A selected model keeps its highlight when the pointer leaves.
void MonsterObject::OnMouseExit() {
    if (!isSelected)
        HighlightMonster(false);
}

}  // namespace Harrowlane::Core::Battle
