/*
 * Checks the tool that plays one effect template against objects set by hand. A template is
 * registered with one feedback per choice, the tool gets four monsters and a background, and after
 * a few frames the references in its instance are compared with the tool's own mapping, which
 * differs from the injector's.
 */
#include "battle/effects/FeedbackTestPlayer.h"

#include "tests/battle/effects/EffectsFixture.h"

namespace EffectsTest {
namespace {

using B = BattleObject;

// A template whose moves, turns and scales each ask for one choice, and a preset move.
TEST_F(EffectsFixture, TheTestPlayerFillsMovesTurnsAndScalesWithItsOwnMapping) {
    // Static so that the builder below can use it without a capture; it is assigned anew on each
    // run because the object belongs to the current engine.
    static GameObject* presetTarget = nullptr;
    presetTarget = &GameObject::Create("Preset");
    Platform::Templates::Register("Test/Effect", [](GameObject& root) {
        auto& list = root.AddComponent<Platform::FeedbackList>();
        for (B choice : {B::Self, B::Target0, B::Target1, B::Target2, B::Target3, B::Background}) {
            auto& move = list.Add<BattlePositionFeedback>();
            move.AnimatePositionTargetE = choice;
            move.DestinationPositionTransformE = choice;  // not filled by this tool
        }
        list.Add<BattleRotationFeedback>().AnimateRotationTargetE = B::Target2;
        list.Add<BattleScaleFeedback>().AnimateScaleTargetE = B::Target3;
        auto& preset = list.Add<BattlePositionFeedback>();
        preset.AnimatePositionTargetE = B::Self;
        preset.AnimatePositionTarget = presetTarget;
    });
    auto& tool = GameObject::Create("Tool").AddComponent<FeedbackTestPlayer>();
    tool.feedbackTemplate = "Test/Effect";
    std::vector<GameObject*> m;
    for (int i = 0; i < 4; ++i) {
        m.push_back(&GameObject::Create("M" + std::to_string(i)));
        tool.monsters.emplace_back(m.back());
    }
    tool.background = &background;
    // The instance is looked for only after some frames have run.
    Seconds(0.1);
    ASSERT_NE(tool.Instance(), nullptr);
    auto& list = *tool.Instance()->GetComponent<Platform::FeedbackList>();
    auto moved = [&](std::size_t i) {
        return static_cast<Platform::PositionFeedback&>(*list.Feedbacks[i]).AnimatePositionTarget.Get();
    };
    // In the order the moves were added: Self gives monster 0, Target0 monster 2, Target1 the
    // background, Target2 monster 1, Target3 monster 3, and Background nothing.
    const GameObject* expected[] = {m[0], m[2], &background, m[1], m[3], nullptr};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(moved(i), expected[i]) << "choice " << i + 1;
        EXPECT_EQ(
            static_cast<Platform::PositionFeedback&>(*list.Feedbacks[i]).DestinationPositionTransform.Get(),
            nullptr);
    }
    // Turns and scales follow the same table as moves: Target2 is monster 1 and Target3 is monster
    // 3.
    EXPECT_EQ(static_cast<Platform::RotationFeedback&>(*list.Feedbacks[6]).AnimateRotationTarget.Get(), m[1]);
    EXPECT_EQ(static_cast<Platform::ScaleFeedback&>(*list.Feedbacks[7]).AnimateScaleTarget.Get(), m[3]);
    // Self would have given monster 0, but a reference set in the template is kept.
    EXPECT_EQ(moved(8), presetTarget);
}

}  // namespace
}  // namespace EffectsTest
