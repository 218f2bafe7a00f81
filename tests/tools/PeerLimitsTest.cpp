// What keeps a loopback peer serving for hours against careless or hostile clients: bounded records,
// secrets kept out of them, idle connections closed, deep JSON refused, and a listener that accepts again
// after running out of file descriptors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "peers/AccountServicePeer.h"
#include "peers/ContentPeer.h"
#include "peers/GameServerPeer.h"
#include "peers/HttpPeer.h"
#include "peers/HttpService.h"
#include "peers/Journal.h"
#include "peers/Loopback.h"
#include "peers/Redact.h"
#include "peers/RemoteConfigPeer.h"
#include "tests/tools/RawHttp.h"

namespace {

using namespace std::chrono_literals;
using TestPeers::Journal;
using TestPeers::JournalLimits;
using ToolsTest::RawHttp;

// Waits for a condition another thread makes true, with a deadline.
bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(JournalTest, TheNewestEntriesAreKeptWithinBothBounds) {
    struct Case {
        const char* Name;
        JournalLimits Limits;
        std::vector<std::size_t> Sizes;  // text lengths added, in order
        std::vector<std::size_t> Kept;   // lengths kept, oldest first
    };
    const std::size_t s = sizeof(std::string);
    const std::vector<Case> cases{
        {"within both", {10, 1000}, {1, 2, 3}, {1, 2, 3}},
        {"past the count", {2, 1000}, {1, 2, 3}, {2, 3}},
        {"past the bytes", {10, 2 * s + 30}, {10, 10, 10, 10}, {10, 10}},
        {"one entry over the bytes alone stays", {10, s + 5}, {1, 100}, {100}},
        {"and goes with the next", {10, s + 5}, {100, 1}, {1}},
        {"nothing kept", {0, 1000}, {1, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Journal<std::string> journal(c.Limits);
        for (std::size_t size : c.Sizes)
            journal.Add(std::string(size, 'x'));
        std::vector<std::size_t> kept;
        for (const std::string& entry : journal.Copy())
            kept.push_back(entry.size());
        EXPECT_EQ(kept, c.Kept);
        EXPECT_EQ(journal.Total(), c.Sizes.size()) << "the count covers what was dropped";
    }
}

TEST(RedactTest, SecretMembersAnyCaseAnyDepthAndWhatIsNotJson) {
    struct Case {
        const char* Name;
        std::string Body;
        std::string Kept;
    };
    const std::vector<Case> cases{
        {"a login", R"({"Email":"a@b.c","Password":"hunter2","TitleId":"T"})",
         R"({"Email":"a@b.c","Password":"<redacted>","TitleId":"T"})"},
        {"another case, a number", R"({"pin":123456})", R"({"pin":"<redacted>"})"},
        {"deep in arrays", R"({"user":[{"deviceId":"d-1","name":"n"}]})",
         R"({"user":[{"deviceId":"<redacted>","name":"n"}]})"},
        {"a device login", R"({"AndroidDeviceId":"d-2","CreateAccount":true})",
         R"({"AndroidDeviceId":"<redacted>","CreateAccount":true})"},
        {"nothing secret", R"({"Keys":["server"]})", R"({"Keys":["server"]})"},
        {"empty", "", ""},
        {"not JSON", "Password=hunter2", "<16 bytes, not JSON: not kept>"},
        {"nested too deep", std::string(100, '[') + std::string(100, ']'), "<200 bytes, not JSON: not kept>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TestPeers::RedactJson(c.Body), c.Kept);
    }
    for (const char* header : {"Authorization", "x-authorization", "Cookie"})
        EXPECT_TRUE(TestPeers::IsSecretHeader(header)) << header;
    EXPECT_FALSE(TestPeers::IsSecretHeader("Content-Type"));
}

// An HTTP peer's record with secrets redacted: the handler still sees the request as it came.
TEST(HttpPeerLimitsTest, ARedactingPeerAnswersFromTheSecretAndKeepsNone) {
    TestPeers::HttpPeer peer;
    peer.SetRedactSecrets(true);
    std::string seen;
    peer.Route("POST", "/login", [&](const TestPeers::HttpPeerRequest& r) {
        seen = r.Header("Authorization").value_or("") + " " + r.Body;
        return TestPeers::HttpPeerResponse::Text(200, "ok");
    });
    RawHttp client(peer.Port());
    EXPECT_EQ(
        client.Send("POST", "/login", R"({"Password":"hunter2"})", {{"Authorization", "T1CKET"}}).Status,
        200);
    EXPECT_EQ(seen, R"(T1CKET {"Password":"hunter2"})");
    const auto kept = peer.LastRequest();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->Header("Authorization"), "<redacted>");
    EXPECT_EQ(kept->Body, R"({"Password":"<redacted>"})");
}

// Each HTTP-serving peer closes a connection that brings no whole request in time, so idle clients cannot
// hold its descriptors; a request in time is answered as before.
TEST(HttpPeerLimitsTest, AConnectionWithoutAWholeRequestIsClosedInTime) {
    struct Peer {
        const char* Name;
        std::function<std::uint16_t()> Start;  // sets a short idle timeout; answers the port
    };
    std::unique_ptr<TestPeers::HttpPeer> http;
    std::unique_ptr<TestPeers::ContentPeer> content;
    std::unique_ptr<TestPeers::GameServerPeer> game;
    const std::vector<Peer> peers{
        {"HTTP peer",
         [&] {
             http = std::make_unique<TestPeers::HttpPeer>();
             http->SetIdleTimeout(100ms);
             http->Route("GET", "/x", TestPeers::HttpPeerResponse::Text(200, "x"));
             return http->Port();
         }},
        {"content peer",
         [&] {
             content = std::make_unique<TestPeers::ContentPeer>();
             content->SetIdleTimeout(100ms);
             content->SetFile("b", "v", "x", "x");
             return content->Port();
         }},
        {"game server's HTTP",
         [&] {
             game = std::make_unique<TestPeers::GameServerPeer>();
             game->Http().SetIdleTimeout(100ms);
             game->RouteHttp("/x", 200, "x");
             return game->Port();
         }},
    };
    for (const Peer& p : peers) {
        SCOPED_TRACE(p.Name);
        const std::uint16_t port = p.Start();
        const std::string target = std::string(p.Name) == "content peer" ? "/b/v/x" : "/x";
        {
            RawHttp silent(port);
            EXPECT_TRUE(silent.ClosedByPeer()) << "silent after connecting";
        }
        {
            RawHttp answered(port);
            EXPECT_EQ(answered.Send("GET", target).Status, 200);
            EXPECT_TRUE(answered.ClosedByPeer()) << "idle after an answer";
        }
    }
}

// A body of nested brackets (40 KB) is refused by the depth-limited reader, answered as any other body
// that is not an object, and the peer goes on serving.
TEST(HttpPeerLimitsTest, DeepJsonIsRefusedAndThePeerServesOn) {
    const std::string deep = std::string(20'000, '[') + std::string(20'000, ']');
    TestPeers::AccountServicePeer accounts("T1");
    TestPeers::RemoteConfigPeer config;
    config.SetDefaultValues({{"k", "v"}});
    struct Case {
        const char* Name;
        std::uint16_t Port;
        std::string Target;
        std::string Body;
        std::string Refusal;  // part of the 400 answer
        std::string Good;     // a body answered 200
    };
    const std::vector<Case> cases{
        {"configuration, a deep member", config.Http().Port(), "/config",
         R"({"environment":"dev","user":)" + deep + "}", "not a JSON object", R"({"environment":"dev"})"},
        {"configuration, deep alone", config.Http().Port(), "/config", deep, "not a JSON object",
         R"({"environment":"dev"})"},
        {"account service", accounts.Http().Port(), "/Client/GetTitleData",
         R"({"TitleId":"T1","Keys":)" + deep + "}", "InvalidRequest", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RawHttp client(c.Port);
        const auto refused = client.Send("POST", c.Target, c.Body, {{"Content-Type", "application/json"}});
        EXPECT_EQ(refused.Status, 400);
        EXPECT_NE(refused.Body.find(c.Refusal), std::string::npos) << refused.Body;
        if (!c.Good.empty()) {
            EXPECT_EQ(client.Send("POST", c.Target, c.Good).Status, 200);
        }
    }
    // The account service still answers a well-formed call (here: without a ticket).
    RawHttp client(accounts.Http().Port());
    EXPECT_EQ(client.Send("POST", "/Client/GetTitleData", R"({"TitleId":"T1"})").Status, 401);
}

// Out of file descriptors, an accept fails; once descriptors are free again, the connection waiting in
// the backlog is taken. Run in a child process of its own (its descriptor limit is lowered).
void AcceptAfterRunningOut() {
    TestPeers::LoopbackListener listener;
    std::atomic<int> accepted{0};
    listener.Start([&](boost::asio::ip::tcp::socket) { ++accepted; });
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(listener.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

    rlimit normal{};
    ::getrlimit(RLIMIT_NOFILE, &normal);
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(lowestFree);
    rlimit none = normal;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);  // every descriptor below it is taken
    if (::setrlimit(RLIMIT_NOFILE, &none) != 0 ||
        ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        std::fprintf(stderr, "set-up failed\n");
        std::_Exit(3);
    }
    const bool failed = Eventually([&] { return listener.FailedAccepts() > 0; });
    ::setrlimit(RLIMIT_NOFILE, &normal);
    if (!failed || accepted != 0) {
        std::fprintf(stderr, "no failed accept to recover from\n");
        std::_Exit(3);
    }
    const bool recovered = Eventually([&] { return accepted == 1; });
    std::fprintf(stderr, recovered ? "accepted again\n" : "never accepted again\n");
    std::_Exit(recovered ? 0 : 1);
}

TEST(LoopbackListenerDeathTest, AcceptsAgainAfterRunningOutOfDescriptors) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(AcceptAfterRunningOut(), ::testing::ExitedWithCode(0), "accepted again");
}

}  // namespace
