/*
 * Checks a WebSocket client in two parts: address parsing and state names run as plain tables,
 * connection behaviour runs against a loopback peer. In the second part a recorder is bound to the
 * client, the test connects and then runs frames until the recorder shows the outcome, because
 * open, text, error and close reports have to arrive on the main thread. Binary messages come in
 * on the network thread, so tests read them through a locked copy. What the peer saw is waited for
 * separately, since the two ends learn of an event at different moments.
 */
#include "platform/net/WebSocket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "peers/GameServerPeer.h"
#include "platform/engine/MainThread.h"
#include "tests/support/Frames.h"

namespace {

using Platform::Net::WebSocket;
using Platform::Net::WebSocketAddress;
using Platform::Net::WebSocketState;
using TestPeers::Bytes;
using TestPeers::GameServerPeer;
using TestSupport::FramesAWhile;
using TestSupport::FramesUntil;

// ---- addresses -----------------------------------------------------------------------------------

struct GoodAddress {
    const char* Url;
    const char* Host;
    std::uint16_t Port;
    const char* Target;
    const char* HostHeader;
};

TEST(WebSocketAddressTest, ParsesPlainAddresses) {
    const std::vector<GoodAddress> cases = {
        {"ws://127.0.0.1:8080/ws", "127.0.0.1", 8080, "/ws", "127.0.0.1:8080"},
        {"ws://game.example:65535/ws", "game.example", 65535, "/ws", "game.example:65535"},
        {"WS://host:1/a/b?x=1", "host", 1, "/a/b?x=1", "host:1"},
        {"ws://host", "host", 80, "/", "host"},
        {"ws://host:80", "host", 80, "/", "host"},
        {"ws://host?x=1", "host", 80, "/?x=1", "host"},
        {"ws://host:81/p#frag", "host", 81, "/p", "host:81"},
        {"ws://[::1]:9000/ws", "::1", 9000, "/ws", "[::1]:9000"},
        {"ws://[fe80::1:2]/", "fe80::1:2", 80, "/", "[fe80::1:2]"},
        {"ws://[::ffff:127.0.0.1]:7/ws", "::ffff:127.0.0.1", 7, "/ws", "[::ffff:127.0.0.1]:7"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto a = WebSocketAddress::Parse(c.Url, &error);
        ASSERT_TRUE(a.has_value()) << c.Url << ": " << error;
        EXPECT_EQ(a->Host, c.Host) << c.Url;
        EXPECT_EQ(a->Port, c.Port) << c.Url;
        EXPECT_EQ(a->Target, c.Target) << c.Url;
        EXPECT_EQ(a->HostHeader(), c.HostHeader) << c.Url;
    }
}

TEST(WebSocketAddressTest, RejectsWhatItCannotOrMustNotOpen) {
    // The last entry is given its length of 17 so that the string keeps the NUL and the x after
    // it; built from the literal alone it would end after 15 characters, as a valid address.
    // 4294967297 is 2^32 + 1 and would wrap to port 1, which is in range.
    const std::vector<std::string> cases = {
        "",
        "127.0.0.1:8080/ws",
        "http://127.0.0.1:8080/ws",
        "wss://127.0.0.1:8080/ws",
        "ws://",
        "ws://:8080/ws",
        "ws://host:/ws",
        "ws://host:0/ws",
        "ws://host:65536/ws",
        "ws://host:4294967297/ws",  // would wrap a 32-bit accumulator
        "ws://host:80a/ws",
        "ws://host:-1/ws",
        "ws://user@host:80/ws",
        "ws://[::1/ws",
        "ws://[]:80/ws",
        "ws://[not-ipv6]:80/ws",
        "ws://[::1]x:80/ws",
        "ws://ho]st:80/ws",
        "ws://host:80/ws\r\nX-Injected: 1",
        "ws://host:80/w s",
        std::string("ws://host:80/ws\0x", 17),
    };
    for (const auto& url : cases) {
        // Declared inside the loop, so text left by an earlier case can't satisfy the check for a
        // message.
        std::string error;
        EXPECT_FALSE(WebSocketAddress::Parse(url, &error).has_value()) << url;
        EXPECT_FALSE(error.empty()) << url;
    }
}

TEST(WebSocketStateTest, Names) {
    const std::vector<std::pair<WebSocketState, const char*>> cases = {
        {WebSocketState::Connecting, "Connecting"}, {WebSocketState::Open, "Open"},
        {WebSocketState::Closing, "Closing"},       {WebSocketState::Closed, "Closed"},
        {WebSocketState::Unknown, "Unknown"},
    };
    for (const auto& [state, name] : cases)
        EXPECT_EQ(Platform::Net::WebSocketStateName(state), name);
}

// ---- over the loopback peer ----------------------------------------------------------------------

// What one connection reported. Main-thread callbacks go to `Events`; binary messages arrive on the
// network thread and are kept under a lock.
struct Recorder {
    // Has no lock, as it is written by callbacks expected on the main thread; OffMainThread shows
    // when that fails.
    std::vector<std::string> Events;
    bool OffMainThread = false;  // a main-thread callback ran elsewhere

    std::mutex Mutex;
    std::vector<Bytes> Binary;
    bool BinaryOnMainThread = false;

    // Taken when the recorder is built, which therefore has to happen on the main thread.
    std::thread::id Main = std::this_thread::get_id();

    // The callbacks capture a pointer to this recorder, so it has to outlive the socket.
    void Bind(WebSocket& ws) {
        ws.OnOpen = [this] { Note("open"); };
        ws.OnTextMessage = [this](std::string text) { Note("text:" + text); };
        ws.OnError = [this](std::string reason) { Note("error:" + reason); };
        ws.OnClose = [this](std::uint16_t code, std::string reason) {
            Note("close:" + std::to_string(code) + ":" + reason);
        };
        ws.OnMessage = [this](Bytes bytes) {
            std::lock_guard lock(Mutex);
            if (std::this_thread::get_id() == Main)
                BinaryOnMainThread = true;
            Binary.push_back(std::move(bytes));
        };
    }

    void Note(std::string event) {
        if (std::this_thread::get_id() != Main)
            OffMainThread = true;
        Events.push_back(std::move(event));
    }

    // rfind with position 0 tests only the start of the string, so "close:" matches
    // "close:1000:bye" whatever code and reason follow.
    std::size_t Count(std::string_view prefix) const {
        return static_cast<std::size_t>(std::count_if(
            Events.begin(), Events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }
    bool Ended() const { return Count("error:") + Count("close:") > 0; }

    // The copy is made before the lock is released, so callers can compare it while the network
    // thread goes on adding.
    std::vector<Bytes> BinarySnapshot() {
        std::lock_guard lock(Mutex);
        return Binary;
    }
};

class WebSocketPeerTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::MainThread::Queue().Clear(); }
    // The client goes first, so that what it posted up to its end is cleared as well and can't run
    // in a later test.
    void TearDown() override {
        ws.reset();
        Platform::MainThread::Queue().Clear();
    }

    // Replaces the client but keeps the recorder with its events, so a test that loops clears them
    // itself. Connecting is left to the caller, who may want to send first.
    WebSocket& Make(const std::string& url) {
        ws = std::make_unique<WebSocket>(url);
        rec.Bind(*ws);
        return *ws;
    }
    // Open on both ends: the client has reported it and the peer has registered the connection, so
    // peer commands address it.
    void OpenToPeer() {
        // Read before connecting, so the wait below is for one connection more than there were,
        // and a test may call this repeatedly.
        const auto accepted = peer.ConnectionCount();
        Make(peer.Url()).Connect();
        ASSERT_TRUE(FramesUntil([&] { return rec.Count("open") == 1 || rec.Ended(); }));
        // An exact match, so the recorder must hold no events on entry; if the connection failed,
        // the output shows its error.
        ASSERT_EQ(rec.Events, std::vector<std::string>{"open"});
        ASSERT_EQ(ws->GetState(), WebSocketState::Open);
        ASSERT_TRUE(peer.WaitForConnections(accepted + 1));
    }

    // Members are destroyed in reverse order: the client before the recorder its callbacks point
    // to, and both before the peer.
    GameServerPeer peer;
    Recorder rec;
    std::unique_ptr<WebSocket> ws;
};

TEST_F(WebSocketPeerTest, OpensToThePeerOnItsPath) {
    Make(peer.Url());
    EXPECT_EQ(ws->GetState(), WebSocketState::Closed);
    ws->Connect();
    // Only Closed is ruled out, so the check holds whether the handshake is still running or
    // already done.
    EXPECT_NE(ws->GetState(), WebSocketState::Closed);
    ASSERT_TRUE(FramesUntil([&] { return rec.Ended() || rec.Count("open") == 1; }));
    EXPECT_EQ(rec.Events, std::vector<std::string>{"open"});
    EXPECT_EQ(ws->GetState(), WebSocketState::Open);
    EXPECT_FALSE(rec.OffMainThread);
    ASSERT_TRUE(peer.WaitForConnections(1));
    EXPECT_EQ(peer.Targets(), std::vector<std::string>{"/ws"});
}

TEST_F(WebSocketPeerTest, BinaryTravelsBothWaysInOrder) {
    OpenToPeer();
    // The empty frame has to survive as a message of its own; comparing the full lists checks
    // boundaries, content and order together.
    const std::vector<Bytes> out = {
        {0x09, 0x02, 0x08, 0x01},
        {},
        Bytes(200000, 0xAB),  // larger than any single socket read
        {0x00},
    };
    for (const auto& f : out)
        ws->Send(f);
    ASSERT_TRUE(peer.WaitForFrames(out.size()));
    EXPECT_EQ(peer.Frames(), out);

    const std::vector<Bytes> in = {{0x90, 0x01}, {}, Bytes(70000, 0x5A), {0xFF, 0xFF, 0x00}};
    for (const auto& f : in)
        peer.SendBinary(f);
    ASSERT_TRUE(FramesUntil([&] { return rec.BinarySnapshot().size() >= in.size(); }));
    EXPECT_EQ(rec.BinarySnapshot(), in);
    // BinarySnapshot takes this same non-recursive mutex, so it can't be called from here on in
    // the test.
    std::lock_guard lock(rec.Mutex);
    EXPECT_FALSE(rec.BinaryOnMainThread);
}

TEST_F(WebSocketPeerTest, TextFramesNeverReachTheBinaryCallback) {
    OpenToPeer();
    peer.SendText("hello");
    peer.SendBinary({0x01, 0x02});
    // Waits for both, because text passes through the main thread and binary doesn't, so either
    // may show up first.
    ASSERT_TRUE(FramesUntil([&] { return !rec.BinarySnapshot().empty() && rec.Count("text:") == 1; }));
    EXPECT_EQ(rec.BinarySnapshot(), (std::vector<Bytes>{{0x01, 0x02}}));
    EXPECT_EQ(rec.Events, (std::vector<std::string>{"open", "text:hello"}));
    EXPECT_EQ(ws->GetState(), WebSocketState::Open);
}

struct CloseCase {
    const char* Name;
    bool ByPeer;
    std::uint16_t Code;
    std::string Reason;
    std::uint16_t ExpectedCode;  // what the client reports and, for a client close, what the peer got
    std::string ExpectedReason;
};

TEST_F(WebSocketPeerTest, CloseReportsCodeAndReasonInBothDirections) {
    const std::string longReason = std::string(120, 'x') + "\xC3\xA9\xC3\xA9";  // 124 bytes, 2-byte chars
    // 1006 may not be sent in a close frame, so 1000 goes out instead, with the reason kept. A
    // close frame holds 125 bytes, 2 of them the code, which leaves 123: the 124-byte reason would
    // be cut inside its last character, so that character goes whole and 122 bytes remain.
    const std::vector<CloseCase> cases = {
        {"client normal", false, 1000, "bye", 1000, "bye"},
        {"client app code", false, 4000, "leaving", 4000, "leaving"},
        {"client empty reason", false, 1001, "", 1001, ""},
        {"client reserved code", false, 1006, "x", 1000, "x"},
        {"client long reason", false, 4001, longReason, 4001, std::string(120, 'x') + "\xC3\xA9"},
        {"peer normal", true, 1000, "", 1000, ""},
        {"peer app code", true, 4002, "server shutting down", 4002, "server shutting down"},
        {"peer going away", true, 1001, "restart", 1001, "restart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        rec.Events.clear();
        // The peer's counts run on over the cases, so the waits below are for one more than was
        // found here.
        const auto endedBefore = peer.EndedCount();
        const auto closesBefore = peer.ClientCloses().size();
        OpenToPeer();
        if (c.ByPeer) {
            peer.Close(c.Code, c.Reason);
        } else {
            ws->Close(c.Code, c.Reason);
            EXPECT_NE(ws->GetState(), WebSocketState::Open);  // Closing, or already Closed
        }
        ASSERT_TRUE(FramesUntil([&] { return rec.Ended(); }));
        const std::string expected = "close:" + std::to_string(c.ExpectedCode) + ":" + c.ExpectedReason;
        EXPECT_EQ(rec.Events, (std::vector<std::string>{"open", expected}));
        EXPECT_EQ(ws->GetState(), WebSocketState::Closed);
        ASSERT_TRUE(peer.WaitForEnded(endedBefore + 1));
        if (!c.ByPeer) {
            ASSERT_TRUE(peer.WaitForClientCloses(closesBefore + 1));
            EXPECT_EQ(peer.ClientCloses().back().Code, c.ExpectedCode);
            EXPECT_EQ(peer.ClientCloses().back().Reason, c.ExpectedReason);
        }
        ws.reset();
    }
}

TEST_F(WebSocketPeerTest, ClosedPortReportsOneErrorAndNoClose) {
    std::string url;
    {
        // A peer that is started and destroyed leaves an address on which nothing listens any
        // more.
        GameServerPeer gone;
        url = gone.Url();
    }
    Make(url).Connect();
    ASSERT_TRUE(FramesUntil([&] { return rec.Ended(); }));
    // Gives a second report, such as a close after the error, time to arrive before the count is
    // checked.
    FramesAWhile();
    ASSERT_EQ(rec.Events.size(), 1u);
    EXPECT_EQ(rec.Events[0].rfind("error:connect failed: ", 0), 0u) << rec.Events[0];
    EXPECT_EQ(ws->GetState(), WebSocketState::Closed);
    EXPECT_FALSE(rec.OffMainThread);
}

TEST_F(WebSocketPeerTest, DroppedConnectionReportsOneErrorAfterTheFramesBeforeIt) {
    OpenToPeer();
    peer.SendBinary({0x01});
    // The client has to report this as a read error and not as a close, and the frame sent just
    // before must still come through.
    peer.Drop();
    ASSERT_TRUE(FramesUntil([&] { return rec.Ended(); }));
    FramesAWhile();
    ASSERT_EQ(rec.Events.size(), 2u);
    EXPECT_EQ(rec.Events[1].rfind("error:read failed: ", 0), 0u) << rec.Events[1];
    EXPECT_EQ(rec.BinarySnapshot(), (std::vector<Bytes>{{0x01}}));
    EXPECT_EQ(ws->GetState(), WebSocketState::Closed);
    // Nothing goes out on a connection that has ended.
    ws->Send({0x02});
    ws->Close();
    FramesAWhile();
    EXPECT_EQ(rec.Events.size(), 2u);
    EXPECT_EQ(peer.FrameCount(), 0u);
}

TEST_F(WebSocketPeerTest, UnusableAddressReportsAnErrorOnTheMainThread) {
    for (const std::string url : {"wss://127.0.0.1:1/ws", "ws://127.0.0.1:99999/ws", "not an address"}) {
        SCOPED_TRACE(url);
        rec.Events.clear();
        Make(url).Connect();
        EXPECT_TRUE(rec.Events.empty());  // never synchronously from Connect
        ASSERT_TRUE(FramesUntil([&] { return rec.Ended(); }));
        ASSERT_EQ(rec.Events.size(), 1u);
        EXPECT_EQ(rec.Events[0].rfind("error:", 0), 0u);
        EXPECT_EQ(ws->GetState(), WebSocketState::Closed);
    }
}

TEST_F(WebSocketPeerTest, SendsBeforeOpenAreFlushedInOrderOnOpen) {
    Make(peer.Url());
    // Kept although the state is still Closed, and sent ahead of the later ones once the
    // connection opens.
    ws->Send({0x01});  // before Connect
    ws->Connect();
    ws->Send({0x02});  // while connecting
    ASSERT_TRUE(FramesUntil([&] { return rec.Count("open") == 1 || rec.Ended(); }));
    ws->Send({0x03});
    ASSERT_TRUE(peer.WaitForFrames(3));
    EXPECT_EQ(peer.Frames(), (std::vector<Bytes>{{0x01}, {0x02}, {0x03}}));
}

TEST_F(WebSocketPeerTest, SendsQueuedBeforeCloseGoOutAndLaterOnesAreDropped) {
    OpenToPeer();
    ws->Send({0x01});
    ws->Send({0x02});
    ws->Close(4000, "done");
    ws->Send({0x03});
    ASSERT_TRUE(FramesUntil([&] { return rec.Ended(); }));
    // The close follows the frames on the same connection, so once the peer has it, both frames
    // are in and the list is final.
    ASSERT_TRUE(peer.WaitForClientCloses(1));
    EXPECT_EQ(peer.Frames(), (std::vector<Bytes>{{0x01}, {0x02}}));
    EXPECT_EQ(rec.Events.back(), "close:4000:done");
}

TEST_F(WebSocketPeerTest, CloseWhileConnectingEndsWithOneClose) {
    Make(peer.Url());
    ws->Send({0x01});
    ws->Connect();
    ws->Close(1000, "changed my mind");
    ASSERT_TRUE(FramesUntil([&] { return rec.Ended(); }));
    FramesAWhile();
    // Usually the close overtakes the handshake; on a slow machine the handshake may already be done
    // and the connection reports its open first. Either way it ends exactly once, with the close.
    auto events = rec.Events;
    if (!events.empty() && events.front() == "open")
        events.erase(events.begin());
    EXPECT_EQ(events, std::vector<std::string>{"close:1000:changed my mind"})
        << ::testing::PrintToString(rec.Events);
    EXPECT_EQ(ws->GetState(), WebSocketState::Closed);
}

TEST_F(WebSocketPeerTest, NothingIsDeliveredAfterTheObjectIsDestroyed) {
    OpenToPeer();
    peer.SendText("late");
    peer.Close(4003, "late close");
    // No frames run during this wait, so the text and close reports are still pending when the
    // client is destroyed.
    ASSERT_TRUE(peer.WaitForEnded(1));
    ws.reset();  // whatever was posted meanwhile must now be a no-op
    FramesAWhile();
    EXPECT_EQ(rec.Events, std::vector<std::string>{"open"});
}

TEST_F(WebSocketPeerTest, DestroyingWhileConnectingOrOpenIsClean) {
    // Repeating it lets the destruction fall at different points of the handshake. OpenToPeer's
    // exact match then shows that none of these clients left an event behind.
    for (int i = 0; i < 20; ++i) {
        Make(peer.Url()).Connect();
        ws->Send({0x01});
        ws.reset();
    }
    OpenToPeer();
    peer.SendBinary(Bytes(1000, 0x01));
    ws.reset();
    // A client destroyed early may never have been accepted, so the target is the peer's own count
    // and not 21.
    ASSERT_TRUE(peer.WaitForEnded(peer.ConnectionCount()));
}

}  // namespace
