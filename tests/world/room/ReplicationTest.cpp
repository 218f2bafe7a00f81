#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "tests/world/WorldFixture.h"
#include "world/room/PlayerNetworking.h"

namespace WorldTest {
namespace {

using namespace std::chrono_literals;

// The local avatar, moved by the test before every frame: where it stands in frame k (1 = its first
// frame) and its yaw then.
struct SendCase {
    std::string name;
    std::function<float(int frame)> x;  // its x in frame k
    std::function<float(int frame)> yaw;
    int frames;
    std::vector<int> sentIn;  // the frames whose position reaches the server
};

class ReplicationTest : public World, public ::testing::Test {};

TEST_F(ReplicationTest, TheLocalAvatarSendsItsMovesAtMostEveryFourthFrame) {
    const std::vector<SendCase> cases = {
        {"walking", [](int k) { return 0.05f * k; }, [](int) { return 0.0f; }, 12, {1, 5, 9}},
        {"standing", [](int) { return 0.0f; }, [](int) { return 0.0f; }, 12, {}},
        {"turning on the spot", [](int) { return 0.0f; }, [](int k) { return 20.0f * k; }, 12, {}},
        {"a step of 0.02", [](int) { return 0.02f; }, [](int) { return 0.0f; }, 12, {}},
        {"a step of 0.05", [](int) { return 0.05f; }, [](int) { return 0.0f; }, 12, {1}},
        // Too little every attempt until the moves add up: the last position sent stays the mark.
        {"creeping", [](int k) { return 0.005f * k; }, [](int) { return 0.0f; }, 20, {9, 17}},
    };
    Connect();
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = script.Positions().size();
        PlayerController& avatar = Avatar(7, true);
        for (int k = 1; k <= c.frames; ++k) {
            avatar.GetTransform().SetPosition({c.x(k), 0.0f, 0.0f});
            avatar.GetTransform().SetEulerAngles({0.0f, c.yaw(k), 0.0f});
            Frames(1);
        }
        ASSERT_TRUE(script.WaitForPositions(before + c.sentIn.size()));
        EXPECT_FALSE(script.WaitForPositions(before + c.sentIn.size() + 1, 150ms));
        const auto all = script.Positions();
        std::vector<int> sentIn;
        for (std::size_t i = before; i < all.size(); ++i) {
            // The frame the position was taken in, read back off it.
            for (int k = 1; k <= c.frames; ++k)
                if (std::fabs(all[i].Pos.X - c.x(k)) < 1e-6f && (sentIn.empty() || k > sentIn.back())) {
                    sentIn.push_back(k);
                    break;
                }
            EXPECT_EQ(all[i].PlayerId, 0);
        }
        EXPECT_EQ(sentIn, c.sentIn);
        avatar.GetGameObject().SetActive(false);  // no last frame of its own before it goes
        Platform::Destroy(avatar.GetGameObject());
        Frames(1);
    }
}

TEST_F(ReplicationTest, TheHeadingSentIsTheYawInZeroTo360) {
    Connect();
    PlayerController& avatar = Avatar(7, true);
    avatar.GetTransform().SetPosition({1.0f, 0.0f, 2.0f});
    avatar.GetTransform().SetEulerAngles({0.0f, -90.0f, 0.0f});
    Frames(1);
    ASSERT_TRUE(script.WaitForPositions(1));
    const auto sent = script.Positions().front();
    EXPECT_EQ(sent.PlayerId, 0);
    EXPECT_FLOAT_EQ(sent.Pos.X, 1.0f);
    EXPECT_FLOAT_EQ(sent.Pos.Z, 2.0f);
    EXPECT_NEAR(sent.Rot, 270.0f, 1e-3f);
}

// A remote avatar, fed positions at chosen times on the manual clock. Fresh() starts over with a new one.
class InterpolationTest : public World, public ::testing::Test {
public:
    InterpolationTest() {
        Frames(3);
        Fresh();
    }

    void Fresh() {
        if (avatar)
            Platform::Destroy(avatar->GetGameObject());
        avatar = &Avatar(++id, false, {-5, 0, -5});
        Frames(1);
    }
    Backend::PlayerNetworking& Net() { return *avatar->Network(); }
    glm::vec3 At() { return avatar->GetTransform().Position(); }
    float Heading() { return avatar->characterController->YAngle; }
    void Receive(glm::vec3 p, float rot = 0) { Net().OnPosition(Pos(id, p, rot)); }
    // One frame of exactly this many seconds.
    void Wait(double seconds) { Engine().Step(seconds); }

    PlayerController* avatar = nullptr;
    std::int32_t id = 8;
};

TEST_F(InterpolationTest, OneSnapshotIsJumpedToAndThenStoodOn) {
    Receive({2, 0, 3});
    Frames(1);
    EXPECT_EQ(At(), glm::vec3(2, 0, 3));
    EXPECT_TRUE(Net().HasPlayerMoved());
    EXPECT_TRUE(avatar->characterController->hasPlayerMoved);
    Wait(0.25);
    EXPECT_EQ(At(), glm::vec3(2, 0, 3));
    EXPECT_FALSE(Net().HasPlayerMoved());
    EXPECT_FALSE(avatar->characterController->hasPlayerMoved);
}

TEST_F(InterpolationTest, TheAvatarIsDrawnBetweenTheSnapshotsAroundTheMomentShown) {
    struct Case {
        const char* name;
        double after;  // seconds after the second snapshot
        float x;       // where it stands
    };
    // Snapshots at x 0 and x 1, 0.1 s apart; the avatar is drawn 0.21 s in the past.
    const Case cases[] = {
        {"halfway", 0.16, 0.5f},
        {"a quarter", 0.135, 0.25f},
        {"before all: the oldest", 0.02, 0.0f},
        {"near the newer one", 0.2, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Receive({0, 0, 0});
        Wait(0.1);
        Receive({1, 0, 0});
        Wait(c.after);
        EXPECT_NEAR(At().x, c.x, 2e-3f);
        EXPECT_TRUE(Net().HasPlayerMoved());
    }
}

TEST_F(InterpolationTest, TheNewestSnapshotTooOldLeavesTheAvatarWhereItWas) {
    Receive({0, 0, 0});
    Wait(0.1);
    Receive({1, 0, 0});
    Wait(0.16);
    const glm::vec3 halfway = At();
    Wait(0.2);  // the moment shown is now past the newest snapshot
    EXPECT_EQ(At(), halfway);
    EXPECT_FALSE(Net().HasPlayerMoved());
    avatar->GetTransform().SetPosition({4, 0, 4});
    Frames(1);
    EXPECT_EQ(At(), glm::vec3(4, 0, 4)) << "nothing is extrapolated";
}

TEST_F(InterpolationTest, TwoSnapshotsOfOneMomentShowTheOlder) {
    Receive({0, 0, 0});
    Receive({1, 0, 0});
    Frames(1);
    EXPECT_EQ(At(), glm::vec3(0, 0, 0));
}

TEST_F(InterpolationTest, HeadingsTurnTheShorterWay) {
    struct Case {
        float from, to, halfway;
    };
    const Case cases[] = {{350, 10, 360}, {10, 350, 0}, {90, 180, 135}, {0, 270, -45}, {180, 0, 270}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        Fresh();
        Receive({0, 0, 0}, c.from);
        Wait(0.1);
        Receive({0, 0, 0}, c.to);
        Wait(0.16);
        EXPECT_NEAR(Heading(), c.halfway, 1e-2f);
    }
}

TEST_F(InterpolationTest, TheTwentyFirstSnapshotDropsTheOldest) {
    for (int i = 1; i <= 21; ++i)
        Receive({static_cast<float>(i), 0, 0});
    EXPECT_EQ(Net().StateCount(), 20);
    EXPECT_FLOAT_EQ(Net().State(0).Pos.Pos.X, 21.0f);
    EXPECT_FLOAT_EQ(Net().State(19).Pos.Pos.X, 2.0f);
}

TEST_F(InterpolationTest, AfterTheBufferWrapsTwiceTheSnapshotsStayNewestFirst) {
    // 47 snapshots, 0.1 s apart: the ring of 20 has been overwritten twice and then some.
    for (int i = 1; i <= 47; ++i) {
        if (i > 1)
            Wait(0.1);
        Receive({static_cast<float>(i), 0, 0});
    }
    ASSERT_EQ(Net().StateCount(), 20);
    for (int age = 0; age < 20; ++age)
        EXPECT_FLOAT_EQ(Net().State(age).Pos.Pos.X, static_cast<float>(47 - age)) << "age " << age;
    // The moment shown falls between the two newest.
    Wait(0.16);
    EXPECT_NEAR(At().x, 46.5f, 2e-3f);
}

TEST_F(InterpolationTest, PositionsNoAvatarCanTakeAreDropped) {
    Receive({1, 0, 1});
    Frames(1);
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Case {
        const char* name;
        D::PlayerPos pos;
    };
    const Case cases[] = {
        {"NaN x", Pos(id, {nan, 0, 0})},
        {"infinite z", Pos(id, {0, 0, inf})},
        {"beyond a million", Pos(id, {2e6f, 0, 0})},
        {"below minus a million", Pos(id, {0, -1.5e6f, 0})},
        {"NaN heading", Pos(id, {1, 0, 1}, nan)},
        {"infinite heading", Pos(id, {1, 0, 1}, -inf)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::LogCapture log;
        Net().OnPosition(c.pos);
        EXPECT_EQ(Net().StateCount(), 1);
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "position")) << c.name;
        Frames(1);
        EXPECT_EQ(At(), glm::vec3(1, 0, 1));
    }
}

}  // namespace
}  // namespace WorldTest
