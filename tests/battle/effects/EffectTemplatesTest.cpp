/*
 * Registers the built-in effect templates, instantiates them by address and plays them against the
 * fixture's slots. Each run keeps the order inject, initialise, play, then step time, because
 * bindings must be in place before the feedbacks start.
 */
#include "battle/effects/EffectTemplates.h"

#include "battle/effects/EffectCache.h"
#include "tests/battle/effects/EffectsFixture.h"

namespace EffectsTest {
namespace {

class EffectTemplatesTest : public EffectsFixture {
public:
    Effect Instance(const std::string& id) {
        GameObject* root = Platform::Templates::Instantiate(EffectCache::Address(id));
        EXPECT_NE(root, nullptr) << id;
        // EXPECT_NE does not stop the function, so a missing template returns an empty Effect, and
        // the callers' ASSERT_NE on the player ends the test.
        if (!root)
            return {};
        return {root, root->GetComponent<Platform::FeedbackList>(), root->GetComponent<EffectPlayer>()};
    }
};

TEST_F(EffectTemplatesTest, TheBattleEffectsUseOnlyTheAttackerAndPlayWithoutTargets) {
    EffectTemplates::RegisterBattleEffects();
    for (const auto& id : EffectTemplates::BattleEffectIds()) {
        SCOPED_TRACE(id);
        log.Clear();
        Effect e = Instance(id);
        ASSERT_NE(e.player, nullptr);
        injector.InjectDependencies(*e.player, slots[0], {});
        e.player->InitEffect();
        e.player->PlayEffect();
        EXPECT_GT(e.player->GetTotalDuration(), 0.2);
        // Each effect runs out before the next starts, since they share slot 0 and its renderer's
        // colour is checked below.
        Seconds(e.player->GetTotalDuration());
        EXPECT_TRUE(log.Texts(Platform::LogLevel::Warning).empty() ||
                    log.Contains(Platform::LogLevel::Warning, "PlayStatsFeedback"));
        EXPECT_EQ(ModelRenderer(0)->color, glm::vec4(1.0f));  // every flicker ends on the model's colour
    }
}

TEST_F(EffectTemplatesTest, AStrikeLandsOnTheFirstTargetWithItsDamage) {
    EffectTemplates::RegisterAbilityEffect("Slash");
    EffectTemplates::RegisterAbilityEffect("Quiet", EffectTemplates::Kind::Plain);
    Effect e = Instance("Slash");
    ASSERT_NE(e.player, nullptr);
    injector.InjectDependencies(*e.player, slots[0], {slots[1]});
    e.player->InitEffect();
    e.player->PlayEffect();
    Seconds(0.3);
    // The hit comes between 0.3 and 0.5 seconds: not at the start of the effect, and on the
    // target, not the attacker.
    EXPECT_FALSE(slots[1]->shouldUpdateHP);
    Seconds(0.2);
    EXPECT_TRUE(slots[1]->shouldUpdateHP);
    EXPECT_FALSE(slots[0]->shouldUpdateHP);
    // A Plain effect lasts exactly 0.
    EXPECT_EQ(Instance("Quiet").player->GetTotalDuration(), 0.0);
}

}  // namespace
}  // namespace EffectsTest
