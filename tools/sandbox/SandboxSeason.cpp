/*
 * Plays the server's side of a season pass and of quest claims for the sandbox, and supplies the
 * season, items and pictures that go with them. One reward table feeds both the configuration
 * document and the claim checks, so a tier index means the same reward in both. Install puts the
 * rules on the room script; each rule takes the mutex, makes all its checks, and only then changes
 * the pass or the balances and returns its answers in order. Fill hands out a copy of the same
 * state. Claimable, Player and Item take no lock themselves and rely on the calling rule to hold
 * it.
 */
#include "tools/sandbox/SandboxSeason.h"

#include <algorithm>
#include <array>

#include "backend/common/DateTime.h"
#include "backend/common/GameError.h"
#include "backend/data/BuySeasonPremium.h"
#include "backend/data/BuySeasonTiers.h"
#include "backend/data/ClaimAllSeasonRewards.h"
#include "backend/data/ClaimQuest.h"
#include "backend/data/ClaimSeasonReward.h"
#include "backend/data/ItemData.h"
#include "platform/content/ImageEncoder.h"
#include "tools/sandbox/SandboxGameServer.h"

namespace Tools {

namespace D = Backend::Gloamkin::Data;
using Backend::Common::DateTime;
using Backend::Common::Data::GameError;
using TestPeers::RoomScript;

namespace {

struct Reward {
    std::int32_t ItemId;
    std::int32_t Amount;
    bool IsPremium;
};
// Every other tier needs the premium pass; tiers 1 and 9 give a token.
constexpr std::array<Reward, 10> kRewards{{{401, 1, false},
                                           {403, 1, true},
                                           {402, 3, false},
                                           {404, 1, true},
                                           {401, 2, false},
                                           {402, 1, true},
                                           {404, 1, false},
                                           {401, 5, true},
                                           {402, 2, false},
                                           {403, 1, true}}};

std::string Iso(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    // A tick is 100 nanoseconds, ten to the microsecond: one second after the epoch gives
    // 10,000,000.
    const auto ticks = duration_cast<microseconds>(t.time_since_epoch()).count() * 10;
    // A time that DateTime cannot hold is written as the epoch instead of failing.
    return DateTime::FromUnixTicks(ticks).value_or(DateTime::UnixEpoch()).ToString();
}

// A 64 x 64 round token of one colour with a lighter rim, on a transparent ground.
std::string Token(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Platform::Sprite picture;
    picture.Size = {64, 64};
    // Zero alpha everywhere, so the pixels the loop skips stay transparent.
    picture.Pixels.assign(64 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The middle of 64 pixels lies between 31 and 32, so measuring from 31.5 keeps the
            // disc symmetric.
            const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
            const float d2 = dx * dx + dy * dy;
            // Squared distances are compared, which needs no square root: a corner has 1984.5
            // against 900 and is left out.
            if (d2 > 30.0f * 30.0f)
                continue;
            const bool rim = d2 > 25.0f * 25.0f;
            std::uint8_t* p = &picture.Pixels[static_cast<std::size_t>(y * 64 + x) * 4];
            // The rim goes half of the way to white: 80 becomes 255 - 175 / 2 = 168.
            p[0] = rim ? static_cast<std::uint8_t>(255 - (255 - r) / 2) : r;
            p[1] = rim ? static_cast<std::uint8_t>(255 - (255 - g) / 2) : g;
            p[2] = rim ? static_cast<std::uint8_t>(255 - (255 - b) / 2) : b;
            p[3] = 255;
        }
    const std::vector<std::uint8_t> png = Platform::ImageEncoder::Png(picture);
    return {png.begin(), png.end()};
}

// The callers return this before they change anything, so a refused request leaves pass, balances
// and claims as they were.
std::vector<TestPeers::Bytes> Refuse(const char* why) {
    return RoomScript::Answers(GameError(why));
}

}  // namespace

SandboxSeason::SandboxSeason(std::int32_t level, std::int32_t coins, std::function<std::string()> room)
    : room_(std::move(room)), level_(level), coins_(coins) {
    // 1250 XP is tier 2, so indices 0 and 1 are reached from the start, and index 1 still waits
    // for the premium pass.
    pass_.SeasonId = SeasonId;
    pass_.Xp = StartXp;
}

void SandboxSeason::AddToConfig(nlohmann::json& document, std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    // These are the constants BuyPremium and BuyTiers charge, so the configured prices match what
    // is taken.
    document["Main"]["SeasonPremiumDiamonds"] = PremiumDiamonds;
    document["Main"]["SeasonClaimDiamonds"] = TierDiamonds;
    // Entries are appended to what the document already holds, so a second call would list them
    // twice.
    nlohmann::json& items = document["Items"];
    for (const nlohmann::json& item :
         {nlohmann::json{{"Id", 401}, {"Name", "Sunleaf Tonic"}, {"ItemType", "Heal"}, {"Rarity", "Common"}},
          nlohmann::json{{"Id", 402}, {"Name", "Ember Net"}, {"ItemType", "Catch"}, {"Rarity", "Rare"}},
          nlohmann::json{{"Id", 403},
                         {"Name", "Gloam Token"},
                         {"ItemType", "NFT"},
                         {"Rarity", "Legendary"},
                         {"IsNft", true}},
          nlohmann::json{{"Id", 404}, {"Name", "Star Shard"}, {"ItemType", "Potential"}, {"Rarity", "Epic"}}})
        items.push_back(item);
    // The room's character, by name in the journal's objectives.
    document["Npcs"].push_back({{"Id", "keeper"}, {"Name", "the Keeper"}});
    // Written in table order, because the position is the index a claim sends back.
    nlohmann::json rewards = nlohmann::json::array();
    for (const Reward& r : kRewards)
        rewards.push_back({{"ItemId", r.ItemId}, {"Amount", r.Amount}, {"IsPremium", r.IsPremium}});
    document["Seasons"].push_back({{"Id", SeasonId},
                                   {"StartTime", Iso(now - hours(24 * 3))},
                                   {"EndTime", Iso(now + hours(24 * 12) + minutes(7))},
                                   {"Rewards", rewards}});
}

// An item id added to kRewards needs a row in the colour table as well, or no picture is made for
// it here.
std::vector<SandboxPicture> SandboxSeason::Pictures() {
    struct Colour {
        const char* name;
        std::uint8_t r, g, b;
    };
    const Colour colours[] = {{"XP", 80, 200, 240},       {"coins", 240, 190, 40},
                              {"item_401", 90, 200, 90},  {"item_402", 200, 110, 60},
                              {"item_403", 170, 90, 230}, {"item_404", 240, 240, 140}};
    std::vector<SandboxPicture> pictures;
    for (const Colour& c : colours)
        pictures.push_back({std::string("Assets/Items/") + c.name + ".png",
                            std::string("items/") + c.name + ".png", Token(c.r, c.g, c.b)});
    return pictures;
}

// Sets only the diamonds of the player and leaves its other fields to the caller. The pass is a
// new object, so the caller never holds pass_ itself, which the rules go on changing.
void SandboxSeason::Fill(D::PlayerData& player, std::shared_ptr<D::SeasonPassData>& pass) const {
    std::lock_guard lock(mutex_);
    player.Diamonds = diamonds_;
    pass = std::make_shared<D::SeasonPassData>(pass_);
}

// The rules capture this season by pointer, so it must live as long as the script can call them.
void SandboxSeason::Install(RoomScript& script, std::vector<SandboxQuest> quests, QuestOf questOf) {
    {
        // Quests are stored before any rule is set, so the first claim already finds them.
        std::lock_guard lock(mutex_);
        quests_ = std::move(quests);
        questOf_ = questOf;
    }
    script.SetRule<D::ClaimSeasonReward>(
        [this](const D::ClaimSeasonReward& r) { return ClaimReward(r.Index); });
    script.SetRule<D::ClaimAllSeasonRewards>([this](const D::ClaimAllSeasonRewards&) { return ClaimAll(); });
    script.SetRule<D::BuySeasonPremium>([this](const D::BuySeasonPremium&) { return BuyPremium(); });
    script.SetRule<D::BuySeasonTiers>([this](const D::BuySeasonTiers& r) { return BuyTiers(r.UpToTier); });
    script.SetRule<D::ClaimQuest>(
        [this](const D::ClaimQuest& r) { return ClaimQuest(r.QuestId.value_or("")); });
}

// Tells whether a tier can be claimed now: in range, reached, open to this pass and not yet
// claimed. With two tiers reached and no premium pass, index 0 passes, index 1 fails as premium
// and index 2 as not reached. The range check comes first because the index arrives from the
// client and is used on the table.
bool SandboxSeason::Claimable(std::int32_t index) const {
    if (index < 0 || index >= static_cast<std::int32_t>(kRewards.size()))
        return false;
    const Reward& reward = kRewards[static_cast<std::size_t>(index)];
    return index < pass_.Tier() && (!reward.IsPremium || pass_.IsPremium) &&
           std::ranges::find(pass_.Claimed, index) == pass_.Claimed.end();
}

// Builds a new record from the current balances, so callers change those first. room_ is called
// with the mutex held and must not call back into this season.
std::shared_ptr<D::PlayerData> SandboxSeason::Player() const {
    auto player = std::make_shared<D::PlayerData>();
    player->RoomId = room_ ? room_() : std::string();
    player->Level = level_;
    player->Coins = coins_;
    player->Diamonds = diamonds_;
    return player;
}

// The growing serial gives each granted item an id of its own, even when the same ItemId is
// granted twice.
TestPeers::Bytes SandboxSeason::Item(std::int32_t itemId, std::int32_t amount) {
    D::ItemData item;
    item.Id = "sandbox-item-" + std::to_string(++serial_);
    item.ItemId = itemId;
    item.Amount = amount;
    return RoomScript::Answers(item).front();
}

SandboxSeason::Bytes SandboxSeason::ClaimReward(std::int32_t index) {
    std::lock_guard lock(mutex_);
    if (!Claimable(index))
        return Refuse("Reward not claimable");
    // Recorded before the pass is serialized, so the answer already lists the tier and a repeated
    // claim is refused.
    pass_.Claimed.push_back(index);
    const Reward& reward = kRewards[static_cast<std::size_t>(index)];
    Bytes out{Item(reward.ItemId, reward.Amount)};
    out.push_back(RoomScript::Answers(pass_).front());
    return out;
}

SandboxSeason::Bytes SandboxSeason::ClaimAll() {
    std::lock_guard lock(mutex_);
    Bytes out;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(kRewards.size()); ++i)
        if (Claimable(i)) {
            // Marking a tier does not affect the ones after it, so one pass in index order finds
            // them all. With two tiers reached and the premium pass, the answers are items 401 and
            // 403, then the pass.
            pass_.Claimed.push_back(i);
            out.push_back(Item(kRewards[static_cast<std::size_t>(i)].ItemId,
                               kRewards[static_cast<std::size_t>(i)].Amount));
        }
    out.push_back(RoomScript::Answers(pass_).front());
    return out;
}

SandboxSeason::Bytes SandboxSeason::BuyPremium() {
    std::lock_guard lock(mutex_);
    if (pass_.IsPremium)
        return Refuse("Season pass already bought");
    if (diamonds_ < PremiumDiamonds)
        return Refuse("Not enough diamonds");
    diamonds_ -= PremiumDiamonds;
    // Premium tiers reached earlier become claimable at once but are not claimed here.
    pass_.IsPremium = true;
    return RoomScript::Answers(*Player(), pass_);
}

SandboxSeason::Bytes SandboxSeason::BuyTiers(std::int32_t upToTier) {
    std::lock_guard lock(mutex_);
    if (!pass_.IsPremium)
        return Refuse("Season pass required");
    const std::int32_t last = static_cast<std::int32_t>(kRewards.size()) - 1;
    // upToTier is a zero-based index: 99 becomes 9, and any negative number becomes -1.
    const std::int32_t toTier = std::clamp(upToTier, -1, last);
    // Multiplied in 64 bits so the price cannot overflow before it is compared with the balance.
    const std::int64_t price = static_cast<std::int64_t>(pass_.RemainingTiers(toTier)) * TierDiamonds;
    if (price <= 0)
        return Refuse("No tiers to buy");
    if (diamonds_ < price)
        return Refuse("Not enough diamonds");
    diamonds_ -= static_cast<std::int32_t>(price);
    // XP is set to the threshold of the bought tier, not added to: index 4 gives 2500, which
    // reaches indices 0 to 4. Progress inside the current tier is absorbed.
    pass_.Xp = (toTier + 1) * 500;
    return RoomScript::Answers(*Player(), pass_);
}

SandboxSeason::Bytes SandboxSeason::ClaimQuest(const std::string& id) {
    std::lock_guard lock(mutex_);
    const auto quest = std::ranges::find_if(quests_, [&](const SandboxQuest& q) { return q.Id == id; });
    if (quest == quests_.end() || !questOf_)
        return Refuse("Unknown quest");
    // Parsing without exceptions turns malformed text into a discarded value, which the is_object
    // check below refuses.
    nlohmann::json vars = nlohmann::json::parse(quest->Vars, nullptr, false);
    // The stored quest keeps saying it is completed, so claimedQuests_ is what stops a second
    // claim.
    if (!vars.is_object() || !vars.value("isCompleted", false) || claimedQuests_.contains(id))
        return Refuse("Quest not completed");
    claimedQuests_.insert(id);
    // Claimed: the story ends and the quest is no longer there to claim.
    vars["isCompleted"] = false;
    vars["currentPath"] = {{"^->", "exit"}};
    // A copy carries the changed variables; the entry in quests_ stays as installed.
    SandboxQuest claimed = *quest;
    claimed.Vars = vars.dump();
    Bytes out = RoomScript::Answers(*questOf_(claimed));
    // A missing, zero or negative item number grants nothing; each of the others grants one piece.
    for (const char* key : {"rewardItem1", "rewardItem2", "rewardItem3"})
        if (const int item = vars.value(key, 0); item > 0)
            out.push_back(Item(item, 1));
    // Coins are added before Player() is called, so the record sent last shows the new balance. A
    // quest with one reward item is thus answered by quest, item, player.
    coins_ += vars.value("rewardCoins", 0);
    out.push_back(RoomScript::Answers(*Player()).front());
    return out;
}

}  // namespace Tools
