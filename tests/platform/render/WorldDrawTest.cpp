// What the cameras draw: camera-facing shapes projected with the camera's own matrices, farthest
// first, cameras in depth order under the overlay canvases, name plates above their shapes.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/CameraFacingShape.h"
#include "platform/engine/SpriteRenderer.h"
#include "tests/platform/render/RenderFixture.h"

namespace RenderTest {
namespace {

// IsColor() compares red, green and blue only, so the alpha here plays no part. Black is the
// background, and so means that nothing was drawn at that pixel.
constexpr glm::u8vec4 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// An orthographic camera at the origin looking down +z, 10 units high: 24 pixels a unit on 320 x 240,
// the world's origin at the screen's centre (160, 120).
Camera& NewCamera(glm::vec3 position = {0, 0, 0}, int depth = 0) {
    GameObject& go = GameObject::Create("Camera");
    go.GetTransform().SetPosition(position);
    Camera& camera = go.AddComponent<Camera>();
    camera.orthographic = true;
    // Half the height of the view: 10 units over 240 pixels gives the 24 pixels a unit that the
    // pixel positions in these tests are worked out from.
    camera.orthographicSize = 5;
    camera.depth = depth;
    return camera;
}

// The position is the middle of the shape's bottom edge, not its centre. At 2 x 2 units it is 48
// pixels wide and high.
CameraFacingShape& NewShape(const std::string& name, glm::vec3 position, Color color) {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetPosition(position);
    CameraFacingShape& b = go.AddComponent<CameraFacingShape>();
    b.color = color;
    b.size = {2, 2};
    return b;
}

// Most tests here build a RenderWorld of their own for each case. It has to come before
// NewCamera() and NewShape(), which add to the current engine. Only the test of what is behind the
// camera draws with the fixture's own world.
class WorldDrawTest : public RenderFixture {};

TEST_F(WorldDrawTest, AShapeStandsOnItsPositionAtItsSize) {
    struct Case {
        CameraFacingShape::Shape shape;
        bool cornerFilled;
    };
    for (const Case& c :
         {Case{CameraFacingShape::Shape::Rectangle, true}, Case{CameraFacingShape::Shape::Ellipse, false}}) {
        RenderWorld world;
        NewCamera();
        NewShape("Avatar", {0, 0, 10}, Red).shape = c.shape;
        const Picture p = world.Frame();
        // Feet at the origin, 2 units (48 pixels) wide and high: x 136..184, y 120..168.
        EXPECT_TRUE(p.IsColor(160, 144, kRed));
        // Four pixels below the feet, and on the next line four pixels right of the edge at 184.
        EXPECT_TRUE(p.IsColor(160, 116, kBlack));
        EXPECT_TRUE(p.IsColor(188, 144, kBlack));
        // Two pixels inside the lower left corner. From the centre (160, 144) that is 22 left and
        // 22 down, about 31 pixels away, so it is outside an ellipse of radius 24 but inside the
        // rectangle.
        EXPECT_EQ(p.IsColor(138, 122, kRed), c.cornerFilled);
    }
}

// A sprite renderer is a billboard too: 100 pixels a unit at its object's scale, feet on its position,
// flipped as it says; a disabled one or one on an inactive object draws nothing.
TEST_F(WorldDrawTest, ASpriteRendererStandsOnItsPositionAsABillboard) {
    // 200 pixels at 100 a unit make 2 units, so at scale 1 it covers the same x 136..184, y
    // 120..168 as the shapes above. The cases share this one sprite.
    auto halves = std::make_shared<Sprite>();  // 200 x 200: red on the left, blue on the right
    halves->Size = {200, 200};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            halves->Pixels.insert(halves->Pixels.end(), {static_cast<std::uint8_t>(x < 100 ? 255 : 0), 0,
                                                         static_cast<std::uint8_t>(x < 100 ? 0 : 255), 255});
    struct Case {
        const char* name;
        bool flipX;
        float scale;
        bool enabled, active;
        // The third point tells the scales apart: at scale 1 the picture ends at x 184 and 190 is
        // black, at scale 2 it covers x 112..208 and 190 lies in the right half.
        glm::u8vec4 left, right, beyond;  // at x 148, 172 and 184 + 6 (y 144)
    };
    const Case cases[] = {
        {"as drawn", false, 1, true, true, kRed, kBlue, kBlack},
        {"flipped", true, 1, true, true, kBlue, kRed, kBlack},
        {"twice as large", false, 2, true, true, kRed, kBlue, kBlue},
        {"disabled", false, 1, false, true, kBlack, kBlack, kBlack},
        {"on an inactive object", false, 1, true, false, kBlack, kBlack, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderWorld world;
        NewCamera();
        GameObject& go = GameObject::Create("Model");
        go.GetTransform().SetPosition({0, 0, 10});
        go.GetTransform().SetLocalScale(glm::vec3(c.scale));
        auto& r = go.AddComponent<SpriteRenderer>();
        r.sprite = halves;
        r.flipX = c.flipX;
        r.SetEnabled(c.enabled);
        go.SetActive(c.active);
        const Picture p = world.Frame();
        EXPECT_TRUE(p.IsColor(148, 144, c.left));
        EXPECT_TRUE(p.IsColor(172, 144, c.right));
        EXPECT_TRUE(p.IsColor(190, 144, c.beyond));
        EXPECT_TRUE(p.IsColor(160, 116, kBlack));  // nothing below the feet
    }
}

// The near shape covers x 136..184 and the far one, half a unit to the right, x 148..196. At x 165
// they overlap and at x 190 there is only the far one. Both orders of creation are tried, so the
// order of making cannot be what decides.
TEST_F(WorldDrawTest, TheNearerShapeIsDrawnOverTheFartherWhateverTheirOrder) {
    for (bool nearFirst : {true, false}) {
        RenderWorld world;
        NewCamera();
        if (nearFirst)
            NewShape("Near", {0, 0, 5}, Blue);
        NewShape("Far", {0.5f, 0, 20}, Red);
        if (!nearFirst)
            NewShape("Near", {0, 0, 5}, Blue);
        const Picture p = world.Frame();
        EXPECT_TRUE(p.IsColor(165, 140, kBlue)) << nearFirst;
        EXPECT_TRUE(p.IsColor(190, 140, kRed)) << "the far one shows beside the near one";
    }
}

TEST_F(WorldDrawTest, AtEqualDistanceTheLaterShapeIsOnTopAlsoAfterTheEarlierOneIsShownAgain) {
    struct Case {
        const char* name;
        bool hideFirst, hideSecond;
    };
    for (const Case& c :
         {Case{"as made", false, false}, Case{"the earlier one hidden and shown", true, false},
          Case{"the later one hidden and shown", false, true}}) {
        SCOPED_TRACE(c.name);
        RenderWorld world;
        NewCamera();
        CameraFacingShape& first = NewShape("First", {0, 0, 10}, Red);
        CameraFacingShape& second = NewShape("Second", {0.5f, 0, 10}, Blue);
        // The shapes are drawn once as made, so that hiding one is a change to a scene already on
        // the screen.
        world.Frame();
        for (auto [hide, shape] : {std::pair{c.hideFirst, &first}, std::pair{c.hideSecond, &second}}) {
            if (hide) {
                shape->GetGameObject().SetActive(false);
                // A frame is drawn while the shape is hidden, so it really leaves the picture and
                // comes back. Without this frame it would be off and on again before anything was
                // drawn.
                world.Frame();
                shape->GetGameObject().SetActive(true);
            }
        }
        EXPECT_TRUE(world.Frame().IsColor(165, 140, kBlue));
    }
}

TEST_F(WorldDrawTest, TheCamerasOwnMatricesProjectTheWorld) {
    // A case without a projection leaves the camera to derive its own. red and black are the
    // pixels expected in those colours, chosen so that each projection puts the shape's edge
    // between them.
    struct Case {
        const char* name;
        std::optional<glm::mat4> projection;
        glm::ivec2 red, black;
    };
    // The width follows the screen's shape, so a unit is as many pixels across as it is high.
    const float aspect = 320.0f / 240.0f;
    // A projection that slides what is farther away up the screen, as an oblique view of a room does.
    glm::mat4 oblique = glm::ortho(-5 * aspect, 5 * aspect, -5.0f, 5.0f, 0.3f, 1000.0f);
    // glm indexes by column first, so this is the share of view z in clip y. At distance 10, view
    // z is -10 and clip y grows by 0.2, which is 24 of the 120 pixels in half the screen's height.
    // The shape then covers y 144..192: 190 is red and 140, red without the slide, is black.
    oblique[2][1] = -0.02f;  // clip y += 0.02 * distance (view z is negative ahead)
    const Case cases[] = {
        {"derived from the camera's fields", std::nullopt, {160, 160}, {160, 180}},
        {"a closer orthographic view: twice the pixels a unit",
         glm::ortho(-2.5f * aspect, 2.5f * aspect, -2.5f, 2.5f, 0.3f, 1000.0f),
         {160, 200},
         {160, 220}},
        {"oblique: 10 units away is 24 pixels higher", oblique, {160, 190}, {160, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderWorld world;
        Camera& camera = NewCamera();
        if (c.projection)
            camera.SetProjectionMatrix(*c.projection);
        NewShape("Avatar", {0, 0, 10}, Red);
        const Picture p = world.Frame();
        EXPECT_TRUE(p.IsColor(c.red.x, c.red.y, kRed));
        EXPECT_TRUE(p.IsColor(c.black.x, c.black.y, kBlack));
    }
}

TEST_F(WorldDrawTest, WhatIsBehindTheCameraIsNotDrawn) {
    NewCamera();
    // An orthographic view does not shrink or shift things with distance, so at z 10 this shape
    // would cover the tested pixel. Only its place behind the camera keeps it out.
    NewShape("Behind", {0, 0, -10}, Red);
    EXPECT_TRUE(Frame().IsColor(160, 144, kBlack));
}

TEST_F(WorldDrawTest, CamerasDrawInDepthOrderAndOverlaysGoOnTop) {
    for (bool blueCameraLater : {true, false}) {
        RenderWorld world;
        NewCamera({0, 0, 0}, 0);
        // This camera sees about 6.7 units to each side of x 100, so the blue shape alone, just as
        // the first sees only the red one. Both shapes land on the same pixels, and the camera
        // drawn last decides the colour: with depth 1 that is the blue one, with -1 the red.
        NewCamera({100, 0, 0}, blueCameraLater ? 1 : -1);
        NewShape("Red", {0, 0, 10}, Red);
        NewShape("Blue", {100, 0, 10}, Blue);
        RectTransform& hud = world.NewCanvas("Hud");
        world.NewImage("Bar", hud, {0, 0, 320, 130}, Green);
        const Picture p = world.Frame();
        // y 150 is above the bar, which ends at 130, and inside the shapes, which cover 120..168.
        // The next check at y 125 is inside both, so there the bar has to win.
        EXPECT_TRUE(p.IsColor(160, 150, blueCameraLater ? kBlue : kRed));
        EXPECT_TRUE(p.IsColor(160, 125, {0, 255, 0, 255})) << "the overlay lies over the world";
    }
}

TEST_F(WorldDrawTest, ANamePlateIsWrittenAboveItsShape) {
    auto litAbove = [](const std::string& plate) {
        RenderWorld world;
        NewCamera();
        CameraFacingShape& b = NewShape("Avatar", {0, 0, 10}, Blue);
        b.namePlate = plate;
        b.namePlateHeight = 0.8f;  // about 19 pixels
        const Picture p = world.Frame();
        int lit = 0;
        // Starts just above the shape, whose top is at y 168. The shape is blue and the background
        // black, so neither has any red, and each pixel counted here belongs to the name plate.
        for (int y = 169; y < 240; ++y)
            for (int x = 100; x < 220; ++x)
                lit += p.At(x, y).r > 100;
        return lit;
    };
    EXPECT_GT(litAbove("Mira"), 30);
    // An empty plate draws nothing, which also shows that the count above comes from the text
    // alone.
    EXPECT_EQ(litAbove(""), 0);
}

}  // namespace
}  // namespace RenderTest
