// The WebSocket against peers that misbehave: silence, ignored closes, protocol violations, oversized
// messages, and addresses that carry a secret. Deadlines are the network thread's own, so each test sets
// them small and waits in real time for a fraction of a second.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "peers/GameServerPeer.h"
#include "peers/RawPeer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/net/NetSettings.h"
#include "platform/net/WebSocket.h"
#include "tests/support/Frames.h"

namespace {

using namespace std::chrono_literals;
using Platform::Net::NetSettings;
using Platform::Net::WebSocket;
using Platform::Net::WebSocketState;
using TestPeers::OpenSocketCount;
using TestPeers::RawPeer;
using TestPeers::ThreadCount;
using TestSupport::FramesUntil;
using TestSupport::Within;
namespace RawScripts = TestPeers::RawScripts;

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.rfind(prefix, 0) == 0;
}

class WebSocketHardeningTest : public ::testing::Test {
protected:
    WebSocketHardeningTest() {
        Settings().WebSocketHandshakeTimeout = 150ms;
        Settings().WebSocketCloseTimeout = 150ms;
    }

    static NetSettings& Settings() { return NetSettings::Current(); }

    // Every main-thread report of a connection, in order, as "open", "error:<text>" or "close:<code>".
    WebSocket& Make(const std::string& url, std::vector<std::string>& events) {
        sockets.push_back(std::make_unique<WebSocket>(url));
        WebSocket& ws = *sockets.back();
        ws.OnOpen = [&events] { events.push_back("open"); };
        ws.OnError = [&events](std::string text) { events.push_back("error:" + text); };
        ws.OnClose = [&events](std::uint16_t code, std::string) {
            events.push_back("close:" + std::to_string(code));
        };
        return ws;
    }
    WebSocket& Make(const std::string& url) { return Make(url, events); }

    static bool Ended(const std::vector<std::string>& e) {
        return !e.empty() && (StartsWith(e.back(), "error:") || StartsWith(e.back(), "close:"));
    }
    // Connects and waits for the open (a peer that misbehaves at once may have ended it already); fails
    // the test if anything else comes first.
    WebSocket& Open(const std::string& url, std::vector<std::string>& e) {
        WebSocket& ws = Make(url, e);
        ws.Connect();
        EXPECT_TRUE(FramesUntil([&] { return !e.empty(); }));
        EXPECT_EQ(e.empty() ? "" : e.front(), "open");
        return ws;
    }
    WebSocket& Open(const std::string& url) { return Open(url, events); }
    // Gives an ended connection the chance to report anything more; nothing should come.
    static void PumpAWhile() { TestSupport::FramesAWhile(200ms); }

    // Declared first: the settings and the main-thread queue are this engine's, and it outlives the
    // connections.
    Platform::EngineScope engine;
    std::vector<std::string> events;
    std::vector<std::unique_ptr<WebSocket>> sockets;
};

TEST_F(WebSocketHardeningTest, AnUnansweredHandshakeFailsAtItsDeadline) {
    RawPeer peer(RawScripts::Silent());
    WebSocket& ws = Make(peer.WsUrl());
    ws.Connect();
    ASSERT_TRUE(FramesUntil([&] { return Ended(events); }, Within(2s)));
    PumpAWhile();
    ASSERT_EQ(events.size(), 1u) << ::testing::PrintToString(events);
    EXPECT_TRUE(StartsWith(events[0], "error:handshake failed: ")) << events[0];
    EXPECT_EQ(ws.GetState(), WebSocketState::Closed);
    EXPECT_TRUE(peer.WaitForEnded(1)) << "the socket outlived the deadline";
}

TEST_F(WebSocketHardeningTest, AnUnansweredCloseFailsAtItsDeadline) {
    RawPeer peer(RawScripts::UpgradeThenSilent());
    WebSocket& ws = Open(peer.WsUrl());
    ws.Close(4000, "bye");
    EXPECT_NE(ws.GetState(), WebSocketState::Open);
    ASSERT_TRUE(FramesUntil([&] { return Ended(events); }, Within(2s)));
    PumpAWhile();
    ASSERT_EQ(events.size(), 2u) << ::testing::PrintToString(events);
    EXPECT_TRUE(StartsWith(events[1], "error:close failed: ")) << events[1];
    EXPECT_EQ(ws.GetState(), WebSocketState::Closed);
    ASSERT_TRUE(peer.WaitForEnded(1));
    EXPECT_EQ(TestPeers::FirstCloseCode(peer.Received(0)), 4000);
}

TEST_F(WebSocketHardeningTest, ReplacedConnectionsToAServerThatIgnoresClosesLeaveNothingBehind) {
    RawPeer peer(RawScripts::UpgradeThenSilent());
    const std::size_t threads = ThreadCount();
    const std::size_t socketsBefore = OpenSocketCount();
    // As the socket client replaces a connection: close the old one, open the next, keep the old object
    // until it reports its end.
    constexpr int Connections = 20;
    std::vector<std::vector<std::string>> reports(Connections);
    for (int i = 0; i < Connections; ++i)
        Open(peer.WsUrl(), reports[i]).Close();
    ASSERT_TRUE(FramesUntil([&] {
        for (const auto& r : reports)
            if (!Ended(r))
                return false;
        return true;
    }));
    for (const auto& r : reports) {
        ASSERT_EQ(r.size(), 2u) << ::testing::PrintToString(r);
        EXPECT_TRUE(StartsWith(r[1], "error:close failed: ")) << r[1];
    }
    // The objects still exist; their links and network threads must already be gone.
    EXPECT_TRUE(peer.WaitForEnded(Connections));
    EXPECT_TRUE(FramesUntil([&] { return ThreadCount() <= threads && OpenSocketCount() <= socketsBefore; }))
        << ThreadCount() << " threads (" << threads << " before), " << OpenSocketCount() << " sockets ("
        << socketsBefore << " before)";
}

struct ViolationCase {
    const char* Name;
    std::string Frame;
    std::uint16_t CloseCode;  // what the client answers with
};

TEST_F(WebSocketHardeningTest, AProtocolViolationEndsTheConnectionAtOnce) {
    // The report comes at once; the link then waits this long for the peer to drop TCP first.
    Settings().WebSocketCloseTimeout = 400ms;
    Settings().WebSocketMaxMessageBytes = 64;
    using TestPeers::RawWebSocketFrame;
    const std::vector<ViolationCase> cases = {
        {"invalid UTF-8 text", RawWebSocketFrame(0x81, "ok\xC3\x28"), 1007},
        {"close code that may not be sent", RawWebSocketFrame(0x88, std::string("\x03\xE7", 2)), 1002},
        {"masked server frame", RawWebSocketFrame(0x82, "abc", true), 1002},
        {"reserved bit without an extension", RawWebSocketFrame(0xC2, "abc"), 1002},
        {"message over the limit", RawWebSocketFrame(0x82, std::string(100, 'x')), 1009},
        {"message over the limit in fragments",
         RawWebSocketFrame(0x02, std::string(40, 'x')) + RawWebSocketFrame(0x80, std::string(40, 'x')), 1009},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The peer never drops TCP and never answers the close.
        RawPeer peer(RawScripts::UpgradeThenSend(c.Frame));
        std::vector<std::string> e;
        WebSocket& ws = Open(peer.WsUrl(), e);
        ASSERT_TRUE(FramesUntil([&] { return Ended(e); }, Within(3s)));
        EXPECT_EQ(ws.GetState(), WebSocketState::Closed);
        EXPECT_EQ(peer.EndedCount(), 0u) << "reported only when the link ended";
        PumpAWhile();
        ASSERT_EQ(e.size(), 2u) << ::testing::PrintToString(e);
        EXPECT_TRUE(StartsWith(e[1], "error:read failed: ")) << e[1];
        ASSERT_TRUE(peer.WaitForEnded(1, 3s)) << "the link outlived the close deadline";
        EXPECT_EQ(TestPeers::FirstCloseCode(peer.Received(0)), c.CloseCode);
        sockets.clear();
    }
}

TEST_F(WebSocketHardeningTest, TheDefaultMessageLimitIsFourMebibytes) {
    EXPECT_EQ(NetSettings{}.WebSocketMaxMessageBytes, std::size_t{4} * 1024 * 1024);
    TestPeers::GameServerPeer peer;
    constexpr std::size_t Limit = std::size_t{4} * 1024 * 1024;
    for (const std::size_t size : {Limit, Limit + 1}) {
        SCOPED_TRACE(size);
        std::vector<std::string> e;
        std::atomic<std::size_t> received{0};
        WebSocket& ws = Make(peer.Url(), e);
        ws.OnMessage = [&received](std::vector<std::uint8_t> bytes) { received = bytes.size(); };
        ws.Connect();
        ASSERT_TRUE(FramesUntil([&] { return !e.empty(); }));
        ASSERT_TRUE(peer.WaitForConnections(sockets.size()));
        peer.SendBinary(TestPeers::Bytes(size, 0x5A));
        if (size == Limit) {
            ASSERT_TRUE(FramesUntil([&] { return received == size || Ended(e); }));
            EXPECT_EQ(e, std::vector<std::string>{"open"});
        } else {
            ASSERT_TRUE(FramesUntil([&] { return Ended(e); }));
            EXPECT_EQ(received, 0u);
            ASSERT_EQ(e.size(), 2u);
            EXPECT_TRUE(StartsWith(e[1], "error:read failed: ")) << e[1];
            ASSERT_TRUE(peer.WaitForClientCloses(1));
            EXPECT_EQ(peer.ClientCloses().back().Code, 1009);
        }
    }
}

TEST_F(WebSocketHardeningTest, AnIdleTimeoutPingsOnceThenFails) {
    Settings().WebSocketIdleTimeout = 200ms;
    RawPeer peer(RawScripts::UpgradeThenSilent());
    WebSocket& ws = Open(peer.WsUrl());
    ASSERT_TRUE(FramesUntil([&] { return Ended(events); }, Within(2s)));
    ASSERT_EQ(events.size(), 2u) << ::testing::PrintToString(events);
    EXPECT_TRUE(StartsWith(events[1], "error:read failed: ")) << events[1];
    EXPECT_EQ(ws.GetState(), WebSocketState::Closed);
    ASSERT_TRUE(peer.WaitForEnded(1));
    const std::string sent = peer.Received(0);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(static_cast<unsigned char>(sent[0]), 0x89u) << "a ping first";
}

TEST_F(WebSocketHardeningTest, ARefusedAddressLeavesItsSecretOutOfEveryLineAndError) {
    Platform::LogCapture capture;
    for (const std::string url : {"ws://user:s3cret@127.0.0.1:9/ws", "wss://user:s3cret@host/ws",
                                  "http://user:s3cret@host/ws", "ws://s3cret@[::1]:9/ws"}) {
        SCOPED_TRACE(url);
        events.clear();
        Make(url).Connect();
        ASSERT_TRUE(FramesUntil([&] { return Ended(events); }));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_TRUE(StartsWith(events[0], "error:")) << events[0];
        EXPECT_EQ(events[0].find("s3cret"), std::string::npos) << events[0];
        EXPECT_NE(events[0].find("***@"), std::string::npos) << events[0];
    }
    for (const auto& line : capture.Lines())
        EXPECT_EQ(line.Text.find("s3cret"), std::string::npos) << line.Text;
}

}  // namespace

namespace {

// The goodbye at the end of the program blocks only as long as it must: not at all for a connection that
// never started or has ended, not past the close deadline for a peer that never answers, and never for
// a handshake still under way (abandoned at once). The silent peer still gets the close frame.
TEST_F(WebSocketHardeningTest, CloseAndWaitBlocksNoLongerThanTheCloseDeadline) {
    struct Case {
        const char* Name;
        std::function<RawPeer::Script()> Script;
        std::string Stage;  // "unstarted", "connecting", "open" or "ended"
        std::chrono::milliseconds AtLeast, AtMost;
        std::uint16_t PeerSees;  // the close code the peer received; 0: none
    };
    const std::vector<Case> cases = {
        {"never connected", RawScripts::UpgradeThenSilent, "unstarted", 0ms, 50ms, 0},
        {"handshake unanswered", RawScripts::Silent, "connecting", 0ms, 100ms, 0},
        {"open, close unanswered", RawScripts::UpgradeThenSilent, "open", 140ms, 600ms, 4000},
        {"already ended", RawScripts::UpgradeThenSilent, "ended", 0ms, 50ms, 1000},
    };
    std::list<std::vector<std::string>> journals;  // each outlives its connection's late reports
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        RawPeer peer(c.Script());
        std::vector<std::string>& e = journals.emplace_back();
        WebSocket& ws =
            c.Stage == "open" || c.Stage == "ended" ? Open(peer.WsUrl(), e) : Make(peer.WsUrl(), e);
        if (c.Stage == "connecting")
            ws.Connect();
        if (c.Stage == "ended") {
            ws.Close();
            ASSERT_TRUE(FramesUntil([&] { return Ended(e); }, Within(2s)));
        }
        const auto started = std::chrono::steady_clock::now();
        ws.CloseAndWait(4000, "bye");
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_GE(took, c.AtLeast);
        EXPECT_LE(took, c.AtMost);
        EXPECT_EQ(ws.GetState(), WebSocketState::Closed);
        if (c.PeerSees != 0) {
            ASSERT_TRUE(peer.WaitForEnded(1));
            EXPECT_EQ(TestPeers::FirstCloseCode(peer.Received(0)), c.PeerSees);
        }
    }
}

}  // namespace
