// The socket client against servers that never answer, and an address that carries a secret: every
// connection ends with its error and one disconnect, and leaves no socket or thread behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "backend/net/SocketClient.h"
#include "peers/RawPeer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/net/NetSettings.h"

namespace {

using namespace std::chrono_literals;
using Backend::Net::SocketClient;
using TestPeers::RawPeer;
namespace RawScripts = TestPeers::RawScripts;

// Puts a socket client on a bare game object and writes its three events into one journal, so
// tests can check both their number and their order.
class SocketClientHardeningTest : public ::testing::Test {
protected:
    SocketClientHardeningTest() {
        auto& settings = Platform::Net::NetSettings::Current();
        // Both limits are shortened before the client exists, so a test against a silent server
        // takes fractions of a second.
        settings.WebSocketHandshakeTimeout = 150ms;
        settings.WebSocketCloseTimeout = 150ms;
        client = &Platform::GameObject::Create("Backend").AddComponent<SocketClient>();
        subs += client->OnConnected.Subscribe([this] { journal.push_back("connected"); });
        subs += client->OnDisconnected.Subscribe([this] { journal.push_back("disconnected"); });
        subs += client->OnError.Subscribe([this](const std::string& r) { journal.push_back("error:" + r); });
    }

    // Runs frames on the manual clock until done holds or real time runs out (the network is real).
    bool FramesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // The condition is tested before the deadline, so one that holds at the last moment still
        // counts. A condition that is always false simply runs frames for the given time, which
        // the tests use to catch events that come too late or twice.
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            engine->Step(1.0 / 30.0);
        }
        return true;
    }
    // Counts journal entries by their beginning, so "error:" matches any reason.
    std::size_t Count(std::string_view prefix) const {
        return static_cast<std::size_t>(std::count_if(
            journal.begin(), journal.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }

    // The engine comes first and is destroyed last. The subscriptions come after the journal, so
    // they go while the journal their handlers write to still exists.
    Platform::EngineScope engine;
    std::vector<std::string> journal;
    Platform::Subscriptions subs;
    SocketClient* client = nullptr;
};

TEST_F(SocketClientHardeningTest, AnUnansweredHandshakeEndsWithOneErrorAndOneDisconnect) {
    RawPeer peer(RawScripts::Silent());
    client->Connect(peer.WsUrl());
    ASSERT_TRUE(FramesUntil([&] { return Count("disconnected") > 0; }));
    // Another 200 ms of frames after the disconnect, longer than either limit, so a second error
    // or disconnect would still be caught by the count.
    FramesUntil([] { return false; }, 200ms);
    ASSERT_EQ(journal.size(), 2u) << ::testing::PrintToString(journal);
    EXPECT_EQ(journal[0].rfind("error:handshake failed: ", 0), 0u) << journal[0];
    EXPECT_EQ(journal[1], "disconnected");
    EXPECT_FALSE(client->IsConnected());
}

// The goodbye at quit waits for the server's answer, but a server that never answers holds the end of
// the game for no longer than the close deadline.
TEST_F(SocketClientHardeningTest, TheGoodbyeToAServerThatNeverAnswersEndsAtTheCloseDeadline) {
    RawPeer peer(RawScripts::UpgradeThenSilent());
    client->Connect(peer.WsUrl());
    ASSERT_TRUE(FramesUntil([&] { return Count("connected") == 1; }));
    // The clock is started before the destruction, because the wait for the server's answer takes
    // place inside the frame that follows.
    const auto started = std::chrono::steady_clock::now();
    Platform::Destroy(client->GetGameObject());
    engine->Step(1.0 / 30.0);
    const auto took = std::chrono::steady_clock::now() - started;
    // The limit is 150 ms. The lower bound allows for coarse timing, and the upper one only has to
    // rule out an open-ended wait.
    EXPECT_GE(took, 100ms) << "did not wait for an answer";
    EXPECT_LT(took, 1s);
    ASSERT_TRUE(peer.WaitForEnded(1));
    EXPECT_EQ(TestPeers::FirstCloseCode(peer.Received(0)), 1000);
    // The owner of the connection is gone, so its end is not reported: no error and no disconnect
    // follow.
    EXPECT_EQ(journal, std::vector<std::string>{"connected"});
}

TEST_F(SocketClientHardeningTest, ReconnectsToAServerThatNeverAnswersTheCloseLeaveNothingBehind) {
    RawPeer peer(RawScripts::UpgradeThenSilent());
    // Taken with the peer already running, so that its own thread and socket are part of the
    // baseline.
    const std::size_t threads = TestPeers::ThreadCount();
    const std::size_t sockets = TestPeers::OpenSocketCount();
    constexpr std::size_t Reconnects = 20;
    // Runs 21 times: one first connection and 20 that each replace the one before. That is why 21
    // ends are expected below.
    for (std::size_t i = 0; i <= Reconnects; ++i) {
        client->Connect(peer.WsUrl());
        ASSERT_TRUE(FramesUntil([&] { return Count("connected") == i + 1; }));
    }
    client->Disconnect();
    // Each replaced connection and the last one end with their error and one disconnect each.
    ASSERT_TRUE(FramesUntil([&] { return Count("disconnected") == Reconnects + 1; }));
    FramesUntil([] { return false; }, 200ms);
    EXPECT_EQ(Count("error:close failed: "), Reconnects + 1) << ::testing::PrintToString(journal);
    EXPECT_EQ(Count("disconnected"), Reconnects + 1);
    EXPECT_FALSE(client->IsConnected());
    EXPECT_TRUE(peer.WaitForEnded(Reconnects + 1));
    // Polled, because threads and sockets may go a little after the last event. Fewer than before
    // is accepted as well.
    EXPECT_TRUE(FramesUntil([&] {
        return TestPeers::ThreadCount() <= threads && TestPeers::OpenSocketCount() <= sockets;
    })) << TestPeers::ThreadCount()
        << " threads (" << threads << " before), " << TestPeers::OpenSocketCount() << " sockets (" << sockets
        << " before)";
}

TEST_F(SocketClientHardeningTest, ARefusedAddressKeepsItsPasswordOutOfTheLog) {
    Platform::LogCapture log;
    // The address has a user name and password before the host, and the client has to refuse it
    // without repeating them.
    client->Connect("ws://player:hunter2@127.0.0.1:9/ws");
    ASSERT_TRUE(FramesUntil([&] { return Count("disconnected") > 0; }));
    ASSERT_EQ(Count("error:"), 1u);
    const auto lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        EXPECT_EQ(line.Text.find("hunter2"), std::string::npos) << line.Text;
        EXPECT_EQ(line.Text.find("player:"), std::string::npos) << line.Text;
    }
    // The attempt is still logged, with the user part replaced by "***", so host, port and path
    // remain readable.
    EXPECT_TRUE(log.Contains("[WS] connect to url ws://***@127.0.0.1:9/ws"));
    // The error text passed to subscribers must not carry the password either.
    for (const auto& e : journal)
        EXPECT_EQ(e.find("hunter2"), std::string::npos) << e;
}

}  // namespace
