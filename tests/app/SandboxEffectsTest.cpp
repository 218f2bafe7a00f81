// The effect templates the sandbox's catalog lists without files are the ones the client builds: each
// address has a template, and the sandbox's abilities get their kinds of effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "battle/effects/BattleFeedbacks.h"
#include "battle/effects/EffectCache.h"
#include "battle/effects/EffectPlayer.h"
#include "battle/scene/BattleScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/feedback/FeedbackList.h"
#include "tools/sandbox/SandboxBattle.h"

namespace {

using Harrowlane::Core::Battle::EffectCache;

// Builds each listed address through the client's own templates, sorts the result into a kind by
// looking at its feedback list, and compares the finished map with the expected one in a single
// step.
TEST(SandboxEffectsTest, TheClientBuildsEveryEffectTemplateTheSandboxLists) {
    Platform::EngineScope engine;
    Harrowlane::Core::Battle::RegisterBattle();
    // What each effect holds: "strike" (a stats update on the first target), "camera" (a strike with the
    // camera's clip) or "none".
    std::map<std::string, std::string> kinds;
    for (const std::string& address : Tools::SandboxBattle::EffectAddresses()) {
        SCOPED_TRACE(address);
        Platform::GameObject* root = Platform::Templates::Instantiate(address);
        // A missing template ends the whole test here, because the lines below dereference the
        // root; a missing player is only recorded, so the loop goes on.
        ASSERT_NE(root, nullptr);
        EXPECT_NE(root->GetComponent<Harrowlane::Core::Battle::EffectPlayer>(), nullptr);
        auto* list = root->GetComponent<Platform::FeedbackList>();
        ASSERT_NE(list, nullptr);
        const auto has = [&](const std::string& type) {
            return std::any_of(list->Feedbacks.begin(), list->Feedbacks.end(),
                               [&](const auto& f) { return f->TypeName() == type; });
        };
        bool hitsTarget = false;
        // One matching feedback is enough. A stats update aimed at another target, or carrying
        // another event type, leaves the effect out of "strike".
        for (const auto& f : list->Feedbacks)
            if (auto* stats = dynamic_cast<Harrowlane::Core::Battle::StatsUpdateFeedback*>(f.get()))
                hitsTarget = hitsTarget || (stats->EventTargetTransform ==
                                                Harrowlane::Core::Battle::BattleObject::Target0 &&
                                            stats->eventType == Harrowlane::Core::Battle::EventType::HPEvent);
        // The order of the cases decides the kind. An effect with both a camera clip and a hit on
        // the first target is "camera", as Starfall must be, so that case stands before "strike".
        // The empty list comes first because it would otherwise fall through to "own", the kind
        // for a list that has feedbacks but neither of those two.
        kinds[address] = list->Feedbacks.empty()     ? "none"
                         : has("CameraClipFeedback") ? "camera"
                         : hitsTarget                ? "strike"
                                                     : "own";
    }
    // Maps are compared whole, so an address the sandbox lists but this table lacks fails the
    // test, and so does one that stands here but is no longer listed.
    const std::map<std::string, std::string> expected{
        {EffectCache::Address("swapout"), "own"},      {EffectCache::Address("swapin"), "own"},
        {EffectCache::Address("resting"), "own"},      {EffectCache::Address("catch"), "own"},
        {EffectCache::Address("Burning"), "own"},      {EffectCache::Address("Rest"), "none"},
        {EffectCache::Address("Tackle"), "strike"},    {EffectCache::Address("Flame Burst"), "strike"},
        {EffectCache::Address("Vine Lash"), "strike"}, {EffectCache::Address("Tide Spray"), "strike"},
        {EffectCache::Address("Starfall"), "camera"},
    };
    EXPECT_EQ(kinds, expected);
}

}  // namespace
