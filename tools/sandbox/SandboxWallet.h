#pragma once
// The sandbox player's coins and diamonds: one purse that the shop, the season pass and the collection
// pay from and into, so that every answer naming the player's coins names the same amount, whichever
// screen asked last.
//
//   SandboxWallet wallet(25000, 5000);
//   if (const auto after = wallet.SpendCoins(cost))
//       player.Coins = after->Coins;         // the answer reports the balance the spend left
//   else
//       return Refuse("Not enough coins");   // nothing was taken
//
// A spend either takes the whole amount or nothing: the check and the change happen under one lock, so
// two requests on two threads cannot both pay with the same coins. A spend of a negative amount is
// refused; a reward of a negative amount adds nothing (both with a log line). Balances stay within
// 0 .. INT32_MAX, the range the player record carries; a reward beyond the top is capped there.
// Thread-safe; it calls nothing outside itself while it holds its lock, so a caller may hold its own.
#include <cstdint>
#include <mutex>
#include <optional>

namespace Tools {

class SandboxWallet {
public:
    struct Balance {
        std::int32_t Coins = 0;
        std::int32_t Diamonds = 0;
        bool operator==(const Balance&) const = default;
    };

    // Starting amounts below zero start at zero, above the top at the top.
    SandboxWallet(std::int64_t coins, std::int64_t diamonds);
    SandboxWallet(const SandboxWallet&) = delete;
    SandboxWallet& operator=(const SandboxWallet&) = delete;

    Balance Read() const;
    // The balance after taking `amount`; none, and nothing taken, when the wallet holds less or the
    // amount is negative.
    std::optional<Balance> SpendCoins(std::int64_t amount);
    std::optional<Balance> SpendDiamonds(std::int64_t amount);
    // The balance after adding `amount`.
    Balance AddCoins(std::int64_t amount);

private:
    std::optional<Balance> SpendFrom(std::int32_t& purse, std::int64_t amount, const char* what);

    mutable std::mutex mutex_;
    Balance balance_;  // guarded by mutex_
};

}  // namespace Tools
