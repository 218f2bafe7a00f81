// Latency probes: the latency formula, and real probes against loopback servers that answer, fail or
// hang, with the frame loop on the manual clock (only the transfers themselves take real time).
#include "backend/net/ServerPing.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "peers/HttpPeer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/net/HttpClient.h"
#include "tests/support/Frames.h"

namespace {

using Backend::ServerInfo;
using Backend::ServerPing;
using namespace std::chrono_literals;

// One row: the samples in milliseconds in the order they were taken, and the latency they must
// give. The name is printed when the row fails.
struct LatencyCase {
    const char* name;
    std::vector<double> times;
    double expected;
};

// One slowest sample is dropped and the rest are averaged. With {20, 30, 25, 10000, 10000} a
// single 10000 goes and the other stays, so the result is 10075 / 4 = 2518.75. With {12, 90, 10,
// 14, 12} the 90 goes and 48 / 4 = 12 is left. A lone sample is kept, since dropping it would
// leave nothing to average, and an empty list gives 0.
TEST(ServerPingLatency, MeanOfAllButTheSlowest) {
    const std::vector<LatencyCase> cases = {
        {"two failures after three answers", {20, 30, 25, 10000, 10000}, (10000.0 + 30 + 25 + 20) / 4},
        {"five failures", {10000, 10000, 10000, 10000, 10000}, 10000.0},
        {"one failure is dropped", {10000, 40, 50, 60, 70}, 55.0},
        {"slowest answer is dropped wherever it is", {12, 90, 10, 14, 12}, 12.0},
        {"equal samples", {33, 33, 33, 33, 33}, 33.0},
        {"one answer of five keeps it below the failure mark", {15, 10000, 10000, 10000, 10000}, 7503.75},
        {"a single sample is its own latency", {42}, 42.0},
        {"no samples", {}, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ServerPing::LatencyOf(c.times), c.expected) << c.name;
    }
}

// A probe over a real client, checked once per manual-clock frame as the discovery routine does.
class ServerPingTest : public ::testing::Test {
protected:
    // The same frame length in two units, seconds for the engine and milliseconds for the samples.
    // The two constants must change together.
    static constexpr double FrameSeconds = 0.05;
    static constexpr double FrameMs = 50.0;

    // Builds a probe on the fixture's client without starting it, so a test can still set
    // RequestCount or Timeout before StartPing. The returned pointer is the one the test drops
    // when it wants the probe gone.
    std::shared_ptr<ServerPing> Probe(std::string url, std::string name = "eu-1") {
        ServerInfo info;
        info.Name = std::move(name);
        info.Url = std::move(url);
        return std::make_shared<ServerPing>(info, http_);
    }

    // One frame of FrameSeconds, run once the pending request has finished: the wait for real I/O runs
    // zero-length frames, so it adds nothing to the manual clock and every answered sample is exactly
    // the one frame in which its answer was noticed.
    void Frame(ServerPing& probe) {
        // A probe with no operation counts as answered. Otherwise a frame for a probe that is
        // waiting for nothing would sit in FramesUntil until that gave up.
        const auto answered = [&] { return !probe.Operation || probe.Operation->IsDone(); };
        if (!answered())
            TestSupport::FramesUntil(answered, {.Delta = 0.0});
        // The clock moves first and the probe looks second, so an answer that is already in reads
        // as one full frame, 50 ms, and not as 0.
        engine_->Step(FrameSeconds);
        probe.CheckProgress();
    }

    // Frames until the probe is done; returns the frames run.
    int RunUntilDone(ServerPing& probe, int maxFrames = 20) {
        // The cap ends the loop for a probe that never finishes. The return value is then
        // maxFrames, so callers check IsDone or the frame count afterwards.
        int frames = 0;
        while (!probe.IsDone && frames < maxFrames) {
            Frame(probe);
            ++frames;
        }
        return frames;
    }

    // Members are destroyed in reverse order, so the engine outlives both the client and the peer.
    Platform::EngineScope engine_;
    std::shared_ptr<Platform::Net::HttpClient> http_ = std::make_shared<Platform::Net::HttpClient>();
    TestPeers::HttpPeer peer_;
};

// Five frames for five samples means that the check which records an answer also sends the next
// request. If sending waited for a later frame, RunUntilDone would return more than 5.
TEST_F(ServerPingTest, AnsweringServerGetsFiveRequestsInTurnAndLogsEachSample) {
    peer_.Route("GET", "/ping", TestPeers::HttpPeerResponse::Text(200, "ok"));
    Platform::LogCapture log;
    auto probe = Probe(peer_.Url("/ping?region=eu"));
    probe->StartPing();
    EXPECT_EQ(RunUntilDone(*probe), 5);

    ASSERT_TRUE(probe->IsDone);
    ASSERT_EQ(probe->Times.size(), 5u);
    EXPECT_EQ(peer_.RequestCount(), 5u);
    for (const auto& request : peer_.Requests()) {
        EXPECT_EQ(request.Method, "GET");
        EXPECT_EQ(request.Target, "/ping?region=eu");  // the whole address is probed, query and all
    }
    // The log numbers samples from 1 while Times counts from 0. The sample is formatted unrounded,
    // because the logged text has to match the stored double digit for digit.
    for (std::size_t i = 0; i < probe->Times.size(); ++i) {
        const double sample = probe->Times[i];
        // Read on the engine's clock: the one frame in which the answer was noticed.
        EXPECT_NEAR(sample, FrameMs, 1e-6) << i;
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Info,
                                 fmt::format("ping done {}: eu-1({}) : {}", i + 1, probe->Info.Url, sample)))
            << i;
    }
    EXPECT_DOUBLE_EQ(probe->PingTime, ServerPing::LatencyOf(probe->Times));
    EXPECT_LT(probe->PingTime, ServerPing::FailedSampleMs);
}

TEST_F(ServerPingTest, TheServerListsNameStaysOnOneLogLine) {
    // The name comes from the operators' list: a line break in it must not forge a second log line.
    peer_.Route("GET", "/ping", TestPeers::HttpPeerResponse::Text(200, "ok"));
    // The capture starts before the probe does, so the line of its first sample is in it.
    Platform::LogCapture log;
    // The name holds a line feed, a carriage return and an escape character. Each is expected to
    // come out as one space, while the printable "[2K" after the escape stays.
    auto probe = Probe(peer_.Url("/ping"), "eu-1\n[error] forged\r\x1b[2K");
    // One request gives one sample and so one "ping done" line, which lets the count below be
    // exactly 1.
    probe->RequestCount = 1;
    probe->StartPing();
    RunUntilDone(*probe);
    ASSERT_TRUE(probe->IsDone);
    std::vector<std::string> lines;
    for (const auto& line : log.Lines())
        if (line.Text.find("forged") != std::string::npos)
            lines.push_back(line.Text);
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 is a prefix test. The measured value after the last
    // colon is left out of the comparison.
    EXPECT_EQ(lines[0].rfind("ping done 1: eu-1 [error] forged  [2K(" + peer_.Url("/ping") + ") : ", 0), 0u)
        << lines[0];
}

// After a failure the probe fills the remaining samples itself, one per check, so five failed
// samples cost the server a single request.
TEST_F(ServerPingTest, FailingServerCountsOneFailurePerFrameWithoutSendingAgain) {
    peer_.Route("GET", "/ping", TestPeers::HttpPeerResponse::Text(500, "down"));
    struct Case {
        const char* name;
        std::string url;
    };
    const std::vector<Case> cases = {
        {"error status", peer_.Url("/ping")},
        {"refused connection", fmt::format("http://127.0.0.1:{}/ping", TestPeers::ClosedLoopbackPort())},
        {"not an address", "no such address"},
        {"empty address", ""},
    };
    for (const auto& c : cases) {
        // The peer is shared by all the rows, so requests left from an earlier one would spoil the
        // count at the end of the loop.
        peer_.ClearRequests();
        Platform::LogCapture log;
        auto probe = Probe(c.url);
        probe->StartPing();
        // One frame per sample: the failure itself, then one more each frame.
        for (int frame = 0; frame < 5; ++frame) {
            // Checked before each frame, so the probe may be done after the fifth sample and no
            // sooner.
            EXPECT_FALSE(probe->IsDone) << c.name;
            Frame(*probe);
            EXPECT_EQ(probe->Times.size(), static_cast<std::size_t>(frame + 1)) << c.name;
        }
        EXPECT_TRUE(probe->IsDone) << c.name;
        EXPECT_EQ(probe->Times, std::vector<double>(5, ServerPing::FailedSampleMs)) << c.name;
        EXPECT_DOUBLE_EQ(probe->PingTime, ServerPing::FailedSampleMs) << c.name;
        EXPECT_FALSE(log.Contains("ping done")) << c.name;
        // Only the first row is aimed at this peer. For the others its request count would say
        // nothing about the probe.
        if (c.url == peer_.Url("/ping")) {
            EXPECT_EQ(peer_.RequestCount(), 1u) << c.name;
        }
    }
}

TEST_F(ServerPingTest, HangingServerFailsAfterTheProbeTimeOut) {
    // The lambda is called on the spot, so Route receives a finished response and not a handler.
    peer_.Route("GET", "/ping", [] {
        TestPeers::HttpPeerResponse r;
        r.NeverAnswer = true;
        return r;
    }());
    auto probe = Probe(peer_.Url("/ping"));
    probe->Timeout = 300ms;
    // Measured in real time, because the frames that wait for the transfer have zero length and
    // leave the manual clock where it was.
    const auto started = std::chrono::steady_clock::now();
    probe->StartPing();
    // The first frame waits out the whole time-out. The other four add a failed sample each
    // without a request to wait for.
    EXPECT_EQ(RunUntilDone(*probe), 5);
    const auto waited = std::chrono::steady_clock::now() - started;

    ASSERT_TRUE(probe->IsDone);
    EXPECT_EQ(probe->Times, std::vector<double>(5, ServerPing::FailedSampleMs));
    EXPECT_GE(waited, 250ms);  // the transfer's own time-out, not an early give-up
    EXPECT_EQ(peer_.RequestCount(), 1u);
}

TEST_F(ServerPingTest, FailureAfterSomeAnswersStillGivesALatency) {
    // Counts requests across calls of the handler. It is raised before the comparison, so requests
    // 1 to 3 get status 200 and the fourth gets 503.
    std::atomic<int> served{0};
    peer_.Route("GET", "/ping", [&served](const TestPeers::HttpPeerRequest&) {
        return TestPeers::HttpPeerResponse::Text(++served <= 3 ? 200 : 503, "");
    });
    auto probe = Probe(peer_.Url("/ping"));
    probe->StartPing();
    RunUntilDone(*probe);

    ASSERT_TRUE(probe->IsDone);
    ASSERT_EQ(probe->Times.size(), 5u);
    // The fourth request fails, and the fifth sample is then counted as failed without being sent.
    EXPECT_EQ(peer_.RequestCount(), 4u);
    const std::vector<double> expected = {FrameMs, FrameMs, FrameMs, 10000, 10000};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(probe->Times[i], expected[i], 1e-6) << i;
    // One of the two failures is dropped as the slowest: (10000 + 150) / 4 = 2537.5 ms.
    EXPECT_NEAR(probe->PingTime, (10000 + 3 * FrameMs) / 4, 1e-6);
    EXPECT_LT(probe->PingTime, ServerPing::FailedSampleMs);  // still eligible
}

TEST_F(ServerPingTest, ChecksBeforeTheStartAndAfterTheEndChangeNothing) {
    peer_.Route("GET", "/ping", TestPeers::HttpPeerResponse::Text(200, "ok"));
    auto probe = Probe(peer_.Url("/ping"));
    // Time passes before StartPing, so a check that counted unstarted time as a sample would show
    // up here.
    engine_->Step(FrameSeconds);
    probe->CheckProgress();
    EXPECT_TRUE(probe->Times.empty());
    EXPECT_FALSE(probe->IsDone);
    EXPECT_EQ(probe->PingTime, 0.0);

    probe->StartPing();
    RunUntilDone(*probe);
    ASSERT_TRUE(probe->IsDone);
    // Copies, because the frames below could change the probe's own fields.
    const auto times = probe->Times;
    const double latency = probe->PingTime;
    for (int i = 0; i < 5; ++i)
        Frame(*probe);
    EXPECT_EQ(probe->Times, times);
    EXPECT_EQ(probe->PingTime, latency);
    EXPECT_EQ(peer_.RequestCount(), 5u);
}

TEST_F(ServerPingTest, RestartTakesAFreshSetOfSamples) {
    peer_.Route("GET", "/ping", TestPeers::HttpPeerResponse::Text(200, "ok"));
    auto probe = Probe(peer_.Url("/ping"));
    probe->StartPing();
    RunUntilDone(*probe);
    ASSERT_TRUE(probe->IsDone);

    probe->StartPing();
    // No frame has run since StartPing, so the old samples, the latency and the done flag must be
    // cleared by the call itself.
    EXPECT_FALSE(probe->IsDone);
    EXPECT_TRUE(probe->Times.empty());
    EXPECT_EQ(probe->PingTime, 0.0);
    RunUntilDone(*probe);
    EXPECT_TRUE(probe->IsDone);
    EXPECT_EQ(probe->Times.size(), 5u);
    // Five requests from the first run and five from the second.
    EXPECT_EQ(peer_.RequestCount(), 10u);
}

TEST_F(ServerPingTest, DroppedProbeStopsItsRequest) {
    TestPeers::HttpPeerResponse silent;
    silent.NeverAnswer = true;
    peer_.Route("GET", "/ping", silent);
    auto probe = Probe(peer_.Url("/ping"));
    probe->StartPing();
    engine_->Step(FrameSeconds);
    // Proves that a request is under way. Without this the zero after the reset could mean that
    // nothing had ever been sent.
    ASSERT_EQ(http_->ActiveCount(), 1u);
    // This copy keeps the operation readable after the probe that started it is gone.
    const auto operation = probe->Operation;
    // No frame runs between the reset and the checks, so the request has to be aborted while the
    // probe is being destroyed.
    probe.reset();
    EXPECT_EQ(http_->ActiveCount(), 0u);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(operation->Result().Aborted);
}

}  // namespace
