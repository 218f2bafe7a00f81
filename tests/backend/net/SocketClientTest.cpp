/*
 * Drives the socket client first without a network, by raising records into its own queue, and
 * then against a game server peer in the same process. Incoming and raised frames share that
 * queue, and a frame step drains it, decodes each frame by its number and calls the handlers. The
 * fixture notes connection events, and handled records where a test asks for them, in one journal,
 * so most checks compare the order of its entries. Nothing is handled until the engine steps,
 * which lets tests arrange several events between two frames.
 */
#include "backend/net/SocketClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "backend/common/GameError.h"
#include "backend/common/GameNote.h"
#include "backend/common/Wire.h"
#include "peers/GameServerPeer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "tests/support/Frames.h"

namespace {

using Backend::Common::Data::GameError;
using Backend::Common::Data::GameNote;
using Backend::Net::SocketClient;
using Platform::LogCapture;
using Platform::LogLevel;
using TestPeers::Bytes;
using TestPeers::GameServerPeer;
namespace Wire = Backend::Common::Wire;
using TestSupport::FramesAWhile;
using TestSupport::FramesUntil;
using TestSupport::kFrame;

// A second class under the notice's number.
struct AltNote final : Backend::Common::Data::IMessage {
    // The number is the same as GameNote's, and the text is field 1 in both, so the body of an
    // encoded GameNote also decodes as this class.
    static constexpr std::uint16_t Type = GameNote::Type;
    static constexpr std::string_view FullName = "Tests.AltNote";
    std::uint16_t MessageType() const override { return Type; }
    std::optional<std::string> Text;
    // Lists the encoded fields with their numbers. The number decides what is read from the body,
    // and the name is just a label.
    static constexpr auto Fields() { return std::tuple{Wire::Field(1, &AltNote::Text, "Text")}; }
};

// A record that cannot be encoded: a list element that is missing.
struct BrokenList final : Backend::Common::Data::IMessage {
    static constexpr std::uint16_t Type = 9001;
    static constexpr std::string_view FullName = "Tests.BrokenList";
    std::uint16_t MessageType() const override { return Type; }
    // The braces make a list with one element that is null, not an empty list.
    std::vector<std::shared_ptr<GameNote>> Notes{nullptr};
    static constexpr auto Fields() { return std::tuple{Wire::Field(1, &BrokenList::Notes, "Notes")}; }
};

// Builds a frame as it travels: two bytes of message number, low byte first, then the body. Number
// 401 is 0x0191 and gives 91 01, and 0x0209 gives 09 02.
Bytes Frame(std::uint16_t number, const Bytes& body = {}) {
    Bytes frame;
    frame.reserve(2 + body.size());
    frame.push_back(static_cast<std::uint8_t>(number & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(number >> 8));
    for (auto b : body)
        frame.push_back(b);
    return frame;
}

// Field 1, length-delimited text (short texts only).
Bytes TextBody(const std::string& text) {
    Bytes body;
    // The key of field 1 with a length-delimited value: (1 << 3) | 2 = 0x0A.
    body.push_back(0x0A);
    // The length is written as a single byte, which is a valid varint up to 127. "hi" becomes 0A
    // 02 68 69.
    body.push_back(static_cast<std::uint8_t>(text.size()));
    for (char c : text)
        body.push_back(static_cast<std::uint8_t>(c));
    return body;
}

// The members are public because the lambdas in the case tables work on the fixture from outside.
class SocketClientTest : public ::testing::Test {
public:
    // Also called by hand in the middle of a test, once the client of an earlier case has been
    // destroyed, so it must do all that a new client needs.
    void SetUp() override {
        client = &Platform::GameObject::Create("Backend").AddComponent<SocketClient>();
        subs += client->OnConnected.Subscribe([this] { journal.push_back("connected"); });
        subs += client->OnDisconnected.Subscribe([this] { journal.push_back("disconnected"); });
        subs += client->OnError.Subscribe(
            [this](const std::string& reason) { journal.push_back("error:" + reason); });
    }
    // Ends the subscriptions while the journal and the client's engine are still alive.
    void TearDown() override { subs.Clear(); }

    void NextFrame() { engine->Step(kFrame); }
    std::size_t Count(const std::string& prefix) const {
        return static_cast<std::size_t>(std::count_if(
            journal.begin(), journal.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }
    // Both counts are taken before connecting, so the helper also works for a second connection,
    // when older entries are still in the journal. It waits for the client's event and for the
    // peer's own count, since either side may notice the connection first. A failed ASSERT leaves
    // this helper only, not the test that called it.
    void ConnectToPeer() {
        const auto accepted = peer.ConnectionCount();
        const auto connected = Count("connected");
        client->Connect(peer.Url());
        ASSERT_TRUE(FramesUntil([&] { return Count("connected") > connected; }));
        ASSERT_TRUE(client->IsConnected());
        ASSERT_TRUE(peer.WaitForConnections(accepted + 1));
    }
    // Registers handlers that write to the journal. They come on top of handlers already
    // registered for the same class.
    void RecordNotes() {
        client->On<GameNote>([this](const std::shared_ptr<GameNote>& n) {
            journal.push_back("note:" + n->Text.value_or(""));
        });
        client->On<GameError>([this](const std::shared_ptr<GameError>& e) {
            journal.push_back("gameerror:" + e->ErrorMessage.value_or(""));
        });
    }

    // The engine is built first and destroyed last. The peer is declared at the end, so it goes
    // before the engine does.
    Platform::EngineScope engine;
    LogCapture log;
    std::vector<std::string> journal;
    Platform::Subscriptions subs;
    SocketClient* client = nullptr;
    GameServerPeer peer;
};

// ---- the drain ------------------------------------------------------------------------------------

struct DrainCase {
    // One arrangement of handlers and raised records, and the journal expected after each of the
    // two frames that follow.
    const char* Name;
    std::function<void(SocketClientTest&, SocketClient&, std::vector<std::string>&)> Arrange;
    std::vector<std::string> FirstFrame;
    std::vector<std::string> SecondFrame;
};

// All rows run on one client. Each starts with the handlers removed and the journal empty, and has
// to leave the queue empty after its second frame.
TEST_F(SocketClientTest, DrainHandlesFramesInArrivalOrder) {
    const std::vector<DrainCase> cases = {
        {"queued frames in order, all in one frame",
         [](auto& t, SocketClient& c, auto&) {
             t.RecordNotes();
             c.Raise(GameNote("a"));
             c.Raise(GameError("b"));
             c.Raise(GameNote("c"));
         },
         {"note:a", "gameerror:b", "note:c"},
         {}},
        {"a record raised during the drain comes after those already queued, in the same drain",
         [](auto& t, SocketClient& c, auto& j) {
             // The reply is raised while the drain is working on "a" and "b" is already queued, so
             // it goes behind "b".
             c.On<GameNote>([&c, &j](const std::shared_ptr<GameNote>& n) {
                 j.push_back("note:" + *n->Text);
                 if (*n->Text == "a")
                     c.Raise(GameNote("raised-by-a"));
             });
             // With two handlers on the class every note is written twice in a row: one frame is
             // given to all its handlers before the next frame is taken.
             t.RecordNotes();  // a second handler on the same class, after the first
             c.Raise(GameNote("a"));
             c.Raise(GameNote("b"));
         },
         {"note:a", "note:a", "note:b", "note:b", "note:raised-by-a", "note:raised-by-a"},
         {}},
        {"a throwing handler ends the drain; the rest follows next frame in order",
         [](auto&, SocketClient& c, auto& j) {
             c.On<GameNote>([&j](const std::shared_ptr<GameNote>& n) {
                 j.push_back("note:" + *n->Text);
                 // The frame being handled is used up even though its handler throws, so "b" is
                 // not repeated. The untouched "c" and "d" stay queued for the next frame.
                 if (*n->Text == "b")
                     throw std::runtime_error("handler failed");
             });
             c.Raise(GameNote("a"));
             c.Raise(GameNote("b"));
             c.Raise(GameNote("c"));
             c.Raise(GameNote("d"));
         },
         {"note:a", "note:b"},
         {"note:c", "note:d"}},
        {"a second class under a number takes the number over",
         [](auto& t, SocketClient& c, auto& j) {
             t.RecordNotes();
             // The number now stands for AltNote, so the handlers for GameNote are no longer
             // called and the raised GameNote arrives decoded as the other class.
             c.On<AltNote>(
                 [&j](const std::shared_ptr<AltNote>& n) { j.push_back("alt:" + n->Text.value_or("")); });
             c.Raise(GameNote("x"));
         },
         {"alt:x"},
         {}},
        {"an unregistered number is dropped and the drain goes on",
         [](auto&, SocketClient& c, auto& j) {
             c.On<GameError>(
                 [&j](const std::shared_ptr<GameError>& e) { j.push_back("gameerror:" + *e->ErrorMessage); });
             // No handler is registered for this number. The record behind it shows that the drain
             // did not stop there.
             c.Raise(GameNote("nobody listens"));
             c.Raise(GameError("after"));
         },
         {"gameerror:after"},
         {}},
        {"after ResetEvents nothing is handled",
         [](auto& t, SocketClient& c, auto&) {
             t.RecordNotes();
             c.ResetEvents();
             c.Raise(GameNote("x"));
         },
         {},
         {}},
        {"a record that does not encode is not queued",
         [](auto& t, SocketClient& c, auto&) {
             t.RecordNotes();
             // The class has a handler, so if its record were queued there would be something to
             // decode it. That leaves the failed encoding as the reason nothing arrives.
             c.On<BrokenList>([](const std::shared_ptr<BrokenList>&) {});
             c.Raise(BrokenList{});
             c.Raise(GameNote("next"));
         },
         {"note:next"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Takes away the handlers of the previous row, which would otherwise write to the journal
        // too.
        client->ResetEvents();
        journal.clear();
        c.Arrange(*this, *client, journal);
        // Raising only puts records in the queue. No handler may run inside Raise itself.
        EXPECT_TRUE(journal.empty()) << "handled before the frame's drain";
        NextFrame();
        EXPECT_EQ(journal, c.FirstFrame);
        journal.clear();
        // The second frame shows what the first one left behind, and for most rows that is
        // nothing.
        NextFrame();
        EXPECT_EQ(journal, c.SecondFrame);
        EXPECT_EQ(client->QueuedCount(), 0u);
    }
}

TEST_F(SocketClientTest, LogsWhatTheDrainDrops) {
    // Registered and then removed again, so the note is unhandled because of ResetEvents and not
    // because its class was never known.
    RecordNotes();
    client->ResetEvents();
    client->Raise(GameNote("x"));
    NextFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unhandled message: 401"));

    // The second argument is the name that the log line must show in place of the record's own.
    client->Raise(BrokenList{}, "Tests.BrokenList.ByCaller");
    EXPECT_EQ(client->QueuedCount(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[Proto] failed to serialize: Tests.BrokenList.ByCaller"));

    client->On<GameNote>([](const std::shared_ptr<GameNote>&) { throw std::runtime_error("boom"); });
    client->Raise(GameNote("x"));
    NextFrame();
    // The exception thrown by the handler ends up as an error line and does not leave the frame
    // step.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

TEST_F(SocketClientTest, SendWithoutAConnectionSendsNothing) {
    EXPECT_FALSE(client->IsConnected());
    // Before the first Connect there is no connection whose state could be given, which is
    // different from a closed one.
    EXPECT_FALSE(client->State().has_value());
    client->Send(GameNote("x"));
    client->Send(Frame(401));
    client->Disconnect();
    NextFrame();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(peer.FrameCount(), 0u);
}

// ---- over the peer --------------------------------------------------------------------------------

TEST_F(SocketClientTest, ConnectsAndLogsTheStateOfTheConnectionItReplaces) {
    ConnectToPeer();
    EXPECT_EQ(journal, std::vector<std::string>{"connected"});
    const auto info = log.Texts(LogLevel::Info);
    // Exactly these three lines. The state is empty on the first connection because there was none
    // to replace.
    const std::vector<std::string> expected = {"[WS] connect to url " + peer.Url(),
                                               "ws state: ", "[WS] Connected"};
    EXPECT_EQ(info, expected);
    log.Clear();
    // Connects again while the first connection is open, so the state logged is that of the old
    // one.
    ConnectToPeer();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "ws state: Open"));
}

TEST_F(SocketClientTest, SendsFramesAndHandlesWhatThePeerSends) {
    RecordNotes();
    ConnectToPeer();
    client->Send(GameNote("hi"));
    // The overload for raw bytes sends them as they are, so the peer must receive 09 02 08 01 with
    // nothing added.
    client->Send(Frame(0x0209, {0x08, 0x01}));
    ASSERT_TRUE(peer.WaitForFrames(2));
    EXPECT_EQ(peer.Frames(), (std::vector<Bytes>{Frame(401, TextBody("hi")), Bytes{0x09, 0x02, 0x08, 0x01}}));

    peer.SendBinary(Frame(400));                  // a bare notice keeps its constructor text
    peer.SendBinary(Bytes{0x90});                 // too short to carry a number
    // The body announces five bytes of text and then ends.
    peer.SendBinary(Frame(401, {0x0A, 0x05}));    // a body that does not decode
    peer.SendText("ignored");                     // the game server never speaks text
    peer.SendBinary(Frame(401, TextBody("yo")));  // still handled after all that
    // Frames are handled in the order they came, so once the last note is in, the four before it
    // have been dealt with.
    ASSERT_TRUE(FramesUntil([&] { return Count("note:") == 1; }));
    EXPECT_EQ(journal, (std::vector<std::string>{"connected", "gameerror:unknown", "note:yo"}));
    EXPECT_FALSE(log.Lines().empty());
    // The exact text is left open: some error line must exist, though the connection went on
    // working.
    bool shortFrameLogged = false;
    for (const auto& line : log.Lines())
        shortFrameLogged |= line.Level == LogLevel::Error;
    EXPECT_TRUE(shortFrameLogged);
}

TEST_F(SocketClientTest, ClosesReportTheirCodeOnceInBothDirections) {
    ConnectToPeer();
    // First direction: the server closes, and its code and message must reach the log unchanged.
    peer.Close(4001, "server says bye");
    ASSERT_TRUE(FramesUntil([&] { return Count("disconnected") == 1; }));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[WS] Closed: code=4001, message=server says bye"));
    EXPECT_FALSE(client->IsConnected());

    journal.clear();
    ConnectToPeer();
    // Second direction: the client closes, with code 1000 and an empty message.
    client->Disconnect();
    ASSERT_TRUE(FramesUntil([&] { return Count("disconnected") == 1; }));
    ASSERT_TRUE(peer.WaitForClientCloses(1));
    EXPECT_EQ(peer.ClientCloses().back().Code, 1000);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[WS] Closed: code=1000, message="));
    EXPECT_FALSE(client->IsConnected());
    // The closed connection is still held, so the state reads Closed and not empty.
    EXPECT_EQ(client->State(), Platform::Net::WebSocketState::Closed);
    FramesAWhile();
    EXPECT_EQ(journal, (std::vector<std::string>{"connected", "disconnected"}));
    EXPECT_EQ(Count("error:"), 0u);

    // The closed connection stays; sends on it go nowhere.
    client->Send(GameNote("late"));
    FramesAWhile();
    EXPECT_EQ(peer.FrameCount(), 0u);
}

TEST_F(SocketClientTest, ErrorsRaiseOnErrorBeforeOnDisconnectedOnceEach) {
    // One way for a connection to fail. ReasonStart is compared with the beginning of the journal
    // entry, since the rest of the text may differ between systems.
    struct ErrorCase {
        const char* Name;
        std::function<void(SocketClientTest&)> Provoke;
        const char* ReasonStart;
    };
    const std::vector<ErrorCase> cases = {
        {"nothing listens on the port",
         [](SocketClientTest& t) {
             std::string url;
             {
                 // Started just to obtain an address. It is gone at the end of the block, so
                 // nothing listens on that port when the client connects.
                 GameServerPeer gone;
                 url = gone.Url();
             }
             t.client->Connect(url);
         },
         "error:connect failed: "},
        {"the peer drops the connection",
         [](SocketClientTest& t) {
             t.ConnectToPeer();
             t.peer.Drop();
         },
         "error:read failed: "},
        {"the address is unusable", [](SocketClientTest& t) { t.client->Connect("ws://127.0.0.1:0/ws"); },
         "error:invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        journal.clear();
        log.Clear();
        c.Provoke(*this);
        ASSERT_TRUE(FramesUntil([&] { return Count("disconnected") > 0; }));
        FramesAWhile();
        auto events = journal;
        // The dropped connection was open first and left a "connected" entry. Removing it gives
        // every case the same two events, the error and then the disconnect.
        if (!events.empty() && events.front() == "connected")
            events.erase(events.begin());
        ASSERT_EQ(events.size(), 2u) << ::testing::PrintToString(journal);
        EXPECT_EQ(events[0].rfind(c.ReasonStart, 0), 0u) << events[0];
        EXPECT_EQ(events[1], "disconnected");
        // Skips the six characters of "error:" to get the bare reason, which the log must contain
        // as well.
        EXPECT_TRUE(log.Contains(LogLevel::Info, "[WS] OnWsError: " + events[0].substr(6)));
        EXPECT_FALSE(client->IsConnected());
    }
}

// The server's last frames and the end of its connection can reach the client between two frames; the
// frames are handled first, whichever way the connection ends, so an answer that arrived is never taken
// for one that did not.
TEST_F(SocketClientTest, FramesThatCameBeforeTheEndAreHandledBeforeIt) {
    const std::vector<std::pair<const char*, std::function<void(GameServerPeer&)>>> ends = {
        {"the peer drops the connection", [](GameServerPeer& p) { p.Drop(); }},
        {"the peer closes it", [](GameServerPeer& p) { p.Close(4001, "bye"); }},
    };
    // Registered once, since the client and its handlers stay the same for both endings.
    RecordNotes();
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        ConnectToPeer();
        journal.clear();
        peer.SendBinary(Frame(GameNote::Type, TextBody("first")));
        peer.SendBinary(Frame(GameNote::Type, TextBody("last")));
        end(peer);
        // Both frames and the end are in before the client steps again.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Sleeps without stepping the engine. The loop goes on until both notes are queued and the
        // connection is closed, so the next frame finds all of it at once.
        while ((client->QueuedCount() < 2 || client->State() != Platform::Net::WebSocketState::Closed) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        ASSERT_EQ(client->QueuedCount(), 2u);
        ASSERT_TRUE(FramesUntil([&] { return Count("disconnected") > 0; }));
        // At least three, because a dropped connection also puts its error between the notes and
        // the disconnect.
        ASSERT_GE(journal.size(), 3u) << ::testing::PrintToString(journal);
        EXPECT_EQ(journal[0], "note:first");
        EXPECT_EQ(journal[1], "note:last");
        EXPECT_EQ(journal.back(), "disconnected");
    }
}

TEST_F(SocketClientTest, AReplacedConnectionsLateCloseStillRaisesOnDisconnected) {
    ConnectToPeer();
    journal.clear();
    ConnectToPeer();  // closes the first connection and opens a second
    ASSERT_TRUE(FramesUntil([&] { return Count("disconnected") == 1; }));
    ASSERT_TRUE(peer.WaitForClientCloses(1));
    // Extra frames give a second disconnect the chance to appear before the counts are checked.
    FramesAWhile();
    EXPECT_EQ(Count("connected"), 1u);
    EXPECT_EQ(Count("disconnected"), 1u);
    // The disconnect belonged to the replaced connection and must not mark the new one as closed.
    EXPECT_TRUE(client->IsConnected());

    // The current connection is the second one.
    client->Send(Frame(401));
    ASSERT_TRUE(peer.WaitForFrames(1));
    // The index 1 picks the second connection at the peer, counted from 0.
    peer.SendBinary(Frame(400), 1);
    // Registering after the frame was sent is early enough: no engine step has run since, and
    // handlers are looked up when the queue is drained.
    RecordNotes();
    ASSERT_TRUE(FramesUntil([&] { return Count("gameerror:") == 1; }));
}

TEST_F(SocketClientTest, AReplacedConnectionsLateErrorLeavesTheNewOneOpen) {
    std::string deadUrl;
    {
        GameServerPeer gone;
        deadUrl = gone.Url();
    }
    client->Connect(deadUrl);
    // Let it fail without running a frame, so its error is still waiting for the main thread when the
    // next Connect replaces it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits without running frames. The state can already read Closed while the events for it are
    // still waiting.
    while (client->State() != Platform::Net::WebSocketState::Closed &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(client->State(), Platform::Net::WebSocketState::Closed);
    ConnectToPeer();
    FramesAWhile();
    // The old connection's error and disconnect come before the new connection's event, and none
    // of the three is lost or repeated.
    ASSERT_EQ(journal.size(), 3u) << ::testing::PrintToString(journal);
    EXPECT_EQ(journal[0].rfind("error:connect failed: ", 0), 0u) << journal[0];
    EXPECT_EQ(journal[1], "disconnected");
    EXPECT_EQ(journal[2], "connected");
    EXPECT_TRUE(client->IsConnected());
    client->Send(Frame(401));
    ASSERT_TRUE(peer.WaitForFrames(1));
    // The late error must not have made the client close the connection that took over.
    EXPECT_EQ(peer.ClientCloses().size(), 0u);
}

TEST_F(SocketClientTest, FramesArriveWhileADrainHoldsTheLockAndAfterAThrow) {
    int handled = 0;
    client->On<GameNote>([&](const std::shared_ptr<GameNote>& n) {
        // Counted before the throw, so the failing note is included: 1 + 50 = 51 at the end.
        ++handled;
        if (*n->Text == "throw")
            throw std::runtime_error("handler failed");
    });
    ConnectToPeer();
    peer.SendBinary(Frame(401, TextBody("throw")));
    ASSERT_TRUE(FramesUntil([&] { return handled == 1; }));
    // The failed drain released its lock: the network thread can still append.
    for (int i = 0; i < 50; ++i)
        peer.SendBinary(Frame(401, TextBody("n")));
    ASSERT_TRUE(FramesUntil([&] { return handled == 51; }));
}

// At quit the backend object goes, with everything else at the engine's shutdown: the server sees a
// normal close, not a dropped link, and nothing is raised for that end.
TEST_F(SocketClientTest, TheEndOfTheGameClosesWithANormalClosure) {
    // One way for the game to end. Shutting down the engine is the last row, because a new client
    // could not be set up in it afterwards.
    struct Case {
        const char* Name;
        std::function<void(SocketClientTest&)> End;
    };
    const std::vector<Case> cases = {
        {"the backend object is destroyed",
         [](SocketClientTest& t) {
             Platform::Destroy(t.client->GetGameObject());
             t.NextFrame();
         }},
        {"the engine shuts down", [](SocketClientTest& t) { t.engine->Shutdown(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The previous row destroyed the client, so a new one is made with its own subscriptions.
        if (!client)
            SetUp();
        ConnectToPeer();
        // The peer lives through both rows, so the new close is counted on top of the earlier
        // ones.
        const std::size_t closes = peer.ClientCloses().size();
        journal.clear();
        c.End(*this);
        // The object is gone and the pointer would dangle. The null also tells the next row to set
        // up again.
        client = nullptr;
        ASSERT_TRUE(peer.WaitForClientCloses(closes + 1));
        EXPECT_EQ(peer.ClientCloses().back().Code, 1000);
        FramesAWhile();
        // The journal was cleared after connecting, so any entry here would be an event raised for
        // the end of the game.
        EXPECT_TRUE(journal.empty()) << ::testing::PrintToString(journal);
    }
}

TEST_F(SocketClientTest, DestroyingTheComponentStopsItsConnection) {
    ConnectToPeer();
    Platform::Destroy(client->GetGameObject());
    NextFrame();
    // Looks at the connection from the peer's side, since the destroyed client can no longer be
    // asked.
    ASSERT_TRUE(peer.WaitForEnded(1));
    FramesAWhile();
    // The connection ended, but with its component gone there is no disconnect event.
    EXPECT_EQ(journal, std::vector<std::string>{"connected"});
}

}  // namespace
