// The sandbox's game server on its own: what it answers to each frame a client may send, with tickets
// issued by a real account-service peer.
#include "tools/sandbox/SandboxGameServer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/common/GameError.h"
#include "backend/data/AuthRequest.h"
#include "backend/data/AuthResult.h"
#include "backend/data/BuySeasonPremium.h"
#include "backend/data/BuySeasonTiers.h"
#include "backend/data/BuyShopItem.h"
#include "backend/data/ClaimAllSeasonRewards.h"
#include "backend/data/ClaimQuest.h"
#include "backend/data/ClaimSeasonReward.h"
#include "backend/data/EncounterData.h"
#include "backend/data/EnterRoomRequest.h"
#include "backend/data/EnterRoomResponse.h"
#include "backend/data/GetShopData.h"
#include "backend/data/ItemData.h"
#include "backend/data/PlayerData.h"
#include "backend/data/PlayerPos.h"
#include "backend/data/PlayerStateUpdate.h"
#include "backend/data/QuestData.h"
#include "backend/data/SeasonPassData.h"
#include "backend/data/ShopData.h"
#include "backend/data/SpawnPlayer.h"
#include "backend/data/UpdateNpc.h"
#include "backend/net/MessageHandler.h"
#include "peers/AccountServicePeer.h"
#include "peers/GameServerPeer.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

namespace {

namespace D = Backend::Gloamkin::Data;
using Backend::Common::Data::GameError;
using TestPeers::Bytes;
using Tools::SandboxGameServer;

// Feeds encoded client frames to a sandbox game server through Answer and checks the frames it
// returns. Encode, Auth and Enter build requests; Decode turns answers into Read values for the
// login and room tests, while the later tests register handlers of their own that write the
// answers down as text. Logins are kept per connection, and the room, the coins and the season's
// progress stay in the server, so within a test the order of the frames is part of what is
// checked. Tests that need the room script call ServeOn with a peer first.
template <class T>
Bytes Encode(const T& record) {
    Backend::Net::MessageHandler codec;
    auto frame = codec.Serialize(record);
    // EXPECT_TRUE does not end the test: a record that fails to serialise is reported by its name,
    // and an empty frame goes on in its place.
    EXPECT_TRUE(frame.has_value()) << T::FullName;
    return frame.value_or(Bytes{});
}

// One answer frame, read back as the client would: the record's name and what the test looks at.
struct Read {
    // Names the record. Of the other members only the one that this kind fills is set; the rest
    // stay null or nullopt.
    std::string Kind;
    std::shared_ptr<D::AuthResult> Auth;
    std::shared_ptr<D::PlayerStateUpdate> State;
    std::optional<std::string> Text;  // the GameError's message or the room entered
};

std::vector<Read> Decode(const std::vector<Bytes>& frames) {
    std::vector<Read> out;
    // Each handler appends while its frame is handled, so the reads keep the order of the answers.
    // Kinds without a handler here, such as a spawn or a character update, leave no entry: an
    // expected list of kinds covers these four records alone.
    Backend::Net::MessageHandler codec;
    codec.On<D::AuthResult>([&](const auto& r) { out.push_back({"AuthResult", r, nullptr, std::nullopt}); });
    codec.On<D::PlayerStateUpdate>([&](const auto& r) {
        out.push_back({"PlayerStateUpdate", nullptr, r, std::nullopt});
    });
    codec.On<GameError>([&](const auto& r) {
        out.push_back({"GameError", nullptr, nullptr, r->ErrorMessage});
    });
    codec.On<D::EnterRoomResponse>([&](const auto& r) {
        out.push_back({"EnterRoomResponse", nullptr, nullptr, r->RoomId});
    });
    for (const Bytes& frame : frames)
        codec.Handle(frame);
    return out;
}

std::vector<std::string> Kinds(const std::vector<Read>& reads) {
    std::vector<std::string> kinds;
    for (const Read& r : reads)
        kinds.push_back(r.Kind);
    return kinds;
}

class SandboxGameServerTest : public ::testing::Test {
protected:
    SandboxGameServerTest() {
        player = accounts.AddAccount("wren@example.org", "lantern", "wren", "Wren");
        other = accounts.AddAccount("ash@example.org", "cinder", "ash", "Ash");
        world.StartRoom = "harbour";
        world.Rooms = {"harbour", "market"};
        world.GameVersion = "1.4.0";
        server = std::make_unique<SandboxGameServer>(accounts, world);
    }

    TestPeers::AccountServicePeer accounts{"HL-DEV"};
    std::string player, other;
    Tools::SandboxWorld world;
    std::unique_ptr<SandboxGameServer> server;
};

// The connection the cases speak on.
constexpr std::size_t kClient = 0;

Bytes Auth(std::optional<std::string> token) {
    D::AuthRequest request;
    // nullopt leaves the token out of the record, which is a different case from an empty string;
    // the server refuses both.
    request.Token = std::move(token);
    request.Tfa = "000000";
    return Encode(request);
}

Bytes Enter(std::optional<std::string> room) {
    D::EnterRoomRequest request;
    request.RoomId = std::move(room);
    return Encode(request);
}

TEST_F(SandboxGameServerTest, AnIssuedTicketGetsThePlayerAndTheRoom) {
    const std::string ticket = accounts.IssueTicket(player);
    const auto reads = Decode(server->Answer(kClient, Auth(ticket)));
    ASSERT_EQ(Kinds(reads), (std::vector<std::string>{"AuthResult", "PlayerStateUpdate"}));

    const D::AuthResult& auth = *reads[0].Auth;
    ASSERT_NE(auth.PlayerInfo, nullptr);
    ASSERT_NE(auth.PlayerData, nullptr);
    EXPECT_EQ(auth.PlayerInfo->UserId, player);
    EXPECT_EQ(auth.PlayerInfo->Name, "Wren");
    EXPECT_FALSE(auth.PlayerInfo->HasTfa);
    EXPECT_EQ(auth.PlayerData->RoomId, "harbour");
    EXPECT_EQ(auth.GameVersion, "1.4.0");
    // The state names the same room, so the client that loads it and the store agree.
    ASSERT_NE(reads[1].State->Player, nullptr);
    EXPECT_EQ(reads[1].State->Player->RoomId, "harbour");

    // Each account keeps its number across logins; another account gets another.
    const auto again = Decode(server->Answer(kClient, Auth(accounts.IssueTicket(player))));
    const auto second = Decode(server->Answer(kClient, Auth(accounts.IssueTicket(other))));
    ASSERT_FALSE(again.empty());
    ASSERT_FALSE(second.empty());
    ASSERT_NE(again[0].Auth, nullptr);
    ASSERT_NE(second[0].Auth, nullptr);
    EXPECT_EQ(again[0].Auth->PlayerInfo->Id, auth.PlayerInfo->Id);
    EXPECT_NE(second[0].Auth->PlayerInfo->Id, auth.PlayerInfo->Id);
    EXPECT_EQ(second[0].Auth->PlayerInfo->Name, "Ash");
}

TEST_F(SandboxGameServerTest, TicketsTheAccountServiceDidNotIssueAreRefused) {
    const std::string issued = accounts.IssueTicket(player);
    struct Case {
        const char* Name;
        std::optional<std::string> Token;
    };
    // The altered ticket keeps its length and gets another ending, and the player id is a value
    // the service knows but did not issue as a ticket. All five cases get the same message, so the
    // refusal does not tell which check failed.
    const std::vector<Case> cases = {
        {"none", std::nullopt},
        {"empty", std::string()},
        {"made up", std::string("0000000000000001-42-0")},
        {"an issued one changed by a character", issued.substr(0, issued.size() - 1) + "x"},
        {"the player id", player},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto reads = Decode(server->Answer(kClient, Auth(c.Token)));
        ASSERT_EQ(Kinds(reads), std::vector<std::string>{"GameError"});
        EXPECT_EQ(reads[0].Text, SandboxGameServer::kNotAuthenticated);
    }
}

TEST_F(SandboxGameServerTest, EnterRoomAnswersForTheWorldsRooms) {
    // Entering needs a login on this connection; without it the cases below would end in
    // kAuthenticateFirst.
    ASSERT_FALSE(Decode(server->Answer(kClient, Auth(accounts.IssueTicket(player)))).empty());
    struct Case {
        const char* Name;
        std::optional<std::string> Room;
        std::vector<std::string> Kinds;
        std::optional<std::string> Text;
        std::string RoomAfter;
    };
    // The cases run on one server in this order, and RoomAfter depends on the ones before: the
    // first moves the player to market, the three refusals leave it there, and the last goes back
    // to harbour. The case with "mar" shows that an id has to match as a whole.
    const std::vector<Case> cases = {
        {"another room", std::string("market"), {"EnterRoomResponse"}, std::string("market"), "market"},
        {"unknown",
         std::string("attic"),
         {"GameError"},
         std::string(SandboxGameServer::kUnknownRoom),
         "market"},
        {"no room", std::nullopt, {"GameError"}, std::string(SandboxGameServer::kUnknownRoom), "market"},
        {"a prefix of one",
         std::string("mar"),
         {"GameError"},
         std::string(SandboxGameServer::kUnknownRoom),
         "market"},
        {"back", std::string("harbour"), {"EnterRoomResponse"}, std::string("harbour"), "harbour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto reads = Decode(server->Answer(kClient, Enter(c.Room)));
        EXPECT_EQ(Kinds(reads), c.Kinds);
        if (!reads.empty()) {
            EXPECT_EQ(reads[0].Text, c.Text);
        }
        EXPECT_EQ(server->CurrentRoom(), c.RoomAfter);
    }
    // A later login starts where the player went last.
    server->Answer(kClient, Enter(std::string("market")));
    const auto reads = Decode(server->Answer(kClient, Auth(accounts.IssueTicket(player))));
    ASSERT_FALSE(reads.empty());
    ASSERT_NE(reads[0].Auth, nullptr);
    EXPECT_EQ(reads[0].Auth->PlayerData->RoomId, "market");
}

TEST_F(SandboxGameServerTest, OtherFramesGetNothingAndBrokenQuestionsAnError) {
    // What a client sends while it walks is no question for this server.
    D::PlayerPos pos;
    EXPECT_TRUE(server->Answer(kClient, Encode(pos)).empty());

    Bytes auth = Auth(accounts.IssueTicket(player));
    // The two bytes of the record number and two bytes of the first field: enough to tell that it
    // is a login, too few to read one.
    const Bytes truncated(auth.begin(), auth.begin() + 4);  // number and a field cut short
    Bytes unknownField = Enter(std::string("market"));
    unknownField.push_back(0xff);  // a field header that never ends
    // No login has happened on this connection, yet the answer is kUnreadable and not
    // kAuthenticateFirst: a frame has to decode before the login is looked at. The first two
    // frames are too short to hold a two-byte record number.
    for (const Bytes& frame : {Bytes{}, Bytes{0x64}, truncated, unknownField}) {
        SCOPED_TRACE(frame.size());
        const auto reads = Decode(server->Answer(kClient, frame));
        ASSERT_EQ(Kinds(reads), std::vector<std::string>{"GameError"});
        EXPECT_EQ(reads[0].Text, SandboxGameServer::kUnreadable);
    }
    // The last frame named market in full before its broken end, so the unchanged room shows that
    // nothing of a partly read request is applied.
    EXPECT_EQ(server->CurrentRoom(), "harbour");
}

// A room is entered only on a connection that authenticated before: another connection's login does not
// count, and a failed login takes back an earlier one.
TEST_F(SandboxGameServerTest, RoomsAnswerOnlyOnAnAuthenticatedConnection) {
    struct Case {
        const char* Name;
        std::size_t Connection;
        std::vector<std::optional<std::string>> Logins;  // AuthRequests before entering; nullopt: none
        std::string Answer;                              // what entering gets
    };
    // This one ticket logs in connections 2, 4 and 6, so a login does not use it up.
    const std::string ticket = accounts.IssueTicket(player);
    // Each case has a connection number of its own, because the logins stay in the one server from
    // case to case. On connection 4 the bad login undoes the good one; on 6 the same two in the
    // other order end logged in.
    const std::vector<Case> cases = {
        {"never authenticated", 1, {}, "GameError"},
        {"authenticated", 2, {ticket}, "EnterRoomResponse"},
        {"a ticket the service never issued", 3, {std::string("made-up")}, "GameError"},
        {"authenticated, then a failed login", 4, {ticket, std::string("made-up")}, "GameError"},
        {"another connection's login", 5, {}, "GameError"},  // connection 2 is logged in
        {"a failed login, then a good one", 6, {std::string("made-up"), ticket}, "EnterRoomResponse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const auto& login : c.Logins)
            server->Answer(c.Connection, Auth(login));
        const auto reads = Decode(server->Answer(c.Connection, Enter(std::string("market"))));
        ASSERT_EQ(Kinds(reads), std::vector<std::string>{c.Answer});
        if (c.Answer == "GameError") {
            EXPECT_EQ(reads[0].Text, SandboxGameServer::kAuthenticateFirst);
            EXPECT_EQ(server->PlayerOn(c.Connection), std::nullopt);
        } else {
            EXPECT_EQ(server->PlayerOn(c.Connection), player);
        }
    }
}

// What a record of frames keeps: the login without its ticket and code, everything else as it came.
TEST_F(SandboxGameServerTest, TheRecordKeepsNoTicket) {
    const std::string ticket = accounts.IssueTicket(player);
    Backend::Net::MessageHandler codec;
    std::optional<D::AuthRequest> kept;
    codec.On<D::AuthRequest>([&](const std::shared_ptr<D::AuthRequest>& r) { kept = *r; });
    // The redacted frame is still a whole AuthRequest that the codec can read, with both texts
    // replaced.
    codec.Handle(SandboxGameServer::Redacted(Auth(ticket)));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->Token, "<redacted>");
    EXPECT_EQ(kept->Tfa, "<redacted>");

    const Bytes auth = Auth(ticket);
    // A login that cannot be decoded cannot have its texts replaced one by one, so it is cut down
    // to its record number: of these six bytes, the four that may hold part of the ticket are
    // dropped.
    const Bytes truncated(auth.begin(), auth.begin() + 6);
    EXPECT_EQ(SandboxGameServer::Redacted(truncated), Bytes(auth.begin(), auth.begin() + 2));
    // Other records pass through byte for byte, and so does a single byte, which is too short to
    // carry a record number.
    const Bytes enter = Enter(std::string("market"));
    EXPECT_EQ(SandboxGameServer::Redacted(enter), enter);
    EXPECT_EQ(SandboxGameServer::Redacted(Bytes{0x64}), Bytes{0x64});
}

TEST_F(SandboxGameServerTest, ConfigsCarryTheServersVersion) {
    // The body is JSON twice over: a JSON string whose text is the configuration document. It is
    // parsed once to get the string and again to get the object. With exceptions turned off, a
    // body that does not parse gives a discarded value, which fails the type check instead of
    // throwing.
    const auto outer = nlohmann::json::parse(server->ConfigsBody(), nullptr, false);
    ASSERT_TRUE(outer.is_string());
    const auto document = nlohmann::json::parse(outer.get<std::string>(), nullptr, false);
    ASSERT_TRUE(document.is_object());
    EXPECT_EQ(document["Main"]["GameVersion"], "1.4.0");
}

// The shop, the season, the battle and the collection each add items to one configuration: an id that
// two of them define is read as the first one's, so the second one's stacks turn into something else
// (the collection's tomes were the season's potion and net, and the level-up offered none).
TEST_F(SandboxGameServerTest, EveryConfiguredItemHasOneDefinition) {
    const auto document =
        nlohmann::json::parse(nlohmann::json::parse(server->ConfigsBody()).get<std::string>());
    // insert reports false in its second member when the id is already in the set, so a repeated
    // id fails and prints its item.
    std::set<std::int32_t> ids;
    for (const auto& item : document["Items"])
        EXPECT_TRUE(ids.insert(item["Id"].get<std::int32_t>()).second) << item.dump();
    for (const std::int32_t tome : {101, 102})
        for (const auto& item : document["Items"]) {
            if (item["Id"] == tome) {
                EXPECT_EQ(item["ItemType"], "EXP") << item.dump();
            }
        }
}

// Served on a peer, entering goes through the room script: the answer, the player, the wanderer where
// its walk starts, then the room's character and its wild encounter.
TEST_F(SandboxGameServerTest, EnteringSpawnsThePlayerTheWandererAndPlacesTheCharacterAndAnEncounter) {
    TestPeers::GameServerPeer peer;
    server->ServeOn(peer);
    server->Answer(kClient, Auth(accounts.IssueTicket(player)));
    std::vector<std::string> got;
    Backend::Net::MessageHandler codec;
    codec.On<D::EnterRoomResponse>([&](const auto& r) { got.push_back("enter " + r->RoomId.value_or("")); });
    codec.On<D::SpawnPlayer>([&](const auto& r) {
        got.push_back(fmt::format("spawn {} {} at {}", r->Player->Id, r->Player->Name.value_or(""),
                                  r->Pos->Pos.ToString()));
    });
    codec.On<D::UpdateNpc>([&](const auto& r) {
        got.push_back(fmt::format("npc {} {} at {}", r->Npc->Id.value_or(""), r->Npc->IsActive,
                                  r->Npc->Pos ? r->Npc->Pos->ToString() : "-"));
    });
    codec.On<D::EncounterData>([&](const auto& r) {
        got.push_back(fmt::format("encounter of {} at {}", fmt::join(r->MonsterIds, ","), r->Pos.ToString()));
    });
    for (const Bytes& frame : server->Answer(kClient, Enter(std::string("market"))))
        codec.Handle(frame);
    // The list is compared whole, so an answer that is missing, extra or out of order fails. The
    // wanderer's 5_0_3 is X 5 and Z 3, the place WandererAt gives for second 0.
    EXPECT_EQ(got,
              (std::vector<std::string>{"enter market", "spawn 1 Wren at 0_0_0", "spawn 99 Wanderer at 5_0_3",
                                        "npc keeper true at -4_0_4", "encounter of 1 at 2_0_8"}));
    // The peer is local to this test and is destroyed before the fixture's server, so the server
    // is stopped while the peer it serves on still exists.
    server->Stop();
}

// The wanderer walks its circle anticlockwise, facing where it goes, a lap every eight seconds.
TEST_F(SandboxGameServerTest, TheWandererWalksALoopFacingItsWay) {
    struct Case {
        double seconds;
        float x, z, heading;
    };
    // The circle has its centre at X 3, Z 3 and a radius of 2. Two seconds are a quarter lap, from
    // (5, 3) to (3, 5), where the walk goes towards smaller X and the heading is 270. Heading 0
    // points along growing Z and 90 along growing X.
    const Case cases[] = {{0, 5, 3, 0}, {2, 3, 5, 270}, {4, 1, 3, 180}, {6, 3, 1, 90}, {8, 5, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const auto at = server->WandererAt(c.seconds);
        EXPECT_NEAR(at.X, c.x, 1e-4f);
        EXPECT_NEAR(at.Z, c.z, 1e-4f);
        // A heading just under a full turn means the same as 0 but is far from it as a number.
        // Adding 0.5 before the fmod and taking it off afterwards folds it over: 359.9999 becomes
        // 360.4999, then 0.4999, then -0.0001, which is within the tolerance. 270 comes out as
        // 270.
        EXPECT_NEAR(std::fmod(server->WandererHeading(c.seconds) + 0.5f, 360.0f) - 0.5f, c.heading, 1e-3f);
    }
    // A step of 0.1 s is a short walk, not a jump.
    for (double t = 0; t < 8; t += 0.1) {
        const auto a = server->WandererAt(t), b = server->WandererAt(t + 0.1);
        // A lap is 2 * pi * 2 = 12.566 long and takes 8 s, so 0.1 s covers 0.157. The straight
        // line measured here is shorter than the arc by far less than the 0.001 allowed.
        EXPECT_NEAR(std::hypot(b.X - a.X, b.Z - a.Z), 0.157f, 0.001f);
    }
}

// The screens' requests, answered by the season's rules once the player has logged in: claims and
// purchases change the one player's pass, diamonds and coins, and what cannot be done is refused.
TEST_F(SandboxGameServerTest, ThePassAndTheQuestClaimsAnswerTheScreens) {
    TestPeers::GameServerPeer peer;
    server->ServeOn(peer);
    D::ClaimSeasonReward claim0;
    // Before the login the request gets no frame at all, not even an error, and it claims nothing:
    // the same claim still succeeds as the first case below.
    EXPECT_TRUE(server->Answer(kClient, Encode(claim0)).empty()) << "answered before logging in";

    Backend::Net::MessageHandler codec;
    std::vector<std::string> got;
    codec.On<D::PlayerStateUpdate>([&](const auto& r) {
        got.push_back(fmt::format("state diamonds {} xp {} quests {}", r->Player->Diamonds,
                                  r->Pass ? r->Pass->Xp : -1, r->Quests.size()));
    });
    codec.On<D::SeasonPassData>([&](const auto& r) {
        got.push_back(
            fmt::format("pass xp {} premium {} claimed {}", r->Xp, r->IsPremium, fmt::join(r->Claimed, ",")));
    });
    codec.On<D::ItemData>(
        [&](const auto& r) { got.push_back(fmt::format("item {} x{}", r->ItemId, r->Amount)); });
    codec.On<D::PlayerData>([&](const auto& r) {
        got.push_back(fmt::format("player diamonds {} coins {}", r->Diamonds, r->Coins));
    });
    // A claimed quest reads as finished and no longer completed, which is why claiming it again is
    // refused as not completed.
    codec.On<D::QuestData>([&](const auto& r) {
        got.push_back(fmt::format("quest {} finished {} completed {}", r->Id.value_or(""), r->IsFinished(),
                                  r->IsCompleted()));
    });
    codec.On<GameError>([&](const auto& r) { got.push_back("error " + r->ErrorMessage.value_or("")); });
    // The handlers share one list, which is emptied before each request, so the copy returned
    // holds the lines of that request alone.
    auto ask = [&](const Bytes& frame) {
        got.clear();
        for (const Bytes& answer : server->Answer(kClient, frame))
            codec.Handle(answer);
        return got;
    };
    using Lines = std::vector<std::string>;
    D::ClaimSeasonReward claim1;
    claim1.Index = 1;
    D::ClaimSeasonReward claim10;
    claim10.Index = 10;
    D::BuySeasonTiers tiers5;
    tiers5.UpToTier = 5;
    D::ClaimQuest daily, story;
    daily.QuestId = "sandbox-daily-1";
    story.QuestId = "sandbox-quest-1";
    struct Case {
        const char* what;
        Bytes frame;
        Lines answer;
    };
    // One player goes through the cases in order, so each balance follows from the last. The pass
    // takes 5000 - 3800 = 1200 diamonds; the tiers take 3800 - 3400 = 400 and raise the xp from
    // 1250 to 3000. Claiming everything gives five item lines for tiers 1 to 5, as tier 0 was
    // claimed before; 402 comes once as x3 and once as x1, so the amount is the reward's and not a
    // running total. The quest adds 350 - 100 = 250 coins.
    const Case cases[] = {
        {"a free reached tier", Encode(claim0), {"item 401 x1", "pass xp 1250 premium false claimed 0"}},
        {"again", Encode(claim0), {"error Reward not claimable"}},
        {"a premium tier without the pass", Encode(claim1), {"error Reward not claimable"}},
        {"a tier the season lacks", Encode(claim10), {"error Reward not claimable"}},
        {"tiers without the pass", Encode(tiers5), {"error Season pass required"}},
        {"the pass",
         Encode(D::BuySeasonPremium{}),
         {"player diamonds 3800 coins 100", "pass xp 1250 premium true claimed 0"}},
        {"the pass again", Encode(D::BuySeasonPremium{}), {"error Season pass already bought"}},
        {"tiers up to 5",
         Encode(tiers5),
         {"player diamonds 3400 coins 100", "pass xp 3000 premium true claimed 0"}},
        {"everything claimable",
         Encode(D::ClaimAllSeasonRewards{}),
         {"item 403 x1", "item 402 x3", "item 404 x1", "item 401 x2", "item 402 x1",
          "pass xp 3000 premium true claimed 0,1,2,3,4,5"}},
        {"a completed quest",
         Encode(daily),
         {"quest sandbox-daily-1 finished true completed false", "item 402 x1",
          "player diamonds 3400 coins 350"}},
        {"the same quest again", Encode(daily), {"error Quest not completed"}},
        {"a quest not completed", Encode(story), {"error Quest not completed"}},
    };
    // AuthResult has no handler here, so the last line is the player's state, which gives the
    // balances the cases start from.
    EXPECT_EQ(ask(Auth(accounts.IssueTicket(player))).back(), "state diamonds 5000 xp 1250 quests 4");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ask(c.frame), c.answer);
    }
}

}  // namespace

namespace {

// The sandbox's shops over its room script: two shops of two categories each, purchases paid from the
// player's coins, refused when they cannot be paid or the offer is not in the shop.
TEST_F(SandboxGameServerTest, TheShopsSellFromThePlayersCoins) {
    TestPeers::GameServerPeer peer;
    server->ServeOn(peer);
    const auto reads = Decode(server->Answer(kClient, Auth(accounts.IssueTicket(player))));
    ASSERT_EQ(Kinds(reads), (std::vector<std::string>{"AuthResult", "PlayerStateUpdate"}));
    const auto& stacks = reads[1].State->Items;
    ASSERT_FALSE(stacks.empty());
    std::set<std::int64_t> days;
    for (const auto& stack : stacks)
        days.insert(stack->Created.Ticks);
    // The set holds distinct creation times by their ticks, so this asks for at least four
    // different ones among the player's stacks.
    EXPECT_GT(days.size(), 3u);
    const auto configured =
        nlohmann::json::parse(nlohmann::json::parse(server->ConfigsBody()).get<std::string>());
    std::set<std::string> types;
    for (const auto& item : configured["Items"])
        types.insert(item["ItemType"].get<std::string>());
    EXPECT_EQ(types.size(), 10u);

    struct Shop {
        const char* id;
        std::vector<std::int32_t> items;
    };
    for (const Shop& shop : {Shop{"default", {1, 2, 3}}, Shop{"keeper", {4, 5}}, Shop{"nowhere", {}}}) {
        SCOPED_TRACE(shop.id);
        D::GetShopData ask;
        ask.ShopId = shop.id;
        // Starts empty for each shop, so the offers of one do not mix with the next, and the
        // unknown id is compared with an empty list.
        std::vector<std::int32_t> items;
        Backend::Net::MessageHandler codec;
        codec.On<D::ShopData>([&](const auto& r) {
            EXPECT_EQ(r->ShopId, shop.id);
            for (const auto& offer : r->Items)
                items.push_back(offer->ItemId);
        });
        for (const Bytes& frame : server->Answer(kClient, Encode(ask)))
            codec.Handle(frame);
        EXPECT_EQ(items, shop.items);
    }

    struct Buy {
        const char* shop;
        std::int32_t item, amount;
        std::vector<std::string> answers;
    };
    // The purchases share one purse and run in order. The first leaves 10 coins, so one more at 30
    // is refused. Its answer says 13 where 3 were bought, so the line gives more than the amount
    // of the purchase. Item 4 is offered by keeper and not by default. Item 1 is in default, so in
    // the last case it is the amount of 0 that is refused, being below the lowest allowed.
    const Buy buys[] = {
        {"keeper", 4, 3, {"item 4 x13", "coins 10"}},  // 100 - 3 x 30
        {"keeper", 4, 1, {"error Not enough coins"}},
        {"default", 4, 1, {"error This offer is not in the shop"}},
        {"default", 1, 0, {"error You can buy 1 to 1000 at once"}},
    };
    for (const Buy& buy : buys) {
        SCOPED_TRACE(fmt::format("{} {} x{}", buy.shop, buy.item, buy.amount));
        D::BuyShopItem request;
        request.ShopId = buy.shop;
        request.ItemId = buy.item;
        request.Amount = buy.amount;
        std::vector<std::string> answers;
        Backend::Net::MessageHandler codec;
        codec.On<D::ItemData>(
            [&](const auto& r) { answers.push_back(fmt::format("item {} x{}", r->ItemId, r->Amount)); });
        codec.On<D::PlayerData>([&](const auto& r) { answers.push_back(fmt::format("coins {}", r->Coins)); });
        codec.On<GameError>(
            [&](const auto& r) { answers.push_back("error " + r->ErrorMessage.value_or("")); });
        for (const Bytes& frame : server->Answer(kClient, Encode(request)))
            codec.Handle(frame);
        EXPECT_EQ(answers, buy.answers);
    }
    server->Stop();
}

}  // namespace
