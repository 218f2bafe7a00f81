#include <gtest/gtest.h>

#include "platform/engine/Input.h"
#include "platform/engine/Quaternion.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SettingsManager.h"
#include "shell/managers/UIManager.h"
#include "tests/world/ControlFixture.h"
#include "world/control/ExamplePlayer.h"

namespace ControlTest {
namespace {

using Harrowlane::Core::Managers::GameManager;

// The minimal avatar with its player, the room's follow camera and a running game manager.
class PlayerFixture : public ControlFixture {
public:
    void SetUp() override {
        game = GameManager::Instance();
        Ground();
        GameObject& rig = GameObject::Create("CameraRig");
        camera = &rig.AddComponent<ExampleCharacterCamera>();
    }
    ExamplePlayer& LocalPlayer(glm::vec3 at = {20, 0, 20}) {
        Avatar(at, /*controlled=*/true, /*withPlayer=*/true);
        return *player;
    }
    // One frame with a finger on the world: down in the first, then moving by `delta` each frame.
    void Drag(glm::vec2 delta, int frames) {
        Input::Feed().touches = {{7, TouchPhase::Began, {400, 300}, {0, 0}}};
        Frames(1);
        for (int i = 0; i < frames; ++i) {
            Input::Feed().touches = {{7, TouchPhase::Moved, {400, 300}, delta}};
            Frames(1);
        }
        Input::Feed().touches = {{7, TouchPhase::Ended, {400, 300}, {0, 0}}};
        Frames(1);
    }

    GameManager* game = nullptr;
    ExampleCharacterCamera* camera = nullptr;
};

TEST_F(PlayerFixture, TheLocalPlayerTakesOverTheFollowCamera) {
    ExamplePlayer& p = LocalPlayer();
    EXPECT_EQ(p.CharacterCamera.Get(), camera);
    EXPECT_EQ(camera->FollowTransform(), &character->CameraFollowPoint->GetTransform());
    ASSERT_EQ(camera->IgnoredColliders.size(), 1u);
    EXPECT_EQ(camera->IgnoredColliders[0].Get(), character->GetComponent<CapsuleCollider>());
    Frames(2);
    // Behind the follow point at the default distance.
    EXPECT_LT(glm::length(camera->GetTransform().Position() - glm::vec3(20, 1.5f, 14)), 0.01f);
}

// A drag of 10 pixels a frame for 3 frames turns the camera by 30 degrees times the sensitivity, unless
// something overlays the world.
TEST_F(PlayerFixture, DragsTurnTheCameraBySensitivityButNotUnderAnOverlay) {
    struct Case {
        const char* name;
        float sensitivity;
        bool overlaid;
        float yaw;
    };
    const Case cases[] = {
        {"sensitivity 1", 1, false, 30},
        {"sensitivity 2", 2, false, 60},
        {"sensitivity 0.5", 0.5f, false, 15},
        {"under an overlay", 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScope scope;
        scope->Clock().SetFixedDeltaTime(kFrame);
        SetUp();
        LocalPlayer();
        game->SettingsManager->SetCameraSensitivity(c.sensitivity);
        game->UIManager->OverlayUI(c.overlaid);
        Frames(1);
        Drag({10, 0}, 3);
        const glm::vec3 forward = camera->GetTransform().Forward();
        EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), c.yaw, 0.01f);
        EXPECT_EQ(player->cameraSensitivity, c.sensitivity);
    }
}

// The joystick held forward walks the avatar along the camera's forward, turned or not.
TEST_F(PlayerFixture, TheJoystickWalksAlongTheCamerasForward) {
    LocalPlayer();
    Frames(2);
    Drag({30, 0}, 3);  // the camera now looks 90 degrees right, along +x
    joystick->Vertical = 1;
    const glm::vec3 from = motor->TransientPosition();
    Frames(30);
    const glm::vec3 moved = motor->TransientPosition() - from;
    EXPECT_GT(moved.x, 3.0f);
    EXPECT_NEAR(moved.z, 0.0f, 0.01f);
    EXPECT_EQ(character->animator->GetFloat("speed"), 1.0f);
}

TEST_F(PlayerFixture, ARemotePlayerLeavesTheCameraAlone) {
    Avatar({20, 0, 20}, /*controlled=*/false, /*withPlayer=*/true);
    Frames(2);
    EXPECT_EQ(camera->FollowTransform(), nullptr);
    EXPECT_EQ(player->CharacterCamera.Get(), nullptr);
}

}  // namespace
}  // namespace ControlTest
