/*
 * Pins down how a monster's level, stats, species, attack list and experience follow from its
 * type, xp and rank, and how the record passes through the wire codec. The fixture installs a
 * shared configuration that computed stats and species lookups read, so a test that swaps it
 * changes what later lookups find. Computed maximums live in Stats and the values used in battle
 * in CurrentStats; ResetState fills the first and copies it to the second. Species and attack list
 * are resolved on first use and then kept, so the order of reads and changes matters.
 */
#include "backend/data/MonsterData.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "backend/data/config/ConfFixture.h"
#include "backend/net/Proto.h"
#include "platform/engine/Log.h"

namespace Backend::Gloamkin::Data {
namespace {

using Config::Conf;
using Data::StatMap;

class MonsterDataTest : public Config::Testing::ConfFixture {
protected:
    // Returned as a shared pointer because a monster holds its abilities that way, and a clone
    // shares them.
    static std::shared_ptr<AbilityData> Ability(const char* id, std::int32_t level = 0,
                                                std::int32_t load = 0) {
        auto ability = std::make_shared<AbilityData>();
        ability->Id = id;
        ability->Level = level;
        ability->Load = load;
        return ability;
    }
    // Leaves Stats and CurrentStats empty, so a test has to call CalcStats, ResetState or
    // ResetBattleState before it can expect computed values.
    static MonsterData Monster(std::int32_t type, std::int32_t xp, std::int32_t rank) {
        MonsterData monster;
        monster.Id = "m-1";
        monster.Type = type;
        monster.Xp = xp;
        monster.Rank = rank;
        return monster;
    }
};

TEST_F(MonsterDataTest, LevelAndLevelCap) {
    struct Case {
        std::int32_t xp, rank;
        std::int32_t level, maxLevel;
    };
    // The levels fit floor(sqrt(xp / 300)) + 1: 24300 / 300 = 81, whose root 9 gives level 10,
    // while 299 stays just short of level 2. The cap is 10 levels for each rank counted from 0,
    // plus 10. Level itself isn't limited by the cap: 120000 xp at rank 1 gives 21 against a
    // maximum of 20.
    const std::vector<Case> cases{{0, 0, 1, 10},      {299, 0, 1, 10},     {300, 0, 2, 10},
                                  {24300, 0, 10, 10}, {108300, 1, 20, 20}, {120000, 1, 21, 20}};
    for (const auto& c : cases) {
        auto monster = Monster(1, c.xp, c.rank);
        EXPECT_EQ(monster.Level(), c.level) << c.xp;
        EXPECT_EQ(monster.MaxLevel(), c.maxLevel) << c.rank;
    }
}

TEST_F(MonsterDataTest, StatsAtLevelsAndRanks) {
    struct Case {
        std::int32_t xp, rank;
        std::int32_t atk, def, hp;
    };
    // Level 1, level 10 and level 20 at the highest rank.
    const std::vector<Case> cases{{0, 0, 50, 47, 51}, {24300, 0, 66, 77, 366}, {108300, 1, 122, 168, 1888}};
    // ATK, DEF and HP grow with level and rank; the other seven stats are the same in all three
    // cases. Comparing whole maps also fails on an additional or missing stat.
    for (const auto& c : cases) {
        SCOPED_TRACE("xp " + std::to_string(c.xp) + " rank " + std::to_string(c.rank));
        auto monster = Monster(1, c.xp, c.rank);
        monster.IVs = {{Stat::ATK, 31}};  // individual values take no part
        ASSERT_TRUE(monster.CalcStats());
        // The other stats keep their base value times the species' bonus, halves to even.
        const StatMap expected{{Stat::ATK, c.atk}, {Stat::DEF, c.def},   {Stat::HP, c.hp},    {Stat::EM, 22},
                               {Stat::STA, 24},    {Stat::CritRate, 68}, {Stat::CritDMG, 10}, {Stat::Heal, 0},
                               {Stat::Shield, 0},  {Stat::Resistance, 3}};
        EXPECT_EQ(monster.Stats, expected);
        EXPECT_TRUE(monster.CurrentStats.empty());  // CalcStats alone leaves the current values
    }
}

TEST_F(MonsterDataTest, ResetStateReplacesWhatTheServerSent) {
    auto monster = Monster(1, 0, 0);
    // The sent ATK of 999 and current HP of 1 differ from the computed 50 and 51, so values left
    // over from before the reset would show up.
    monster.Stats = {{Stat::ATK, 999}, {static_cast<Stat>(42), 1}};
    monster.CurrentStats = {{Stat::HP, 1}};
    ASSERT_TRUE(monster.ResetState());
    EXPECT_EQ(monster.GetMax(Stat::ATK), 50);
    EXPECT_EQ(monster.CurrentStats, monster.Stats);
    EXPECT_EQ(monster.HP(), 51);
    // The current values are a copy, not the same map.
    monster.SetHP(10);
    EXPECT_EQ(monster.GetMax(Stat::HP), 51);
}

TEST_F(MonsterDataTest, StatsThatCannotBeComputedStayAsTheyWere) {
    struct Case {
        const char* name;
        std::int32_t type;
        bool installed;
        const char* log;
    };
    // Each row stops the calculation at a different point: no entry for the type, an entry without
    // one base value, and no configuration at all.
    const std::vector<Case> cases{
        {"unknown species", 99, true, "the configuration has no species"},
        {"species without EM", 2, true, "species 2 has no base value of EM"},
        {"no configuration", 1, false, "no configuration"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the monster looks up its species, because a species once found is kept.
        if (!c.installed)
            Conf::SetData(nullptr);
        // Created anew in each round, so that a message logged for one case can't satisfy the
        // next.
        Platform::LogCapture log;
        auto monster = Monster(c.type, 300, 0);
        const StatMap sent{{Stat::ATK, 12}, {Stat::HP, 40}};
        const StatMap current{{Stat::HP, 7}};
        monster.Stats = sent;
        monster.CurrentStats = current;
        // A failed reset has to be all or nothing: neither map may be partly overwritten, even
        // when only one stat of the species is missing.
        EXPECT_FALSE(monster.ResetState());
        EXPECT_EQ(monster.Stats, sent);
        EXPECT_EQ(monster.CurrentStats, current);
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, c.log));
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "monster \"m-1\""));
        // Puts the fixture's configuration back for the following rounds. The checks above are
        // EXPECT and not ASSERT, so a failure still reaches this step.
        if (!c.installed)
            Conf::SetData(conf_);
    }
}

TEST_F(MonsterDataTest, CurrentAndMaximumValues) {
    MonsterData monster;
    // Reading a stat that has no entry gives 0. The size check at the end also shows that these
    // reads add no entries.
    for (Stat stat : conf_->StatList) {
        EXPECT_EQ(monster.GetCurrent(stat), 0);
        EXPECT_EQ(monster.GetMax(stat), 0);
    }
    monster.SetATK(5);
    monster.SetSTA(3);
    // Writes the same entry as SetSTA, so the later value 4 replaces 3.
    monster.SetCurrent(Stat::STA, 4);
    // Negative values are stored as given; the setter doesn't clamp to 0.
    monster.SetDEF(-2);
    monster.SetEM(9);
    EXPECT_EQ(monster.ATK(), 5);
    EXPECT_EQ(monster.STA(), 4);
    EXPECT_EQ(monster.DEF(), -2);
    EXPECT_EQ(monster.EM(), 9);
    // The setters touch only the current values, so the maximum remains 0.
    EXPECT_EQ(monster.GetMax(Stat::ATK), 0);
    // ATK, STA, DEF and EM: four entries, although STA was set twice.
    EXPECT_EQ(monster.CurrentStats.size(), 4u);
}

TEST_F(MonsterDataTest, SpeciesIsResolvedOnceAndKept) {
    auto monster = Monster(1, 0, 0);
    auto species = monster.Config();
    ASSERT_NE(species, nullptr);
    EXPECT_EQ(species->Name, "Emberling");
    // Load also installs what it parsed, which is why monsters created after this line see
    // "Other".
    ASSERT_NE(Conf::Load(R"({"Monsters": [{"Type": 1, "Name": "Other"}]})"), nullptr);
    // Compares pointers: the first monster holds on to the species it found, even though that
    // configuration has been replaced.
    EXPECT_EQ(monster.Config(), species);
    EXPECT_EQ(Monster(1, 0, 0).Config()->Name, "Other");
    // The new configuration defines type 1 alone, so the lookup for type 5 finds nothing and
    // returns null.
    EXPECT_EQ(Monster(5, 0, 0).Config(), nullptr);
}

TEST_F(MonsterDataTest, AttackAbilitiesLeaveOutRestAndAreKept) {
    auto monster = Monster(1, 0, 0);
    // Mixes in a null entry and an id without configuration, both of which the filter has to pass
    // over without failing.
    monster.Abilities = {Ability("slash"), Ability("rest"), Ability("ult"), nullptr, Ability("unknown")};
    const auto& attacks = monster.AttackAbilities();
    // An unknown id stands for the first configured ability, a rest.
    ASSERT_EQ(attacks.size(), 2u);
    EXPECT_EQ(attacks[0]->Id, "slash");
    EXPECT_EQ(attacks[1]->Id, "ult");
    // The list was built by the first call, so an ability added afterwards doesn't appear in it.
    monster.Abilities.push_back(Ability("fire"));
    EXPECT_EQ(monster.AttackAbilities().size(), 2u);
}

TEST_F(MonsterDataTest, AddXpStopsAtTheStartOfTheLevelCap) {
    struct Case {
        std::int32_t xp, rank, add;
        std::int32_t result;
    };
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    // The ceiling is the xp at which the capped level begins: 24300 for level 10 at rank 0, 108300
    // for level 20 at rank 1. 24000 + 299 = 24299 stays below it and is kept, while 500 - 600 =
    // -100 is raised to 0.
    const std::vector<Case> cases{
        {0, 0, 100, 100},
        {0, 0, 100000, 24300},
        {24000, 0, 299, 24299},
        {0, 1, 200000, 108300},
        {500, 0, -600, 0},
        {500, 0, -100, 400},
        // The sum wraps as a 32-bit integer and then clamps.
        {10, 0, max, 0},
    };
    for (const auto& c : cases) {
        auto monster = Monster(1, c.xp, c.rank);
        monster.AddXp(c.add);
        EXPECT_EQ(monster.Xp, c.result) << c.xp << " + " << c.add;
    }
}

TEST_F(MonsterDataTest, BattleStateAndClone) {
    auto monster = Monster(1, 0, 0);
    monster.Abilities = {Ability("ult", 1, 3), Ability("slash", 0, 1)};
    // Sets current HP and STA to the given numbers, computes the maximums and clears the load of
    // each ability, here from 3 and 1 to 0.
    monster.ResetBattleState(20, 2);
    EXPECT_EQ(monster.HP(), 20);
    EXPECT_EQ(monster.STA(), 2);
    EXPECT_EQ(monster.GetMax(Stat::HP), 51);

    // The clone has its own ability list, but the entries point to the same objects, so changing a
    // load through one monster shows in the other.
    auto clone = monster.Clone();
    EXPECT_EQ(clone->Id, monster.Id);
    EXPECT_EQ(clone->CurrentStats, monster.CurrentStats);
    ASSERT_EQ(clone->Abilities.size(), 2u);
    EXPECT_EQ(clone->Abilities[0], monster.Abilities[0]);  // the same ability objects
    EXPECT_EQ(monster.Abilities[0]->Load, 0);
    EXPECT_EQ(monster.Abilities[1]->Load, 0);
}

TEST_F(MonsterDataTest, RoundTripThroughTheCodec) {
    auto monster = Monster(1, 1200, 1);
    monster.IVs = {{Stat::ATK, 3}, {Stat::Resistance, -1}};
    // The last ability has no id and default numbers; it must still arrive as a third entry
    // instead of vanishing from the list.
    monster.Abilities = {Ability("slash", 2, 0), Ability("ult", 0, 3), std::make_shared<AbilityData>()};
    ASSERT_TRUE(monster.ResetState());
    // A current value of 0 has to survive as an entry of its own, otherwise the two CurrentStats
    // maps would differ in size.
    monster.SetHP(0);
    EXPECT_EQ(monster.MessageType(), 500);

    auto body = Net::Proto::Serialize(monster);
    ASSERT_TRUE(body.has_value());
    auto decoded = Net::Proto::Deserialize<MonsterData>(*body);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->Id, monster.Id);
    EXPECT_EQ(decoded->Type, 1);
    EXPECT_EQ(decoded->Xp, 1200);
    EXPECT_EQ(decoded->Rank, 1);
    EXPECT_EQ(decoded->IVs, monster.IVs);
    EXPECT_EQ(decoded->Stats, monster.Stats);
    EXPECT_EQ(decoded->CurrentStats, monster.CurrentStats);
    EXPECT_EQ(decoded->HP(), 0);
    ASSERT_EQ(decoded->Abilities.size(), 3u);
    EXPECT_EQ(decoded->Abilities[0]->Id, "slash");
    EXPECT_EQ(decoded->Abilities[0]->Level, 2);
    EXPECT_EQ(decoded->Abilities[1]->Load, 3);
    EXPECT_FALSE(decoded->Abilities[2]->Id.has_value());

    // A fresh record has nothing to write.
    auto empty = Net::Proto::Serialize(MonsterData{});
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace Backend::Gloamkin::Data
