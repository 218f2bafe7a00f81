/*
 * Pins the results of a battle round and the battle snapshot that carries them, mostly by
 * comparing exact bytes. Monster and Damage build the small records that go into the result
 * factories and the slots. The battle tests then cover when a fight counts as ongoing, slot lookup
 * outside the list, and a nested snapshot sent through encoding and decoding. BattleData holds
 * slots, fighters and a round, and the round holds the actions and results.
 */
#include "backend/data/BaseResult.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "RecordTesting.h"
#include "backend/data/BattleData.h"
#include "platform/engine/Log.h"

namespace Backend::Gloamkin::Data {
namespace {

using Testing::DecodeHex;
using Testing::EncodeHex;

// Sets only the id and the two current values the results read; everything else keeps its default.
// The caller must keep the returned pointer while a factory uses the raw pointer taken from it.
std::shared_ptr<MonsterData> Monster(const char* id, std::int32_t hp, std::int32_t sta) {
    auto monster = std::make_shared<MonsterData>();
    monster->Id = id;
    monster->SetCurrent(Stat::HP, hp);
    monster->SetCurrent(Stat::STA, sta);
    return monster;
}

std::shared_ptr<AbilityDamage> Damage(std::int32_t slot, std::int32_t dmg, bool crit) {
    auto damage = std::make_shared<AbilityDamage>();
    damage->TargetSlot = slot;
    damage->Dmg = dmg;
    damage->IsCrit = crit;
    return damage;
}

TEST(BaseResultTest, Factories) {
    // The leaving monster has zero hit points and stamina, so the 120 and 7 in the swap bytes (18
    // 78 20 07) can only come from the entering one.
    const auto leaving = Monster("out", 0, 0);
    const auto entering = Monster("in", 120, 7);
    struct Case {
        const char* name;
        std::shared_ptr<BaseResult> result;
        const char* hex;
    };
    // In the ability row, 12 11 opens a part of 17 bytes: seven for the id, eight for the damage
    // entry and two for the final argument, 18 02. The entry 08 02 10 1e 18 01 is target 2, damage
    // 30, critical. In the buff row the target is 0 and the hit is not critical, so only 10 05 is
    // left of the entry.
    const std::vector<Case> cases{
        {"ability", BaseResult::CreateAbilityResult(1, "slash", {Damage(2, 30, true)}, 2),
         "08 01 12 11 0a 05 73 6c 61 73 68 12 06 08 02 10 1e 18 01 18 02"},
        {"item", BaseResult::CreateItemResult(0, 2, 9, 1), "1a 06 08 09 10 02 18 01"},
        {"swap: entering monster's current hit points and stamina",
         BaseResult::CreateSwapResult(3, leaving.get(), entering.get()),
         "08 03 22 0d 0a 03 6f 75 74 12 02 69 6e 18 78 20 07"},
        {"skip", BaseResult::CreateSkipResult(1, entering.get()), "08 01 2a 04 08 78 10 07"},
        {"buff damage", BaseResult::CreateBuffDamageResult(1, "Burn", {Damage(0, 5, false)}),
         "08 01 32 0a 0a 04 42 75 72 6e 12 02 10 05"},
        {"reaction", BaseResult::CreateReactionResult(2, "Melt"), "08 02 3a 04 4d 65 6c 74"},
        // A missing monster leaves the part empty instead of reading through null.
        {"swap without monsters", BaseResult::CreateSwapResult(1, nullptr, nullptr), "08 01 22 00"},
        {"skip without monster", BaseResult::CreateSkipResult(1, nullptr), "08 01 2a 00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeHex(*c.result), c.hex) << c.name;
}

TEST(BattleDataTest, Bytes) {
    BattleData data;
    data.Id = "b";
    data.Round = std::make_shared<BattleRound>();
    // A negative 32-bit value is widened to 64 bits before it is written as a varint of seven bits
    // per byte, hence ten bytes.
    data.WinnerTeam = -1;
    // The opening snapshot: an empty round (number 0 is not written), and -1 as ten bytes.
    EXPECT_EQ(EncodeHex(data), "0a 01 62 22 00 28 ff ff ff ff ff ff ff ff ff 01");

    struct Case {
        std::int32_t winner;
        bool ongoing;
    };
    // Only a positive team number ends the battle; 0 counts as undecided just like -1.
    for (const auto& c : std::vector<Case>{{-1, true}, {0, true}, {1, false}, {2, false}}) {
        data.WinnerTeam = c.winner;
        EXPECT_EQ(data.IsOngoing(), c.ongoing) << c.winner;
    }
}

TEST(BattleDataTest, SlotLookupStaysInsideTheList) {
    BattleData data;
    data.Slots = {std::make_shared<SlotData>(Monster("a", 1, 1)),
                  std::make_shared<SlotData>(Monster("b", 1, 1))};
    struct Case {
        std::int32_t slot;
        const char* monster;  // null: no slot
        std::int32_t side;
    };
    // The side is the parity of the slot, 0 or 1 even for negative numbers. A plain remainder
    // would not do, since -1 % 2 is -1 in C++ while the side expected here is 1.
    const std::vector<Case> cases{{0, "a", 0},
                                  {1, "b", 1},
                                  {2, nullptr, 0},
                                  {-1, nullptr, 1},
                                  {-2, nullptr, 0},
                                  {std::numeric_limits<std::int32_t>::min(), nullptr, 0},
                                  {std::numeric_limits<std::int32_t>::max(), nullptr, 1}};
    for (const auto& c : cases) {
        // The capture has to exist before GetSlot runs, because the warning is logged during that
        // call.
        Platform::LogCapture log;
        const auto slot = data.GetSlot(c.slot);
        // Checked before the branch on purpose: the side is defined for slots that the list does
        // not have.
        EXPECT_EQ(BattleData::SidePosition(c.slot), c.side) << c.slot;
        if (!c.monster) {
            EXPECT_FALSE(slot) << c.slot;
            EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                                     "battle slot " + std::to_string(c.slot) + " is outside"));
            continue;
        }
        ASSERT_TRUE(slot) << c.slot;
        EXPECT_EQ(slot->Monster->Id, std::optional<std::string>(c.monster));
    }
}

TEST(BattleDataTest, SnapshotRoundTrip) {
    BattleData data;
    auto fighter = std::make_shared<FighterData>();
    fighter->Id = 0;  // the wild side
    fighter->Monsters = {std::make_shared<SlotData>(Monster("w1", 40, 3))};
    fighter->ControlSlots = {1, 3};
    data.Fighters = {fighter};
    // The second slot is empty. It must still come back as an entry with no monster, or later
    // slots would move to a lower index.
    data.Slots = {std::make_shared<SlotData>(Monster("a", 10, 1)), std::make_shared<SlotData>()};
    data.Round = std::make_shared<BattleRound>();
    data.Round->Number = 4;
    data.Round->Actions = {BaseAction::CreateSkipAction(1)};
    data.Round->Results = {BaseResult::CreateReactionResult(1, "Melt")};
    auto buff = std::make_shared<Buff>();
    // A buff carries its kind as a part, so the element has to survive two levels of nesting
    // inside the slot.
    buff->Freeze = std::make_shared<FreezeBuff>();
    buff->Freeze->Element = Element::Cryo;
    data.Slots[0]->Buffs = {buff};

    const auto decoded = Testing::RoundTrip(data);
    ASSERT_TRUE(decoded);
    // The size checks are assertions because the lines after them index into the lists; a plain
    // expectation would go on and read past the end.
    ASSERT_EQ(decoded->Fighters.size(), 1u);
    EXPECT_EQ(decoded->Fighters[0]->ControlSlots, (std::vector<std::int32_t>{1, 3}));
    ASSERT_EQ(decoded->Fighters[0]->Monsters.size(), 1u);
    EXPECT_EQ(decoded->Fighters[0]->Monsters[0]->Monster->GetCurrent(Stat::HP), 40);
    ASSERT_EQ(decoded->Slots.size(), 2u);
    EXPECT_FALSE(decoded->Slots[1]->Monster);
    ASSERT_EQ(decoded->Slots[0]->Buffs.size(), 1u);
    EXPECT_EQ(decoded->Slots[0]->Buffs[0]->Freeze->Element, Element::Cryo);
    ASSERT_TRUE(decoded->Round);
    EXPECT_EQ(decoded->Round->Number, 4);
    ASSERT_EQ(decoded->Round->Actions.size(), 1u);
    EXPECT_TRUE(decoded->Round->Actions[0]->Skip);
    EXPECT_EQ(decoded->Round->Results[0]->Reaction, std::optional<std::string>("Melt"));
}

TEST(BattleDataTest, SlotConstructors) {
    const auto monster = Monster("m", 1, 1);
    const SlotData placed(monster);
    // Pointer equality: the slot shares the monster it was given and does not copy it.
    EXPECT_EQ(placed.Monster, monster);
    EXPECT_EQ(placed.LastElement, Element::None);
    EXPECT_TRUE(placed.Buffs.empty());
    EXPECT_FALSE(SlotData().Monster);
}

}  // namespace
}  // namespace Backend::Gloamkin::Data
