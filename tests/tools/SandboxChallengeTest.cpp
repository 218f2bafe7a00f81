// The sandbox's wanderer in challenges, through the game server's answers to the client's frames.
#include "tools/sandbox/SandboxChallenge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/data/AuthRequest.h"
#include "backend/data/ChallengePlayer.h"
#include "backend/data/ChallengePlayerReply.h"
#include "backend/data/EnterRoomRequest.h"
#include "backend/data/JoinBattleRequest.h"
#include "backend/data/LeaveBattleRequest.h"
#include "backend/data/StartBattleResponse.h"
#include "peers/AccountServicePeer.h"
#include "peers/GameServerPeer.h"
#include "tests/support/Wire.h"
#include "tools/sandbox/SandboxGameServer.h"

namespace {

namespace D = Backend::Gloamkin::Data;
using TestPeers::Bytes;
using Lines = std::vector<std::string>;

// Sends challenge, reply, join and leave frames to a sandbox game server on one logged-in
// connection and compares the answers, flattened to short text lines, with the expected ones. The
// fixture logs the client in and enters the room before the test starts. Send passes one frame to
// the server and hands the answers to Described. The steps run in order on one server, and each
// builds on the battle state the earlier ones left.
constexpr std::size_t kClient = 0;

// Answers as "910 <player> vs <opponent> accepted|declined", "904 <battle id> <fighter ids>" and
// "901 <battle id> <fighter ids>".
Lines Described(const std::vector<Bytes>& answers) {
    Lines out;
    for (const Bytes& a : answers) {
        // The first two bytes are the record number, low byte first: 0x8E 0x03 is 142 + 3 * 256 =
        // 910. A frame too short to hold them reads as 0, and a record of another kind leaves just
        // its number, so an unexpected answer still shows up in the comparison.
        const int number = a.size() < 2 ? 0 : a[0] | (a[1] << 8);
        std::string line = std::to_string(number);
        if (number == D::ChallengePlayerReply::Type) {
            auto r = TestSupport::Decode<D::ChallengePlayerReply>(a);
            line += " " + std::to_string(r->PlayerId) + " vs " + std::to_string(r->OpponentId) +
                    (r->HasAccepted ? " accepted" : " declined");
        } else if (number == D::StartBattleResponse::Type) {
            auto s = TestSupport::Decode<D::StartBattleResponse>(a);
            line += " " + s->Battle->Id.value_or("?");
            for (std::int32_t id : s->Battle->FighterIds)
                line += " " + std::to_string(id);
        } else if (number == D::BattleData::Type) {
            auto s = TestSupport::Decode<D::BattleData>(a);
            line += " " + s->Id.value_or("?");
            for (const auto& f : s->Fighters)
                line += " " + std::to_string(f->Id);
        }
        out.push_back(line);
    }
    return out;
}

class SandboxChallengeTest : public ::testing::Test {
protected:
    SandboxChallengeTest() {
        const std::string player = accounts.AddAccount("wren@example.org", "lantern", "wren", "Wren");
        server.ServeOn(peer);
        // The login comes before the room, since entering is refused on a connection that has not
        // authenticated.
        D::AuthRequest auth;
        auth.Token = accounts.IssueTicket(player);
        server.Answer(kClient, TestSupport::Encode(auth));
        D::EnterRoomRequest enter;
        enter.RoomId = "sandbox_room";
        server.Answer(kClient, TestSupport::Encode(enter));
    }
    ~SandboxChallengeTest() override { server.Stop(); }

    Lines Send(const Bytes& frame) { return Described(server.Answer(kClient, frame)); }
    static Bytes Challenge(std::int32_t opponent) {
        return TestSupport::Encode(*D::ChallengePlayer::Create(1, opponent));
    }
    // The client's answer to a challenge of `challenger`.
    static Bytes Reply(std::int32_t challenger, bool accepted) {
        // The reply is built from a challenge put together here, with the client as player 1 and
        // the challenger as its opponent, so no challenge has to arrive first.
        D::ChallengePlayer incoming;
        incoming.PlayerId = 1;
        incoming.OpponentId = challenger;
        return TestSupport::Encode(*D::ChallengePlayerReply::To(incoming, accepted));
    }

    TestPeers::AccountServicePeer accounts{"HL-DEV"};
    Tools::SandboxGameServer server{accounts, {}};
    TestPeers::GameServerPeer peer;  // goes first: it calls the server
};

TEST_F(SandboxChallengeTest, TheWandererAcceptsAChallengeAndFightsWithTwoMonsters) {
    struct Step {
        const char* what;
        Bytes frame;
        Lines answered;
    };
    // Battle ids count the battles started: the declined and the unanswered steps use up none, so
    // the second battle is sandbox-duel-2.
    const std::vector<Step> steps{
        {"a challenge to the wanderer: the reply, then a player battle",
         Challenge(99),
         {"910 1 vs 99 accepted", "904 sandbox-duel-1 1 99"}},
        {"the join gets the two players' opening",
         TestSupport::Encode(D::JoinBattleRequest{}),
         {"901 sandbox-duel-1 1 99"}},
        {"a challenge while the battle runs is declined", Challenge(99), {"910 1 vs 99 declined"}},
        {"a challenge to nobody in the sandbox gets no answer", Challenge(5), {}},
        {"the battle is left", TestSupport::Encode(D::LeaveBattleRequest{}), {}},
        {"the client declines the wanderer's challenge", Reply(99, false), {}},
        {"the client accepts it: a player battle", Reply(99, true), {"904 sandbox-duel-2 1 99"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(Send(s.frame), s.answered);
    }
    EXPECT_TRUE(server.Battle()->InBattle());
    // Three challenges were sent, two to 99 and one to 5, so the count includes the declined and
    // the unanswered one. The two replies are the refusal and the acceptance to 99; the reply to 5
    // comes after this check.
    EXPECT_EQ(server.Battle()->Peer().Challenges().size(), 3u);
    EXPECT_EQ(server.Battle()->Peer().ChallengeReplies().size(), 2u);
    // Not the wanderer's challenge: no battle.
    EXPECT_EQ(Send(TestSupport::Encode(D::LeaveBattleRequest{})), Lines{});
    EXPECT_EQ(Send(Reply(5, true)), Lines{});
    EXPECT_FALSE(server.Battle()->InBattle());
}

}  // namespace
