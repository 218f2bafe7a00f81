/*
 * Fills a challenge with the sender's own id first and the challenged player's second; swapping
 * the arguments would reverse the roles.
 */
#include "backend/data/ChallengePlayer.h"

namespace Backend::Gloamkin::Data {

std::shared_ptr<ChallengePlayer> ChallengePlayer::Create(std::int32_t ownId, std::int32_t opponentId) {
    auto challenge = std::make_shared<ChallengePlayer>();
    challenge->PlayerId = ownId;
    challenge->OpponentId = opponentId;
    return challenge;
}

}  // namespace Backend::Gloamkin::Data
