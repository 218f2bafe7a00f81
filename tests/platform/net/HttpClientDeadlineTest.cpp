// HTTP requests against servers that never finish: silent, stalled in the middle of an answer, trickling,
// or never accepting the connection. The deadlines are the transport's own on the real clock, so each
// test sets them small.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "peers/HttpPeer.h"
#include "peers/RawPeer.h"
#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetSettings.h"
#include "platform/net/Sha256.h"
#include "tests/support/Frames.h"

namespace {

using namespace std::chrono_literals;
using Platform::Net::HttpClient;
using Platform::Net::HttpDownload;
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

// A server that sends a byte a second never trips the stall rule. Requests end at their deadline and
// downloads once they fall below the minimum rate; a download that keeps a healthy pace may take longer
// than the requests' deadline.
TEST_F(HttpClientDeadlineTest, ATrickleEndsAtTheDeadlineOrTheMinimumRate) {
    NetSettings& settings = NetSettings::Current();
    settings.HttpStallTimeout = 5s;  // out of the way: only the rules under test can end these
    settings.HttpRequestDeadline = 300ms;
    settings.HttpDownloadMinBytesPerSecond = 100;
    settings.HttpDownloadMinRateWindow = 300ms;
    const std::string body(300, 'x');
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 300\r\nConnection: close\r\n\r\n" + body;
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                       ("hl-trickle-" + std::to_string(::getpid())) / "pack.bin";
    std::filesystem::remove_all(file.parent_path());
    auto download = [&](std::string url) {
        HttpRequest r = HttpRequest::Get(std::move(url));
        r.Download = HttpDownload{file.string(), 300, Platform::Net::Sha256::Hex(body), false};
        return r;
    };
    struct Case {
        std::string Name;
        std::chrono::milliseconds Pace;
        std::function<HttpRequest(std::string)> Make;
        HttpResultKind Kind;
        std::string ErrorPart;
        bool FileLands;
    };
    const std::vector<Case> cases = {
        {"a GET at a byte a second", 1000ms, [](std::string url) { return HttpRequest::Get(std::move(url)); },
         HttpResultKind::ConnectionError, "no complete answer within 300 ms", false},
        {"a POST at a byte a second", 1000ms,
         [](std::string url) {
             return HttpRequest::Post(std::move(url), std::string_view("{}"), "application/json");
         },
         HttpResultKind::ConnectionError, "no complete answer within 300 ms", false},
        {"a download at a byte a second", 1000ms, download, HttpResultKind::ConnectionError,
         "fewer than 100 bytes a second", false},
        // About 400 bytes a second, four times the minimum, for longer than the requests' deadline.
        {"a download at a steady pace", 2ms, download, HttpResultKind::Success, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        RawPeer peer(RawScripts::HttpTrickle(answer, c.Pace));
        const auto start = Clock::now();
        const HttpResult r = Run(c.Make(peer.HttpUrl("/slow")));
        EXPECT_EQ(r.Kind, c.Kind) << HttpResultKindName(r.Kind) << ": " << r.Error;
        EXPECT_NE(r.Error.find(c.ErrorPart), std::string::npos) << r.Error;
        if (c.Kind != HttpResultKind::Success) {
            EXPECT_LT(Clock::now() - start, 1500ms) << "not cut in time";
        }
        EXPECT_EQ(std::filesystem::exists(file), c.FileLands);
        EXPECT_EQ(client.ActiveCount(), 0u);
        std::filesystem::remove_all(file.parent_path());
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
