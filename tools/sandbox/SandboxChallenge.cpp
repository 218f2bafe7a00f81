/*
 * Plays the sandbox's second player through two callbacks on the battle's peer, one deciding
 * challenges and one opening the battle that follows. A separate thread may send one challenge of
 * its own: Entered sets a deadline under mutex_ and wakes it, and WaitToChallenge sleeps until
 * then before asking the battle whether the player is free. Stop ends that thread at either wait,
 * and the destructor runs it before removing the callbacks.
 */
#include "tools/sandbox/SandboxChallenge.h"

#include <utility>

#include "backend/data/ChallengePlayer.h"
#include "platform/engine/Log.h"
#include "tools/sandbox/SandboxGameServer.h"

namespace Tools {

namespace D = Backend::Gloamkin::Data;
using R = TestPeers::BattleRecords;

SandboxChallenge::SandboxChallenge(SandboxBattle& battle, const SandboxWorld& world)
    : battle_(battle),
      wandererId_(world.WandererId),
      wandererName_(world.WandererName),
      delay_(world.ChallengeDelay) {
    battle_.Peer().SetChallengeRule([this](const D::ChallengePlayer& challenge) -> std::optional<bool> {
        if (challenge.OpponentId != wandererId_) {
            Platform::Log::Warning("sandbox: a challenge to player {}, who is not in the sandbox: no answer",
                                   challenge.OpponentId);
            return std::nullopt;
        }
        if (battle_.InBattle()) {
            Platform::Log::Info("sandbox: the wanderer declines a challenge while a battle is under way");
            return false;
        }
        Platform::Log::Info("sandbox: the wanderer accepts the challenge of player {}", challenge.PlayerId);
        return true;
    });
    battle_.Peer().SetPlayerBattle([this](std::int32_t playerId, std::int32_t opponentId) -> R::StatePtr {
        if (opponentId != wandererId_) {
            Platform::Log::Warning("sandbox: no player battle against player {}, who is not in the sandbox",
                                   opponentId);
            return nullptr;
        }
        return battle_.OpenPlayerBattle(playerId, opponentId, wandererName_);
    });
    if (world.ChallengeOnEnter)
        timer_ = std::jthread([this](std::stop_token stop) { WaitToChallenge(stop); });
}

SandboxChallenge::~SandboxChallenge() {
    Stop();
    // Both callbacks capture this, so they are taken off the peer before the members go.
    battle_.Peer().SetChallengeRule(nullptr);
    battle_.Peer().SetPlayerBattle(nullptr);
}

void SandboxChallenge::Stop() {
    if (timer_.joinable()) {
        timer_.request_stop();
        timer_.join();
    }
}

void SandboxChallenge::Entered() {
    {
        // Only the first entry sets the deadline; later rooms neither move it nor cause a second
        // challenge.
        std::lock_guard lock(mutex_);
        if (entered_)
            return;
        entered_ = true;
        at_ = std::chrono::steady_clock::now() + delay_;
    }
    wake_.notify_all();
}

bool SandboxChallenge::Challenged() const {
    std::lock_guard lock(mutex_);
    return challenged_;
}

void SandboxChallenge::WaitToChallenge(std::stop_token stop) {
    {
        std::unique_lock lock(mutex_);
        // Returns false only when a stop arrives before the deadline is set, so at_ holds a value
        // below this line.
        if (!wake_.wait(lock, stop, [&] { return at_.has_value(); }))
            return;
        const auto at = *at_;
        // Woken only by the stop: nothing else changes the time once it is set.
        if (wake_.wait_until(lock, stop, at, [] { return false; }) || stop.stop_requested())
            return;
    }
    // The lock is released by now, so Entered and Challenged do not wait while the battle and the
    // room are called.
    if (battle_.InBattle()) {
        Platform::Log::Info("sandbox: a battle is under way, the wanderer does not challenge the player");
        return;
    }
    const std::int32_t player = battle_.Player();
    // As the challenged player receives it: its own id, and the challenger's as the opponent.
    battle_.Room().Challenge(player, wandererId_);
    {
        std::lock_guard lock(mutex_);
        challenged_ = true;
    }
    Platform::Log::Info("sandbox: the wanderer challenges player {}", player);
}

}  // namespace Tools
