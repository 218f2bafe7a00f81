/*
 * Holds a JSON document and a gtest fixture that makes it current around each test. SetUp
 * remembers the current configuration and calls Conf::Load, which both reads and installs the
 * document; TearDown puts the remembered one back. Some keys occur twice, such as monster type 1,
 * the character guide and zone 1 of Level_1, which lets tests tell whether the first or the last
 * entry wins. Quest and season ids have to stay unique, since a repeated one makes the whole
 * document fail to load, and with it every test on the fixture.
 */
#pragma once
// A small configuration document for tests, installed as the current configuration for the length of
// a test and replaced by whatever was current before afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/data/config/Conf.h"

namespace Backend::Gloamkin::Data::Config::Testing {

// Species 1 has every base value; species 2 lacks EM. Names mix cases and enum spellings on purpose.
inline const char* kConfJson = R"json({
  "Main": {
    "GameVersion": "1.2.0",
    "StartRoom": "Level_1",
    "StartPos": {"X": 1.5, "Y": 0, "Z": -2},
    "StartPositions": {"Level_1": {"X": 1, "Y": 2, "Z": 3}},
    "StartMonsters": [1, 2],
    "SeasonClaimDiamonds": 25,
    "ItemXp": {"100": 500, "101": 2000}
  },
  "Monsters": [
    {"Type": 1, "Name": "Emberling", "Element": "Pyro", "AbilityIds": ["ult", "slash", "rest"],
     "BaseStats": {"ATK": 50, "DEF": 50, "HP": 50, "EM": 45, "STA": 47, "CritRate": 45,
                   "CritDMG": 10, "Heal": 0, "Shield": 0, "Resistance": 3},
     "Bonuses": {"EM": 0.5, "STA": 0.5, "CritRate": 1.5}},
    {"Type": 2, "Name": "Dripkin", "Element": 2,
     "BaseStats": {"ATK": 40, "DEF": 40, "HP": 40, "STA": 40, "CritRate": 1,
                   "CritDMG": 1, "Heal": 1, "Shield": 1, "Resistance": 1}},
    {"Type": 1, "Name": "Second species 1"}
  ],
  "Abilities": [
    {"Id": "rest", "Name": "Rest", "Type": "Rest", "Element": "None"},
    {"Id": "slash", "Name": "Slash", "Type": "Normal", "Dmg": 10, "Sp": 2, "Element": "Pyro"},
    {"Id": "fire", "Name": "Fire", "Type": "Elemental", "Dmg": 20, "Sp": 5, "Element": "Pyro"},
    {"Id": "ult", "Name": "Inferno", "Type": "Ultimate", "Dmg": 50, "Lp": 3, "Element": "Pyro",
     "EffectId": "fx_inferno"}
  ],
  "Items": [
    {"Id": 100, "Name": "Small Tome", "ItemType": "EXP", "Rarity": "Rare", "IsConvertable": true},
    {"Id": 200, "Name": "Badge", "ItemType": 9, "Rarity": 3, "IsNft": true}
  ],
  "Npcs": [
    {"Id": "guide", "Level": "Level_1", "Name": "Old Guide", "Pos": {"X": 4, "Y": 0, "Z": 5}},
    {"Id": "guide", "Level": "Level_2", "Name": "Moved Guide"}
  ],
  "Quests": [
    {"Id": "q1", "StoryVars": "{\"step\": 1}"},
    {"Id": "q2"}
  ],
  "Elements": {"Pyro": {"Dendro": 2.0, "Hydro": 0.5}},
  "Zones": [
    {"Id": 1, "Level": "Level_1", "Setting": "Meadow", "Encounters": {"1": 0.7, "2": 0.3}},
    {"Id": 2, "Level": "Level_1", "Setting": "Cave"},
    {"Id": 1, "Level": "Level_1", "Setting": "Meadow again", "Encounters": {"2": 1.0}}
  ],
  "Seasons": [
    {"Id": 7, "StartTime": "2021-01-01T00:00:00", "EndTime": "2021-03-01T12:30:00Z",
     "Rewards": [{"ItemId": 100, "Amount": 3}, {"ItemId": 200, "Amount": 1, "IsPremium": true}]},
    {"Id": 8}
  ],
  "MonsterUpgrades": [
    {"Element": "Pyro", "Rank": 1, "Materials": [{"ItemId": 300, "Amount": 5}]},
    {"Element": "Hydro", "Rank": 1}
  ],
  "AbilityUpgrades": [
    {"Element": "Pyro", "Rank": 0, "Materials": [{"ItemId": 301, "Amount": 1}, {"ItemId": 302, "Amount": 2}]}
  ],
  "AbilityCaps": [
    {"MonsterId": 1, "MonsterRank": 0, "AbilityCaps": {"Normal": 3, "Ultimate": 1}},
    {"MonsterId": 1, "MonsterRank": 1, "AbilityCaps": {"1": 5, "3": 2}}
  ],
  "AbilityDamage": {
    "Normal": [1.0, 1.1, 1.2, 1.3, 1.4],
    "Ultimate": [2.0, 2.5],
    "Elemental": []
  },
  "Shops": [{"ShopId": "main", "ItemId": 100, "Price": 50}],
  "NftMappings": [
    {"RewardId": 9, "ItemId": 200, "Amount": 1},
    {"RewardId": 8, "ItemId": 100, "Amount": 2},
    {"RewardId": 9, "ItemId": 100, "Amount": 4}
  ],
  "SomethingNew": {"ignored": true}
})json";

// Tests using it expect exact values from the document, for example two rewards under RewardId 9
// in the order 200, 100, so an edit there has to be matched in them.
class ConfFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Load, which replaces the current configuration; taken later, it would
        // save the test document and leave it behind for other tests.
        previous_ = Conf::Data();
        std::string error;
        conf_ = Conf::Load(kConfJson, &error);
        // A fatal failure here skips the test body, so tests use conf_ without a null check. gtest
        // still runs TearDown.
        ASSERT_NE(conf_, nullptr) << error;
    }
    // previous_ may be null, which leaves no configuration current, as it was before the test.
    void TearDown() override { Conf::SetData(previous_); }

    // The same object as the current configuration at the start of a test; this share keeps it
    // valid if the test installs another.
    std::shared_ptr<Conf> conf_;

private:
    std::shared_ptr<Conf> previous_;
};

}  // namespace Backend::Gloamkin::Data::Config::Testing
