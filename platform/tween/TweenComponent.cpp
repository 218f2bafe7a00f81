/*
 * Turns the settings on a component into one reusable tween and passes control calls on to it. The
 * tween is built by Make, either on waking when a target is already set or from Ready on the first
 * control call. Settings are copied into the tween at that moment, so they must be complete by
 * then. Events flow back through a completion callback, and destruction kills the tween.
 */
#include "platform/tween/TweenComponent.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace Platform {

// The value travels as four floats: w is filled with 0 on reading and dropped on writing, so the w
// of an end value has no effect here.
TweenTarget TweenTarget::LocalPosition(Transform& transform) {
    Transform* t = &transform;
    return Of(
        Kind::LocalPosition, transform.GetGameObject(), [t] { return glm::vec4(t->LocalPosition(), 0.0f); },
        [t](glm::vec4 v) { t->SetLocalPosition(glm::vec3(v)); });
}

TweenTarget TweenTarget::Scale(Transform& transform) {
    Transform* t = &transform;
    return Of(
        Kind::Scale, transform.GetGameObject(), [t] { return glm::vec4(t->LocalScale(), 0.0f); },
        [t](glm::vec4 v) { t->SetLocalScale(glm::vec3(v)); });
}

TweenTarget TweenTarget::Of(Kind kind, const Object& owner, std::function<glm::vec4()> get,
                            std::function<void(glm::vec4)> set) {
    TweenTarget target;
    target.kind = kind;
    target.owner = owner.Id();
    target.get = std::move(get);
    target.set = std::move(set);
    return target;
}

void TweenComponent::Awake() {
    if (target)
        Make();
}

// Returns true once a tween exists, even a killed one, so later changes to target or duration do
// not rebuild it. Every control call passes through here, so even Pause can create the tween.
bool TweenComponent::Ready() {
    if (tween_)
        return true;
    if (!target) {
        if (!warned_)
            Log::Warning("Tween '{}' on '{}' has no target", id, Name());
        warned_ = true;
        return false;
    }
    Make();
    return true;
}

void TweenComponent::Make() {
    auto get = target.get;
    if (startValue) {
        // A fixed start: the tween jumps there when it starts, whatever the target shows before.
        get = [start = *startValue] { return start; };
    }
    // ColorTo serves every kind of target because it moves all four channels alike. Auto-kill is
    // off because a finished tween must still answer Restart, Rewind and PlayBackwards.
    tween_ = Tweens::ColorTo(std::move(get), target.set, endValue, duration);
    tween_->SetEase(ease)
        .SetDelay(delay)
        .SetLoops(loops, loopType)
        .SetUpdate(unscaledTime)
        .SetAutoKill(false);
    tween_->LinkTo(*this);
    // A target filled in by hand may have no owner; a zero serial then skips this link.
    if (target.owner.Serial != 0)
        tween_->LinkTo(target.owner);
    // The component outlives no callback of its tween: the link above kills the tween first.
    Ref<TweenComponent> self(this);
    tween_->OnComplete([self] {
        if (auto* c = self.Get())
            c->completed_.Raise();
    });
    // A new tween is already playing, so waiting needs an explicit pause. It comes before the
    // first step, which leaves the start value unread until something plays it.
    if (!autoPlay)
        tween_->Pause();
}

// Killed without completing, so destruction does not raise the completed event.
void TweenComponent::OnDestroy() {
    if (tween_)
        tween_->Kill();
}

void TweenComponent::Restart(bool includeDelay) {
    if (Ready())
        tween_->Restart(includeDelay);
}

void TweenComponent::PlayForward() {
    if (Ready())
        tween_->PlayForward();
}

void TweenComponent::PlayBackwards() {
    if (Ready())
        tween_->PlayBackwards();
}

void TweenComponent::Play() {
    if (Ready())
        tween_->Play();
}

void TweenComponent::Pause() {
    if (Ready())
        tween_->Pause();
}

void TweenComponent::Rewind() {
    if (Ready())
        tween_->Rewind();
}

void TweenComponent::Complete() {
    if (Ready())
        tween_->Complete();
}

std::vector<TweenComponent*> TweenComponent::FindById(GameObject& root, std::string_view id) {
    std::vector<TweenComponent*> out;
    for (auto* t : root.GetComponentsInChildren<TweenComponent>(true))
        if (t->id == id)
            out.push_back(t);
    return out;
}

}  // namespace Platform
