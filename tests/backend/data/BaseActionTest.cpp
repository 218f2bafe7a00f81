/*
 * Checks that each action factory fills one part of the record, and pins the bytes it encodes to.
 * A table runs the factories through Only and EncodeHex, and further tests look inside the parts
 * and at a decoded copy. The last test covers the definition lookup of the ability part, which
 * reads the global configuration that Install replaces.
 */
#include "backend/data/BaseAction.h"

#include <gtest/gtest.h>

#include <vector>

#include "RecordTesting.h"

namespace Backend::Gloamkin::Data {
namespace {

using Testing::EncodeHex;

// Which single part an action carries.
enum class Part { Ability, Item, Swap, Skip };

// Counts the parts that are set and reports a failure unless there is exactly one. The expectation
// does not stop the test, so a value is still returned: the first part found in the order below,
// or Skip when none is set.
Part Only(const BaseAction& a) {
    const int parts = (a.Ability ? 1 : 0) + (a.Item ? 1 : 0) + (a.Swap ? 1 : 0) + (a.Skip ? 1 : 0);
    EXPECT_EQ(parts, 1);
    if (a.Ability)
        return Part::Ability;
    if (a.Item)
        return Part::Item;
    if (a.Swap)
        return Part::Swap;
    return Part::Skip;
}

TEST(BaseActionTest, Factories) {
    struct Case {
        const char* name;
        std::shared_ptr<BaseAction> action;
        std::int32_t slot;
        Part part;
        const char* hex;
    };
    // In the last row, 10 01 is the slot and 1a 0b opens an ability part of 11 bytes: 0a 05 plus
    // the five letters of slash, then 10 02 and 10 00 for the targets. Target 0 is written because
    // list elements are kept even when zero, unlike a plain slot of 0.
    const std::vector<Case> cases{
        {"skip", BaseAction::CreateSkipAction(1), 1, Part::Skip, "10 01 30 01"},
        {"item from slot 0: slot not written", BaseAction::CreateItemAction(0, 3, "s1"), 0, Part::Item,
         "22 06 0a 02 73 31 10 03"},
        {"swap", BaseAction::CreateSwapAction(2, "m7"), 2, Part::Swap, "10 02 2a 04 0a 02 6d 37"},
        {"ability on two targets", BaseAction::CreateAbilityAction(1, "slash", {2, 0}), 1, Part::Ability,
         "10 01 1a 0b 0a 05 73 6c 61 73 68 10 02 10 00"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.action) << c.name;
        EXPECT_EQ(c.action->MessageType(), 940) << c.name;
        EXPECT_EQ(c.action->PlayerId, 0) << c.name;
        EXPECT_EQ(c.action->Slot, c.slot) << c.name;
        EXPECT_EQ(Only(*c.action), c.part) << c.name;
        EXPECT_EQ(EncodeHex(*c.action), c.hex) << c.name;
    }
}

TEST(BaseActionTest, PartsCarryTheGivenValues) {
    const auto item = BaseAction::CreateItemAction(0, 3, "stack-1");
    EXPECT_EQ(item->Item->ItemId, std::optional<std::string>("stack-1"));
    EXPECT_EQ(item->Item->TargetSlot, 3);

    const auto ability = BaseAction::CreateAbilityAction(3, "slash", {1});
    EXPECT_EQ(ability->Ability->AbilityId, std::optional<std::string>("slash"));
    EXPECT_EQ(ability->Ability->TargetSlots, (std::vector<std::int32_t>{1}));

    const auto decoded = Testing::RoundTrip(*BaseAction::CreateSwapAction(1, "m-9"));
    ASSERT_TRUE(decoded && decoded->Swap);
    EXPECT_EQ(decoded->Swap->MonsterId, std::optional<std::string>("m-9"));
    EXPECT_FALSE(decoded->Skip);
}

class AbilityActionTest : public Testing::RecordConfTest {};

TEST_F(AbilityActionTest, ConfigFallsBackToTheFirstAbilityAndIsKept) {
    struct Case {
        const char* id;
        const char* expected;
    };
    const std::vector<Case> cases{{"slash", "slash"}, {"unknown", "rest"}, {"", "rest"}};
    for (const auto& c : cases) {
        AbilityAction action;
        action.AbilityId = c.id;
        ASSERT_TRUE(action.Config()) << c.id;
        EXPECT_EQ(action.Config()->Id, std::optional<std::string>(c.expected)) << c.id;
    }

    AbilityAction kept;
    kept.AbilityId = "slash";
    // Resolves the definition before Install, so 10 must remain afterwards while a fresh record
    // reads 99.
    ASSERT_EQ(kept.Config()->Dmg, 10);
    Install(Testing::kOtherConf);
    EXPECT_EQ(kept.Config()->Dmg, 10);
    AbilityAction fresh;
    fresh.AbilityId = "slash";
    EXPECT_EQ(fresh.Config()->Dmg, 99);
}

}  // namespace
}  // namespace Backend::Gloamkin::Data
