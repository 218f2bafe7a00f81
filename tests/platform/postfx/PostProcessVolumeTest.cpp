/*
 * Checks how a screen transition's progress is stored and which volume supplies the active effect.
 * The first test works on a bare effect; the second starts an engine scope, then adds, disables
 * and re-profiles volumes in sequence, so each expectation depends on the steps before it.
 */
#include "platform/postfx/PostProcessVolume.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

using namespace Platform;

namespace {

TEST(PostProcessVolumeTest, ProgressIsClampedAndOverriddenByCode) {
    ScreenTransition transition;
    EXPECT_FALSE(transition.progress.overrideState);
    EXPECT_EQ(transition.progress.value, 0.0f);
    // Each pair is the value given and the value read back. The NaN row needs handling of its own:
    // comparisons with NaN are false, so a plain clamp to 0..1 would let it through.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f},
        {1.0f, 1.0f},
        {1.5f, 1.0f},
        {-0.1f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const auto& [given, read] : cases) {
        transition.progress.Override(given);
        EXPECT_TRUE(transition.progress.overrideState);
        EXPECT_EQ(transition.progress.value, read) << given;
    }
}

TEST(PostProcessVolumeTest, TheActiveEffectComesFromAnEnabledVolume) {
    EngineScope engine;
    auto& go = GameObject::Create("volume");
    auto& volume = go.AddComponent<PostProcessVolume>();
    ScreenTransition* found = nullptr;
    EXPECT_FALSE(volume.Profile()->TryGet(found));
    EXPECT_EQ(found, nullptr);

    auto* transition = volume.Profile()->Add<ScreenTransition>();
    EXPECT_EQ(volume.Profile()->Add<ScreenTransition>(), transition);  // one per profile
    ASSERT_TRUE(volume.Profile()->TryGet(found));
    EXPECT_EQ(found, transition);
    EXPECT_EQ(PostProcessVolume::ActiveEffect<ScreenTransition>(), transition);

    // A second volume of higher priority wins; switched off, the first is back.
    auto& other = GameObject::Create("other").AddComponent<PostProcessVolume>();
    other.priority = 1.0f;
    auto* front = other.Profile()->Add<ScreenTransition>();
    EXPECT_EQ(PostProcessVolume::ActiveEffect<ScreenTransition>(), front);
    other.GetGameObject().SetActive(false);
    EXPECT_EQ(PostProcessVolume::ActiveEffect<ScreenTransition>(), transition);

    // Both volumes are now inactive, so the lookup gives null although their profiles still hold
    // the effects.
    go.SetActive(false);
    EXPECT_EQ(PostProcessVolume::ActiveEffect<ScreenTransition>(), nullptr);

    // A shared profile: both volumes see the same effect; a null profile leaves an empty one.
    other.SetProfile(volume.Profile());
    EXPECT_TRUE(other.Profile()->Has<ScreenTransition>());
    other.SetProfile(nullptr);
    // ASSERT, because the next line dereferences the profile.
    ASSERT_NE(other.Profile(), nullptr);
    EXPECT_FALSE(other.Profile()->Has<ScreenTransition>());
}

}  // namespace
