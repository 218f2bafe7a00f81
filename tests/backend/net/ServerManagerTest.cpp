// Discovery: the proposal rule over tables of probed servers, the server list read from title data, and
// the whole run (title data, probes, proposal) against a loopback account service and loopback servers
// that answer, fail or hang, frame by frame on the manual clock.
#include "backend/net/ServerManager.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/net/BackendObject.h"
#include "backend/net/Server.h"
#include "peers/AccountServicePeer.h"
#include "peers/HttpPeer.h"
#include "platform/account/AccountService.h"
#include "platform/account/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "tests/support/Frames.h"

namespace {

using Backend::Server;
using Backend::ServerInfo;
using Backend::ServerManager;
using Backend::ServerPing;
using Platform::LogCapture;
using Platform::LogLevel;
using namespace std::chrono_literals;

using TestSupport::kFrame;
// The latency that marks a probe as failed. The tables write it into PingTime and the loopback run
// compares with it exactly, while 9999.99 still counts as an answer.
constexpr double kFailed = ServerPing::FailedSampleMs;

// ---------------------------------------------------------------------------------------------------
// The proposal.

struct Probed {
    // Absent and empty are different regions: a server with no location is grouped with others
    // that have none, never with one whose location is "".
    std::optional<std::string> location;
    // In milliseconds; kFailed stands for a server that gave no answer.
    double pingTime;
    int players;
    // With 100 as the default, the players of a three-value row read as a percentage: 100 is full,
    // 120 is over capacity, and both leave no room.
    int maxPlayers = 100;
};

// One row of the proposal table. The order of servers matters, because ties in latency and in
// players go to the earlier entry.
struct ProposalCase {
    const char* name;
    std::vector<Probed> servers;
    int expected;  // index into servers, -1 for no proposal
};

// Members are built in the order they are declared, so the engine is up before the game object is
// created in it. The manager is held by reference only and must not be used once the engine scope
// has ended.
class ServerManagerSelectTest : public ::testing::Test {
protected:
    Platform::EngineScope engine;
    ServerManager& manager = Platform::GameObject::Create("Backend").AddComponent<ServerManager>();
};

// The rule has two steps. The lowest latency picks the region, even when that server is full;
// then, among the servers of that region which answered and have room, the most players wins. In
// the second row 40 ms picks "eu", and there 50 players beat 10, so index 1 is proposed although
// "us" has a server with 90. If the region has no room the answer is nothing, not the next region.
TEST_F(ServerManagerSelectTest, ProposesTheFullestServerWithRoomInTheFastestRegion) {
    const std::vector<ProposalCase> cases = {
        {"empty list", {}, -1},
        {"one region fuller than the other", {{"eu", 40, 10}, {"eu", 60, 50}, {"us", 80, 90}}, 1},
        {"fastest server is full: another of its region",
         {{"eu", 30, 100}, {"eu", 70, 20}, {"us", 50, 60}},
         1},
        {"fastest server is full and its region has no room: nothing, though another region has",
         {{"eu", 30, 100}, {"eu", 70, 100}, {"us", 50, 60}},
         -1},
        {"every server failed: the first entry's region, nothing proposed",
         {{"eu", kFailed, 10}, {"us", kFailed, 20}},
         -1},
        {"a failed server of the region is never proposed", {{"eu", 40, 10}, {"eu", kFailed, 90}}, 0},
        {"some answers among failures are still eligible", {{"eu", 20, 10}, {"eu", 2518.75, 30}}, 1},
        {"latency just below the failure mark is eligible", {{"eu", 9999.99, 5}}, 0},
        {"equal latencies: the earliest picks the region", {{"us", 50, 10}, {"eu", 50, 90}}, 0},
        {"equal players: the earliest", {{"eu", 80, 40}, {"eu", 20, 40}, {"eu", 30, 40}}, 0},
        {"players over the capacity are no room", {{"eu", 20, 120}, {"eu", 30, 10}}, 1},
        {"no capacity at all is no room", {{"eu", 20, 0, 0}}, -1},
        {"servers without a region group together",
         {{std::nullopt, 20, 10}, {"eu", 30, 90}, {std::nullopt, 90, 30}},
         2},
        {"an empty region is a region of its own", {{"", 20, 10}, {std::nullopt, 30, 90}, {"", 90, 30}}, 2},
        {"a named region does not take servers without one", {{"eu", 20, 10}, {std::nullopt, 30, 90}}, 0},
    };
    for (const auto& c : cases) {
        ServerManager::ServerList list;
        for (std::size_t i = 0; i < c.servers.size(); ++i) {
            ServerInfo info;
            // The rule does not look at the name; it only tells the probes of a row apart.
            info.Name = "server-" + std::to_string(i);
            info.Location = c.servers[i].location;
            info.Players = c.servers[i].players;
            info.MaxPlayers = c.servers[i].maxPlayers;
            // The probe is never run here. The two results the rule needs, the latency and the
            // done flag, are written in by hand below.
            auto probe = std::make_shared<ServerPing>(info, nullptr);
            probe->PingTime = c.servers[i].pingTime;
            probe->IsDone = true;
            list.push_back(probe);
        }
        // Copying the list copies shared pointers, so the manager and the local list refer to the
        // same probes. That is why the proposal can be compared by pointer with the entry at the
        // expected index.
        manager.Servers = list;
        const auto proposal = manager.SelectBestServer();
        if (c.expected < 0) {
            EXPECT_EQ(proposal, nullptr) << c.name;
        } else {
            EXPECT_EQ(proposal, list[static_cast<std::size_t>(c.expected)]) << c.name;
        }
    }
}

// An absent list is a different state from the present but empty one in the first row of the table
// above; both must give a null proposal.
TEST_F(ServerManagerSelectTest, NoListNoProposal) {
    manager.Servers.reset();
    EXPECT_EQ(manager.SelectBestServer(), nullptr);
}

// ---------------------------------------------------------------------------------------------------
// The list from title data.

struct ListCase {
    const char* name;
    std::optional<std::string> json;
    std::optional<std::size_t> count;  // absent: the list is refused and Servers stays absent
    // Every refused row has to set this, since it is passed to std::string::find, where a null
    // pointer is undefined. Accepted rows leave it null and never reach that call.
    const char* logged = nullptr;      // part of the error line
};

// Feeds the text straight to the manager, with no account service involved. One bad entry refuses
// the whole list: in [{"Name":"a"}, 3] entry 0 reads well, yet the error names entry 1, counted
// from zero, and no list is kept. Numbers are judged by value and not by spelling, so 12.0 is a
// good count while 1.5 and 3000000000 are not.
TEST_F(ServerManagerSelectTest, ReadsTheTitleDataListOrRefusesItWithAReason) {
    const std::vector<ListCase> cases = {
        {"two entries", R"([{"Name":"a","Url":"http://a"},{"Name":"b","Url":"http://b"}])", 2},
        {"empty list", "[]", 0},
        {"unknown members are ignored", R"([{"Name":"a","Shard":7,"Tags":["x"]}])", 1},
        {"nulls read as missing", R"([{"Name":null,"Location":null,"Players":null}])", 1},
        {"whole number written as a fraction", R"([{"Players":12.0}])", 1},
        {"no such title data", std::nullopt, std::nullopt, "no \"server\" entry"},
        {"not JSON", "servers: a, b", std::nullopt, "not JSON"},
        {"empty text", "", std::nullopt, "not JSON"},
        {"an object, not a list", R"({"Name":"a"})", std::nullopt, "not a JSON list"},
        {"a text, not a list", R"("[]")", std::nullopt, "not a JSON list"},
        {"an entry that is not an object", R"([{"Name":"a"}, 3])", std::nullopt, "entry 1"},
        {"a null entry", R"([null])", std::nullopt, "entry 0"},
        {"a number given as text", R"([{"Players":"ten"}])", std::nullopt, "\"Players\""},
        {"a text given as a number", R"([{"Url":80}])", std::nullopt, "\"Url\""},
        {"a region given as a list", R"([{"Location":["eu"]}])", std::nullopt, "\"Location\""},
        {"a count out of range", R"([{"MaxPlayers":3000000000}])", std::nullopt, "out of range"},
        {"a negative count out of range", R"([{"InstanceId":-3000000000}])", std::nullopt, "out of range"},
        {"a fractional count", R"([{"Players":1.5}])", std::nullopt, "whole number"},
        {"a truncated list", R"([{"Name":"a"})", std::nullopt, "not JSON"},
        {"nested too deeply", R"([{"Name":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}]",
         std::nullopt, "JSON nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        // Each row starts without a list. Otherwise the absence checked for a refused row would
        // depend on what the row before it left behind.
        manager.Servers.reset();
        // A new capture for each row keeps the error count below to the lines of this row alone.
        LogCapture log;
        manager.OnServerData(c.json);
        if (!c.count) {
            EXPECT_FALSE(manager.Servers.has_value()) << c.name;
            const auto errors = log.Texts(LogLevel::Error);
            // Exactly one line: a refusal must neither pass silently nor be reported twice. The
            // assertion also guards the errors[0] on the next line.
            ASSERT_EQ(errors.size(), 1u) << c.name;
            EXPECT_NE(errors[0].find(c.logged), std::string::npos) << c.name << ": " << errors[0];
            continue;
        }
        ASSERT_TRUE(manager.Servers.has_value()) << c.name;
        EXPECT_EQ(manager.Servers->size(), *c.count) << c.name;
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << c.name;
    }
}

TEST_F(ServerManagerSelectTest, OneProbePerEntryInListOrderWithEveryMember) {
    // Set before the list is read, because the probes made from it are expected to carry this
    // time-out.
    manager.ProbeTimeout = 1234ms;
    manager.OnServerData(R"([
        {"InstanceId": 7, "DisplayName": "Aurora", "DisplayLocation": "Europe", "Name": "eu-7",
         "Url": "http://eu7.example:8080/ping?x=1", "Version": "1.4.2", "Location": "eu",
         "Players": 41, "MaxPlayers": 500},
        {"Name": "us-1", "Url": "http://us1.example"}
    ])");
    ASSERT_TRUE(manager.Servers.has_value());
    ASSERT_EQ(manager.Servers->size(), 2u);
    const ServerPing& first = *manager.Servers->at(0);
    ServerInfo expected;
    expected.InstanceId = 7;
    expected.DisplayName = "Aurora";
    expected.DisplayLocation = "Europe";
    expected.Name = "eu-7";
    expected.Url = "http://eu7.example:8080/ping?x=1";
    expected.Version = "1.4.2";
    expected.Location = "eu";
    expected.Players = 41;
    expected.MaxPlayers = 500;
    EXPECT_EQ(first.Info, expected);
    // The second entry gives only a name and an address. A missing location must stay absent
    // instead of turning into an empty text, as the proposal treats those as two regions; a
    // missing count reads as 0.
    const ServerPing& second = *manager.Servers->at(1);
    EXPECT_EQ(second.Info.Name, "us-1");
    EXPECT_FALSE(second.Info.Location.has_value());
    EXPECT_EQ(second.Info.Players, 0);
    // Reading the list only prepares the probes: five requests are planned for each, but no sample
    // is taken and none is done. The probing itself belongs to the discovery routine.
    for (const auto& probe : *manager.Servers) {
        EXPECT_EQ(probe->RequestCount, 5);
        EXPECT_EQ(probe->Timeout, 1234ms);
        EXPECT_FALSE(probe->IsDone);
        EXPECT_EQ(probe->PingTime, 0.0);
        EXPECT_TRUE(probe->Times.empty());
    }
}

// ---------------------------------------------------------------------------------------------------
// The whole run over loopback services.

// Stands in for the main menu: runs discovery as a nested routine of its own and keeps the proposal.
class MenuStandIn : public Platform::Component {
public:
    // Set last in Open, after the proposal is stored, so a test that has waited for it can read
    // the proposal straight away.
    bool ended = false;
    std::shared_ptr<ServerPing> proposal;

    // The selection comes after the nested routine has ended, when the probes have their
    // latencies. If discovery never ends, neither ended nor proposal is touched again, so proposal
    // still holds the result of the previous run.
    Platform::Routine Open() {
        // Without this a second run would look finished at once, because the flag of the first run
        // is still set.
        ended = false;
        co_await Server::Manager()->FindServer();
        proposal = Server::Manager()->SelectBestServer();
        ended = true;
    }
};

class ServerManagerRunTest : public ::testing::Test {
protected:
    // The members at the end of the class, the account service peer among them, are already built
    // when this body runs. The base address must point to the peer before the login, and the
    // account must exist there.
    ServerManagerRunTest() {
        Platform::Account::Settings::SetBaseUrl(accounts.BaseUrl());
        accounts.AddAccount("ada@example.org", "correct horse", "ada", "Ada");
        Backend::BackendObject::Create();
        Server::Account()->Init(accounts.TitleId());
        bool loggedIn = false;
        Server::Account()->LoginWithEmail("ada@example.org", "correct horse",
                                          [&](const auto&) { loggedIn = true; }, {});
        // The login answers through its callback some frames later. EXPECT is used because the
        // fatal ASSERT macros cannot be used in a constructor, so a failed login does not stop the
        // test body from running.
        EXPECT_TRUE(Frames([&] { return loggedIn; }));
    }
    // These settings are static and outlive the fixture; left alone, they would send the next test
    // to a peer that is gone.
    ~ServerManagerRunTest() override {
        Platform::Account::Settings::SetTitleId("");
        Platform::Account::Settings::SetBaseUrl(std::string(Platform::Account::Settings::DevelopmentBaseUrl));
    }

    static ServerManager& Manager() { return *Server::Manager(); }

    // Real I/O under way: an account call or a probe request.
    static bool IoPending() {
        if (Platform::Account::AccountService::Default().PendingCount() > 0)
            return true;
        // Between the start of a run and the arrival of the title data there is no list, so there
        // are no probes to ask.
        if (!Manager().Servers)
            return false;
        for (const auto& probe : *Manager().Servers) {
            // A probe may have no operation at this moment, which counts as nothing pending.
            if (probe->Operation && !probe->Operation->IsDone())
                return true;
        }
        return false;
    }

    // Frames of kFrame until done holds. While real I/O is under way only zero-length frames run, so
    // waiting on the network adds nothing to the manual clock and the latencies stay a frame or less.
    static bool Frames(const std::function<bool()>& done, int maxFrames = 200) {
        return TestSupport::FramesUntil(done, {.MaxFrames = maxFrames, .HoldClock = IoPending});
    }

    // A length above 1 means that an entry already follows the bracket, so a comma is due: "a" and
    // "b" give [a,b], and no entries give [].
    std::string ListOf(const std::vector<std::string>& entries) {
        std::string json = "[";
        for (const auto& e : entries)
            json += (json.size() > 1 ? "," : "") + e;
        return json + "]";
    }
    // The texts are inserted without escaping, so they must not contain quotes or backslashes.
    static std::string Entry(const std::string& name, const std::string& url, const std::string& location,
                             int players, int maxPlayers = 100) {
        return "{\"Name\":\"" + name + "\",\"Url\":\"" + url + "\",\"Location\":\"" + location +
               "\",\"Players\":" + std::to_string(players) + ",\"MaxPlayers\":" + std::to_string(maxPlayers) +
               "}";
    }

    std::size_t TitleDataCalls() const {
        std::size_t n = 0;
        for (const auto& call : accounts.Calls())
            n += call.Name == "GetTitleData" ? 1 : 0;
        return n;
    }

    // The engine comes first because creating the menu object needs it. Destruction goes the other
    // way, so the peer is gone before the engine scope ends.
    Platform::EngineScope engine;
    TestPeers::AccountServicePeer accounts;
    MenuStandIn& menu = Platform::GameObject::Create("MainMenu").AddComponent<MenuStandIn>();
};

// Three ways to fail stand beside two good servers: an error status, no answer at all and a
// refused connection. The failing "eu" server has the most players, 90, so proposing it would show
// that failures are not filtered out.
TEST_F(ServerManagerRunTest, FetchesProbesAndProposesOverLoopbackServers) {
    TestPeers::HttpPeer quiet, busy, broken, hanging;
    for (auto* peer : {&quiet, &busy})
        peer->Route("GET", "/", TestPeers::HttpPeerResponse::Text(200, "ok"));
    broken.Route("GET", "/", TestPeers::HttpPeerResponse::Text(500, "down"));
    TestPeers::HttpPeerResponse silent;
    silent.NeverAnswer = true;
    hanging.Route("GET", "/", silent);
    const std::string refused = "http://127.0.0.1:" + std::to_string(TestPeers::ClosedLoopbackPort()) + "/";
    accounts.SetTitleData("server", ListOf({
                                        Entry("eu-quiet", quiet.Url("/"), "eu", 10),
                                        Entry("eu-busy", busy.Url("/"), "eu", 70),
                                        Entry("eu-broken", broken.Url("/"), "eu", 90),
                                        Entry("us-hanging", hanging.Url("/"), "us", 50),
                                        Entry("us-refused", refused, "us", 60),
                                    }));
    // Only the time-out can end the probe of the hanging server, so a short one keeps the run
    // short.
    Manager().ProbeTimeout = 300ms;
    Manager().Servers.emplace();  // a list from an earlier visit

    LogCapture log;
    auto run = menu.StartCoroutine(menu.Open());
    EXPECT_FALSE(Manager().Servers.has_value());  // cleared at once: the list is fetched again
    ASSERT_TRUE(Frames([&] { return menu.ended; }));

    EXPECT_EQ(TitleDataCalls(), 1u);
    ASSERT_TRUE(Manager().Servers.has_value());
    const auto& servers = *Manager().Servers;
    ASSERT_EQ(servers.size(), 5u);
    for (const auto& probe : servers) {
        EXPECT_TRUE(probe->IsDone) << probe->Info.Name;
        // Failed probes have five samples too, although the counts below show that the broken and
        // the hanging server got one request each: the first failure ends the requests and the
        // remaining samples are filled in.
        EXPECT_EQ(probe->Times.size(), 5u) << probe->Info.Name;
    }
    EXPECT_LT(servers[0]->PingTime, kFailed);
    EXPECT_LT(servers[1]->PingTime, kFailed);
    for (std::size_t i = 2; i < 5; ++i)
        EXPECT_EQ(servers[i]->PingTime, kFailed) << servers[i]->Info.Name;
    EXPECT_EQ(quiet.RequestCount(), 5u);
    EXPECT_EQ(busy.RequestCount(), 5u);
    EXPECT_EQ(broken.RequestCount(), 1u);
    EXPECT_EQ(hanging.RequestCount(), 1u);
    EXPECT_EQ(menu.proposal, servers[1]);  // the fuller of the two answering servers of the region
    std::size_t sampleLines = 0;
    // Finding the text at position 0 makes this a prefix test, so lines that merely mention a ping
    // are not counted.
    for (const auto& line : log.Texts(LogLevel::Info))
        sampleLines += line.rfind("ping done ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(sampleLines, 10u);  // five per answering server, none for a failure
    // The text stops before the measured latency, which differs from run to run.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "ping done 5: eu-busy(" + busy.Url("/") + ") : "));
    EXPECT_FALSE(log.Contains("eu-broken("));
}

TEST_F(ServerManagerRunTest, AllServersAreProbedAtOnce) {
    TestPeers::HttpPeer first, second;
    // The first server is slow: the second must not wait for it.
    // Its first answer comes late enough for the other server's five probes on a busy machine.
    std::atomic<int> answered{0};
    first.Route("GET", "/", [&answered](const TestPeers::HttpPeerRequest&) {
        TestPeers::HttpPeerResponse answer = TestPeers::HttpPeerResponse::Text(200, "ok");
        // The counter is read before it is raised, so only the first request is delayed and the
        // other four are answered at once. It is atomic so that the handler may run on another
        // thread than the test.
        if (answered++ == 0)
            answer.Delay = 1500ms;
        return answer;
    });
    second.Route("GET", "/", TestPeers::HttpPeerResponse::Text(200, "ok"));
    accounts.SetTitleData(
        "server", ListOf({Entry("a", first.Url("/"), "eu", 1), Entry("b", second.Url("/"), "eu", 2)}));

    auto run = menu.StartCoroutine(menu.Open());
    // The second server's five requests all go while the first one's answer is still on its way.
    ASSERT_TRUE(Frames([&] { return second.RequestCount() == 5; }));
    // Requests to one server go one after another: its second waits for the first answer, which is
    // still delayed.
    EXPECT_EQ(first.RequestCount(), 1u);
    ASSERT_TRUE(Frames([&] { return menu.ended; }));
    // Both servers are in "eu", so the result rests on 2 players against 1 and not on which of
    // them was faster.
    EXPECT_EQ(menu.proposal, Manager().Servers->at(1));
}

// A list that is present but empty is a valid result: discovery ends, unlike in the cases further
// down where no usable list arrives.
TEST_F(ServerManagerRunTest, EmptyListEndsWithoutAProposal) {
    accounts.SetTitleData("server", "[]");
    auto run = menu.StartCoroutine(menu.Open());
    ASSERT_TRUE(Frames([&] { return menu.ended; }));
    ASSERT_TRUE(Manager().Servers.has_value());
    EXPECT_TRUE(Manager().Servers->empty());
    EXPECT_EQ(menu.proposal, nullptr);
}

TEST_F(ServerManagerRunTest, EachRunFetchesTheListAgain) {
    TestPeers::HttpPeer one;
    one.Route("GET", "/", TestPeers::HttpPeerResponse::Text(200, "ok"));
    accounts.SetTitleData("server", ListOf({Entry("a", one.Url("/"), "eu", 1)}));
    auto run = menu.StartCoroutine(menu.Open());
    ASSERT_TRUE(Frames([&] { return menu.ended; }));
    ASSERT_NE(menu.proposal, nullptr);
    EXPECT_EQ(menu.proposal->Info.Name, "a");

    // The address stays the same and only the name changes, so a proposal named "b" can come only
    // from the newly fetched list.
    accounts.SetTitleData("server", ListOf({Entry("b", one.Url("/"), "eu", 2)}));
    run = menu.StartCoroutine(menu.Open());
    ASSERT_TRUE(Frames([&] { return menu.ended; }));
    EXPECT_EQ(TitleDataCalls(), 2u);
    ASSERT_NE(menu.proposal, nullptr);
    EXPECT_EQ(menu.proposal->Info.Name, "b");
}

struct StuckCase {
    const char* name;
    // Prepares the peer just before the run. It works on the one peer that all rows share, so its
    // changes carry over to later rows.
    std::function<void(TestPeers::AccountServicePeer&)> arrange;
    const char* logged;
};

// The first row changes nothing and relies on a peer that has no "server" entry yet. Later rows
// add one that is never removed, so that row has to stay first.
TEST_F(ServerManagerRunTest, WithoutAUsableListDiscoveryKeepsWaiting) {
    const std::vector<StuckCase> cases = {
        {"no such title data", [](auto&) {}, "no \"server\" entry"},
        {"not a list", [](auto& a) { a.SetTitleData("server", "{\"Name\":\"a\"}"); }, "not a JSON list"},
        {"wrong member type", [](auto& a) { a.SetTitleData("server", "[{\"Players\":\"many\"}]"); },
         "\"Players\""},
        {"account service failure",
         [](auto& a) {
             a.ForceError("GetTitleData", {500, "InternalServerError", 1123, "try later"});
         },
         "try later"},
    };
    for (const auto& c : cases) {
        c.arrange(accounts);
        LogCapture log;
        auto run = menu.StartCoroutine(menu.Open());
        // No time-out: still waiting after a good while (10 s on the clock).
        EXPECT_FALSE(Frames([&] { return menu.ended; }, 300)) << c.name;
        // The routine must be suspended, not ended by an error; the flag alone would not tell
        // these two apart.
        EXPECT_TRUE(run.IsRunning()) << c.name;
        EXPECT_FALSE(Manager().Servers.has_value()) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.name;
        // Closing the menu ends the nested discovery with it.
        run.Stop();
        engine->Step(kFrame);
        // A forced error must not reach the title data call of a row that follows.
        accounts.ClearForcedErrors();
    }
}

}  // namespace
