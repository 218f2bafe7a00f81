// The ground: a flat quad projected corner by corner through the camera, under what stands on it,
// cut to the view where it reaches behind the camera.
#include <vector>

#include "platform/engine/CameraFacingShape.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ground.h"
#include "tests/platform/render/RenderFixture.h"

namespace RenderTest {
namespace {

constexpr glm::u8vec4 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};

Camera& NewCamera(glm::vec3 position, glm::vec3 angles, bool orthographic) {
    GameObject& go = GameObject::Create("Camera");
    go.GetTransform().SetPosition(position);
    go.GetTransform().SetEulerAngles(angles);
    Camera& camera = go.AddComponent<Camera>();
    camera.orthographic = orthographic;
    return camera;
}

Ground& NewGround(glm::vec3 position, glm::vec2 size) {
    GameObject& go = GameObject::Create("Terrain");
    go.GetTransform().SetPosition(position);
    Ground& g = go.AddComponent<Ground>();
    g.color = Green;
    g.size = size;
    return g;
}

int CountColor(const Picture& p, glm::u8vec4 c, int fromRow = 0) {
    int n = 0;
    for (int y = fromRow; y < kScreen.y; ++y)
        for (int x = 0; x < kScreen.x; ++x)
            n += p.IsColor(x, y, c);
    return n;
}

class GroundDrawTest : public RenderFixture {};

TEST_F(GroundDrawTest, AQuadSeenFromAboveFillsItsPlaceTurnedAndScaledWithItsObject) {
    struct Case {
        const char* name;
        glm::vec3 position, angles, scale;
        glm::vec2 size;
    };
    // Each covers x -2..2 and z -1..2 on the ground.
    const Case cases[] = {
        {"as placed", {-2, 0, -1}, {0, 0, 0}, {1, 1, 1}, {4, 3}},
        {"scaled", {-2, 0, -1}, {0, 0, 0}, {2, 1, 0.5f}, {2, 6}},
        {"turned a quarter about y: local x runs along -z", {-2, 0, 2}, {0, 90, 0}, {1, 1, 1}, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderWorld world;
        // Straight down from 10 units up, 10 units high on screen: 24 pixels a unit, screen up is +z.
        NewCamera({0, 10, 0}, {90, 0, 0}, true);
        Ground& g = NewGround(c.position, c.size);
        g.GetTransform().SetEulerAngles(c.angles);
        g.GetTransform().SetLocalScale(c.scale);
        const Picture p = world.Frame();
        // x -2..2 is screen x 112..208; z -1..2 is screen y 96..168.
        for (glm::ivec2 in : {glm::ivec2{114, 98}, {206, 98}, {114, 166}, {206, 166}, {160, 130}})
            EXPECT_TRUE(p.IsColor(in.x, in.y, kGreen)) << in.x << "," << in.y;
        for (glm::ivec2 out : {glm::ivec2{109, 130}, {211, 130}, {160, 93}, {160, 171}})
            EXPECT_TRUE(p.IsColor(out.x, out.y, kBlack)) << out.x << "," << out.y;
    }
}

TEST_F(GroundDrawTest, WhatStandsOnTheGroundIsDrawnOverItNearOrFarWhateverTheOrder) {
    for (bool groundFirst : {true, false}) {
        SCOPED_TRACE(groundFirst ? "ground made first" : "ground made last");
        RenderWorld world;
        // Behind and above, looking down at 30 degrees, as a room's camera does.
        Camera& camera = NewCamera({0, 8, -12}, {30, 0, 0}, false);
        const std::vector<glm::vec3> feet = {{0, 0, -4}, {0, 0, 15}};  // nearer and farther than its centre
        if (groundFirst)
            NewGround({-20, 0, -20}, {40, 40});
        for (const glm::vec3& at : feet) {
            GameObject& go = GameObject::Create("Avatar");
            go.GetTransform().SetPosition(at);
            CameraFacingShape& b = go.AddComponent<CameraFacingShape>();
            b.color = Red;
            b.size = {2, 2};
        }
        if (!groundFirst)
            NewGround({-20, 0, -20}, {40, 40});
        const Picture p = world.Frame();
        for (const glm::vec3& at : feet) {
            const glm::vec3 middle = camera.WorldToScreenPoint(at + glm::vec3(0, 1, 0));
            EXPECT_TRUE(p.IsColor(static_cast<int>(middle.x), static_cast<int>(middle.y), kRed)) << at.z;
        }
        const glm::vec3 bare = camera.WorldToScreenPoint({6, 0, 0});
        EXPECT_TRUE(p.IsColor(static_cast<int>(bare.x), static_cast<int>(bare.y), kGreen));
    }
}

TEST_F(GroundDrawTest, AQuadReachingBehindTheCameraIsCutToWhatLiesInFront) {
    struct Case {
        const char* name;
        float zFrom, zTo;
        std::vector<glm::ivec2> green, black;
    };
    // Two units above the ground looking level along +z: the horizon is row 120, and a strip x -2..2
    // narrows to the vanishing point, 120 - y pixels either side of the centre at row y; its far edge
    // at z lies 2 / z * 207.8 pixels below the horizon.
    const Case cases[] = {
        {"in front: z 5..40", 5, 40, {{160, 70}, {115, 70}, {205, 70}}, {{160, 20}, {160, 115}, {105, 70}}},
        {"from behind to the front: z -20..20",
         -20,
         20,
         {{160, 50}, {160, 1}, {50, 5}},
         {{160, 105}, {85, 50}}},
        {"wholly behind: z -40..-5", -40, -5, {}, {{160, 50}, {160, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderWorld world;
        NewCamera({0, 2, 0}, {0, 0, 0}, false);
        NewGround({-2, 0, c.zFrom}, {4, c.zTo - c.zFrom});
        const Picture p = world.Frame();
        for (glm::ivec2 at : c.green)
            EXPECT_TRUE(p.IsColor(at.x, at.y, kGreen)) << at.x << "," << at.y;
        for (glm::ivec2 at : c.black)
            EXPECT_TRUE(p.IsColor(at.x, at.y, kBlack)) << at.x << "," << at.y;
        EXPECT_EQ(CountColor(p, kGreen, 121), 0) << "nothing above the horizon";
        if (c.green.empty()) {
            EXPECT_EQ(CountColor(p, kGreen), 0);
        }
    }
}

}  // namespace
}  // namespace RenderTest
