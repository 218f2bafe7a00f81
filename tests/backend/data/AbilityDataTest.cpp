/*
 * Checks how an ability record finds its definition in the installed configuration, and how
 * damage, usability and the wire form follow from its id, level and load. The tests compare
 * records built with Make, or field by field, against the configuration the fixture installs. That
 * configuration is global: Conf::Load and Conf::SetData replace it, so a record's answer depends
 * on whether it resolved its definition before or after the change.
 */
#include "backend/data/AbilityData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/data/MonsterData.h"
#include "backend/data/config/ConfFixture.h"
#include "backend/net/Proto.h"

namespace Backend::Gloamkin::Data {
namespace {

using Config::Conf;

class AbilityDataTest : public Config::Testing::ConfFixture {
protected:
    static AbilityData Make(const char* id, std::int32_t level = 0, std::int32_t load = 0) {
        AbilityData ability;
        ability.Id = id;
        ability.Level = level;
        ability.Load = load;
        return ability;
    }
};

TEST_F(AbilityDataTest, DefinitionFallsBackToTheFirstAndIsKept) {
    auto fire = Make("fire");
    // This first lookup must come before the Load below: it is what ties the record to the old
    // definition.
    auto definition = fire.Config();
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->Name, "Fire");
    EXPECT_EQ(Make("nope").Config()->Id, "rest");
    EXPECT_EQ(AbilityData{}.Config()->Id, "rest");

    ASSERT_NE(Conf::Load(R"({"Abilities": [{"Id": "fire", "Name": "New fire"}]})"), nullptr);
    // Compares pointers, so the record has to hold the very same definition and not an equal one
    // looked up again.
    EXPECT_EQ(fire.Config(), definition);
    EXPECT_EQ(Make("fire").Config()->Name, "New fire");
}

TEST_F(AbilityDataTest, DamageFactorByLevel) {
    struct Case {
        const char* id;
        std::int32_t level;
        double dmg;
    };
    // Levels are clamped to the multipliers that exist: slash grows from 10.0 to 14.0 at level 4
    // and stays there for 5 and 6, while -3 counts as level 0. For ult the last step is level 1,
    // 100.0 * 1.25 = 125.0.
    const std::vector<Case> cases{
        {"slash", 0, 10.0},
        {"slash", 1, 11.0},
        {"slash", 4, 14.0},
        {"slash", 5, 14.0},
        {"slash", 6, 14.0},
        {"slash", -3, 10.0},
        {"ult", 0, 100.0},
        {"ult", 1, 125.0},
        {"ult", 7, 125.0},
        // No multipliers for elemental abilities: the base damage as it is.
        {"fire", 2, 20.0},
        {"rest", 0, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Make(c.id, c.level).Dmg(), c.dmg) << c.id << " level " << c.level;
}

TEST_F(AbilityDataTest, Usability) {
    struct Case {
        const char* id;
        std::int32_t load;
        std::optional<std::int32_t> stamina;
        bool usable;
    };
    // Load and stamina are separate conditions. ult needs a load of 3, so 100 stamina does not
    // help at load 2; slash needs 2 stamina, so a load of 9 does not help without it.
    const std::vector<Case> cases{
        {"rest", 0, 0, true},
        {"rest", 0, std::nullopt, true},
        {"ult", 3, 0, true},
        {"ult", 2, 100, false},
        {"ult", 4, std::nullopt, true},
        {"slash", 0, 2, true},
        {"slash", 0, 1, false},
        {"slash", 9, std::nullopt, false},
        {"fire", 0, 5, true},
        {"fire", 0, 4, false},
        {"fire", 0, -1, false},
    };
    for (const auto& c : cases) {
        MonsterData monster;
        if (c.stamina)
            monster.SetSTA(*c.stamina);
        // The -999 only marks unset stamina in the failure text; the monster itself is left
        // without a value.
        EXPECT_EQ(Make(c.id, 0, c.load).CanUse(monster), c.usable)
            << c.id << " load " << c.load << " stamina " << c.stamina.value_or(-999);
    }
}

TEST_F(AbilityDataTest, WithoutAnyDefinition) {
    struct Case {
        const char* name;
        std::shared_ptr<Conf> conf;
    };
    const std::vector<Case> cases{{"no configuration", nullptr}, {"no abilities", Conf::Read("{}")}};
    for (const auto& c : cases) {
        Conf::SetData(c.conf);
        auto ability = Make("slash", 1, 9);
        EXPECT_EQ(ability.Config(), nullptr) << c.name;
        EXPECT_DOUBLE_EQ(ability.Dmg(), 0.0) << c.name;
        EXPECT_FALSE(ability.CanUse(MonsterData{})) << c.name;
    }
    // Without a configuration nothing is kept: the definition is found once one is installed.
    Conf::SetData(nullptr);
    auto late = Make("slash");
    EXPECT_EQ(late.Config(), nullptr);
    Conf::SetData(conf_);
    ASSERT_NE(late.Config(), nullptr);
    EXPECT_EQ(late.Config()->Id, "slash");
}

TEST_F(AbilityDataTest, RoundTripThroughTheCodec) {
    struct Case {
        std::optional<std::string> id;
        std::int32_t level, load;
    };
    // The ids are compared as optionals, so an empty id has to come back as an empty text and a
    // missing one as missing.
    const std::vector<Case> cases{{"slash", 3, 0}, {"", 0, -1}, {std::nullopt, 0, 0}};
    for (const auto& c : cases) {
        AbilityData ability;
        ability.Id = c.id;
        ability.Level = c.level;
        ability.Load = c.load;
        auto body = Net::Proto::Serialize(ability);
        ASSERT_TRUE(body.has_value());
        auto decoded = Net::Proto::Deserialize<AbilityData>(*body);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->Id, c.id);
        EXPECT_EQ(decoded->Level, c.level);
        EXPECT_EQ(decoded->Load, c.load);
    }
}

}  // namespace
}  // namespace Backend::Gloamkin::Data
