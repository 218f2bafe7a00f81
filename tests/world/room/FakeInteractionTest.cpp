#include "world/room/FakeInteraction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/SphereCollider.h"
#include "tests/world/RoomFixture.h"

namespace WorldTest {
namespace {

class FakeInteractionTest : public RoomWorld, public ::testing::Test {
public:
    FakeInteractionTest() {
        list = &Platform::GameObject::Create("Interaction list").AddComponent<FakeList>();
        game()->InteractionManger->Init();
    }
    // A character in a trigger of radius 1 at x.
    Level::Npc& Character(const std::string& id, float x, bool tagged) {
        Level::Npc& npc = MakeNpc(id);
        npc.Config = {id, id, "Talk to", false, false};
        npc.GetTransform().SetPosition({x, 0, 0});
        if (tagged)
            npc.GetGameObject().SetTag(PlayerController::InteractableTag);
        auto& reach = npc.GetGameObject().AddComponent<Platform::SphereCollider>();
        reach.isTrigger = true;
        reach.radius = 1;
        return npc;
    }
    FakeList* list = nullptr;
};

// Any object can carry the sensor, with no avatar and no local player: what is tagged and in range is
// listed until it leaves, or until the sensor goes.
TEST_F(FakeInteractionTest, ListsTaggedThingsInRangeOfWhateverCarriesIt) {
    struct Case {
        const char* name;
        bool tagged;
        bool switchOff;  // the sensor is switched off in range instead of leaving
        bool listed;
    };
    const Case cases[] = {
        {"tagged, leaving", true, false, true},
        {"tagged, switched off in range", true, true, true},
        {"untagged", false, false, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 20;
        const std::string id = "npc" + std::to_string(static_cast<int>(x));
        Character(id, x, c.tagged);
        auto& rig = Platform::GameObject::Create("Rig");
        rig.GetTransform().SetPosition({x, 0, 10});
        rig.AddComponent<Platform::SphereCollider>().radius = 0.5f;
        rig.AddComponent<FakeInteraction>();
        Frames(2);

        rig.GetTransform().SetPosition({x, 0, 0.5f});
        Frames(2);
        EXPECT_EQ(list->labels,
                  c.listed ? std::vector<std::string>{"Talk to " + id} : std::vector<std::string>{});

        if (c.switchOff)
            rig.SetActive(false);
        else
            rig.GetTransform().SetPosition({x, 0, 10});
        Frames(2);
        EXPECT_TRUE(list->labels.empty());
        EXPECT_TRUE(game()->InteractionManger->Interactables().empty());
        Platform::Destroy(rig);
        Frames(1);
    }
}

}  // namespace
}  // namespace WorldTest
