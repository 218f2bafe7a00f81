/*
 * Moves a transform along a keyed clip. Play takes sorted copies of the clip's keys and writes the
 * first pose; a shared runner then calls Advance at the tween step, which moves the time on,
 * writes the pose and ends the play at the clip's length.
 */
#include "platform/engine/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace Platform {
namespace {

// Advances every playing animation at the animators' step.
struct AnimationRunner {
    std::vector<Ref<Animation>> animations;
    Subscription frame;

    AnimationRunner() {
        frame = Engine::Current().OnTweens().Subscribe([this] { Run(); });
    }
    void Add(Animation* a) {
        // A second entry would advance the same animation twice in a frame.
        for (const auto& r : animations)
            if (r.Get() == a)
                return;
        animations.emplace_back(a);
    }
    void Run() {
        const float dt = static_cast<float>(Engine::Current().Clock().DeltaTime());
        // Disabled components drop out here; OnEnable, or a Play while enabled, lists them again.
        std::erase_if(animations, [](const Ref<Animation>& r) { return !r || !r->IsActiveAndEnabled(); });
        // The loop walks a copy, so an Add during it cannot invalidate the iteration.
        const std::vector<Ref<Animation>> now = animations;
        for (const auto& r : now) {
            Animation* a = r.Get();
            if (!a || !a->IsActiveAndEnabled() || !a->isPlaying())
                continue;
            Guarded([&] { return "Animation on '" + a->Name() + "': advance failed"; },
                    [&] { a->Advance(dt); });
        }
    }
};

float SafeLength(float length) {
    return std::isfinite(length) && length > 0.0f ? length : 0.0f;
}

template <class Key>
std::vector<Key> Sorted(std::vector<Key> keys) {
    // NaN times have to go before the sort, which needs a consistent order.
    std::erase_if(keys, [](const Key& k) { return !std::isfinite(k.time); });
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return keys;
}

// The two keys around t and how far between them t lies.
template <class Key>
std::pair<const Key*, const Key*> Around(const std::vector<Key>& keys, float t, float& between) {
    // Needs at least one key; Write checks for that.
    between = 0.0f;
    if (t <= keys.front().time)
        return {&keys.front(), &keys.front()};
    if (t >= keys.back().time)
        return {&keys.back(), &keys.back()};
    // Here t lies strictly between the first and last times, so next and the key before it both
    // exist. With keys at 0, 1 and 3, t = 1.5 gives the keys at 1 and 3 and a between of 0.25.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    between = span > 0.0f ? (t - a.time) / span : 1.0f;
    return {&a, &b};
}

}  // namespace

void Animation::OnEnable() {
    EngineLocal<AnimationRunner>().Add(this);
}

void Animation::Play() {
    Play(clip);
}

void Animation::Play(std::shared_ptr<const AnimationClip> played) {
    current_ = std::move(played);
    time_ = 0.0f;
    playing_ = current_ != nullptr;
    if (!current_)
        return;
    positions_ = Sorted(current_->positionKeys);
    rotations_ = Sorted(current_->rotationKeys);
    length_ = SafeLength(current_->length);
    // The pose at time 0 is written at once, without waiting for the first advance.
    Write();
    if (IsActiveAndEnabled())
        EngineLocal<AnimationRunner>().Add(this);
}

void Animation::Stop() {
    playing_ = false;
}

void Animation::Advance(float deltaSeconds) {
    if (!playing_)
        return;
    const float dt = std::isfinite(deltaSeconds) && deltaSeconds > 0.0f ? deltaSeconds : 0.0f;
    // Clamping makes the last pose land exactly on the length: at 1.9 of 2 seconds, a step of 0.3
    // writes the pose at 2.
    time_ = std::min(time_ + dt, length_);
    Write();
    if (time_ >= length_)
        playing_ = false;
}

void Animation::Write() const {
    Transform& t = GetTransform();
    float between = 0.0f;
    if (!positions_.empty()) {
        auto [a, b] = Around(positions_, time_, between);
        t.SetLocalPosition(glm::mix(a->value, b->value, between));
    }
    if (!rotations_.empty()) {
        auto [a, b] = Around(rotations_, time_, between);
        t.SetLocalRotation(glm::slerp(a->value, b->value, between));
    }
}

}  // namespace Platform
