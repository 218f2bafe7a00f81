// The room against the loopback game server's room script: entering, held pushes, and frames the client
// cannot read.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/Log.h"
#include "tests/world/RoomFixture.h"

namespace WorldTest {
namespace {

using namespace std::chrono_literals;
using Platform::LogLevel;

class RoomOverLoopbackTest : public RoomWorld, public ::testing::Test {
public:
    // The script is given its players before the connection is made, so they are already there
    // when the room is entered.
    RoomOverLoopbackTest() {
        script.SetLocalPlayer(kLocal, "Wren", {0, 0, 0});
        script.AddPresent(7, "Player_7", {2, 0, 2});
        Connect();
        MakeRoom();
    }
    bool Until(const std::function<bool()>& done) { return TestSupport::FramesUntil(done); }
};

TEST_F(RoomOverLoopbackTest, EnteringSpawnsThePlayerAndThosePresent) {
    ASSERT_TRUE(Until([&] { return !script.EnteredRooms().empty(); }));
    EXPECT_EQ(script.EnteredRooms(), (std::vector<std::string>{"room_a"}));
    ASSERT_TRUE(Until([&] { return room->Player(kLocal) && room->Player(7); }));
    EXPECT_TRUE(room->Player(kLocal)->IsControlled());
    EXPECT_FALSE(room->Player(7)->IsControlled());
}

TEST_F(RoomOverLoopbackTest, HeldPushesArriveTogetherInOrderOnRelease) {
    ASSERT_TRUE(Until([&] { return room->Player(7) != nullptr; }));
    script.Hold();
    script.Join(8, "Player_8", {5, 0, 5});
    script.SetStatus(8, Backend::Common::Data::PlayerStatus::InBattle);
    script.Leave(7);
    // Frames keep running while the pushes are held, which gives one that slipped through time to
    // show; only then do the two checks below mean something.
    TestSupport::FramesAWhile(100ms);
    EXPECT_EQ(room->Player(8), nullptr);
    EXPECT_NE(room->Player(7), nullptr);
    script.Release();
    // Waiting for 7 to be gone covers the status too: it was pushed before the leave, so with
    // order kept it has been applied by then.
    ASSERT_TRUE(Until([&] { return room->Player(8) && !room->Player(7); }));
    EXPECT_EQ(room->Player(8)->Status(), Backend::Common::Data::PlayerStatus::InBattle);
}

TEST_F(RoomOverLoopbackTest, FramesTheClientCannotReadChangeNothing) {
    ASSERT_TRUE(Until([&] { return room->Player(7) != nullptr; }));
    Platform::LogCapture log;
    const std::vector<TestPeers::Bytes> frames = {
        TestPeers::RoomScript::Frame(9999, {0x08, 0x01}),             // a message number nobody knows
        TestPeers::RoomScript::Frame(230, {0x0a, 0xff, 0xff}),        // a spawn whose body runs out
        TestPeers::RoomScript::Frame(200, {0xff, 0xff, 0xff, 0xff}),  // a position of garbage
        {0x01},                                                       // shorter than a message number
    };
    for (const auto& frame : frames)
        script.PushFrame(frame);
    // The note is sent last and serves as a marker: pushes arrive in order, so once it is logged
    // the unreadable frames before it have been dealt with.
    script.Note("after the garbage");
    ASSERT_TRUE(Until([&] { return log.Contains(LogLevel::Info, "after the garbage"); }));
    EXPECT_FALSE(log.Texts(LogLevel::Warning).empty());
    // The room still holds the local player and 7, and 7 stands where the script first put it, so
    // no frame was applied even in part.
    EXPECT_EQ(room->Players.size(), 2u);
    EXPECT_EQ(room->Player(7)->GetTransform().Position(), glm::vec3(2, 0, 2));
}

}  // namespace
}  // namespace WorldTest
