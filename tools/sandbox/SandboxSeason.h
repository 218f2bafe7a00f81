#pragma once
// The sandbox's season pass and quest claims: a season of ten rewards that started three days before the
// sandbox did and ends twelve days after, the player's pass at 1250 XP (tier 2) without the premium
// pass, diamonds to buy it and tiers with, and the room script's rules that answer the screens:
//
//   ClaimSeasonReward   a reached, unclaimed tier the pass may take: the item, then the pass
//   ClaimAllSeasonRewards  every such tier: their items, then the pass (just the pass when none)
//   BuySeasonPremium    the pass for its price: the player (fewer diamonds), then the pass
//   BuySeasonTiers      tiers up to UpToTier with the pass, 100 diamonds each: the player, then the pass
//   ClaimQuest          a completed quest of the world: the quest come back finished and no longer
//                       completed, its reward items, and the player with its coins
// Anything else (a tier out of range, not reached or claimed, not enough diamonds, a quest not completed
// or unknown) is answered with a GameError saying why, and nothing is taken. Diamonds and coins are the
// player's wallet (SandboxWallet.h), the pass and the claims the season's own; rules run on the peer's
// thread and share them under a lock.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/data/PlayerData.h"
#include "backend/data/QuestData.h"
#include "backend/data/SeasonPassData.h"
#include "peers/RoomScript.h"
#include "tools/sandbox/SandboxPicture.h"
#include "tools/sandbox/SandboxWallet.h"

namespace Tools {

struct SandboxQuest;

class SandboxSeason {
public:
    static constexpr std::int32_t SeasonId = 1;
    static constexpr std::int32_t StartXp = 1250;
    static constexpr std::int32_t StartDiamonds = 5000;
    static constexpr std::int32_t PremiumDiamonds = 1200;
    static constexpr std::int32_t TierDiamonds = 100;

    using QuestOf = std::shared_ptr<Backend::Gloamkin::Data::QuestData> (*)(const SandboxQuest&);

    // The player's level (the world's), the wallet it pays from and into (which must outlive it), and
    // the room its answers name.
    SandboxSeason(std::int32_t level, SandboxWallet& wallet, std::function<std::string()> room);

    // Adds the prices, the rewards' items and the season (around `now`) to a configuration document.
    static void AddToConfig(nlohmann::json& document, std::chrono::system_clock::time_point now);

    // The pictures the pass and the journal show: experience, coins and the season's items.
    static std::vector<SandboxPicture> Pictures();

    // The player's diamonds and pass, for the state sent at login.
    void Fill(Backend::Gloamkin::Data::PlayerData& player,
              std::shared_ptr<Backend::Gloamkin::Data::SeasonPassData>& pass) const;

    // Sets the rules on the script; quests are the world's, made into records by questOf.
    void Install(TestPeers::RoomScript& script, std::vector<SandboxQuest> quests, QuestOf questOf);

private:
    using Bytes = std::vector<TestPeers::Bytes>;
    Bytes ClaimReward(std::int32_t index);
    Bytes ClaimAll();
    Bytes BuyPremium();
    Bytes BuyTiers(std::int32_t upToTier);
    Bytes ClaimQuest(const std::string& id);
    // Under the lock.
    bool Claimable(std::int32_t index) const;
    std::shared_ptr<Backend::Gloamkin::Data::PlayerData> Player(const SandboxWallet::Balance& balance) const;
    TestPeers::Bytes Item(std::int32_t itemId, std::int32_t amount);

    mutable std::mutex mutex_;
    std::function<std::string()> room_;
    std::int32_t level_;
    SandboxWallet& wallet_;
    Backend::Gloamkin::Data::SeasonPassData pass_;  // guarded by mutex_
    std::int32_t serial_ = 0;                       // guarded by mutex_
    std::vector<SandboxQuest> quests_;              // guarded by mutex_
    std::set<std::string> claimedQuests_;           // guarded by mutex_
    QuestOf questOf_ = nullptr;
};

}  // namespace Tools
