/*
 * Plays each kind of feedback through a FeedbackList and checks its target while it runs and after
 * it ends. The fixture puts the list on one object and gives the tests another to act on, while
 * the engine is stepped by hand so that time passes only in frames. A test adds its feedback, sets
 * target and duration, calls Play and then steps past the end.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/feedback/FeedbackList.h"
#include "platform/feedback/FlickerFeedback.h"
#include "platform/feedback/TransformFeedbacks.h"
#include "platform/feedback/WiggleFeedback.h"
#include "support/Frames.h"

using namespace Platform;
using TestSupport::kFrame;

namespace {

void ExpectNear(const glm::vec3& got, const glm::vec3& want, float eps = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

class FeedbackKindsTest : public ::testing::Test {
protected:
    // Members are initialised in the order declared, so the engine has to stay first: the objects
    // below are created in it.
    EngineScope engine;
    GameObject& effect = GameObject::Create("effect");
    FeedbackList& list = effect.AddComponent<FeedbackList>();
    GameObject& target = GameObject::Create("target");

    // The cast rounds down, so one extra frame makes up for the lost fraction and another goes
    // past the end.
    void Frames(double seconds) { engine->StepFrames(static_cast<int>(seconds / kFrame) + 2, kFrame); }
};

TEST_F(FeedbackKindsTest, PositionMovesFromTheStartToTheDestinationInWorldSpace) {
    GameObject& start = GameObject::Create("start");
    start.GetTransform().SetPosition({1, 0, 0});
    GameObject& holder = GameObject::Create("holder");
    holder.GetTransform().SetPosition({0, 5, 0});
    GameObject& goal = GameObject::Create("goal", holder.GetTransform());
    // With its parent at (0, 5, 0), the goal stands at (2, 5, 3) in the world. A move that used
    // the local position would end at height 0.
    goal.GetTransform().SetLocalPosition({2, 0, 3});
    auto& move = list.Add<PositionFeedback>();
    move.AnimatePositionTarget = target;
    move.InitialPositionTransform = start;
    move.DestinationPositionTransform = goal;
    move.AnimatePositionDuration = 0.5f;
    list.Play();
    // Checked before any frame is stepped: Play itself puts the target on the start.
    ExpectNear(target.GetTransform().Position(), {1, 0, 0});
    engine->StepFrames(3, kFrame);
    // A height strictly between both ends shows that the target travels instead of jumping.
    EXPECT_GT(target.GetTransform().Position().y, 0.0f);
    EXPECT_LT(target.GetTransform().Position().y, 5.0f);
    Frames(0.5);
    ExpectNear(target.GetTransform().Position(), {2, 5, 3});
}

TEST_F(FeedbackKindsTest, RotationAndScaleEndOnTheirDestinations) {
    auto& turn = list.Add<RotationFeedback>();
    turn.AnimateRotationTarget = target;
    turn.DestinationRotation = {0, 90, 0};
    turn.AnimateRotationDuration = 0.3f;
    GameObject& other = GameObject::Create("other");
    auto& scale = list.Add<ScaleFeedback>();
    scale.AnimateScaleTarget = other;
    scale.DestinationScale = {2, 2, 2};
    scale.AnimateScaleDuration = 0.0f;  // at once
    list.Play();
    // With no duration the scale is reached within Play, before the first frame.
    ExpectNear(other.GetTransform().LocalScale(), {2, 2, 2});
    Frames(0.3);
    ExpectNear(target.GetTransform().LocalEulerAngles(), {0, 90, 0}, 1e-2f);
}

TEST_F(FeedbackKindsTest, WiggleShakesThenRestsWhereItStood) {
    target.GetTransform().SetLocalPosition({3, 1, 0});
    auto& wiggle = target.AddComponent<Wiggle>();
    auto& shake = list.Add<WiggleFeedback>();
    shake.TargetWiggle = wiggle;
    shake.WiggleDuration = 0.4f;
    list.Play();
    // Collected over several frames, since in a single one the shake may pass close to the resting
    // place.
    bool moved = false;
    for (int i = 0; i < 6; ++i) {
        engine->Step(kFrame);
        moved = moved || glm::length(target.GetTransform().LocalPosition() - glm::vec3(3, 1, 0)) > 1e-3f;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(wiggle.IsWiggling());
    Frames(0.4);
    EXPECT_FALSE(wiggle.IsWiggling());
    // With a tolerance of zero the position must be restored exactly; a small remainder would add
    // up over repeated shakes.
    ExpectNear(target.GetTransform().LocalPosition(), {3, 1, 0}, 0.0f);
}

TEST_F(FeedbackKindsTest, FlickerFlashesThenEndsOnTheRenderersColour) {
    auto& renderer = target.AddComponent<SpriteRenderer>();
    const glm::vec4 rest{0.5f, 0.5f, 1.0f, 1.0f};
    renderer.color = rest;
    auto& flicker = list.Add<FlickerFeedback>();
    flicker.BoundRenderer = renderer;
    flicker.FlickerDuration = 0.3f;
    flicker.FlickerPeriod = 0.1f;
    flicker.NumberOfRepeats = 1;  // the second play starts while the first still waits
    list.Initialize();
    list.Play();
    // The flash starts within Play, without waiting for a frame.
    EXPECT_EQ(renderer.color, flicker.FlickerColor);
    // Two plays of 0.3 s take 0.6 s, so both have ended by now. Had the second taken the flash
    // colour for the resting one, the renderer would be left with it.
    Frames(0.75);
    EXPECT_EQ(renderer.color, rest);
}

// No target is assigned to any of the five. They must neither fail nor keep the list playing.
TEST_F(FeedbackKindsTest, KindsWithoutTheirTargetDoNothing) {
    list.Add<PositionFeedback>();
    list.Add<RotationFeedback>();
    list.Add<ScaleFeedback>();
    list.Add<WiggleFeedback>();
    list.Add<FlickerFeedback>();
    list.Initialize();
    list.Play();
    Frames(0.5);
    EXPECT_FALSE(list.IsPlaying());
}

}  // namespace
