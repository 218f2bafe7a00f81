/*
 * Checks ray casts, sphere casts and sphere overlaps against spheres, boxes, capsules and a flat
 * terrain placed so that the expected distances can be worked out by hand. Helpers create the
 * objects in the current engine, and a static Physics query then runs at once, with no frame
 * stepped in between. Colliders must therefore be found, or left out, as soon as they are placed,
 * turned, disabled or given another layer. Hits are told apart by object name, so the names within
 * one scene have to differ.
 */
#include <array>
#include <functional>
#include <memory>

#include "platform/engine/Terrain.h"
#include "platform/physics/TerrainCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace PhysicsTest {
namespace {

class CastTest : public PhysicsFixture {
public:
    // A flat terrain 2 above its object's y = 1, over x and z 0..20.
    TerrainCollider& Ground() {
        GameObject& go = GameObject::Create("Ground");
        go.GetTransform().SetPosition({0, 1, 0});
        auto data = std::make_shared<TerrainData>();
        data->size = {20, 4, 20};
        // Heights are fractions of size.y: 0.5 of 4 is 2, and with the object at y = 1 the surface
        // lies at y = 3. The terrain distances below are measured to that 3.
        data->SetHeights(3, 3, std::vector<float>(9, 0.5f));
        go.AddComponent<Terrain>().terrainData = data;
        return go.AddComponent<TerrainCollider>();
    }
};

// Every ray below goes from the origin along +z, as far as it goes, over the default layers and with the
// global trigger setting, unless the case says otherwise.
TEST_F(CastTest, ARayStopsOnTheNearestColliderItMaySee) {
    // The cases use designated initialisers, which must follow the order of these fields. A new
    // field needs a default so that the existing cases can leave it out.
    struct Case {
        const char* name = "";
        std::function<void(CastTest&)> place;
        const char* hit = nullptr;  // nullptr: no hit
        // Not compared when no hit is expected, because the loop moves on first.
        float distance = 0;
        glm::vec3 origin{0, 0, 0}, direction{0, 0, 1};
        float maxDistance = Physics::Infinity;
        int mask = Physics::DefaultRaycastLayers;
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
    };
    const std::vector<Case> cases{
        {.name = "a sphere",
         .place =
             [](auto& f) {
                 f.Sphere("S", {0, 0, 10}, 1);
             },
         .hit = "S",
         .distance = 9},
        {.name = "a sphere off the line",
         .place =
             [](auto& f) {
                 // The line passes the centre at 1.2, which is 0.2 outside the radius.
                 f.Sphere("S", {1.2f, 0, 10}, 1);
             }},
        {.name = "an unnormalised direction",
         .place =
             [](auto& f) {
                 f.Sphere("S", {0, 0, 10}, 1);
             },
         .hit = "S",
         .distance = 9,
         .direction = {0, 0, 7}},
        {.name = "a turned box",
         .place =
             [](auto& f) {
                 // Turned by 45 degrees, the box points an edge at the ray, so half its diagonal,
                 // sqrt(1 + 1) = 1.41421, comes off the 10.
                 f.Box("B", {0, 0, 10}, {2, 2, 2}).GetTransform().SetEulerAngles({0, 45, 0});
             },
         .hit = "B",
         .distance = 10 - 1.41421f},
        {.name = "a capsule lying across",
         .place =
             [](auto& f) {
                 // Direction 0 lays the axis along x, so the ray meets the side at 10 - 0.5. Along
                 // z it would meet the cap at 10 - 2 = 8.
                 f.Capsule("C", {0, 0, 10}, 0.5f, 4, 0);
             },
         .hit = "C",
         .distance = 9.5f},
        {.name = "the nearer of two",
         .place =
             [](auto& f) {
                 // The far sphere is created first, so returning the first collider found would
                 // fail.
                 f.Sphere("Far", {0, 0, 20}, 1);
                 f.Sphere("Near", {0, 0, 10}, 1);
             },
         .hit = "Near",
         .distance = 9},
        {.name = "a nearer one masked out",
         .place =
             [](auto& f) {
                 f.Sphere("Far", {0, 0, 20}, 1);
                 f.Sphere("Near", {0, 0, 10}, 1).GetGameObject().SetLayer(8);
             },
         .hit = "Far",
         .distance = 19,
         .mask = ~(1 << 8)},
        {.name = "the ignore-raycast layer",
         .place =
             [](auto& f) {
                 // The case keeps the default mask, and it is that mask which leaves this layer
                 // out.
                 f.Sphere("S", {0, 0, 10}, 1).GetGameObject().SetLayer(Physics::IgnoreRaycastLayer);
             }},
        {.name = "a trigger, seen by default",
         .place =
             [](auto& f) {
                 f.Sphere("T", {0, 0, 10}, 1, true);
             },
         .hit = "T",
         .distance = 9},
        {.name = "a trigger, ignored",
         .place =
             [](auto& f) {
                 f.Sphere("T", {0, 0, 10}, 1, true);
             },
         .triggers = QueryTriggerInteraction::Ignore},
        {.name = "starting inside one",
         .place =
             [](auto& f) {
                 // A collider around the origin is not reported at all, neither at 0 nor at 3
                 // where the ray leaves it.
                 f.Sphere("Around", {0, 0, 0}, 3);
                 f.Sphere("Ahead", {0, 0, 10}, 1);
             },
         .hit = "Ahead",
         .distance = 9},
        {.name = "beyond the distance",
         .place =
             [](auto& f) {
                 // The surface is at 9, just past the limit of 8.9.
                 f.Sphere("S", {0, 0, 10}, 1);
             },
         .maxDistance = 8.9f},
        {.name = "behind the origin",
         .place =
             [](auto& f) {
                 f.Sphere("S", {0, 0, -10}, 1);
             }},
        {.name = "a zero direction",
         .place =
             [](auto& f) {
                 // The default direction would hit this sphere at 4 from z = -5, so the miss comes
                 // from the zero direction alone.
                 f.Sphere("S", {0, 0, 0}, 1);
             },
         .origin = {0, 0, -5},
         .direction = {0, 0, 0}},
        {.name = "a disabled collider",
         .place =
             [](auto& f) {
                 f.Sphere("S", {0, 0, 10}, 1).SetEnabled(false);
             }},
        {.name = "the terrain from above",
         .place = [](auto& f) { f.Ground(); },
         .hit = "Ground",
         .distance = 7,
         .origin = {5, 10, 5},
         .direction = {0, -1, 0}},
        {.name = "the terrain at a slant",
         .place = [](auto& f) { f.Ground(); },
         .hit = "Ground",
         .distance = 1.41421f,
         .origin = {5, 4, 5},
         .direction = {1, -1, 0}},
        {.name = "beside the terrain",
         .place = [](auto& f) { f.Ground(); },
         .origin = {25, 10, 5},
         .direction = {0, -1, 0}},
        {.name = "from below the terrain",
         .place = [](auto& f) { f.Ground(); },
         .origin = {5, 0, 5},
         .direction = {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine per case keeps the objects of one case out of the next.
        EngineScope scope;
        c.place(*this);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(found, c.hit != nullptr);
        // Moving on here also keeps the zero direction away from glm::normalize below, which would
        // divide by its zero length.
        if (!found)
            continue;
        EXPECT_EQ(hit.gameObject()->Name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // Distance is in world units whatever the length of the direction: for {0, 0, 7} the point
        // must be at z = 9, not 63.
        EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * hit.distance)), 0.0f,
                    1e-3f);
    }
}

TEST_F(CastTest, HitsReportTheSurfaceNormal) {
    Sphere("S", {0, 0, 10}, 1);
    // The surface at y = 3 is out of the way of the first ray, which runs beneath it along y = 0.
    Ground();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(Ray({5, 10, 5}, {0, -1, 0}), hit));
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}

TEST_F(CastTest, ASphereCastListsItsHitsNearestFirst) {
    // Created out of order along z, so the expected list cannot come from creation order.
    Sphere("Ten", {0, 0, 10}, 1);
    Sphere("Five", {0, 0, 5}, 1);
    Sphere("Twenty", {0, 0, 20}, 1);
    Box("Wall", {0, 0, 30}, {4, 4, 2});
    // The trigger and the masked sphere would be hit at 1.5 and 2.5, ahead of the rest, so letting
    // either in would shift the whole list.
    Sphere("Trigger", {0, 0, 3}, 1, true);
    Sphere("Masked", {0, 0, 4}, 1).GetGameObject().SetLayer(9);
    std::array<RaycastHit, 32> hits;
    // Without the trigger argument this cast is expected to leave triggers out, unlike the rays
    // above that pass UseGlobal.
    const int n = Physics::SphereCastNonAlloc({0, 0, 0}, 0.5f, {0, 0, 1}, hits, 100, ~(1 << 9));
    std::vector<std::pair<std::string, float>> got;
    for (int i = 0; i < n; ++i)
        got.emplace_back(hits[static_cast<std::size_t>(i)].gameObject()->Name(),
                         hits[static_cast<std::size_t>(i)].distance);
    // The distance is how far the cast sphere's centre travels before contact, so both radii come
    // off: 5 - 1 - 0.5 = 3.5. The wall's near face is at 29, which gives 28.5.
    const std::vector<std::pair<std::string, float>> expected{
        {"Five", 3.5f}, {"Ten", 8.5f}, {"Twenty", 18.5f}, {"Wall", 28.5f}};
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, expected[i].first);
        EXPECT_NEAR(got[i].second, expected[i].second, 1e-3f);
    }
    // Asking for triggers brings the trigger in, nearest of all.
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.5f, {0, 0, 1}, hits, 100, ~(1 << 9),
                                          QueryTriggerInteraction::Collide),
              5);
    EXPECT_EQ(hits[0].gameObject()->Name(), "Trigger");
}

TEST_F(CastTest, ASphereCastThatStartsTouchingReportsDistanceZero) {
    Sphere("Touching", {0, 0, 1.2f}, 1);  // the cast sphere of 0.5 reaches it at once
    Sphere("Ahead", {0, 0, 10}, 1);
    std::array<RaycastHit, 32> hits;
    ASSERT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.5f, {0, 0, 1}, hits, 50), 2);
    EXPECT_EQ(hits[0].gameObject()->Name(), "Touching");
    // An overlap at the start is reported as exactly zero, hence no tolerance. A ray that starts
    // inside a collider skips it instead.
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].gameObject()->Name(), "Ahead");
    EXPECT_NEAR(hits[1].distance, 8.5f, 1e-3f);
}

TEST_F(CastTest, ASphereCastFillsNoMoreThanItsArrayAndKeepsTheNearest) {
    // Farthest first: stopping at the first 32 in creation order would keep S40 down to S9 and
    // lose the nearest ones.
    for (int i = 40; i > 0; --i)
        Sphere("S" + std::to_string(i), {0, 0, 3.0f * static_cast<float>(i)}, 1);
    std::array<RaycastHit, 32> hits;
    // S40 at z = 120 is well within 1000, so it is the array size that limits the count.
    ASSERT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.25f, {0, 0, 1}, hits, 1000), 32);
    EXPECT_EQ(hits.front().gameObject()->Name(), "S1");
    EXPECT_EQ(hits.back().gameObject()->Name(), "S32");
}

TEST_F(CastTest, ASphereCastRestsOnTheGroundAndPassesBesideThings) {
    Ground();
    Sphere("Beside", {1.6f, 5, 10}, 1);  // 1.6 from the line: a sphere of 0.5 passes at 0.1
    std::array<RaycastHit, 32> hits;
    // The cast sphere's lowest point runs at 4.5, clear of the surface at 3.
    ASSERT_EQ(Physics::SphereCastNonAlloc({0, 5, 0}, 0.5f, {0, 0, 1}, hits, 50), 0);
    ASSERT_EQ(Physics::SphereCastNonAlloc({5, 10, 5}, 1.0f, {0, -1, 0}, hits, 50), 1);
    EXPECT_EQ(hits[0].gameObject()->Name(), "Ground");
    // The centre stops one radius above the surface, at y = 4, so it has travelled 10 - 4.
    EXPECT_NEAR(hits[0].distance, 6.0f, 1e-3f);
}

TEST_F(CastTest, OverlapSphereFindsWhatTouchesIt) {
    Sphere("In", {1, 0, 0}, 0.5f);
    // The near face is at 2.9 - 1 = 1.9, just inside the radius of 2, although the box's centre is
    // outside it.
    Box("Edge", {0, 0, 2.9f}, {2, 2, 2});
    Sphere("Out", {5, 0, 0}, 1);
    std::vector<std::string> names;
    for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 2))
        names.push_back(c->Name());
    // The comparison depends on order. In comes before Edge both by creation and by nearness, so
    // this does not settle which of the two rules applies.
    EXPECT_EQ(names, (std::vector<std::string>{"In", "Edge"}));
}

}  // namespace
}  // namespace PhysicsTest
