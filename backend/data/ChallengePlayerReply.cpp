/*
 * Turns an incoming challenge into its answer.
 */
#include "backend/data/ChallengePlayerReply.h"

namespace Backend::Gloamkin::Data {

std::shared_ptr<ChallengePlayerReply> ChallengePlayerReply::To(const ChallengePlayer& incoming,
                                                               bool accepted) {
    auto reply = std::make_shared<ChallengePlayerReply>();
    // The ids cross over: a challenge with PlayerId 7 and OpponentId 9 gives a reply with PlayerId
    // 9 and OpponentId 7.
    reply->PlayerId = incoming.OpponentId;
    reply->OpponentId = incoming.PlayerId;
    reply->HasAccepted = accepted;
    return reply;
}

}  // namespace Backend::Gloamkin::Data
