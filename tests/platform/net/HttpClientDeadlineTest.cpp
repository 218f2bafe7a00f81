// HTTP requests against servers that never finish: silent, stalled in the middle of an answer, trickling,
// or never accepting the connection. The deadlines are the transport's own on the real clock, so each
// test sets them small.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "peers/HttpPeer.h"
#include "peers/RawPeer.h"
#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetSettings.h"
#include "tests/support/Frames.h"

namespace {

using namespace std::chrono_literals;
using Platform::Net::HttpClient;
using Platform::Net::HttpRequest;
using Platform::Net::HttpResult;
using Platform::Net::HttpResultKind;
using Platform::Net::HttpResultKindName;
using Platform::Net::NetSettings;
using TestPeers::RawPeer;
using TestSupport::FramesUntil;
using TestSupport::Within;
namespace RawScripts = TestPeers::RawScripts;
using Clock = std::chrono::steady_clock;

constexpr auto Stall = 300ms;

class HttpClientDeadlineTest : public ::testing::Test {
protected:
    HttpClientDeadlineTest() {
        NetSettings::Current().HttpStallTimeout = Stall;
        NetSettings::Current().HttpConnectTimeout = 150ms;  // ahead of the stall rule
    }

    // Sends, runs frames until the result is there (well within the limit when a deadline works, far
    // from the library's own defaults when it does not) and returns it.
    HttpResult Run(HttpRequest request) {
        std::optional<HttpResult> delivered;
        client.Send(std::move(request), [&](const HttpResult& r) { delivered = r; });
        EXPECT_TRUE(FramesUntil([&] { return delivered.has_value(); }, Within(5s))) << "no result in time";
        return delivered.value_or(HttpResult{});
    }

    // Declared first: the settings and the frame loop are this engine's.
    Platform::EngineScope engine;
    HttpClient client;
};

struct StallCase {
    std::string Name;
    std::function<RawPeer::Script()> Script;
    HttpResultKind Kind;
    std::string ErrorPart;  // the error text contains this ("" for success)
    std::string Body;
};

TEST_F(HttpClientDeadlineTest, ATransferThatStopsMovingFailsAsAConnectionError) {
    const std::vector<StallCase> cases = {
        {"says nothing", [] { return RawScripts::Silent(); }, HttpResultKind::ConnectionError,
         "no data moved for 300 ms", ""},
        {"stops in the middle of the headers",
         [] { return RawScripts::HttpAnswerThenStall("HTTP/1.1 200 OK\r\nContent-Len"); },
         HttpResultKind::ConnectionError, "no data moved for 300 ms", ""},
        {"stops in the middle of the body",
         [] { return RawScripts::HttpAnswerThenStall("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc"); },
         HttpResultKind::ConnectionError, "no data moved for 300 ms", ""},
        // Slow, but never silent for long: the whole answer takes longer than the stall time. The rule
        // sees header lines as they complete, so each line here arrives well within it.
        {"trickles but keeps moving",
         [] {
             return RawScripts::HttpTrickle(
                 "HTTP/1.1 200 OK\r\nContent-Length: 40\r\nConnection: close\r\n\r\n" + std::string(40, 'x'),
                 5ms);
         },
         HttpResultKind::Success, "", std::string(40, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        RawPeer peer(c.Script());
        const HttpResult r = Run(HttpRequest::Get(peer.HttpUrl("/slow")));
        EXPECT_EQ(r.Kind, c.Kind) << HttpResultKindName(r.Kind) << ": " << r.Error;
        EXPECT_NE(r.Error.find(c.ErrorPart), std::string::npos) << r.Error;
        EXPECT_EQ(std::string(r.Body.begin(), r.Body.end()), c.Body);
        EXPECT_EQ(peer.ConnectionCount(), 1u) << "retried";
        EXPECT_EQ(client.ActiveCount(), 0u);
    }
}

TEST_F(HttpClientDeadlineTest, ARequestWithItsOwnTimeOutKeepsIt) {
    TestPeers::HttpPeer peer;
    TestPeers::HttpPeerResponse silent;
    silent.NeverAnswer = true;
    peer.Route("GET", "/silent", silent);
    const auto start = Clock::now();
    const HttpResult r = Run(HttpRequest::Get(peer.Url("/silent")).WithTimeout(Stall * 3));
    EXPECT_GE(Clock::now() - start, Stall * 3 - 50ms) << "cut by the stall rule";
    EXPECT_EQ(r.Kind, HttpResultKind::ConnectionError) << r.Error;
    EXPECT_EQ(r.Error.find("no data moved"), std::string::npos) << r.Error;
    EXPECT_EQ(peer.RequestCount(), 1u);
}

TEST_F(HttpClientDeadlineTest, AConnectionThatIsNeverAcceptedFailsAtTheConnectTimeOut) {
    TestPeers::FullListener listener;
    ASSERT_NE(listener.Port(), 0);
    // Without a deadline of ours the library would wait minutes; with it the result comes within the
    // connect time-out, also for a request that has a longer time-out of its own.
    for (const auto own :
         {std::optional<std::chrono::milliseconds>{}, std::optional{std::chrono::milliseconds(60s)}}) {
        HttpRequest request = HttpRequest::Get("http://127.0.0.1:" + std::to_string(listener.Port()) + "/");
        if (own)
            request.WithTimeout(*own);
        const HttpResult r = Run(std::move(request));
        EXPECT_EQ(r.Kind, HttpResultKind::ConnectionError) << r.Error;
        EXPECT_EQ(r.Error.find("no data moved"), std::string::npos) << r.Error;
    }
}

}  // namespace
