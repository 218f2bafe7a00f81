#pragma once
// A post-processing volume on an object: its profile of effects (VolumeProfile.h) applies to every
// camera while the volume is enabled on an active object, blended by weight. Global only: there are no
// local volumes with shapes.
//
// The profile is shared, as a profile asset is: volumes given the same profile change together.
// Main thread only.
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/postfx/VolumeProfile.h"

namespace Platform {

class PostProcessVolume : public Component {
public:
    PostProcessVolume() : profile_(std::make_shared<VolumeProfile>()) {}

    // Never null: a volume made without one has an empty profile of its own.
    const std::shared_ptr<VolumeProfile>& Profile() const { return profile_; }
    void SetProfile(std::shared_ptr<VolumeProfile> profile) {
        profile_ = profile ? std::move(profile) : std::make_shared<VolumeProfile>();
    }

    float weight = 1.0f;  // 0..1
    float priority = 0.0f;

    // The enabled volume of the highest priority (the first made among equals) whose profile has an
    // active effect of that type, with the effect; null when none has.
    template <class T>
    static T* ActiveEffect() {
        T* best = nullptr;
        float bestPriority = 0.0f;
        for (PostProcessVolume* v : Enabled()) {
            T* effect = nullptr;
            if (v->weight > 0.0f && v->profile_->TryGet(effect) && effect->active &&
                (!best || v->priority > bestPriority)) {
                best = effect;
                bestPriority = v->priority;
            }
        }
        return best;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<PostProcessVolume*> Enabled();
    std::shared_ptr<VolumeProfile> profile_;
};

}  // namespace Platform
