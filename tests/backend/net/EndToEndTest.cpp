// The backend client from the server list to a dropped game connection, over real loopback services: the
// account service (login, title data "server"), one game server that answers plain HTTP (latency probes,
// "/configs") and the WebSocket on the same port, as in production. The frame loop runs on the manual
// clock; real I/O is awaited with a bounded deadline.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "backend/common/GameError.h"
#include "backend/data/AuthRequest.h"
#include "backend/data/AuthResult.h"
#include "backend/data/ItemData.h"
#include "backend/data/MonsterData.h"
#include "backend/data/PlayerStateUpdate.h"
#include "backend/data/UpgradeMonsterLevel.h"
#include "backend/data/UpgradeMonsterResult.h"
#include "backend/data/config/Conf.h"
#include "backend/net/BackendObject.h"
#include "backend/net/ConfigLoader.h"
#include "backend/net/Server.h"
#include "backend/net/ServerManager.h"
#include "peers/AccountServicePeer.h"
#include "peers/GameServerPeer.h"
#include "platform/account/AccountService.h"
#include "platform/account/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "tests/support/Frames.h"
#include "tests/support/Wire.h"

namespace {

namespace D = Backend::Gloamkin::Data;
using Backend::Server;
using Backend::ServerPing;
using Backend::Common::Data::GameError;
using D::Config::Conf;
using namespace std::chrono_literals;

using TestSupport::Decode;
using TestSupport::Encode;
using TestSupport::FramesAWhile;
constexpr const char* kEmail = "wren@example.org";
constexpr const char* kPassword = "lantern by the gate";
constexpr const char* kTfaCode = "482913";

// One species with all ten base values, so the client can compute its monsters' stats itself.
constexpr const char* kDocument = R"({
  "Main": {"GameVersion": "1.0.0"},
  "Monsters": [{"Type": 1, "Name": "Emberfox",
                "BaseStats": {"ATK": 12, "DEF": 9, "HP": 40, "EM": 5, "STA": 20, "CritRate": 5,
                              "CritDMG": 50, "Heal": 1, "Shield": 2, "Resistance": 3}}]
})";

// Stands in for the main menu: runs discovery as a nested routine of its own and keeps the proposal.
class MenuStandIn : public Platform::Component {
public:
    bool ended = false;
    std::shared_ptr<ServerPing> proposal;

    Platform::Routine Open() {
        co_await Server::Manager()->FindServer();
        proposal = Server::Manager()->SelectBestServer();
        ended = true;
    }
};

std::shared_ptr<D::MonsterData> Monster(std::int32_t xp) {
    auto monster = std::make_shared<D::MonsterData>();
    monster->Id = "mon-1";
    monster->Type = 1;
    monster->Xp = xp;
    // What the server sends is not what the client shows: the client computes the stats itself.
    monster->Stats = {{D::Stat::HP, 1}, {D::Stat::ATK, 1}};
    monster->CurrentStats = {{D::Stat::HP, 1}};
    return monster;
}

std::shared_ptr<D::ItemData> Item(std::int32_t amount) {
    auto item = std::make_shared<D::ItemData>();
    item->Id = "stack-1";
    item->ItemId = 7;
    item->Amount = amount;
    return item;
}

// The stats the client must show for a monster of species 1 with this experience.
D::StatMap ExpectedStats(std::int32_t xp) {
    D::MonsterData reference;
    reference.Type = 1;
    reference.Xp = xp;
    EXPECT_TRUE(reference.ResetState());
    return reference.Stats;
}

class EndToEndTest : public ::testing::Test {
protected:
    EndToEndTest() : previousConf(Conf::Data()) {
        Conf::SetData(nullptr);
        Platform::Account::Settings::SetBaseUrl(accounts.BaseUrl());
        accounts.AddAccount(kEmail, kPassword, "wren", "Wren");
        game.RouteHttp("/", 200, "ok", "text/plain");
        game.RouteHttp("/configs", 200, nlohmann::json(std::string(kDocument)).dump());
        accounts.SetTitleData("server", nlohmann::json::array({{{"InstanceId", 1},
                                                                {"DisplayName", "Lantern"},
                                                                {"DisplayLocation", "Europe"},
                                                                {"Name", "eu-1"},
                                                                {"Url", game.HttpUrl("/")},
                                                                {"Version", "1.0.0"},
                                                                {"Location", "eu"},
                                                                {"Players", 12},
                                                                {"MaxPlayers", 200}}})
                                            .dump());
        Backend::BackendObject::Create();
        Server::Account()->Init(accounts.TitleId());
    }
    ~EndToEndTest() override {
        Conf::SetData(previousConf);
        Platform::Account::Settings::SetTitleId("");
        Platform::Account::Settings::SetBaseUrl(std::string(Platform::Account::Settings::DevelopmentBaseUrl));
    }

    // A probe request or an account call under way: the manual clock waits for it, so latencies do not
    // depend on how fast this machine spins frames.
    static bool TimedIoPending() {
        if (Platform::Account::AccountService::Default().PendingCount() > 0)
            return true;
        const auto& servers = Server::Manager()->Servers;
        if (!servers)
            return false;
        for (const auto& probe : *servers) {
            if (probe->Operation && !probe->Operation->IsDone())
                return true;
        }
        return false;
    }

    static bool FramesUntil(const std::function<bool()>& done) {
        return TestSupport::FramesUntil(done, {.HoldClock = TimedIoPending});
    }

    Platform::EngineScope engine;
    std::shared_ptr<Conf> previousConf;
    TestPeers::AccountServicePeer accounts;
    TestPeers::GameServerPeer game;
    MenuStandIn& menu = Platform::GameObject::Create("MainMenu").AddComponent<MenuStandIn>();
};

TEST_F(EndToEndTest, FromTheServerListToADroppedConnection) {
    Platform::LogCapture log;

    // Login: the ticket and the typed code become the session values.
    bool loggedIn = false;
    Server::Account()->LoginWithEmail(kEmail, kPassword,
                                      [&](const Platform::Account::LoginResult& result) {
                                          Server::Token() = result.SessionTicket;
                                          loggedIn = true;
                                      },
                                      {});
    ASSERT_TRUE(FramesUntil([&] { return loggedIn; }));
    Server::TfaCode() = kTfaCode;
    ASSERT_FALSE(Server::Token().empty());

    // Discovery proposes the one listed server after probing it five times.
    auto discovery = menu.StartCoroutine(menu.Open());
    ASSERT_TRUE(FramesUntil([&] { return menu.ended; }));
    ASSERT_NE(menu.proposal, nullptr);
    EXPECT_EQ(menu.proposal->Info.Url, game.HttpUrl("/"));
    EXPECT_LT(menu.proposal->PingTime, ServerPing::FailedSampleMs);
    EXPECT_EQ(game.HttpRequests(), std::vector<std::string>(5, "GET /"));

    // Play: the chosen address, the configuration from it, then the socket on the same host and port.
    int connected = 0, disconnected = 0;
    std::vector<std::string> socketErrors, loadErrors;
    auto onConnected = Server::Socket()->OnConnected.Subscribe([&] { ++connected; });
    auto onDisconnected = Server::Socket()->OnDisconnected.Subscribe([&] { ++disconnected; });
    auto onError = Server::Socket()->OnError.Subscribe([&](std::string e) { socketErrors.push_back(e); });
    Server::SetUrl(menu.proposal->Info.Url);
    Backend::ConfigLoader::Load(&Server::Connect, [&](const std::string& e) { loadErrors.push_back(e); });
    ASSERT_TRUE(FramesUntil([&] { return connected == 1 || !loadErrors.empty(); }));
    ASSERT_TRUE(loadErrors.empty()) << loadErrors[0];
    EXPECT_EQ(game.HttpRequests().back(), "GET /configs");
    // The client may see the handshake complete before the peer's thread has recorded it.
    ASSERT_TRUE(game.WaitForConnections(1));
    EXPECT_EQ(game.Targets(), std::vector<std::string>{"/ws"});
    ASSERT_NE(Conf::Data(), nullptr);
    ASSERT_NE(Conf::Data()->GetMonster(1), nullptr);

    // Authentication: the peer receives the ticket and the code.
    D::AuthRequest auth;
    auth.Token = Server::Token();
    auth.Tfa = Server::TfaCode();
    Server::Socket()->Send(auth);
    ASSERT_TRUE(FramesUntil([&] { return game.FrameCount() == 1; }));
    const auto received = Decode<D::AuthRequest>(game.Frames()[0]);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->Token, Server::Token());
    EXPECT_EQ(received->Tfa, kTfaCode);

    std::vector<std::shared_ptr<D::AuthResult>> authResults;
    auto onAuth = Server::Store()->OnAuthResult.Subscribe(
        [&](const std::shared_ptr<D::AuthResult>& r) { authResults.push_back(r); });
    D::AuthResult answer;
    answer.PlayerInfo = std::make_shared<D::PlayerInfo>();
    answer.PlayerInfo->Id = 42;
    answer.PlayerInfo->Name = "Wren";
    answer.PlayerData = std::make_shared<D::PlayerData>();
    answer.PlayerData->Coins = 150;
    answer.GameVersion = "1.0.0";
    game.SendBinary(Encode(answer));
    ASSERT_TRUE(FramesUntil([&] { return authResults.size() == 1; }));
    ASSERT_NE(authResults[0]->PlayerInfo, nullptr);
    EXPECT_EQ(authResults[0]->PlayerInfo->Name, "Wren");
    EXPECT_EQ(authResults[0]->GameVersion, "1.0.0");

    // The full state is mirrored, with the monster's stats computed by the client.
    D::PlayerStateUpdate state;
    state.Player = std::make_shared<D::PlayerData>();
    state.Player->Coins = 175;
    state.Mons = {Monster(400)};
    state.Items = {Item(5)};
    game.SendBinary(Encode(state));
    ASSERT_TRUE(FramesUntil([&] { return Server::Store()->Monsters() != nullptr; }));
    ASSERT_NE(Server::Store()->Player(), nullptr);
    EXPECT_EQ(Server::Store()->Player()->Coins, 175);
    ASSERT_EQ(Server::Store()->Monsters()->size(), 1u);
    const auto mirrored = Server::Store()->Monsters()->front();
    EXPECT_EQ(mirrored->Id, "mon-1");
    EXPECT_EQ(mirrored->Stats, ExpectedStats(400));
    EXPECT_EQ(mirrored->CurrentStats, mirrored->Stats);
    ASSERT_EQ(Server::Store()->Items()->size(), 1u);
    EXPECT_EQ(Server::Store()->Items()->front()->Amount, 5);

    // An upgrade request and its answer.
    D::UpgradeMonsterLevel upgrade;
    upgrade.MonsterId = "mon-1";
    upgrade.ItemId = 7;
    upgrade.ItemAmount = 3;
    Server::Socket()->Send(upgrade);
    ASSERT_TRUE(FramesUntil([&] { return game.FrameCount() == 2; }));
    const auto request = Decode<D::UpgradeMonsterLevel>(game.Frames()[1]);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->MonsterId, "mon-1");
    EXPECT_EQ(request->ItemId, 7);
    EXPECT_EQ(request->ItemAmount, 3);

    int upgraded = 0;
    auto onUpgrade = Server::Store()->OnUpgradeResult.Subscribe(
        [&](const std::shared_ptr<D::UpgradeMonsterResult>&) { ++upgraded; });
    ASSERT_NE(ExpectedStats(2600), ExpectedStats(400));  // the upgrade lands on a higher level
    D::UpgradeMonsterResult result;
    result.Monster = Monster(2600);
    result.AllItems = {Item(2)};
    game.SendBinary(Encode(result));
    ASSERT_TRUE(FramesUntil([&] { return upgraded == 1; }));
    const auto after = Server::Store()->GetMonster(std::string("mon-1"));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->Xp, 2600);
    EXPECT_EQ(after->Stats, ExpectedStats(2600));
    EXPECT_EQ(Server::Store()->Monsters()->size(), 1u);
    ASSERT_EQ(Server::Store()->Items()->size(), 1u);
    EXPECT_EQ(Server::Store()->Items()->front()->Amount, 2);

    // A refusal from the server.
    std::vector<std::string> gameErrors;
    auto onGameError = Server::Store()->OnGameError.Subscribe(
        [&](const std::shared_ptr<GameError>& e) { gameErrors.push_back(e->ErrorMessage.value_or("-")); });
    game.SendBinary(Encode(GameError("Not enough items")));
    ASSERT_TRUE(FramesUntil([&] { return !gameErrors.empty(); }));
    EXPECT_EQ(gameErrors, std::vector<std::string>{"Not enough items"});

    // The server drops the connection without a word: one error, one disconnection.
    EXPECT_TRUE(socketErrors.empty());
    EXPECT_EQ(disconnected, 0);
    game.Drop();
    ASSERT_TRUE(FramesUntil([&] { return disconnected > 0 && !socketErrors.empty(); }));
    FramesAWhile();
    EXPECT_EQ(socketErrors.size(), 1u);
    EXPECT_EQ(disconnected, 1);
    EXPECT_FALSE(Server::Socket()->IsConnected());
    EXPECT_EQ(connected, 1);

    // Secrets never reach the log.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.Text.find(Server::Token()), std::string::npos) << line.Text;
        EXPECT_EQ(line.Text.find(kPassword), std::string::npos) << line.Text;
        EXPECT_EQ(line.Text.find(kTfaCode), std::string::npos) << line.Text;
    }
}

}  // namespace
