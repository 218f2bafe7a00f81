/*
 * Checks the game configuration from three sides: formulas that need no document, lookups answered
 * from a parsed one, and the current document that Conf::Data returns. Conf::Read parses and
 * indexes a document without making it current; Conf::Load does the same and installs the result
 * if it succeeds. The current document is shared state that belongs to the running engine, so the
 * tests that replace it either save it and put it back or work inside an engine scope of their
 * own.
 */
#include "backend/data/config/Conf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "backend/data/config/ConfFixture.h"
#include "backend/data/config/MathUtil.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Backend::Gloamkin::Data::Config {
namespace {

using Testing::ConfFixture;
using Testing::kConfJson;
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

TEST(ConfFormulaTest, LevelFromExperience) {
    struct Case {
        std::int32_t xp;
        std::int32_t level;
    };
    // The values fit 1 + floor(sqrt(xp / 300)). For 108300 the quotient is 361 and the root 19, so
    // the level is 20; one point less gives 19. Negative experience counts as level 1, and the
    // largest int32 still reaches just 2676.
    const std::vector<Case> cases{{0, 1},    {299, 1},     {300, 2},       {1199, 2},    {1200, 3},
                                  {2699, 3}, {2700, 4},    {120000, 21},   {108300, 20}, {108299, 19},
                                  {-1, 1},   {kIntMin, 1}, {kIntMax, 2676}};
    for (const auto& c : cases)
        EXPECT_EQ(Conf::Level(c.xp), c.level) << "xp " << c.xp;
}

TEST(ConfFormulaTest, ExperienceOfLevel) {
    struct Case {
        std::int32_t level;
        std::int32_t xp;
    };
    // The inverse, 300 * (level - 1)^2. Level 0 gives 300 because the square drops the sign. Level
    // 2676 needs 2146687500 and still fits; 2677 would need 2148292800, so the result stops at
    // kIntMax.
    const std::vector<Case> cases{
        {1, 0},   {2, 300},           {3, 1200},       {20, 108300},      {21, 120000},
        {0, 300}, {2676, 2146687500}, {2677, kIntMax}, {kIntMin, kIntMax}};
    for (const auto& c : cases)
        EXPECT_EQ(Conf::Xp(c.level), c.xp) << "level " << c.level;
    // Each level begins where the previous one ends.
    for (std::int32_t level = 1; level <= 30; ++level) {
        // The exact threshold is the delicate input: a root that came out slightly below a whole
        // number would put the player one level too low.
        EXPECT_EQ(Conf::Level(Conf::Xp(level)), level);
        EXPECT_EQ(Conf::Level(Conf::Xp(level + 1) - 1), level);
    }
}

TEST(ConfFormulaTest, LevelCapCoinsAndTiers) {
    EXPECT_EQ(Conf::MaxLevel(0), 10);
    EXPECT_EQ(Conf::MaxLevel(1), 20);
    EXPECT_EQ(Conf::MaxRank(), 1);
    EXPECT_EQ(Conf::MaxLevel(Conf::MaxRank()), 20);
    EXPECT_EQ(Conf::GetMonsterUpgradeCoins(1), 20000);
    EXPECT_EQ(Conf::GetMonsterUpgradeCoins(2), 40000);
    // Hostile ranks wrap as 32-bit arithmetic does instead of overflowing.
    EXPECT_EQ(Conf::MaxLevel(kIntMax), 0);
    // 20000 * (2^31 - 1) is 20000 * 2^31 - 20000, and the first term is a multiple of 2^32, so
    // -20000 remains. The level cap above comes to 0 in the same way.
    EXPECT_EQ(Conf::GetMonsterUpgradeCoins(kIntMax), -20000);
    struct Tier {
        std::int32_t xp;
        std::int32_t tier;
    };
    // A tier is 500 points and the division rounds down, so 1499 is still tier 2.
    for (const auto& t : std::vector<Tier>{{0, 0}, {499, 0}, {500, 1}, {1499, 2}, {1500, 3}})
        EXPECT_EQ(Conf::TierLevel(t.xp), t.tier) << t.xp;
    EXPECT_EQ(Conf::TierXp(0), 0);
    EXPECT_EQ(Conf::TierXp(3), 1500);
    EXPECT_EQ(Conf::MaxRoomPlayers("Level_0"), 1);
    EXPECT_EQ(Conf::MaxRoomPlayers("Level_1"), 20);
    // The room name is compared with its case: "level_0" is not the one-player room and gets the
    // general limit.
    EXPECT_EQ(Conf::MaxRoomPlayers("level_0"), 20);
}

TEST(ConfFormulaTest, StatsFromBaseValue) {
    struct Case {
        std::int32_t bv, rank, level;
        std::int32_t atk, def, hp;
    };
    // Several rows differ in one input, which helps to trace a failure: the first two in level,
    // the third and fourth in level at rank 1, the first and fifth in base value. A base value of
    // 0 still leaves 5 defence and 1 health at level 1.
    const std::vector<Case> cases{
        {50, 0, 1, 50, 47, 51},
        {50, 0, 10, 66, 77, 366},
        {50, 1, 20, 122, 168, 1888},
        {50, 1, 11, 107, 131, 501},
        {0, 0, 1, 0, 5, 1},
        {120, 0, 5, 127, 120, 175},
        {1000000, 1, 20, 1999029, 1995627, 2001788},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("bv " + std::to_string(c.bv) + " rank " + std::to_string(c.rank) + " level " +
                     std::to_string(c.level));
        EXPECT_EQ(Conf::CalcATK(c.bv, c.rank, c.level), c.atk);
        EXPECT_EQ(Conf::CalcDEF(c.bv, c.rank, c.level), c.def);
        EXPECT_EQ(Conf::CalcHP(c.bv, c.rank, c.level), c.hp);
    }
}

TEST(ConfFormulaTest, HostileStatInputsNeitherOverflowNorConvertNaN) {
    // Negative roots are NaN (read as 0), products wrap as 32-bit integers, and results beyond the
    // int32 range saturate: nothing here may be undefined behaviour.
    struct Case {
        std::int32_t bv, rank, level;
        std::int32_t atk, def, hp;
    };
    // Negative health is an expected answer here: the formulas hand back what the arithmetic
    // leaves and do not raise it to zero, as with -7 for a base value of -4.
    const std::vector<Case> cases{
        {-4, 1, 1, 0, 0, -7},
        {10, 0, 50000, 75231, 249302, kIntMin},
        {10, 0, -1, 0, 0, 0},
        {kIntMax, kIntMax, kIntMax, 0, -6, -2147437308},
        {kIntMax, 1, kIntMax, 0, 2147483640, 46338},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("bv " + std::to_string(c.bv) + " rank " + std::to_string(c.rank) + " level " +
                     std::to_string(c.level));
        EXPECT_EQ(Conf::CalcATK(c.bv, c.rank, c.level), c.atk);
        EXPECT_EQ(Conf::CalcDEF(c.bv, c.rank, c.level), c.def);
        EXPECT_EQ(Conf::CalcHP(c.bv, c.rank, c.level), c.hp);
    }
}

TEST(MathUtilTest, RoundToIntHalvesToEven) {
    using Util::MathUtil;
    struct Case {
        double value;
        std::int32_t rounded;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 0.49999999999999994 is the last double below 0.5: adding 0.5 and rounding down would give 1,
    // since the sum itself rounds up to 1.0. At the upper end 2147483646.5 goes to the even
    // 2147483646, while 2147483647.5 would go to 2147483648 and is held at kIntMax. Infinities
    // stop at the matching limit and NaN becomes 0, because converting such values directly to an
    // integer is undefined.
    const std::vector<Case> cases{
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {22.5, 22},
        {23.5, 24},
        {67.5, 68},
        {0.49999999999999994, 0},
        {2.5000000000000004, 3},
        {-2.4, -2},
        {1e300, kIntMax},
        {-1e300, kIntMin},
        {inf, kIntMax},
        {-inf, kIntMin},
        {nan, 0},
        {2147483646.5, 2147483646},
        {2147483647.5, kIntMax},
        {-2147483648.5, kIntMin},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MathUtil::RoundToInt(c.value), c.rounded) << c.value;
}

TEST(MathUtilTest, Clamp) {
    using Util::MathUtil;
    EXPECT_EQ(MathUtil::Clamp(5, 0, 10), 5);
    EXPECT_EQ(MathUtil::Clamp(-5, 0, 10), 0);
    EXPECT_EQ(MathUtil::Clamp(15, 0, 10), 10);
    // min above max: max wins, as the definition says.
    EXPECT_EQ(MathUtil::Clamp(5, 8, 3), 3);
}

TEST_F(ConfFixture, AbilityDamageByLevel) {
    struct Case {
        std::int32_t level;
        AbilityType type;
        double factor;
    };
    // The level selects a factor from the list of the ability's type, and levels past its end keep
    // the last one: Normal stays at 1.4 from level 4 up to kIntMax. A negative level gives the
    // same 1.0 as level 0.
    const std::vector<Case> cases{
        {0, AbilityType::Normal, 1.0},
        {1, AbilityType::Normal, 1.1},
        {4, AbilityType::Normal, 1.4},
        {5, AbilityType::Normal, 1.4},
        {6, AbilityType::Normal, 1.4},
        {kIntMax, AbilityType::Normal, 1.4},
        {-1, AbilityType::Normal, 1.0},
        {kIntMin, AbilityType::Normal, 1.0},
        {0, AbilityType::Ultimate, 2.0},
        {1, AbilityType::Ultimate, 2.5},
        {9, AbilityType::Ultimate, 2.5},
        // No list, or an empty one: the base damage stays as it is.
        {0, AbilityType::Elemental, 1.0},
        {3, AbilityType::Rest, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(conf_->GetAbilityDamage(c.level, c.type), c.factor)
            << "level " << c.level << " type " << static_cast<int>(c.type);
}

TEST_F(ConfFixture, EntryLookups) {
    auto monster = conf_->GetMonster(1);
    ASSERT_NE(monster, nullptr);
    // Among monsters the first of two equal numbers wins, whereas for characters and zones the
    // later entry does. Changing how either is searched can silently change which entry is found.
    EXPECT_EQ(monster->Name, "Emberling");  // the first of two entries with that number
    EXPECT_EQ(monster->Element, Element::Pyro);
    EXPECT_EQ(conf_->GetMonster(2)->Element, Element::Hydro);
    EXPECT_EQ(conf_->GetMonster(99), nullptr);

    EXPECT_EQ(conf_->GetAbility("fire")->Name, "Fire");
    // An unknown ability is answered with the "rest" entry, not with null, so a caller has to
    // compare the Id to notice the miss. Monsters and items give null instead.
    EXPECT_EQ(conf_->GetAbility("no such")->Id, "rest");
    EXPECT_EQ(conf_->GetAbility("FIRE")->Id, "rest");  // lookups are case-sensitive

    auto item = conf_->GetItem(200);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ItemType, ItemType::NFT);
    EXPECT_EQ(item->Rarity, Rarity::Legendary);
    EXPECT_TRUE(item->IsNft);
    EXPECT_TRUE(conf_->GetItem(100)->IsConvertable);
    EXPECT_EQ(conf_->GetItem(5), nullptr);

    auto cap = conf_->GetAbilityCap(1, 1);
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->AbilityCaps.at(AbilityType::Normal), 5);
    EXPECT_EQ(cap->AbilityCaps.at(AbilityType::Ultimate), 2);
    // Both numbers must match the same entry; there is no fallback to a neighbouring one.
    EXPECT_EQ(conf_->GetAbilityCap(1, 2), nullptr);
    EXPECT_EQ(conf_->GetAbilityCap(2, 0), nullptr);

    EXPECT_EQ(conf_->GetItemXp(101), 2000);
    EXPECT_EQ(conf_->GetItemXp(102), 0);
    EXPECT_EQ(conf_->Main->SeasonClaimDiamonds, 25);

    EXPECT_DOUBLE_EQ(conf_->ElementModifier(Element::Pyro, Element::Dendro), 2.0);
    EXPECT_DOUBLE_EQ(conf_->ElementModifier(Element::Pyro, Element::Hydro), 0.5);
    EXPECT_DOUBLE_EQ(conf_->ElementModifier(Element::Pyro, Element::Geo), 1.0);
    EXPECT_DOUBLE_EQ(conf_->ElementModifier(Element::Geo, Element::Pyro), 1.0);
}

TEST_F(ConfFixture, ListLookups) {
    // Unlike GetAbility, the list form leaves an unknown id out instead of putting "rest" in its
    // place, so the result can be shorter than the request.
    auto abilities = conf_->GetAbilities({"ult", "rest", "missing"});
    ASSERT_EQ(abilities.size(), 2u);
    EXPECT_EQ(abilities[0]->Id, "rest");  // configuration order, not the order asked
    EXPECT_EQ(abilities[1]->Id, "ult");
    EXPECT_TRUE(conf_->GetAbilities({}).empty());

    auto rewards = conf_->GetRewardItems(9);
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0]->ItemId, 200);
    EXPECT_EQ(rewards[1]->ItemId, 100);
    EXPECT_TRUE(conf_->GetRewardItems(1).empty());

    auto rank = conf_->UpgradeRankItems(Element::Pyro, 1);
    ASSERT_EQ(rank.size(), 1u);
    EXPECT_EQ(rank[0].ItemId, 300);
    EXPECT_EQ(rank[0].Amount, 5);
    EXPECT_TRUE(conf_->UpgradeRankItems(Element::Hydro, 1).empty());  // entry without materials
    EXPECT_TRUE(conf_->UpgradeRankItems(Element::Pyro, 2).empty());

    auto ability = conf_->UpgradeAbilityItems(Element::Pyro, 0);
    ASSERT_EQ(ability.size(), 2u);
    EXPECT_EQ(ability[1].Amount, 2);
    EXPECT_TRUE(conf_->UpgradeAbilityItems(Element::Pyro, 1).empty());

    // What a caller does with an answer never reaches the configuration.
    auto empty = conf_->UpgradeRankItems(Element::Geo, 1);
    empty.push_back(MaterialConf{});
    rank.clear();
    EXPECT_TRUE(conf_->UpgradeRankItems(Element::Geo, 1).empty());
    EXPECT_EQ(conf_->UpgradeRankItems(Element::Pyro, 1).size(), 1u);
}

TEST_F(ConfFixture, IndexedLookups) {
    auto npc = conf_->GetNpc("guide");
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->Name, "Moved Guide");  // the later entry with the same id
    EXPECT_EQ(conf_->GetNpc("Guide"), nullptr);
    EXPECT_EQ(conf_->GetNpc(""), nullptr);

    auto zone = conf_->GetZone("Level_1", 1);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->Setting, "Meadow again");
    EXPECT_EQ(conf_->GetZone("Level_1", 2)->Setting, "Cave");
    EXPECT_EQ(conf_->GetZone("Level_1", 3), nullptr);
    // The fallback is for a room that has no zones at all. "Level_1" has some, so its missing zone
    // 3 is null, while the unknown "Level_9" gets a built-in "Forest" with monster 1 as its
    // encounter. The unset Level tells that zone from a configured one.
    auto fallback = conf_->GetZone("Level_9", 1);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->Setting, "Forest");
    ASSERT_EQ(fallback->Encounters.size(), 1u);
    EXPECT_DOUBLE_EQ(fallback->Encounters.at(1), 1.0);
    EXPECT_FALSE(fallback->Level.has_value());

    auto quest = conf_->GetQuest("q1");
    EXPECT_EQ(quest->StoryVars, "{\"step\": 1}");
    EXPECT_EQ(conf_->GetQuest("q1"), quest);
    EXPECT_FALSE(conf_->GetQuest("q2")->StoryVars.has_value());
    auto unknown = conf_->GetQuest("q9");
    EXPECT_EQ(unknown->Id, "q9");
    EXPECT_FALSE(unknown->StoryVars.has_value());
    EXPECT_NE(conf_->GetQuest("q9"), unknown);  // a new definition each time, never stored
    EXPECT_EQ(conf_->Quests.size(), 2u);

    EXPECT_EQ(conf_->GetSeason(8)->Id, 8);
    EXPECT_EQ(conf_->GetSeason(7)->Rewards.size(), 2u);
    EXPECT_EQ(conf_->GetSeason(1)->Id, 7);  // the first configured season
}

TEST(ConfTest, LookupsOnAnEmptyDocument) {
    // An empty object is a valid document, so callers have to reckon with a null Main. GetAbility
    // and GetSeason return null here because there is no entry to fall back on, but zones and
    // quests still get a built definition, and StatList is filled without any input.
    auto conf = Conf::Read("{}");
    ASSERT_NE(conf, nullptr);
    EXPECT_EQ(conf->Main, nullptr);
    EXPECT_EQ(conf->GetMonster(1), nullptr);
    EXPECT_EQ(conf->GetAbility("x"), nullptr);
    EXPECT_EQ(conf->GetSeason(1), nullptr);
    EXPECT_EQ(conf->GetNpc("x"), nullptr);
    EXPECT_EQ(conf->GetItemXp(1), 0);
    EXPECT_TRUE(conf->GetAbilities({"x"}).empty());
    EXPECT_TRUE(conf->UpgradeRankItems(Element::Pyro, 1).empty());
    EXPECT_TRUE(conf->GetRewardItems(1).empty());
    EXPECT_EQ(conf->GetZone("Level_1", 1)->Setting, "Forest");
    EXPECT_EQ(conf->GetQuest("a")->Id, "a");
    EXPECT_DOUBLE_EQ(conf->GetAbilityDamage(1, AbilityType::Normal), 1.0);
    EXPECT_EQ(conf->StatList.size(), 10u);
    EXPECT_EQ(conf->StatList.front(), Stat::ATK);
    EXPECT_EQ(conf->StatList.back(), Stat::Resistance);
}

// Repeated ids of quests and seasons make the whole document fail, while repeated monsters,
// characters and zones are accepted. The text of the reason is compared in full, so rewording a
// message means changing it here too.
TEST(ConfTest, InitRejectsRepeatedQuestAndSeasonIds) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const std::vector<Case> cases{
        {R"({"Quests": [{"Id": "a"}, {"Id": "b"}, {"Id": "a"}]})", "Quests: the id \"a\" is repeated"},
        {R"({"Seasons": [{"Id": 1}, {"Id": 1}]})", "Seasons: the id 1 is repeated"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(Conf::Read(c.json, &error), nullptr) << c.json;
        EXPECT_EQ(error, c.reason);
    }
}

TEST(ConfTest, EntriesWithoutKeyAreLeftOutOfTheIndices) {
    // Has to exist before Read, since the warnings are logged while the indices are built.
    Platform::LogCapture log;
    auto conf = Conf::Read(R"({"Npcs": [{"Name": "nameless"}], "Zones": [{"Id": 1}], "Quests": [{}]})");
    ASSERT_NE(conf, nullptr);
    EXPECT_EQ(conf->GetNpc(""), nullptr);
    // Had the zone without Level been filed under the empty name, this would find it, and it has
    // no Setting. "Forest" shows that the entry was skipped, though the document as a whole was
    // accepted.
    EXPECT_EQ(conf->GetZone("", 1)->Setting, "Forest");
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "a character without Id"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "a zone without Level"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "a quest without Id"));
}

// Of entries with the same key the later one is found, and the indices hold what they find: emptying
// the lists afterwards leaves the lookups as they were.
TEST(ConfTest, IndicesKeepTheLaterOfTwoEntriesWithOneKey) {
    auto conf = Conf::Read(R"({
        "Npcs": [{"Id": "a", "Name": "first"}, {"Id": "b"}, {"Id": "a", "Name": "second"}],
        "Zones": [{"Id": 1, "Level": "L", "Setting": "Cave"}, {"Id": 2, "Level": "M"},
                  {"Id": 1, "Level": "L", "Setting": "Lake"}]
    })");
    ASSERT_NE(conf, nullptr);
    conf->Npcs.clear();
    conf->Zones.clear();
    EXPECT_EQ(conf->GetNpc("a")->Name, "second");
    EXPECT_NE(conf->GetNpc("b"), nullptr);
    EXPECT_EQ(conf->GetZone("L", 1)->Setting, "Lake");
    EXPECT_EQ(conf->GetZone("L", 2), nullptr);  // the room has zones, not this one
    EXPECT_NE(conf->GetZone("M", 2), nullptr);
    EXPECT_EQ(conf->GetZone("N", 2)->Setting, "Forest");  // a room without zones has the fallback
}

// Keeps the document that was current before the test and installs it again afterwards, null
// included, so that a test may replace or clear it freely.
class ConfLoadTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = Conf::Data(); }
    void TearDown() override { Conf::SetData(previous_); }

private:
    std::shared_ptr<Conf> previous_;
};

TEST_F(ConfLoadTest, AFailedDocumentLeavesTheCurrentOneInPlace) {
    auto good = Conf::Load(kConfJson);
    ASSERT_NE(good, nullptr);
    ASSERT_EQ(Conf::Data(), good);
    // The failures come at different stages: text that does not parse, valid JSON whose root is
    // not an object, members of the wrong kind, and finally a well-formed document refused for its
    // repeated quest id. None of them may touch the current document.
    const std::vector<std::string> bad{
        "",
        "{",
        "[]",
        "\"text\"",
        R"({"Monsters": {"Type": 1}})",
        R"({"Monsters": [{"Type": "one"}]})",
        R"({"Quests": [{"Id": "a"}, {"Id": "a"}]})",
    };
    for (const auto& text : bad) {
        // A new capture for each text, so that a message logged for an earlier one cannot satisfy
        // the check.
        Platform::LogCapture log;
        std::string error;
        EXPECT_EQ(Conf::Load(text, &error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(Conf::Data(), good) << text;
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Configuration document rejected")) << text;
    }
}

TEST_F(ConfLoadTest, ANewDocumentReplacesTheCurrentOneButNotKeptEntries) {
    auto first = Conf::Load(kConfJson);
    ASSERT_NE(first, nullptr);
    // Held across the second Load to show that loading builds new entries and does not rewrite
    // those already handed out: this one still says "Emberling" after the current document says
    // "Renamed". A holder therefore sees old values until it looks the entry up again.
    auto species = Conf::Data()->GetMonster(1);
    auto second = Conf::Load(R"({"Monsters": [{"Type": 1, "Name": "Renamed"}]})");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Conf::Data(), second);
    EXPECT_EQ(Conf::Data()->GetMonster(1)->Name, "Renamed");
    EXPECT_EQ(species->Name, "Emberling");
}

TEST_F(ConfLoadTest, ReadDoesNotInstall) {
    // Starts with no current document, so that an accidental installation by Read would show.
    Conf::SetData(nullptr);
    ASSERT_NE(Conf::Read(kConfJson), nullptr);
    EXPECT_EQ(Conf::Data(), nullptr);
    Conf unrelated;  // constructing one does not install it either
    EXPECT_EQ(Conf::Data(), nullptr);
}

TEST(ConfEngineTest, ANewEngineStartsWithoutTheConfigurationOfAnother) {
    // Declared outside the scope so that it outlives the engine; the checks at the end depend on
    // that.
    std::shared_ptr<Conf> installed;
    {
        Platform::EngineScope engine;
        EXPECT_EQ(Conf::Data(), nullptr);
        installed = Conf::Load(kConfJson);
        ASSERT_NE(installed, nullptr);
        EXPECT_EQ(Conf::Data(), installed);
        {
            // While the inner engine exists, Data answers for it and finds nothing. When it ends,
            // the outer engine is the running one again and its document is back without being
            // loaded anew.
            Platform::EngineScope inner;
            EXPECT_EQ(Conf::Data(), nullptr);
        }
        EXPECT_EQ(Conf::Data(), installed);
    }
    Platform::EngineScope engine;
    EXPECT_EQ(Conf::Data(), nullptr);
    // The engine let go of it; whoever kept the document still holds a whole one.
    EXPECT_EQ(installed.use_count(), 1);
    EXPECT_EQ(installed->GetMonster(1)->Name, "Emberling");
}

}  // namespace
}  // namespace Backend::Gloamkin::Data::Config
