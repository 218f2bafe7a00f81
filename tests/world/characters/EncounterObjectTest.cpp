/*
 * Places encounters through EncounterObject::Place in a small engine and checks what came out: the
 * position, the model hung below the encounter, the warnings logged and the reference count on the
 * model. Encounters supplies the templates and the content catalog, Data builds the message, and
 * Frames steps the engine. The position is checked right after Place, while the model is looked at
 * only after some frames. A separate test covers EncounterZone.
 */
#include "world/characters/EncounterObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Terrain.h"
#include "tests/support/Frames.h"
#include "world/characters/EncounterZone.h"

namespace Level {
namespace {

namespace D = Backend::Gloamkin::Data;
using Platform::GameObject;
using Platform::LogLevel;
using TestSupport::kFrame;

constexpr const char* kTemplate = "Encounter";
constexpr const char* kModel = "Assets/Monsters/Models/5.template";

// A room whose content lists the model of monster 5 (with an animator that starts walking) and whose
// encounter template carries an EncounterObject.
class Encounters {
public:
    // Both templates are found by name, so they must be registered before a test calls Place. The
    // engine member is built before this body runs, which is why the registration can happen here.
    Encounters() {
        Platform::Templates::Register(kTemplate,
                                      [](GameObject& root) { root.AddComponent<EncounterObject>(); });
        // With Walk as the starting state, finding Idle on layer 0 later shows that something
        // switched the animator.
        Platform::Templates::Register(kModel, [](GameObject& root) {
            auto controller = std::make_shared<Platform::AnimatorController>();
            Platform::AnimatorState walk, idle;
            walk.name = "Walk";
            idle.name = "Idle";
            controller->layers.push_back({"Base", {walk, idle}, "Walk", {}});
            root.AddComponent<Platform::Animator>().runtimeAnimatorController(controller);
        });
        // Only the model of monster 5 is listed, under the same address its template is registered
        // by. Another id, such as 9, has no model here.
        EXPECT_TRUE(Platform::Content::LoadCatalog(
            std::string(R"({"entries":[{"address":")") + kModel + R"(","kind":"template"}]})", "room"));
    }
    // The order of the ids matters, since the model shown is that of the first one.
    static std::shared_ptr<D::EncounterData> Data(std::vector<std::int32_t> ids, glm::vec3 at) {
        auto data = std::make_shared<D::EncounterData>();
        data->MonsterIds = std::move(ids);
        data->Pos = Backend::Common::Data::Vec3(at.x, at.y, at.z);
        return data;
    }
    void Frames(int n) { engine->StepFrames(n, kFrame); }

    Platform::EngineScope engine;
};

// Where an encounter stands: on the terrain when there is one, else at the message's height.
TEST(EncounterObjectTest, PlacedOnTheGroundOrAtTheGivenHeight) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        bool terrain;
        glm::vec3 at;
        bool placed;
        glm::vec3 expected;
        const char* warning;  // nullptr: none
    };
    // On the terrain the height is 3 from the ground object's position plus 8 from its surface
    // (0.5 of a size of 16), so the 40 in the message is replaced. The dropped rows leave expected
    // empty, as nothing is placed to compare with it.
    const std::vector<Case> cases{
        {"on the terrain", true, {5, 40, 5}, true, {5, 3 + 8, 5}, nullptr},
        {"without terrain",
         false,
         {5, 40, 5},
         true,
         {5, 40, 5},
         "No terrain for the encounter at (5, 40, 5): it stands at the given height"},
        {"not finite", true, {nan, 0, 5}, false, {}, "encounter: position (nan, 0, 5) dropped"},
        {"too far", true, {5, 0, 3e6f}, false, {}, "encounter: position (5, 0, 3000000) dropped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Encounters room;
        if (c.terrain) {
            GameObject& ground = GameObject::Create("Terrain");
            ground.GetTransform().SetPosition({0, 3, 0});
            auto& terrain = ground.AddComponent<Platform::Terrain>();
            terrain.terrainData = std::make_shared<Platform::TerrainData>();
            terrain.terrainData->size = {10, 16, 10};
            ASSERT_TRUE(terrain.terrainData->SetHeights(2, 2, {0.5f, 0.5f, 0.5f, 0.5f}));
        }
        // Capturing starts after the terrain is set up because the warnings are compared as a
        // whole list: one extra warning would fail the case.
        Platform::LogCapture log;
        EncounterObject* encounter = EncounterObject::Place(kTemplate, Encounters::Data({5}, c.at));
        EXPECT_EQ(encounter != nullptr, c.placed);
        // EXPECT_EQ does not end the test on failure, so a null encounter has to be kept away from
        // the dereference.
        if (encounter) {
            EXPECT_EQ(encounter->GetTransform().Position(), c.expected);
        }
        const auto expected = c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{};
        EXPECT_EQ(log.Texts(LogLevel::Warning), expected);
    }
}

// The first monster's model stands under the encounter at a random whole-degree yaw, idling.
TEST(EncounterObjectTest, ShowsTheFirstMonstersModelIdlingAtAWholeDegreeYaw) {
    Encounters room;
    std::set<int> yaws;
    for (int i = 0; i < 8; ++i) {
        // Id 9 has no listed model. Standing second, it must not matter to what is shown.
        EncounterObject* encounter =
            EncounterObject::Place(kTemplate, Encounters::Data({5, 9}, {float(i), 0, 0}));
        ASSERT_NE(encounter, nullptr);
        // A fixed seed for each encounter makes the yaws repeatable. It is set before the first
        // frame, so a draw made while stepping uses it.
        encounter->random.seed(static_cast<unsigned>(i));
        room.Frames(5);
        GameObject* model = encounter->Model();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->GetTransform().Parent(), &encounter->GetTransform());
        EXPECT_EQ(model->GetTransform().LocalPosition(), glm::vec3(0.0f));
        const glm::vec3 euler = Platform::Quaternion::EulerAngles(model->GetTransform().LocalRotation());
        EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
        const float yaw = euler.y;
        // The yaw has been through a quaternion and back, so it is compared with its nearest whole
        // degree within 0.01 and not for equality.
        EXPECT_NEAR(yaw, std::round(yaw), 1e-2f);
        EXPECT_GE(yaw, 0.0f);
        EXPECT_LT(yaw, 359.5f);
        yaws.insert(static_cast<int>(std::round(yaw)) % 360);
        EXPECT_TRUE(model->GetComponent<Platform::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    }
    // Two different yaws among the eight are enough: chance repeats pass, a constant yaw fails.
    EXPECT_GT(yaws.size(), 1u);
    EXPECT_GT(Platform::Content::ReferenceCount(kModel), 0);
}

TEST(EncounterObjectTest, WithoutAModelItStandsBare) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids;
        std::vector<std::string> warnings;
    };
    // The first warning of the unlisted model is given only up to its colon; the check below looks
    // for contained text, so the reason that follows is left open.
    const std::vector<Case> cases{
        {"an unlisted model",
         {9},
         {"Monster model Assets/Monsters/Models/9.template failed: ",
          "Monster asset not found id:9.template"}},
        {"no monsters", {}, {"Encounter without monsters: no model"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Encounters room;
        Platform::LogCapture log;
        EncounterObject* encounter = EncounterObject::Place(kTemplate, Encounters::Data(c.ids, {}));
        ASSERT_NE(encounter, nullptr);
        room.Frames(5);
        EXPECT_EQ(encounter->Model(), nullptr);
        for (const auto& warning : c.warnings)
            EXPECT_TRUE(log.Contains(LogLevel::Warning, warning)) << warning;
    }
}

TEST(EncounterObjectTest, GivesTheModelBackWhenDestroyed) {
    Encounters room;
    EncounterObject* encounter = EncounterObject::Place(kTemplate, Encounters::Data({5}, {}));
    ASSERT_NE(encounter, nullptr);
    room.Frames(5);
    // The count has to be exactly 1 first, or the 0 at the end would not show that this encounter
    // gave its model back.
    ASSERT_EQ(Platform::Content::ReferenceCount(kModel), 1);
    Platform::Destroy(encounter->GetGameObject());
    // A frame is stepped before the count is read, so that the destruction can take effect.
    room.Frames(1);
    EXPECT_EQ(Platform::Content::ReferenceCount(kModel), 0);
}

// The zone's object is switched off and not destroyed, so z can still be read after the frame. The
// test assigns no Setting, so Forest comes from the component itself.
TEST(EncounterObjectTest, AnEncounterZoneSwitchesItselfOff) {
    Encounters room;
    GameObject& zone = GameObject::Create("Zone");
    auto& z = zone.AddComponent<EncounterZone>();
    room.Frames(1);
    EXPECT_FALSE(zone.ActiveSelf());
    EXPECT_EQ(z.Setting, "Forest");
}

}  // namespace
}  // namespace Level
