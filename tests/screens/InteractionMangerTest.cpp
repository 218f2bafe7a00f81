#include "shell/managers/InteractionManger.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/physics/SphereCollider.h"
#include "screens/InteractionUI.h"
#include "shell/managers/GameManager.h"
#include "tests/support/Frames.h"

namespace Harrowlane::Core::Managers {
namespace {

using Platform::GameObject;
using Platform::LogLevel;
using TestSupport::kFrame;
using Ids = std::vector<std::string>;

// A character of the room as far as interactions go: a trigger sphere tagged "Interactable" that counts
// how often it is talked to.
class Character : public Platform::Component, public Interface::IInteractable {
public:
    Character(std::string id, std::map<std::string, int>& talks) : id_(std::move(id)), talks_(talks) {}
    std::string GetID() const override { return id_; }
    void Interact() override { ++talks_[id_]; }
    std::string GetInteractionText() const override { return "Talk to " + id_; }
    bool IsObjectActive() const override { return GetGameObject().ActiveSelf(); }

private:
    std::string id_;
    std::map<std::string, int>& talks_;
};

// The avatar's sensor as it registers things: tagged objects with an interactable enter and leave.
class Sensor : public Platform::Component, public Platform::ITriggerHandler {
public:
    void OnTriggerEnter(Platform::Collider& other) override { Register(other, true); }
    void OnTriggerExit(Platform::Collider& other) override { Register(other, false); }

private:
    static void Register(Platform::Collider& other, bool entered) {
        auto* thing = other.GetComponent<Interface::IInteractable>();
        if (other.GetGameObject().Tag() != "Interactable" || !thing)
            return;
        auto& manager = *GameManager::Instance()->InteractionManger;
        if (entered)
            manager.AddInteractableObject(*thing);
        else
            manager.RemoveInteractableObject(*thing);
    }
};

// A room with the avatar's sensor far from everything, and the game manager's interaction manager.
class Range {
public:
    Range() {
        engine->Clock().SetFixedDeltaTime(kFrame);
        manager = GameManager::Instance()->InteractionManger;
        GameObject& avatar = GameObject::Create("Avatar");
        avatar.GetTransform().SetPosition({100, 0, 0});
        auto& sphere = avatar.AddComponent<Platform::SphereCollider>();
        sphere.radius = 1;
        sphere.isTrigger = true;
        avatar.AddComponent<Sensor>();
        sensor = &avatar;
    }
    ~Range() { Platform::Input::Feed().held.clear(); }
    Range(const Range&) = delete;
    Range& operator=(const Range&) = delete;

    // The "ingame" overlay's list, then the world UI stands.
    InteractionUI& StandUI() {
        list = &GameObject::Create("Interaction List").AddComponent<InteractionUI>();
        manager->Init();
        return *list;
    }
    GameObject& Place(const std::string& id, glm::vec3 at) {
        GameObject& go = GameObject::Create(id);
        go.SetTag("Interactable");
        go.GetTransform().SetPosition(at);
        auto& sphere = go.AddComponent<Platform::SphereCollider>();
        sphere.radius = 1;
        sphere.isTrigger = true;
        go.AddComponent<Character>(id, talks);
        return go;
    }
    void MoveSensor(glm::vec3 to) {
        sensor->GetTransform().SetPosition(to);
        engine->Step(kFrame);
    }
    Ids Listed() const {
        Ids ids;
        for (auto* thing : manager->Interactables())
            ids.push_back(thing->GetID());
        return ids;
    }
    Ids Buttons() const {
        Ids ids;
        for (const auto& b : list->Buttons())
            ids.push_back(b.id);
        return ids;
    }
    void PressKey() {
        Platform::Input::Feed().Press(Platform::KeyCode::F);
        engine->Step(kFrame);
        Platform::Input::Feed().Release(Platform::KeyCode::F);
        engine->Step(kFrame);
    }

    Platform::EngineScope engine;
    std::shared_ptr<InteractionManger> manager;
    GameObject* sensor = nullptr;
    InteractionUI* list = nullptr;
    std::map<std::string, int> talks;
};

class InteractionMangerTest : public ::testing::Test, public Range {};

// Walking past two characters: each is listed while the sensor touches it, in the order they came into
// range; leaving and coming back puts one at the end; the key talks to the first.
TEST_F(InteractionMangerTest, RangeListsInEntryOrderAndTheKeyTalksToTheFirst) {
    StandUI();
    Place("smith", {0, 0, 0});
    Place("baker", {3, 0, 0});
    struct Step {
        const char* what;
        glm::vec3 sensorAt;
        Ids listed;
        const char* keyTalksTo;  // nullptr: nobody
    };
    const std::vector<Step> steps{
        {"far from both", {100, 0, 0}, {}, nullptr},
        {"at the smith", {0, 0, 0}, {"smith"}, "smith"},
        {"between: both", {1.5f, 0, 0}, {"smith", "baker"}, "smith"},
        {"at the baker", {3, 0, 0}, {"baker"}, "baker"},
        {"between again", {1.5f, 0, 0}, {"baker", "smith"}, "baker"},
        {"gone again", {100, 0, 0}, {}, nullptr},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        MoveSensor(s.sensorAt);
        EXPECT_EQ(Listed(), s.listed);
        EXPECT_EQ(Buttons(), s.listed);
        talks.clear();
        PressKey();
        std::map<std::string, int> expected;
        if (s.keyTalksTo)
            expected[s.keyTalksTo] = 1;
        EXPECT_EQ(talks, expected);
    }
}

TEST_F(InteractionMangerTest, ButtonsCarryTheTextAndTalkToTheirOwnCharacter) {
    StandUI();
    Place("smith", {0, 0, 0});
    Place("baker", {1.5f, 0, 0});
    MoveSensor({0.75f, 0, 0});
    ASSERT_EQ(list->Buttons().size(), 2u);
    EXPECT_EQ(list->Buttons()[1].text, "Talk to baker");
    EXPECT_TRUE(list->Press("baker"));
    EXPECT_EQ(talks, (std::map<std::string, int>{{"baker", 1}}));
}

// A character that goes away while in range leaves no exit behind: neither the key nor its button may
// talk to it, and its button goes.
TEST(InteractionRangeTest, NoTalkToACharacterThatWentAwayInRange) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> goAway;
        bool byButton;  // else by the key
    };
    const std::vector<Case> cases{
        {"switched off, key", [](GameObject& go) { go.SetActive(false); }, false},
        {"switched off, button", [](GameObject& go) { go.SetActive(false); }, true},
        {"destroyed, key", [](GameObject& go) { Platform::Destroy(go); }, false},
        {"destroyed, button", [](GameObject& go) { Platform::Destroy(go); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Range f;
        f.StandUI();
        GameObject& smith = f.Place("smith", {0, 0, 0});
        f.Place("baker", {1.5f, 0, 0});
        f.MoveSensor({0.75f, 0, 0});
        ASSERT_EQ(f.Listed(), (Ids{"smith", "baker"}));
        c.goAway(smith);
        f.engine->Step(kFrame);
        Platform::LogCapture log;
        if (c.byButton) {
            // The button the player saw a moment ago.
            auto click = f.list->Buttons().front().click;
            click();
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "Interactable interface for smith does not exists"));
            EXPECT_TRUE(f.talks.empty());
        } else {
            f.PressKey();
            EXPECT_EQ(f.talks, (std::map<std::string, int>{{"baker", 1}}));
        }
        EXPECT_EQ(f.Buttons(), (Ids{"baker"}));
        EXPECT_EQ(f.Listed(), (Ids{"baker"}));
    }
}

// Before the world UI stands (the room's first frames) nothing is recorded; the character is listed only
// once it enters again.
TEST_F(InteractionMangerTest, NothingIsRecordedWithoutTheList) {
    manager->Init();
    Place("smith", {0, 0, 0});
    MoveSensor({0, 0, 0});
    EXPECT_TRUE(manager->Interactables().empty());
    StandUI();
    engine->Step(kFrame);
    EXPECT_TRUE(Listed().empty());
    MoveSensor({100, 0, 0});
    MoveSensor({0, 0, 0});
    EXPECT_EQ(Listed(), (Ids{"smith"}));
}

// Switching on shows the list 0.5 s later, switching off hides it on the next frame; overlapping calls
// end with the last.
TEST(InteractionRangeTest, EnableShowsLateAndHidesAtOnce) {
    struct Case {
        const char* name;
        std::vector<bool> calls;  // made one frame apart
        int framesAfterLast;
        bool shown;
    };
    const std::vector<Case> cases{
        {"on: not yet at 14 frames", {true}, 14, false}, {"on: shown at 15 frames", {true}, 15, true},
        {"off: hidden next frame", {false}, 1, false},   {"on then off", {true, false}, 30, false},
        {"off then on", {false, true}, 15, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Range f;
        f.StandUI();
        f.engine->StepFrames(30, kFrame);
        f.list->Enable(!c.calls.back());
        for (std::size_t i = 0; i < c.calls.size(); ++i) {
            if (i > 0)
                f.engine->Step(kFrame);
            f.manager->Enable(c.calls[i]);
        }
        f.engine->StepFrames(c.framesAfterLast, kFrame);
        EXPECT_EQ(f.list->IsShown(), c.shown);
        EXPECT_EQ(f.manager->IsEnabled(), c.calls.back());
    }
}

// While a dialogue is open the key and the buttons only warn.
TEST_F(InteractionMangerTest, DisabledInteractionsOnlyWarn) {
    StandUI();
    Place("smith", {0, 0, 0});
    MoveSensor({0, 0, 0});
    manager->Enable(false);
    Platform::LogCapture log;
    PressKey();
    EXPECT_TRUE(list->Press("smith"));
    EXPECT_TRUE(talks.empty());
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (Ids{"Interaction manager is disabled cant trigger interaction.",
                   "Interaction manager is disabled cant trigger interaction."}));
    manager->Enable(true);
    PressKey();
    EXPECT_EQ(talks["smith"], 1);
}

TEST_F(InteractionMangerTest, RepeatsAndStrangersWarnAndChangeNothing) {
    StandUI();
    GameObject& smith = Place("smith", {0, 0, 0});
    GameObject& baker = Place("baker", {50, 0, 0});
    MoveSensor({0, 0, 0});
    Platform::LogCapture log;
    manager->AddInteractableObject(*smith.GetComponent<Character>());
    manager->RemoveInteractableObject(*baker.GetComponent<Character>());
    manager->OnInteractableSelected("miller");
    EXPECT_EQ(log.Texts(LogLevel::Warning), (Ids{"Interactable interface for smith already exists",
                                                 "Interactable interface for baker does not exists",
                                                 "Interactable interface for miller does not exists"}));
    EXPECT_EQ(Listed(), (Ids{"smith"}));
    EXPECT_EQ(Buttons(), (Ids{"smith"}));
    manager->Clear();
    PressKey();
    EXPECT_TRUE(talks.empty());
    EXPECT_TRUE(list->Buttons().empty());
    EXPECT_FALSE(list->IsShown());
}

// A manager replaced on the game manager is never called back by the list it filled.
TEST_F(InteractionMangerTest, AReplacedManagerIsNotCalledBack) {
    StandUI();
    Place("smith", {0, 0, 0});
    MoveSensor({0, 0, 0});
    auto click = list->Buttons().front().click;
    GameManager::Instance()->InteractionManger = std::make_shared<InteractionManger>();
    manager.reset();
    click();
    PressKey();
    EXPECT_TRUE(talks.empty());
}

}  // namespace
}  // namespace Harrowlane::Core::Managers
