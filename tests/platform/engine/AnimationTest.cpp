/*
 * Plays short clips on a GameObject in fixed 0.1 s frames and checks the pose written to its
 * Transform, the clip time and the playing flag. Each test gets a fresh engine and object from the
 * fixture, and time moves only when the test steps the engine.
 */
#include "platform/engine/Animation.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"

using namespace Platform;

namespace {

constexpr double kTenth = 0.1;

void ExpectNear(const glm::vec3& got, const glm::vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// A 1 s fly-by: from (0, 0, 0) to (10, 0, 0) by 0.5 s, then up to (10, 4, 0); a quarter turn over the
// second. Keys listed out of order.
std::shared_ptr<AnimationClip> FlyBy() {
    auto c = std::make_shared<AnimationClip>();
    c->name = "FlyBy";
    c->length = 1.0f;
    c->positionKeys = {{1.0f, {10, 4, 0}}, {0.0f, {0, 0, 0}}, {0.5f, {10, 0, 0}}};
    c->rotationKeys = {{0.0f, Quaternion::Euler(0, 0, 0)}, {1.0f, Quaternion::Euler(0, 90, 0)}};
    return c;
}

class AnimationTest : public ::testing::Test {
protected:
    EngineScope engine;
    // Members initialise in declaration order, so the engine must stay above the object created in
    // it; the references own nothing.
    GameObject& cam = GameObject::Create("cam");
    Animation& anim = cam.AddComponent<Animation>();
    Transform& t = cam.GetTransform();
};

TEST_F(AnimationTest, WritesItsKeysAsTimePassesThenStopsOnTheLastPose) {
    struct Case {
        int frames;  // of 0.1 s after Play
        glm::vec3 position;
        float yaw;
        bool playing;
    };
    // At 2 frames, 0.2 s is 0.4 of the first half-second leg, so x is 4 and yaw 0.2 * 90 = 18. At
    // 8 frames, 0.3 s into the second leg is 0.6 of it, so y is 2.4.
    const Case cases[] = {
        {0, {0, 0, 0}, 0, true},      {2, {4, 0, 0}, 18, true},    {5, {10, 0, 0}, 45, true},
        {8, {10, 2.4f, 0}, 72, true}, {10, {10, 4, 0}, 90, false}, {15, {10, 4, 0}, 90, false},
    };
    anim.Play(FlyBy());
    int stepped = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        // Case frames count from Play, so only the difference is stepped; going from 2 to 5 runs
        // 3.
        engine->StepFrames(c.frames - stepped, kTenth);
        stepped = c.frames;
        ExpectNear(t.LocalPosition(), c.position);
        EXPECT_NEAR(t.LocalEulerAngles().y, c.yaw, 1e-2f);
        EXPECT_EQ(anim.isPlaying(), c.playing);
    }
    EXPECT_FLOAT_EQ(anim.time(), 1.0f);
}

TEST_F(AnimationTest, StopFreezesAndAPlayStartsAgain) {
    anim.clip = FlyBy();
    anim.Play();
    engine->StepFrames(2, kTenth);
    anim.Stop();
    engine->StepFrames(3, kTenth);
    EXPECT_FALSE(anim.isPlaying());
    ExpectNear(t.LocalPosition(), {4, 0, 0});
    anim.Play();
    EXPECT_TRUE(anim.isPlaying());
    // No frame has run since Play, so Play itself must write the first pose.
    ExpectNear(t.LocalPosition(), {0, 0, 0});
}

TEST_F(AnimationTest, BadClipsEndAtOnceAndLeaveWhatTheyDoNotKey) {
    t.SetLocalPosition({1, 2, 3});
    auto c = std::make_shared<AnimationClip>();
    // NaN compares false with everything, so a plain time >= length check would never end this
    // clip.
    c->length = std::numeric_limits<float>::quiet_NaN();
    c->rotationKeys = {{0.0f, Quaternion::Euler(0, 30, 0)}};
    anim.Play(c);
    engine->StepFrames(1, kTenth);
    EXPECT_FALSE(anim.isPlaying());
    // The clip has no position keys, so the position set earlier must survive while the rotation
    // key still applies.
    ExpectNear(t.LocalPosition(), {1, 2, 3});
    EXPECT_NEAR(t.LocalEulerAngles().y, 30.0f, 1e-2f);
    anim.Play(nullptr);
    EXPECT_FALSE(anim.isPlaying());
}

TEST_F(AnimationTest, ADisabledAnimationKeepsItsTime) {
    anim.Play(FlyBy());
    anim.SetEnabled(false);
    engine->StepFrames(5, kTenth);
    // Time spent disabled is not caught up later: the 5 frames after enabling give 0.5 s, not 1.0.
    EXPECT_FLOAT_EQ(anim.time(), 0.0f);
    anim.SetEnabled(true);
    engine->StepFrames(5, kTenth);
    EXPECT_NEAR(anim.time(), 0.5f, 1e-5f);
}

}  // namespace
