// The sandbox player's one wallet: spends that take all or nothing, rewards capped at what a player
// record carries, and the shop, the season pass and the collection answering from the same coins.
#include "tools/sandbox/SandboxWallet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "backend/common/GameError.h"
#include "backend/data/AuthRequest.h"
#include "backend/data/AuthResult.h"
#include "backend/data/BuySeasonPremium.h"
#include "backend/data/BuyShopItem.h"
#include "backend/data/ClaimQuest.h"
#include "backend/data/PlayerData.h"
#include "backend/data/PlayerStateUpdate.h"
#include "backend/data/UpgradeMonsterRank.h"
#include "backend/net/MessageHandler.h"
#include "peers/AccountServicePeer.h"
#include "peers/GameServerPeer.h"
#include "platform/engine/Log.h"
#include "tests/support/Wire.h"
#include "tools/sandbox/SandboxGameServer.h"

namespace {

namespace D = Backend::Gloamkin::Data;
using Backend::Common::Data::GameError;
using TestPeers::Bytes;
using Tools::SandboxWallet;

// The top of the 32-bit range, where the tests below expect both a reward and a starting amount to
// stop.
constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();

// Each step changes the same wallet; a refused one leaves it as the step before left it.
TEST(SandboxWallet, SpendsTakeAllOrNothing) {
    enum Op { Coins, Diamonds, Reward };
    struct Step {
        const char* what;
        Op op;
        std::int64_t amount;
        // Whether the call returns a balance, not whether the balance moved: the negative reward
        // returns one and still leaves 30 coins.
        bool paid;
        SandboxWallet::Balance after;
        // Steps that leave this out also assert that no such warning was written.
        bool logged = false;
    };
    // The order matters, since every expected balance builds on the row above: 100 coins less 40
    // is 60, 61 is refused, and 60 empties the purse. The large reward arrives with 30 coins held,
    // so a plain 32-bit sum would overflow. The last amount, 2^40, has only zeros in its low 32
    // bits: cut to 32 bits it would become a spend of 0 and be paid, so it has to be compared at
    // full width.
    const Step steps[] = {
        {"a spend it can pay", Coins, 40, true, {60, 50}},
        {"one coin more than it holds", Coins, 61, false, {60, 50}},
        {"exactly what it holds", Coins, 60, true, {0, 50}},
        {"nothing, from nothing", Coins, 0, true, {0, 50}},
        {"a negative spend, which would mint coins", Coins, -5, false, {0, 50}, true},
        {"more diamonds than it holds", Diamonds, 51, false, {0, 50}},
        {"every diamond", Diamonds, 50, true, {0, 0}},
        {"a reward", Reward, 30, true, {30, 0}},
        {"a negative reward", Reward, -10, true, {30, 0}, true},
        {"a reward past the top", Reward, kTop, true, {kTop, 0}},
        {"more than any player record holds", Coins, std::int64_t{1} << 40, false, {kTop, 0}},
    };
    SandboxWallet wallet(100, 50);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Made anew for each step, so a warning from an earlier step can't satisfy a later one.
        Platform::LogCapture log;
        std::optional<SandboxWallet::Balance> answer;
        switch (step.op) {
            case Coins:
                answer = wallet.SpendCoins(step.amount);
                break;
            case Diamonds:
                answer = wallet.SpendDiamonds(step.amount);
                break;
            case Reward:
                answer = wallet.AddCoins(step.amount);
                break;
        }
        EXPECT_EQ(answer.has_value(), step.paid);
        // A failed EXPECT doesn't end the test, so an empty answer must be kept from the
        // dereference.
        if (answer) {
            EXPECT_EQ(*answer, step.after) << "the answer names the balance the change left";
        }
        // Read after refusals too, where there is no returned balance to compare.
        EXPECT_EQ(wallet.Read(), step.after);
        EXPECT_EQ(log.Contains(Platform::LogLevel::Warning, "sandbox:"), step.logged);
    }
}

TEST(SandboxWallet, StartingAmountsStayInRange) {
    // The parentheses around the expected balance keep the macro from splitting its braces at the
    // comma.
    EXPECT_EQ(SandboxWallet(-5, std::int64_t{1} << 40).Read(), (SandboxWallet::Balance{0, kTop}));
}

// Requests on several threads never pay twice with the same coins.
TEST(SandboxWallet, ConcurrentSpendsNeverOverdraw) {
    // Eight threads of 200 one-coin spends make 1600 attempts on 1000 coins, so exactly 600 must
    // be refused.
    SandboxWallet wallet(1000, 0);
    std::atomic<int> paid = 0;
    {
        // The inner block ends this vector's life, and each jthread joins as it is destroyed. The
        // totals below are therefore read only after every spender has finished.
        std::vector<std::jthread> spenders;
        for (int t = 0; t < 8; ++t)
            spenders.emplace_back([&] {
                for (int i = 0; i < 200; ++i)
                    if (wallet.SpendCoins(1))
                        ++paid;
            });
    }
    // A higher count would mean a coin was spent twice, a lower one that a spend was refused while
    // coins remained.
    EXPECT_EQ(paid.load(), 1000);
    EXPECT_EQ(wallet.Read().Coins, 0);
}

// The shop, the collection and the season pass over the game server: every answer that names the
// player's coins follows from the answer before, whichever of them gave it.
class SandboxOneWalletTest : public ::testing::Test {
protected:
    SandboxOneWalletTest() {
        player = accounts.AddAccount("wren@example.org", "lantern", "wren", "Wren");
        // Enough for one rank-up (20000) and a small purchase, not for a second rank-up.
        world.Coins = 20100;
        server = std::make_unique<Tools::SandboxGameServer>(accounts, world);
        server->ServeOn(peer);
    }
    // Stops serving while the peer, the accounts and the world still exist.
    ~SandboxOneWalletTest() override { server->Stop(); }

    // What the answers to one frame say of the player's purse, and any refusal.
    std::vector<std::string> Ask(const Bytes& frame) {
        std::vector<std::string> got;
        // Local to the call because its handlers hold references to `got`.
        Backend::Net::MessageHandler codec;
        const auto purse = [](const D::PlayerData& p) {
            return fmt::format("coins {} diamonds {}", p.Coins, p.Diamonds);
        };
        // The prefixes tell apart the two messages a login brings, which carry the same amounts.
        codec.On<D::AuthResult>([&](const auto& r) { got.push_back("auth " + purse(*r->PlayerData)); });
        codec.On<D::PlayerStateUpdate>([&](const auto& r) { got.push_back("state " + purse(*r->Player)); });
        codec.On<D::PlayerData>([&](const auto& r) { got.push_back(purse(*r)); });
        codec.On<GameError>([&](const auto& r) { got.push_back("error " + r->ErrorMessage.value_or("")); });
        for (const Bytes& answer : server->Answer(0, frame))
            codec.Handle(answer);
        return got;
    }

    TestPeers::AccountServicePeer accounts{"HL-DEV"};
    TestPeers::GameServerPeer peer;
    std::string player;
    Tools::SandboxWorld world;
    // Declared last and so destroyed first, before the members it was built from.
    std::unique_ptr<Tools::SandboxGameServer> server;
};

Bytes Login(const std::string& ticket) {
    D::AuthRequest request;
    request.Token = ticket;
    request.Tfa = "000000";
    return TestSupport::Encode(request);
}

Bytes Buy(const char* shop, std::int32_t item, std::int32_t amount) {
    D::BuyShopItem request;
    request.ShopId = shop;
    request.ItemId = item;
    request.Amount = amount;
    return TestSupport::Encode(request);
}

Bytes RankUp(const char* monster) {
    D::UpgradeMonsterRank request;
    request.MonsterId = monster;
    return TestSupport::Encode(request);
}

Bytes Claim(const char* quest) {
    D::ClaimQuest request;
    request.QuestId = quest;
    return TestSupport::Encode(request);
}

TEST_F(SandboxOneWalletTest, EveryAnswerFollowsFromTheOneBefore) {
    using Lines = std::vector<std::string>;
    struct Step {
        const char* what;
        Bytes frame;
        Lines answer;
    };
    // All frames, including both login tickets, are made before the first is sent. The purse then
    // runs 20100 - 90 = 20010, less 20000 is 10, plus 250 is 260; the pass takes 1200 of 5000
    // diamonds. Two shards cost 400, more than the 260 left.
    const Step steps[] = {
        {"logging in",
         Login(accounts.IssueTicket(player)),
         {"auth coins 20100 diamonds 5000", "state coins 20100 diamonds 5000"}},
        {"three candies at 30", Buy("keeper", 4, 3), {"coins 20010 diamonds 5000"}},
        {"a rank-up at 20000", RankUp("sandbox-mon-1"), {"coins 10 diamonds 5000"}},
        {"a daily quest's 250", Claim("sandbox-daily-1"), {"coins 260 diamonds 5000"}},
        {"the premium pass, in diamonds",
         TestSupport::Encode(D::BuySeasonPremium{}),
         {"coins 260 diamonds 3800"}},
        {"two shards at 200", Buy("keeper", 5, 2), {"error Not enough coins"}},
        {"a second rank-up", RankUp("sandbox-mon-5"), {"error Not enough coins"}},
        // 260 left by the refusals, less 5 x 50.
        {"five potions at 50", Buy("default", 1, 5), {"coins 10 diamonds 3800"}},
        {"logging in again",
         Login(accounts.IssueTicket(player)),
         {"auth coins 10 diamonds 3800", "state coins 10 diamonds 3800"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Compares the whole list, so a missing, extra or reordered answer fails as well as a
        // wrong amount.
        EXPECT_EQ(Ask(step.frame), step.answer);
    }
}

}  // namespace
