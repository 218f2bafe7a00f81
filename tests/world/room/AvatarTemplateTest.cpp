#include <gtest/gtest.h>

#include <string>

#include "platform/motor/CharacterMotor.h"
#include "tests/world/WorldFixture.h"
#include "world/control/MobileInputController.h"

namespace WorldTest {
namespace {

class AvatarTemplateTest : public World, public ::testing::Test {
public:
    AvatarTemplateTest() {
        // Switched off so only the test sets its outputs.
        joystick = &Platform::GameObject::Create("Joystick").AddComponent<MobileInputController>();
        joystick->SetEnabled(false);
    }
    static Platform::CharacterMotor& Motor(PlayerController& avatar) {
        return *avatar.GetComponent<Platform::CharacterMotor>();
    }
    MobileInputController* joystick = nullptr;
};

// Both avatars are bound to the held joystick: only the local one's motor walks it, along the frame
// of a camera that looks along +z (none in the scene), standing on the ground.
TEST_F(AvatarTemplateTest, OnlyTheLocalAvatarWalksOnItsMotor) {
    struct Case {
        const char* name;
        bool local;
        bool walks;
    };
    const Case cases[] = {{"local", true, true}, {"remote", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerController& avatar = Avatar(c.local ? 1 : 7, c.local, {2, 0, 2});
        avatar.characterController->mobileControls = joystick;
        joystick->Vertical = 1;
        Frames(30);
        const glm::vec3 p = avatar.GetTransform().Position();
        EXPECT_EQ(Motor(avatar).Enabled(), c.local);
        if (c.walks) {
            // A second at up to 5 units a second, easing in.
            EXPECT_GT(p.z, 2 + 4);
            EXPECT_LT(p.z, 2 + 5.01f);
        } else {
            EXPECT_FLOAT_EQ(p.z, 2);
        }
        EXPECT_NEAR(p.x, 2, 1e-4f);
        EXPECT_NEAR(p.y, 0, 1e-3f) << "stands on the ground";
        joystick->Vertical = 0;
        Platform::Destroy(avatar.GetGameObject());
        Frames(1);
    }
}

// A forced position moves the walking avatar's motor at once: the steps after it go on from there.
TEST_F(AvatarTemplateTest, AForcedPositionMovesTheMotorAtOnce) {
    PlayerController& avatar = Avatar(1, true);
    avatar.characterController->mobileControls = joystick;
    joystick->Vertical = 1;
    Frames(10);
    ASSERT_GT(avatar.GetTransform().Position().z, 0.5f);
    avatar.Network()->OnForcePosition(Pos(0, {10, 0, -10}, 90));
    EXPECT_EQ(Motor(avatar).TransientPosition(), glm::vec3(10, 0, -10));
    EXPECT_EQ(avatar.GetTransform().Position(), glm::vec3(10, 0, -10));
    joystick->Vertical = 0;
    Frames(1);
    // The frame's steps of the walk it was in (the input of the frame before), from the forced place.
    const glm::vec3 p = avatar.GetTransform().Position();
    EXPECT_NEAR(p.x, 10, 1e-4f);
    EXPECT_GE(p.z, -10);
    EXPECT_LT(p.z, -10 + 0.25f);
}

// The template's footsteps name the two sounds of the ground.
TEST_F(AvatarTemplateTest, TheTemplateCarriesTheTwoFootstepSounds) {
    PlayerController& avatar = Avatar(1, true);
    EXPECT_EQ(avatar.examplePlayer->GrassFootStep, AvatarTemplate::GrassFootStep);
    EXPECT_EQ(avatar.examplePlayer->SandFootStep, AvatarTemplate::SandFootStep);
    EXPECT_NE(avatar.examplePlayer->GrassFootStep, avatar.examplePlayer->SandFootStep);
}

}  // namespace
}  // namespace WorldTest
