#pragma once
// What a post-processing volume applies: a profile of effects, each with parameters that code can
// override. An effect's parameter keeps its default until overridden; the renderer reads the values of
// the overrides only.
//
//   auto& volume = go.AddComponent<Platform::PostProcessVolume>();
//   auto* transition = volume.Profile()->Add<Platform::ScreenTransition>();
//   transition->progress.Override(0.5f);    // half covered
//
// Headless the effects are numbers: nothing draws them, and code and tests read them back.
// Main thread only.
#include <algorithm>
#include <memory>
#include <vector>

namespace Platform {

// One parameter of an effect: a default value, and an override that replaces it while set.
template <class T>
struct VolumeParameter {
    explicit VolumeParameter(T initial) : value(initial) {}
    T value;
    bool overrideState = false;

    void Override(T v) {
        value = v;
        overrideState = true;
    }
};

// A value that stays within [min, max]; anything outside is clamped, and not a number reads as min.
struct ClampedFloatParameter : VolumeParameter<float> {
    ClampedFloatParameter(float initial, float minimum, float maximum)
        : VolumeParameter<float>(std::clamp(initial, minimum, maximum)), min(minimum), max(maximum) {}
    float min, max;

    void Override(float v) { VolumeParameter<float>::Override(v == v ? std::clamp(v, min, max) : min); }
};

class VolumeComponent {
public:
    virtual ~VolumeComponent() = default;
    bool active = true;
};

// A screen wipe between scenes: progress 0 shows the scene, 1 covers it entirely.
class ScreenTransition : public VolumeComponent {
public:
    ClampedFloatParameter progress{0.0f, 0.0f, 1.0f};
};

class VolumeProfile {
public:
    // The effect of that type, added when the profile has none.
    template <class T>
    T* Add() {
        if (T* existing = Find<T>())
            return existing;
        components_.push_back(std::make_unique<T>());
        return static_cast<T*>(components_.back().get());
    }
    // False, and *out null, when the profile has no such effect.
    template <class T>
    bool TryGet(T*& out) const {
        out = Find<T>();
        return out != nullptr;
    }
    template <class T>
    bool Has() const {
        return Find<T>() != nullptr;
    }

private:
    template <class T>
    T* Find() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    std::vector<std::unique_ptr<VolumeComponent>> components_;
};

}  // namespace Platform
