#pragma once
// The sandbox's other player, the wanderer, in challenges. It accepts every challenge the player sends it:
// the reply (ChallengePlayerReply, accepted), then a player battle against its two monsters, played by
// the sandbox's fixed rules (SandboxBattle.h). A challenge it cannot take up while a battle runs is
// declined; one to a player who is not in the sandbox gets no answer (a warning). When the player accepts
// a challenge of the wanderer's, the same battle starts.
//
// With the world's ChallengeOnEnter the wanderer challenges the player once, ChallengeDelay after the
// first room was entered (unless a battle runs then: it lets that chance go, with a line saying so).
//
//   SandboxChallenge challenge(battle, world);   // installs its rules on the battle's peer
//   challenge.Entered();                         // a room was entered
//
// Thread-safe: the rules run on the game-server peer's thread, the challenge on enter on a thread of its
// own, stopped by Stop or on destruction (before the battle it uses goes).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "tools/sandbox/SandboxBattle.h"

namespace Tools {

struct SandboxWorld;

class SandboxChallenge {
public:
    SandboxChallenge(SandboxBattle& battle, const SandboxWorld& world);
    ~SandboxChallenge();
    SandboxChallenge(const SandboxChallenge&) = delete;
    SandboxChallenge& operator=(const SandboxChallenge&) = delete;

    // A room was entered (its answers sent).
    void Entered();
    // Whether the challenge on enter went out.
    bool Challenged() const;
    void Stop();

private:
    void WaitToChallenge(std::stop_token stop);

    SandboxBattle& battle_;
    const std::int32_t wandererId_;
    const std::string wandererName_;
    const std::chrono::milliseconds delay_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::optional<std::chrono::steady_clock::time_point> at_;  // guarded by mutex_
    bool entered_ = false;                                     // guarded by mutex_
    bool challenged_ = false;                                  // guarded by mutex_
    std::jthread timer_;
};

}  // namespace Tools
