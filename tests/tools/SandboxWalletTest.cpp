// The sandbox player's one wallet: spends that take all or nothing, rewards capped at what a player
// record carries.
#include "tools/sandbox/SandboxWallet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"

namespace {

using Tools::SandboxWallet;

constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();

// Each step changes the same wallet; a refused one leaves it as the step before left it.
TEST(SandboxWallet, SpendsTakeAllOrNothing) {
    enum Op { Coins, Diamonds, Reward };
    struct Step {
        const char* what;
        Op op;
        std::int64_t amount;
        bool paid;
        SandboxWallet::Balance after;
        bool logged = false;
    };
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
        if (answer) {
            EXPECT_EQ(*answer, step.after) << "the answer names the balance the change left";
        }
        EXPECT_EQ(wallet.Read(), step.after);
        EXPECT_EQ(log.Contains(Platform::LogLevel::Warning, "sandbox:"), step.logged);
    }
}

TEST(SandboxWallet, StartingAmountsStayInRange) {
    EXPECT_EQ(SandboxWallet(-5, std::int64_t{1} << 40).Read(), (SandboxWallet::Balance{0, kTop}));
}

// Requests on several threads never pay twice with the same coins.
TEST(SandboxWallet, ConcurrentSpendsNeverOverdraw) {
    SandboxWallet wallet(1000, 0);
    std::atomic<int> paid = 0;
    {
        std::vector<std::jthread> spenders;
        for (int t = 0; t < 8; ++t)
            spenders.emplace_back([&] {
                for (int i = 0; i < 200; ++i)
                    if (wallet.SpendCoins(1))
                        ++paid;
            });
    }
    EXPECT_EQ(paid.load(), 1000);
    EXPECT_EQ(wallet.Read().Coins, 0);
}

}  // namespace
