/*
 * Checks which player each id of a challenge and its reply refers to, both in the fields and in
 * the encoded bytes. A reply is built from the incoming challenge with the two ids exchanged, so
 * each message is written from its sender's side. The second test runs messages that name a player
 * through their common interface.
 */
#include "backend/data/ChallengePlayerReply.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RecordTesting.h"
#include "backend/data/BaseAction.h"
#include "backend/data/ChallengePlayer.h"
#include "backend/data/JoinBattleRequest.h"
#include "backend/data/LeaveBattleRequest.h"
#include "backend/data/PlayerPos.h"

namespace Backend::Gloamkin::Data {
namespace {

TEST(ChallengePlayerReplyTest, ChallengeIdsAsTheyTravel) {
    // The client challenges player 42 as player 7.
    const auto sent = ChallengePlayer::Create(7, 42);
    EXPECT_EQ(sent->PlayerId, 7);
    EXPECT_EQ(sent->OpponentId, 42);
    // The player 7 is field 1 (08 07) and the opponent 42 is field 2 (10 2a), so exchanged ids
    // would show up here.
    EXPECT_EQ(Testing::EncodeHex(*sent), "08 07 10 2a");

    // An incoming challenge names the challenger by its OpponentId.
    ChallengePlayer incoming;
    incoming.PlayerId = 42;
    incoming.OpponentId = 7;
    EXPECT_EQ(incoming.ChallengerId(), 7);

    struct Case {
        bool accepted;
        const char* hex;
    };
    // A refusal is the default value and is not written, so the two replies differ only in the
    // trailing 18 01.
    for (const auto& c : std::vector<Case>{{true, "08 07 10 2a 18 01"}, {false, "08 07 10 2a"}}) {
        // The reply swaps the incoming ids: PlayerId = incoming OpponentId, OpponentId = incoming PlayerId.
        const auto reply = ChallengePlayerReply::To(incoming, c.accepted);
        EXPECT_EQ(reply->MessageType(), 910);
        EXPECT_EQ(reply->PlayerId, 7);
        EXPECT_EQ(reply->OpponentId, 42);
        EXPECT_EQ(reply->HasAccepted, c.accepted);
        // The rejection alert names the other player by the reply's OpponentId.
        EXPECT_EQ(reply->OtherPlayerId(), 42);
        EXPECT_EQ(Testing::EncodeHex(*reply), c.hex);
    }
}

TEST(ChallengePlayerReplyTest, PlayerMessagesExposeTheirPlayer) {
    std::vector<std::shared_ptr<Common::Data::IPlayerMessage>> messages{
        std::make_shared<PlayerPos>(),
        std::make_shared<JoinBattleRequest>(),
        std::make_shared<LeaveBattleRequest>(),
        std::make_shared<ChallengePlayer>(),
        std::make_shared<ChallengePlayerReply>(),
        std::make_shared<BaseAction>()};
    // Paired with the messages above by index, so both lists must be changed together.
    const std::vector<std::uint16_t> numbers{200, 905, 906, 909, 910, 940};
    for (std::size_t i = 0; i < messages.size(); ++i) {
        auto& message = *messages[i];
        EXPECT_EQ(message.MessageType(), numbers[i]);
        EXPECT_EQ(message.GetPlayerId(), 0) << numbers[i];
        message.SetPlayerId(-5);
        EXPECT_EQ(message.GetPlayerId(), -5) << numbers[i];
    }
    // Reads the field itself, to show that the interface setter writes the record's own PlayerId.
    // The static cast relies on PlayerPos being the first message in the list.
    EXPECT_EQ(std::static_pointer_cast<PlayerPos>(messages[0])->PlayerId, -5);
}

}  // namespace
}  // namespace Backend::Gloamkin::Data
