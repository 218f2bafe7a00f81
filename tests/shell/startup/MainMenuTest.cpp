// The main menu over real loopback services: discovery, the server list, Play (configuration, socket,
// authentication, version check) and every way an attempt fails, frame by frame on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "peers/HttpPeer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "shell/data/WebSiteSettings.h"
#include "shell/startup/MainMenuSettings.h"
#include "shell/startup/ServerPanelUI.h"
#include "shell/startup/ServerWidgetUI.h"
#include "tests/support/MenuFixture.h"

namespace MenuTest {
namespace {

using Harrowlane::Core::UI::MainMenuSettings;
using Harrowlane::Core::UI::ServerPanelUI;
using Harrowlane::Core::UI::ServerWidgetUI;
using Platform::LogCapture;
using Platform::LogLevel;
using namespace std::chrono_literals;

const std::string kVersionAlert =
    "Error / Seem like you are using an old version. Please update the game. / Login";
const std::string kConnectionAlert =
    "Error / Connection Error, please try again and verify your connection to the internet / Login";

std::shared_ptr<Backend::ServerPing> Probe(const std::string& name, int players, int maxPlayers,
                                           double pingTime, std::vector<double> times = {}) {
    Backend::ServerInfo info;
    info.Name = name;
    info.DisplayName = name + " server";
    info.Url = "http://" + name + ".example:8080/";
    info.Players = players;
    info.MaxPlayers = maxPlayers;
    auto probe = std::make_shared<Backend::ServerPing>(info, nullptr);
    probe->Times = std::move(times);
    probe->PingTime = pingTime;
    probe->IsDone = true;
    return probe;
}

// ---------------------------------------------------------------------------------------------------
// The rows and the list, without a network.

TEST(ServerWidgetUITest, ShowsTheEntryAndRefusesFullAndUnreachableServers) {
    struct Case {
        const char* name;
        int players, maxPlayers;
        double ping;
        const char* players_text;
        const char* ping_text;
        bool selectable;
    };
    const std::vector<Case> cases{
        {"room and an answer", 10, 100, 25.4, "10 / 100", "25 ms", true},
        {"full", 100, 100, 25.0, "100 / 100", "25 ms", false},
        {"over capacity", 101, 100, 25.0, "101 / 100", "25 ms", false},
        {"one below capacity", 99, 100, 25.0, "99 / 100", "25 ms", true},
        {"no capacity", 0, 0, 25.0, "0 / 0", "25 ms", false},
        {"exactly 9900.0 ms stays selectable", 10, 100, 9900.0, "10 / 100", "9900 ms", true},
        {"9900.1 ms answered no probe", 10, 100, 9900.1, "10 / 100", "9900 ms", false},
        {"every probe failed", 10, 100, 10000.0, "10 / 100", "10000 ms", false},
        {"a half rounds away from zero", 10, 100, 2518.5, "10 / 100", "2519 ms", true},
        {"below a half rounds down", 10, 100, 2518.49, "10 / 100", "2518 ms", true},
        {"a half of one", 10, 100, 0.5, "10 / 100", "1 ms", true},
        {"not probed yet", 10, 100, 0.0, "10 / 100", "0 ms", true},
    };
    Platform::EngineScope engine;
    ServerWidgetUI::Register();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* row = Platform::Templates::Instantiate(std::string(ServerWidgetUI::TemplateAddress))
                        ->GetComponent<ServerWidgetUI>();
        ASSERT_NE(row, nullptr);
        const auto probe = Probe("eu-1", c.players, c.maxPlayers, c.ping);
        std::vector<std::shared_ptr<Backend::ServerPing>> picked;
        row->Init(probe, [&](const auto& entry) { picked.push_back(entry); });
        EXPECT_EQ(row->ServerName->text(), "eu-1 server");
        EXPECT_EQ(row->Players->text(), c.players_text);
        EXPECT_EQ(row->Ping->text(), c.ping_text);
        EXPECT_EQ(row->SelectButton->interactable, c.selectable);
        Menu::Press(*row->SelectButton);
        EXPECT_EQ(picked,
                  c.selectable ? std::vector{probe} : std::vector<std::shared_ptr<Backend::ServerPing>>{});
    }
}

TEST(ServerPanelUITest, OpenReplacesTheRowsInListOrderAndLogsTheSamples) {
    Platform::EngineScope engine;
    Harrowlane::Core::UI::MainMenuScene::Register();
    Platform::SceneManager::BuildRegisteredScene(std::string(Harrowlane::Core::UI::MainMenuScene::Name),
                                                 Platform::LoadSceneMode::Single);
    TestSupport::RunFrames(1);
    auto* menu = Platform::FindObjectOfType<MainMenuUI>();
    ASSERT_NE(menu, nullptr);
    ServerPanelUI& panel = *menu->ServerPanel;
    EXPECT_FALSE(panel.GetGameObject().ActiveSelf());  // hidden until opened
    auto rows = [&] {
        std::vector<std::string> names;
        for (auto* row : panel.Container->GetGameObject().GetComponentsInChildren<ServerWidgetUI>(false))
            if (!row->GetGameObject().IsDestroyRequested())
                names.push_back(row->ServerName->text());
        return names;
    };

    LogCapture log;
    panel.Open({Probe("eu-2", 5, 100, 25.25, {40.0, 30.5, 25.0, 24.5, 21.5}), Probe("eu-1", 9, 100, 10000.0)},
               {});
    EXPECT_TRUE(panel.GetGameObject().ActiveSelf());
    EXPECT_EQ(rows(), (std::vector<std::string>{"eu-2 server", "eu-1 server"}));
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"time: eu-2 => 40 ms", "time: eu-2 => 31 ms", "time: eu-2 => 25 ms",
                                        "time: eu-2 => 25 ms", "time: eu-2 => 22 ms", "eu-2 => 25 ms",
                                        "eu-1 => 10000 ms"}));

    panel.Open({Probe("us-1", 1, 10, 80.0)}, {});
    EXPECT_EQ(rows(), (std::vector<std::string>{"us-1 server"}));
    TestSupport::RunFrames(1);  // the replaced rows are gone at the end of the frame
    EXPECT_EQ(panel.Container->GetGameObject().GetComponentsInChildren<ServerWidgetUI>(true).size(), 1u);

    Menu::Press(*panel.CloseButton);  // bound while the panel shows
    EXPECT_FALSE(panel.GetGameObject().ActiveSelf());
}

// Opened again after a close, the list holds exactly the servers it is given now, and each row picks
// its own entry of that list.
TEST(ServerPanelUITest, AReopenedListHoldsExactlyTheCurrentServers) {
    struct Case {
        std::string name;
        std::vector<std::string> first, second;
    };
    const std::vector<Case> cases{
        {"as many servers", {"eu-1", "eu-2"}, {"us-1", "us-2"}},
        {"fewer servers", {"eu-1", "eu-2", "eu-3"}, {"us-1"}},
        {"the same servers", {"eu-1", "eu-2"}, {"eu-1", "eu-2"}},
        {"none any more", {"eu-1"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::EngineScope engine;
        Harrowlane::Core::UI::MainMenuScene::Register();
        Platform::SceneManager::BuildRegisteredScene(std::string(Harrowlane::Core::UI::MainMenuScene::Name),
                                                     Platform::LoadSceneMode::Single);
        TestSupport::RunFrames(1);
        ServerPanelUI& panel = *Platform::FindObjectOfType<MainMenuUI>()->ServerPanel;
        auto list = [](const std::vector<std::string>& names) {
            ServerPanelUI::ServerList servers;
            for (const auto& name : names)
                servers.push_back(Probe(name, 1, 100, 20.0));
            return servers;
        };
        std::vector<std::shared_ptr<Backend::ServerPing>> picked;
        const auto pick = [&](const std::shared_ptr<Backend::ServerPing>& entry) { picked.push_back(entry); };

        panel.Open(list(c.first), pick);
        TestSupport::RunFrames(1);
        Menu::Press(*panel.CloseButton);
        TestSupport::RunFrames(1);
        const ServerPanelUI::ServerList current = list(c.second);
        panel.Open(current, pick);
        TestSupport::RunFrames(1);

        const auto rows = panel.Container->GetGameObject().GetComponentsInChildren<ServerWidgetUI>(true);
        std::vector<std::string> shown;
        for (ServerWidgetUI* row : rows)
            shown.push_back(row->ServerName->text());
        std::vector<std::string> expected;
        for (const auto& name : c.second)
            expected.push_back(name + " server");
        EXPECT_EQ(shown, expected);
        for (ServerWidgetUI* row : rows)
            Menu::Press(*row->SelectButton);
        EXPECT_EQ(picked, current);
    }
}

// ---------------------------------------------------------------------------------------------------
// Discovery and the server list.

TEST(MainMenuTest, LoadingThenTheProposalOrNotAvailable) {
    {
        Menu m;
        m.SetServers(
            {Entry("eu-full", m.game.HttpUrl("/"), 100, 100), Entry("eu-1", m.game.HttpUrl("/"), 40)});
        MainMenuUI* menu = m.Open();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->ServerText->text(), "Loading...");
        EXPECT_FALSE(menu->PlayButton->interactable);
        // Before the list has arrived, the server list opens empty.
        Menu::Press(*menu->ServerButton);
        EXPECT_TRUE(menu->ServerPanel->GetGameObject().ActiveSelf());
        EXPECT_TRUE(
            menu->ServerPanel->Container->GetGameObject().GetComponentsInChildren<ServerWidgetUI>().empty());
        ASSERT_TRUE(TestSupport::FramesUntil([&] { return menu->PlayButton->interactable; }));
        EXPECT_EQ(menu->ServerText->text(), "Server: eu-1 server");
        EXPECT_EQ(menu->selectedUrl, m.game.HttpUrl("/"));
    }
    const std::vector<std::vector<nlohmann::json>> lists{{}, {Entry("eu-full", "http://127.0.0.1:1/", 5, 5)}};
    for (const auto& list : lists) {
        SCOPED_TRACE(nlohmann::json(list).dump());
        Menu m;
        m.SetServers(list);
        MainMenuUI* menu = m.Open();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(TestSupport::FramesUntil([&] { return menu->ServerText->text() != "Loading..."; }));
        EXPECT_EQ(menu->ServerText->text(), "Server: Not Available");
        TestSupport::RunFrames(3);
        EXPECT_FALSE(menu->PlayButton->interactable);
        Menu::Press(*menu->PlayButton);
        EXPECT_FALSE(menu->IsAttempting());
    }
}

// A row picked while the probes still run stays chosen: the proposal that follows does not replace it.
TEST(MainMenuTest, ARowPickedDuringLoadingIsKept) {
    Menu m;
    TestPeers::HttpPeer slow, other;
    TestPeers::HttpPeerResponse silent;
    silent.NeverAnswer = true;
    slow.Route("GET", "/", silent);
    other.Route("GET", "/", TestPeers::HttpPeerResponse::Text(200, "ok"));
    // The proposal would be eu-1 (the fullest answering server); the player picks eu-2.
    m.SetServers({Entry("eu-1", m.game.HttpUrl("/"), 60), Entry("eu-2", other.Url("/"), 5),
                  Entry("eu-slow", slow.Url("/"), 1)});
    Server::Manager()->ProbeTimeout = 400ms;
    MainMenuUI* menu = m.Open();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(TestSupport::FramesUntil([] { return Server::Manager()->Servers.has_value(); }));
    EXPECT_EQ(menu->ServerText->text(), "Loading...");
    Menu::Press(*menu->ServerButton);
    auto rows = menu->ServerPanel->Container->GetGameObject().GetComponentsInChildren<ServerWidgetUI>();
    ASSERT_EQ(rows.size(), 3u);
    Menu::Press(*rows[1]->SelectButton);
    EXPECT_FALSE(menu->ServerPanel->GetGameObject().ActiveSelf());
    EXPECT_EQ(menu->ServerText->text(), "Server: eu-2 server");
    EXPECT_TRUE(menu->PlayButton->interactable);

    ASSERT_TRUE(TestSupport::FramesUntil(
        [] {
            const auto& servers = *Server::Manager()->Servers;
            return std::ranges::all_of(servers, [](const auto& p) { return p->IsDone; });
        },
        TestSupport::Within(3000ms)));
    TestSupport::RunFrames(3);
    ASSERT_NE(Server::Manager()->SelectBestServer(), nullptr);
    EXPECT_EQ(Server::Manager()->SelectBestServer()->Info.Name, "eu-1");
    EXPECT_EQ(menu->ServerText->text(), "Server: eu-2 server");
    EXPECT_EQ(menu->selectedUrl, other.Url("/"));
}

// In the development environment every chosen server is replaced by the development address.
TEST(MainMenuTest, DevelopmentConnectsToTheDevelopmentAddress) {
    Menu m(Harrowlane::AppEnvironment::Dev);
    TestPeers::HttpPeer listed;
    listed.Route("GET", "/", TestPeers::HttpPeerResponse::Text(200, "ok"));
    m.SetServers({Entry("eu-1", listed.Url("/"))});
    MainMenuSettings::Current().DevServerUrl = m.game.HttpUrl("");
    m.Reply({Encode(Answer("2.5"))});
    MainMenuUI* menu = m.OpenReady();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->ServerText->text(), "Server: eu-1 server");
    EXPECT_EQ(menu->selectedUrl, m.game.HttpUrl(""));

    Menu::Press(*menu->PlayButton);
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return m.manager->HasGameStarted(); }));
    EXPECT_EQ(Server::SocketAddress(), "ws://127.0.0.1:" + std::to_string(m.game.Port()) + "/ws");
    EXPECT_EQ(m.game.ConnectionCount(), 1u);
    for (const auto& request : listed.Requests())
        EXPECT_EQ(request.Target, "/");  // probed only
}

// ---------------------------------------------------------------------------------------------------
// Play.

// A client at 2.0.1 plays against a 2.x server and shows the version alert otherwise; the player
// records of the answer are kept either way.
TEST(MainMenuTest, TheMajorVersionDecides) {
    struct Case {
        std::optional<std::string> server;
        std::string client;
        bool starts;
    };
    const std::vector<Case> cases{
        {"2.5", "2.0.1", true},  {"2.0.1.9", "2.0.1", true}, {"1.9", "2.0.1", false},
        {"3.0", "2.0.1", false}, {"2", "2.0.1", false},      {std::nullopt, "2.0.1", false},
        {"2.x", "2.0.1", false}, {"2.5", "2", false},        {"2.5", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server.value_or("(none)") + " against " + c.client);
        Menu m;
        m.manager->appConf->appVersion = c.client;
        m.Reply({Encode(Answer(c.server, 41))});
        MainMenuUI* menu = m.OpenReady();
        ASSERT_NE(menu, nullptr);
        LogCapture log;
        Menu::Press(*menu->PlayButton);
        EXPECT_TRUE(m.ui->IsSpinnerEnabled());
        ASSERT_TRUE(TestSupport::FramesUntil([&] { return m.manager->HasGameStarted() || m.AlertUp(); }));
        EXPECT_FALSE(m.ui->IsSpinnerEnabled());
        EXPECT_TRUE(log.Contains(LogLevel::Info, "playerId: 41"));
        ASSERT_NE(Server::PlayerInfo(), nullptr);
        EXPECT_EQ(Server::PlayerInfo()->Id, 41);
        ASSERT_NE(Server::PlayerData(), nullptr);
        EXPECT_EQ(Server::PlayerData()->RoomId, "room_a");
        if (c.starts) {
            EXPECT_TRUE(log.Contains(LogLevel::Info, "server: " + *c.server));
            EXPECT_TRUE(log.Contains(LogLevel::Info, "client: " + c.client));
            EXPECT_FALSE(m.AlertUp());
            EXPECT_TRUE(m.game.ConnectionCount() == 1u);
            continue;
        }
        EXPECT_FALSE(m.manager->HasGameStarted());
        EXPECT_EQ(m.AlertText(), kVersionAlert);
    }
}

// The whole road: the configuration from the chosen server, one AuthRequest with the session values,
// the exit tweens, the transition, then the game; the ticket and code appear in no log line.
TEST(MainMenuTest, PlayAuthenticatesAndStartsTheGameAfterTheTransition) {
    Menu m;
    m.Reply({Encode(Answer("2.5"))});
    MainMenuUI* menu = m.OpenReady();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->exitTweens.size(), 1u);
    LogCapture log;
    Menu::Press(*menu->PlayButton);
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return menu->IsLeaving(); }));
    const double left = Platform::Time::timeAsDouble();
    EXPECT_TRUE(menu->exitTweens[0]->IsPlaying());
    EXPECT_FALSE(m.manager->HasGameStarted());
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return m.manager->HasGameStarted(); }));
    EXPECT_NEAR(Platform::Time::timeAsDouble() - left, m.manager->UIManager->ScreenTransitionDuration,
                TestSupport::kFrame + 1e-9);

    const auto requests = m.AuthRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->Token, kTicket);
    EXPECT_EQ(requests[0]->Tfa, kTfa);
    const auto http = m.game.HttpRequests();
    EXPECT_EQ(std::ranges::count(http, std::string("GET /configs")), 1);
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return m.Settled("room_a"); }));
    EXPECT_TRUE(Server::Socket()->IsConnected());  // the game keeps the connection
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.Text.find(kTicket), std::string::npos) << line.Text;
        EXPECT_EQ(line.Text.find(kTfa), std::string::npos) << line.Text;
    }
    for (const char* expected : {"OnPlayClicked", "OnConnected"})
        EXPECT_TRUE(log.Contains(LogLevel::Info, expected)) << expected;
}

// Presses while an attempt runs do nothing: one configuration download, one connection, one
// AuthRequest; of two answers only the first counts.
TEST(MainMenuTest, PressesDuringAnAttemptAreIgnoredAndOnlyTheFirstAnswerCounts) {
    Menu m;
    m.Reply({Encode(Answer("2.5", 1)), Encode(Answer("3.0", 2))});
    MainMenuUI* menu = m.OpenReady();
    ASSERT_NE(menu, nullptr);
    LogCapture log;
    Menu::Press(*menu->PlayButton);
    Menu::Press(*menu->PlayButton);
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return m.game.ConnectionCount() > 0; }));
    Menu::Press(*menu->PlayButton);
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return menu->IsLeaving(); }));
    Menu::Press(*menu->PlayButton);
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return m.manager->HasGameStarted(); }));
    TestSupport::FramesAWhile();

    EXPECT_EQ(std::ranges::count(log.Texts(LogLevel::Info), std::string("OnPlayClicked")), 1);
    EXPECT_EQ(std::ranges::count(m.game.HttpRequests(), std::string("GET /configs")), 1);
    EXPECT_EQ(m.game.ConnectionCount(), 1u);
    EXPECT_EQ(m.AuthRequests().size(), 1u);
    EXPECT_EQ(Server::PlayerInfo()->Id, 1);
    EXPECT_FALSE(m.AlertUp());
    EXPECT_TRUE(Server::Socket()->IsConnected());
}

// Every failure the menu sees hides the spinner and shows its alert, whose button returns to "login2".
TEST(MainMenuTest, AFailedAttemptShowsItsAlertAndReturnsToTheLogin) {
    struct Case {
        const char* name;
        // Before the menu opens; web is a plain HTTP server that can stand in for the game server.
        std::function<void(Menu&, TestPeers::HttpPeer& web)> arrange;
        std::string alert;
    };
    const std::vector<Case> cases{
        {"the configuration does not download",
         [](Menu& m, auto&) { m.game.RouteHttp("/configs", 503, "maintenance", "text/plain"); },
         kConnectionAlert},
        {"the server drops the connection before answering",
         [](Menu& m, auto&) {
             m.game.SetOnFrame([&m](const TestPeers::Bytes&) {
                 m.game.Drop();
                 return std::vector<TestPeers::Bytes>{};
             });
         },
         kConnectionAlert},
        {"the server closes the connection before answering",
         [](Menu& m, auto&) {
             m.game.SetOnFrame([&m](const TestPeers::Bytes&) {
                 m.game.Close(1011, "auth backend down");
                 return std::vector<TestPeers::Bytes>{};
             });
         },
         kConnectionAlert},
        {"the socket cannot open",
         [](Menu& m, TestPeers::HttpPeer& web) {
             web.Route("GET", "/", TestPeers::HttpPeerResponse::Text(200, "ok"));
             web.Route("GET", "/configs",
                       TestPeers::HttpPeerResponse::Json(200, nlohmann::json(std::string(kDocument)).dump()));
             m.SetServers({Entry("eu-web", web.Url("/"))});
         },
         kConnectionAlert},
        {"the server refuses the login",
         [](Menu& m, auto&) { m.Reply({Encode(Backend::Common::Data::GameError("Invalid session"))}); },
         "Error / Invalid session / Login"},
        {"the answer carries no player records",
         [](Menu& m, auto&) {
             auto answer = Answer("2.5");
             answer.PlayerData = nullptr;
             m.Reply({Encode(answer)});
         },
         kConnectionAlert},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPeers::HttpPeer web;
        Menu m;
        m.Reply({Encode(Answer("2.5"))});
        c.arrange(m, web);
        MainMenuUI* menu = m.OpenReady();
        ASSERT_NE(menu, nullptr);
        Menu::Press(*menu->PlayButton);
        ASSERT_TRUE(TestSupport::FramesUntil([&] { return m.AlertUp(); }));
        EXPECT_FALSE(m.ui->IsSpinnerEnabled());
        EXPECT_EQ(m.AlertText(), c.alert);
        EXPECT_FALSE(menu->IsAttempting());
        TestSupport::FramesAWhile(100ms);
        EXPECT_FALSE(m.manager->HasGameStarted());

        m.ui->AlertOk();
        ASSERT_TRUE(TestSupport::FramesUntil([&] { return m.Settled("login2"); }));
        EXPECT_EQ(m.builds["login2"], 1);
        EXPECT_FALSE(m.manager->HasGameStarted());
    }
}

// An inactive menu hears nothing; active again, it does.
TEST(MainMenuTest, AnInactiveMenuKeepsNoSubscription) {
    Menu m;
    MainMenuUI* menu = m.OpenReady();
    ASSERT_NE(menu, nullptr);
    menu->GetGameObject().SetActive(false);
    Server::RaiseEvent(Backend::Common::Data::GameError("stale"));
    Server::RaiseEvent(Answer("2.5"));
    TestSupport::RunFrames(5);
    EXPECT_FALSE(m.AlertUp());
    EXPECT_FALSE(m.manager->HasGameStarted());

    menu->GetGameObject().SetActive(true);
    Server::RaiseEvent(Backend::Common::Data::GameError("heard"));
    TestSupport::RunFrames(2);
    ASSERT_TRUE(m.AlertUp());
    EXPECT_EQ(m.AlertText(), "Error / heard / Login");
}

// A menu that goes inactive during an attempt gives it up: the spinner goes, and once active again
// Play makes a fresh attempt over a fresh connection.
TEST(MainMenuTest, GoingInactiveAbandonsTheAttempt) {
    Menu m;
    m.Reply({});  // the game server never answers the first attempt
    MainMenuUI* menu = m.OpenReady();
    ASSERT_NE(menu, nullptr);
    Menu::Press(*menu->PlayButton);
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return m.game.FrameCount() >= 1; }));
    menu->GetGameObject().SetActive(false);
    EXPECT_FALSE(menu->IsAttempting());
    EXPECT_FALSE(m.ui->IsSpinnerEnabled());

    m.Reply({Encode(Answer("2.5"))});
    menu->GetGameObject().SetActive(true);
    ASSERT_TRUE(TestSupport::FramesUntil([] { return !Server::Socket()->IsConnected(); }));
    Menu::Press(*menu->PlayButton);
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return m.manager->HasGameStarted(); }));
    EXPECT_FALSE(m.AlertUp());
    EXPECT_EQ(m.game.ConnectionCount(), 2u);
    EXPECT_EQ(m.AuthRequests().size(), 2u);
}

// A connection left open when the menu opens is closed; Play then makes its own, undisturbed by the
// old one's late end.
TEST(MainMenuTest, EnteringWithTheSocketConnectedClosesIt) {
    Menu m;
    m.Reply({Encode(Answer("2.5"))});
    Server::Socket()->Connect(m.game.Url());
    ASSERT_TRUE(TestSupport::FramesUntil([] { return Server::Socket()->IsConnected(); }));
    MainMenuUI* menu = m.Open();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(m.game.WaitForEnded(1));
    ASSERT_TRUE(TestSupport::FramesUntil([] { return !Server::Socket()->IsConnected(); }));

    ASSERT_TRUE(TestSupport::FramesUntil([&] { return menu->PlayButton->interactable; }));
    Menu::Press(*menu->PlayButton);
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return m.manager->HasGameStarted(); }));
    EXPECT_FALSE(m.AlertUp());
    EXPECT_EQ(m.game.ConnectionCount(), 2u);
}

// The other buttons: logout returns to the login screen after the transition, the terms page opens
// on the web site.
TEST(MainMenuTest, LogoutAndTerms) {
    Menu m;
    MainMenuUI* menu = m.OpenReady();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> opened;
    Platform::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Harrowlane::Core::Data::WebSiteSettings::Current().WebSiteUrl = "https://play.harrowlane.example";
    Menu::Press(*menu->TermsButton);
    EXPECT_EQ(opened, std::vector<std::string>{"https://play.harrowlane.example/terms"});
    Platform::Application::SetUrlOpener(Platform::Application::DefaultUrlOpener);

    Menu::Press(*menu->LogoutButton);
    Menu::Press(*menu->LogoutButton);
    TestSupport::RunFrames(5);
    EXPECT_FALSE(m.Settled("login2"));  // the exit tweens run first
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return m.Settled("login2"); }));
    TestSupport::RunFrames(10);
    EXPECT_EQ(m.builds["login2"], 1);
    EXPECT_EQ(Platform::FindObjectOfType<MainMenuUI>(), nullptr);
}

}  // namespace
}  // namespace MenuTest
