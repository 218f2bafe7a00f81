// The sandbox's collection as the game server answers for it: the squad change, the three upgrades
// with what they cost, refusals when the player is short or at a cap, and the configuration entries it
// adds to a document without replacing what the document has.
#include "tools/sandbox/SandboxCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/common/GameError.h"
#include "backend/data/PlayerData.h"
#include "backend/data/ReplaceSquadMember.h"
#include "backend/data/UpdateMonsters.h"
#include "backend/data/UpgradeAbilityLevel.h"
#include "backend/data/UpgradeMonsterLevel.h"
#include "backend/data/UpgradeMonsterRank.h"
#include "backend/data/UpgradeMonsterResult.h"
#include "backend/data/config/Conf.h"
#include "peers/GameServerPeer.h"
#include "peers/RoomScript.h"
#include "tests/support/Wire.h"

namespace {

namespace D = Backend::Gloamkin::Data;
using Backend::Common::Data::GameError;
using Tools::SandboxCollection;

class SandboxCollectionTest : public ::testing::Test {
public:
    SandboxCollectionTest() { collection.ServeOn(script); }

    template <class T>
    std::vector<TestPeers::Bytes> Ask(const T& request) {
        return script.Answer(TestSupport::Encode(request));
    }
    // The first answer of kind T among the frames, or none.
    template <class T>
    static std::shared_ptr<T> First(const std::vector<TestPeers::Bytes>& frames) {
        for (const auto& frame : frames)
            if (frame.size() >= 2 && static_cast<std::uint16_t>(frame[0] | (frame[1] << 8)) == T::Type)
                return TestSupport::Decode<T>(frame);
        return nullptr;
    }
    static std::string Refusal(const std::vector<TestPeers::Bytes>& frames) {
        auto error = First<GameError>(frames);
        return error ? error->ErrorMessage.value_or("") : std::string();
    }
    static std::int32_t Amount(const D::UpgradeMonsterResult& result, std::int32_t itemId) {
        std::int32_t amount = 0;
        for (const auto& item : result.AllItems)
            amount += item->ItemId == itemId ? item->Amount : 0;
        return amount;
    }
    static D::UpgradeMonsterLevel LevelUp(const char* id, std::int32_t item, std::int32_t amount) {
        D::UpgradeMonsterLevel r;
        r.MonsterId = id;
        r.ItemId = item;
        r.ItemAmount = amount;
        return r;
    }
    static D::UpgradeMonsterRank RankUp(const char* id) {
        D::UpgradeMonsterRank r;
        r.MonsterId = id;
        return r;
    }
    static D::UpgradeAbilityLevel AbilityUp(const char* id, const char* ability) {
        D::UpgradeAbilityLevel r;
        r.MonsterId = id;
        r.AbilityId = ability;
        return r;
    }

    TestPeers::GameServerPeer peer;
    TestPeers::RoomScript script{peer, false};
    Tools::SandboxWallet wallet{25000, 5000};  // what the sandbox's player starts with
    SandboxCollection collection{wallet};
};

// Six monsters, the first four the squad; a swap exchanges two places and answers with the whole list.
TEST_F(SandboxCollectionTest, ASquadChangeSwapsTwoPlaces) {
    D::PlayerStateUpdate state;
    state.Player = std::make_shared<D::PlayerData>();
    collection.Fill(state);
    ASSERT_EQ(state.Mons.size(), 6u);
    EXPECT_EQ(state.Player->Coins, 25000);
    EXPECT_FALSE(state.Items.empty());

    D::ReplaceSquadMember swap;
    swap.SwapInId = "sandbox-mon-5";
    swap.SwapOutId = "sandbox-mon-1";
    auto update = First<D::UpdateMonsters>(Ask(swap));
    ASSERT_NE(update, nullptr);
    std::vector<std::string> ids;
    for (const auto& m : update->Mons)
        ids.push_back(m->Id.value_or(""));
    EXPECT_EQ(ids, (std::vector<std::string>{"sandbox-mon-5", "sandbox-mon-2", "sandbox-mon-3",
                                             "sandbox-mon-4", "sandbox-mon-1", "sandbox-mon-6"}));
    swap.SwapInId = "nobody";
    EXPECT_EQ(Refusal(Ask(swap)), SandboxCollection::kUnknownMonster);
}

// Each upgrade spends what it costs and answers with the monster and every item; one the player cannot
// afford, or past a cap, is refused and changes nothing.
TEST_F(SandboxCollectionTest, UpgradesSpendOrAreRefused) {
    auto level = First<D::UpgradeMonsterResult>(Ask(LevelUp("sandbox-mon-2", 101, 3)));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Monster->Xp, 300 + 3 * 300);
    EXPECT_EQ(Amount(*level, 101), 7);
    EXPECT_EQ(Refusal(Ask(LevelUp("sandbox-mon-2", 101, 8))), SandboxCollection::kNotEnoughItems);
    EXPECT_EQ(Refusal(Ask(LevelUp("sandbox-mon-2", 201, 1))), SandboxCollection::kNotEnoughItems);
    EXPECT_EQ(Refusal(Ask(LevelUp("sandbox-mon-4", 101, 1))), SandboxCollection::kAtTheCap);
    auto large = First<D::UpgradeMonsterResult>(Ask(LevelUp("sandbox-mon-5", 102, 3)));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->Monster->Xp, 4000 + 3 * 2000);

    const auto rankFrames = Ask(RankUp("sandbox-mon-1"));
    auto coins = First<D::PlayerData>(rankFrames);
    auto rank = First<D::UpgradeMonsterResult>(rankFrames);
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(coins->Coins, 5000);
    EXPECT_EQ(rank->Monster->Rank, 1);
    EXPECT_EQ(Amount(*rank, 201), 0);
    EXPECT_EQ(Refusal(Ask(RankUp("sandbox-mon-1"))), SandboxCollection::kAtTheCap);
    EXPECT_EQ(Refusal(Ask(RankUp("sandbox-mon-4"))), SandboxCollection::kNotEnoughCoins);
    EXPECT_EQ(collection.Coins(), 5000);

    auto ability = First<D::UpgradeMonsterResult>(Ask(AbilityUp("sandbox-mon-3", "gust")));
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(ability->Monster->Abilities[2]->Level, 2);
    EXPECT_EQ(Amount(*ability, 301), 5);
    EXPECT_EQ(
        First<D::UpgradeMonsterResult>(Ask(AbilityUp("sandbox-mon-3", "gust")))->Monster->Abilities[2]->Level,
        3);
    EXPECT_EQ(Refusal(Ask(AbilityUp("sandbox-mon-3", "gust"))), SandboxCollection::kAtTheCap);  // rank 0: 3
    EXPECT_EQ(Refusal(Ask(AbilityUp("sandbox-mon-3", "blaze"))), SandboxCollection::kUnknownMonster);
    EXPECT_EQ(Refusal(Ask(AbilityUp("sandbox-mon-3", "rest"))), SandboxCollection::kUnknownMonster);
}

// The configuration gains the collection's entries; what the document holds stays as it was, and the
// result reads as a configuration with the costs and caps the views show.
TEST_F(SandboxCollectionTest, TheConfigurationKeepsWhatItHas) {
    nlohmann::json document{{"Main", {{"GameVersion", "1.0.0"}}},
                            {"Monsters", {{{"Type", 1}, {"Name", "Emberfox"}, {"BaseStats", {{"ATK", 99}}}}}},
                            {"Abilities", {{{"Id", "slash"}, {"Name", "Cleave"}, {"Type", "Normal"}}}}};
    SandboxCollection::AddConfig(document);
    std::string error;
    auto conf = D::Config::Conf::Read(document.dump(), &error);
    ASSERT_NE(conf, nullptr) << error;
    ASSERT_NE(conf->GetMonster(1), nullptr);
    EXPECT_EQ(conf->GetMonster(1)->BaseStats.at(D::Stat::ATK), 99);
    EXPECT_EQ(conf->GetMonster(1)->Element, D::Element::Pyro);
    EXPECT_NE(conf->GetMonster(3), nullptr);
    EXPECT_EQ(conf->GetAbility("slash")->Name, "Cleave");
    EXPECT_EQ(conf->GetItemXp(102), 2000);
    ASSERT_EQ(conf->UpgradeRankItems(D::Element::Pyro, 1).size(), 1u);
    EXPECT_EQ(conf->UpgradeRankItems(D::Element::Pyro, 1)[0].ItemId, 201);
    ASSERT_NE(conf->GetAbilityCap(2, 1), nullptr);
    EXPECT_EQ(conf->GetAbilityCap(2, 1)->AbilityCaps.at(D::AbilityType::Elemental), 6);
    EXPECT_EQ(SandboxCollection::Pictures().size(), 7u);
    for (const auto& picture : SandboxCollection::Pictures())
        EXPECT_EQ(picture.Bytes.substr(1, 3), "PNG") << picture.Address;
}

}  // namespace
