/*
 * Checks where an NPC's position comes from and how long its configuration entry is kept. A
 * position sent with the record takes precedence, and otherwise the entry found by id supplies
 * one. That entry is looked up once per record, so a configuration installed later reaches only
 * records that haven't asked yet.
 */
#include "backend/data/NpcData.h"

#include <gtest/gtest.h>

#include <vector>

#include "RecordTesting.h"
#include "backend/data/config/NpcConf.h"

namespace Backend::Gloamkin::Data {
namespace {

using Common::Data::Vec3;

class NpcDataTest : public Testing::RecordConfTest {};

TEST_F(NpcDataTest, PositionFallsBackToTheConfiguration) {
    struct Case {
        const char* name;
        std::optional<std::string> id;
        std::optional<Vec3> sent;
        std::optional<Vec3> expected;
    };
    // Presence decides, not value: a sent (0, 0, 0) is used although it equals a default vector.
    // Without an id, or with one the configuration doesn't know, there is no fallback and the
    // result is empty.
    const std::vector<Case> cases{
        {"sent position wins", "elder", Vec3(5, 0, 5), Vec3(5, 0, 5)},
        {"sent origin is a position", "elder", Vec3(0, 0, 0), Vec3(0, 0, 0)},
        {"configured position", "elder", std::nullopt, Vec3(1, 2, 3)},
        {"neither", "stranger", std::nullopt, std::nullopt},
        {"no id", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        NpcData npc;
        npc.Id = c.id;
        npc.Pos = c.sent;
        EXPECT_EQ(npc.GetPos(), c.expected) << c.name;
    }
}

TEST_F(NpcDataTest, ConfigIsResolvedOnceAndKept) {
    NpcData npc;
    npc.Id = "elder";
    ASSERT_TRUE(npc.Config());
    EXPECT_EQ(npc.Config()->Name, std::optional<std::string>("Elder"));
    // Replaces the configuration after the first lookup; the record continues to answer from the
    // entry it already holds, including its position.
    Install(Testing::kOtherConf);
    EXPECT_EQ(npc.Config()->Name, std::optional<std::string>("Elder"));
    EXPECT_EQ(npc.GetPos(), std::optional<Vec3>(Vec3(1, 2, 3)));

    NpcData fresh;
    fresh.Id = "elder";
    EXPECT_EQ(fresh.Config()->Name, std::optional<std::string>("Other elder"));

    // Case matters.
    NpcData other;
    other.Id = "Elder";
    EXPECT_FALSE(other.Config());
}

TEST_F(NpcDataTest, DecodedWithoutPositionKeepsItAbsent) {
    const auto npc = Testing::DecodeHex<NpcData>("0a 05 65 6c 64 65 72 18 01");
    ASSERT_TRUE(npc);
    EXPECT_EQ(npc->Id, std::optional<std::string>("elder"));
    // The fallback must stay in GetPos: decoding may not fill Pos with a zero vector, or the
    // configured position would never be used.
    EXPECT_FALSE(npc->Pos.has_value());
    EXPECT_EQ(npc->GetPos(), std::optional<Vec3>(Vec3(1, 2, 3)));
}

}  // namespace
}  // namespace Backend::Gloamkin::Data
