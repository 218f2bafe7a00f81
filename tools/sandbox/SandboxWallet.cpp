/*
 * Keeps both balances under one mutex. Spending goes through SpendFrom, and each successful change
 * returns the balances copied under the same lock, so the caller sees the result of its own
 * change.
 */
#include "tools/sandbox/SandboxWallet.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Log.h"

namespace Tools {

namespace {

constexpr std::int64_t kTop = std::numeric_limits<std::int32_t>::max();

// Narrows only after clamping: -5 becomes 0, and 3000000000 becomes 2147483647.
std::int32_t Clamped(std::int64_t amount) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(amount, 0, kTop));
}

}  // namespace

SandboxWallet::SandboxWallet(std::int64_t coins, std::int64_t diamonds)
    : balance_{Clamped(coins), Clamped(diamonds)} {}

SandboxWallet::Balance SandboxWallet::Read() const {
    std::lock_guard lock(mutex_);
    return balance_;
}

std::optional<SandboxWallet::Balance> SandboxWallet::SpendCoins(std::int64_t amount) {
    return SpendFrom(balance_.Coins, amount, "coins");
}

std::optional<SandboxWallet::Balance> SandboxWallet::SpendDiamonds(std::int64_t amount) {
    return SpendFrom(balance_.Diamonds, amount, "diamonds");
}

// The purse must be a field of balance_, since mutex_ guards nothing else. It arrives as a
// reference and is first read under the lock.
std::optional<SandboxWallet::Balance> SandboxWallet::SpendFrom(std::int32_t& purse, std::int64_t amount,
                                                               const char* what) {
    if (amount < 0) {
        Platform::Log::Warning("sandbox: refused a spend of {} {}", amount, what);
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    // Compared in 64 bits, so a huge amount is refused rather than wrapped; spending exactly what
    // is left succeeds and leaves 0.
    if (amount > purse)
        return std::nullopt;
    purse = static_cast<std::int32_t>(purse - amount);
    return balance_;
}

SandboxWallet::Balance SandboxWallet::AddCoins(std::int64_t amount) {
    if (amount < 0)
        Platform::Log::Warning("sandbox: a reward of {} coins adds nothing", amount);
    std::lock_guard lock(mutex_);
    // Both terms lie within 0 .. INT32_MAX once clamped, so the sum cannot overflow 64 bits.
    balance_.Coins = Clamped(std::int64_t{balance_.Coins} + std::clamp<std::int64_t>(amount, 0, kTop));
    return balance_;
}

}  // namespace Tools
