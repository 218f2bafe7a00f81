/*
 * Checks which collider hears the pointer when the mouse, a touch, the interface or the scene
 * changes. Each helper feeds input and then steps one frame, returning the lines the listeners
 * wrote during it. Fed input stays in place, so a plain Frame() tests the same pointer against a
 * changed scene.
 */
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/ui/UI.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace PhysicsTest {
namespace {

// A main camera at the origin looking along +z over a 1920 x 1080 screen; the screen's centre looks
// straight ahead.
class PointerTest : public PhysicsFixture {
public:
    PointerTest() {
        Camera::SetScreenSize({1920, 1080});
        GameObject& cam = GameObject::Create("Camera");
        // The tag is what makes this the camera the pointer looks through; the last test takes it
        // away.
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>().orthographic = false;
    }
    Lines MouseTo(glm::vec2 p) {
        Input::Feed().mousePosition = p;
        return Frame();
    }
    Lines Button(bool down) {
        if (down)
            Input::Feed().Press(KeyCode::Mouse0);
        else
            Input::Feed().Release(KeyCode::Mouse0);
        return Frame();
    }
    Lines Touch(TouchPhase phase, glm::vec2 p) {
        // Replaces the whole touch list, so there is one touch at a time.
        Input::Feed().touches = {{0, phase, p, {0, 0}}};
        return Frame();
    }
    static constexpr glm::vec2 kCentre{960, 540};
    static constexpr glm::vec2 kCorner{10, 10};
};

TEST_F(PointerTest, TheNearestColliderUnderTheMouseHearsEnterDownAndExit) {
    Sphere("Far", {0, 0, 20}, 1);
    Sphere("Near", {0, 0, 10}, 1, true);  // triggers take taps (an avatar's root collider is one)
    EXPECT_EQ(MouseTo(kCorner), Lines{});
    EXPECT_EQ(MouseTo(kCentre), Lines{"Near mouse enter"});
    EXPECT_EQ(Button(true), Lines{"Near mouse down"});
    // The listener writes no line for a release, so nothing is expected.
    EXPECT_EQ(Button(false), Lines{});
    EXPECT_EQ(MouseTo(kCorner), Lines{"Near mouse exit"});
}

TEST_F(PointerTest, AColliderThatGoesOrMovesAwayLeavesThePointer) {
    SphereCollider& near = Sphere("Near", {0, 0, 10}, 1);
    Sphere("Far", {0, 0, 20}, 1);
    EXPECT_EQ(MouseTo(kCentre), Lines{"Near mouse enter"});
    near.SetEnabled(false);
    // Unlike a trigger contact, a disabled collider does hear its exit, and before the next one's
    // enter.
    EXPECT_EQ(Frame(), (Lines{"Near mouse exit", "Far mouse enter"}));
    GameObject::Find("Far")->GetTransform().SetPosition({50, 0, 20});
    // The mouse has not moved: what lies under it is looked up again in each frame.
    EXPECT_EQ(Frame(), Lines{"Far mouse exit"});
}

TEST_F(PointerTest, ATouchActsAsThePointerAndLeavesWhenItEnds) {
    Sphere("S", {0, 0, 10}, 1);
    EXPECT_EQ(Touch(TouchPhase::Began, kCentre), (Lines{"S mouse enter", "S mouse down"}));
    EXPECT_EQ(Touch(TouchPhase::Stationary, kCentre), Lines{});
    // The touch is still over the sphere, so it is the phase that causes the exit.
    EXPECT_EQ(Touch(TouchPhase::Ended, kCentre), Lines{"S mouse exit"});
}

TEST_F(PointerTest, TheInterfaceInFrontTakesThePointer) {
    using namespace Platform::UI;
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    RectTransform& canvas = RectTransform::Create("Canvas");
    canvas.GetGameObject().AddComponent<Canvas>();
    RectTransform& panel = RectTransform::Create("Panel", &canvas);
    panel.SetAnchors({0, 0}, {0, 0});
    panel.SetPivot({0, 0});
    // With anchors and pivot at zero the panel covers 900 to 1100 by 500 to 700, which includes
    // the centre at 960, 540.
    panel.SetAnchoredPosition({900, 500});
    panel.SetSizeDelta({200, 200});
    Image& image = panel.GetGameObject().AddComponent<Image>();
    Sphere("S", {0, 0, 10}, 1);
    Frame();  // lays the canvas out

    EXPECT_EQ(MouseTo(kCentre), Lines{});
    EXPECT_EQ(Button(true), Lines{});
    Button(false);
    // A graphic that takes no taps lets the pointer through to the world.
    image.raycastTarget = false;
    // An enter without a down: the earlier press over the panel is not passed on afterwards.
    EXPECT_EQ(Frame(), Lines{"S mouse enter"});
}

TEST_F(PointerTest, WithoutAMainCameraNothingIsUnderThePointer) {
    Sphere("S", {0, 0, 10}, 1);
    EXPECT_EQ(MouseTo(kCentre), Lines{"S mouse enter"});
    GameObject::Find("Camera")->SetTag("Untagged");
    // The camera object still exists, but losing the tag is enough to end the hover.
    EXPECT_EQ(Frame(), Lines{"S mouse exit"});
}

}  // namespace
}  // namespace PhysicsTest
