/*
 * Checks that the game manager exists once per engine: how it is found or made, what lookups
 * answer while it is going away, and how it behaves across scene changes, later copies, shutdown
 * and store messages. Each test opens its own engine scope, drives it by hand with Step or
 * StepUntil, and then reads back object counts, captured log lines and the managers' own pointers.
 * Time moves only with those steps, so a destroyed object or a removed copy is gone only after the
 * step that follows. Where a log capture is opened after the setup, its counts cover just the
 * calls under test.
 */
#include "shell/managers/GameManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/data/QuestData.h"
#include "backend/data/SeasonPassData.h"
#include "backend/net/DataStore.h"
#include "backend/net/MessageHandler.h"
#include "platform/console/DebugConsole.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "shell/Shell.h"
#include "shell/managers/AudioManager.h"
#include "shell/managers/QuestManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/SeasonManager.h"
#include "shell/managers/ServerManager.h"
#include "shell/managers/SettingsManager.h"
#include "shell/managers/UIManager.h"
#include "shell/managers/WorldManager.h"
#include "tests/support/Frames.h"

namespace Harrowlane::Core::Managers {
namespace {

using Platform::GameObject;
using Platform::LogLevel;
using Platform::SceneManager;

using TestSupport::kFrame;

// Compares whole lines at Info level, so a longer message that merely contains the text is not
// counted.
std::size_t Count(const Platform::LogCapture& log, const std::string& text) {
    std::size_t n = 0;
    for (const auto& line : log.Texts(LogLevel::Info))
        if (line == text)
            ++n;
    return n;
}

// Asks the engine for the live components rather than calling Instance, which would create a
// manager and spoil a count of zero.
std::size_t ManagerCount() {
    return Platform::FindObjectsOfType<GameManager>().size();
}

TEST(GameManagerTest, InstanceIsFoundOrCreatedOnce) {
    struct Case {
        std::string name;
        // Returns the manager that Instance must answer, or null when Instance must create one.
        std::function<GameManager*()> arrange;
        std::shared_ptr<QuestManager> templateQuests;  // the template's own manager, when one is registered
    };
    // Held here so that its address can be compared with what the made manager carries; a match
    // shows that the template was used and its quest manager was not replaced by a new one.
    const auto templateQuests = std::make_shared<QuestManager>();
    const std::vector<Case> cases{
        {"nothing loaded: a bare manager is created", [] { return nullptr; }, nullptr},
        {"a manager already loaded is taken",
         [] { return &GameObject::Create("Loaded").AddComponent<GameManager>(); }, nullptr},
        {"the registered template is instantiated",
         [templateQuests] {
             Platform::Templates::Register(std::string(GameManager::TemplateAddress),
                                           [templateQuests](GameObject& root) {
                                               // The quest manager is assigned once AddComponent
                                               // has returned, and the test expects Instance to
                                               // leave it in place while the other managers are
                                               // still filled in.
                                               root.AddComponent<GameManager>().QuestManager = templateQuests;
                                           });
             return nullptr;
         },
         templateQuests},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case keeps the manager or template of one case from being found
        // in the next.
        Platform::EngineScope engine;
        GameManager* existing = c.arrange();
        // Opened after the arrangement, so a line counted below comes from Instance and not from
        // adding the component by hand.
        Platform::LogCapture log;

        GameManager* first = GameManager::Instance();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(GameManager::Instance(), first);
        EXPECT_EQ(ManagerCount(), 1u);
        EXPECT_TRUE(first->SettingsManager);
        EXPECT_TRUE(first->ServerManager);
        EXPECT_TRUE(first->WorldManager);
        EXPECT_TRUE(first->QuestManager);
        EXPECT_TRUE(first->AudioManager);
        EXPECT_TRUE(first->SeasonManager);
        // A loaded manager is adopted as it stands and logs nothing. The other two cases, bare and
        // from the template, must end up with the same name, scene, log line and console.
        if (existing) {
            EXPECT_EQ(first, existing);
            EXPECT_EQ(Count(log, "instance dont destroy"), 0u);
        } else {
            EXPECT_EQ(first->Name(), "Game Manager");
            EXPECT_EQ(first->GetGameObject().GetScene(), SceneManager::PersistentScene());
            EXPECT_EQ(Count(log, "instance dont destroy"), 1u);
            // A made manager comes with its debug console, kept across scenes and hidden until Init.
            ASSERT_TRUE(first->debugConsole);
            const auto* console = first->debugConsole->GetComponent<Platform::DebugConsole>();
            ASSERT_NE(console, nullptr);
            EXPECT_FALSE(console->IsVisible());
            EXPECT_EQ(first->debugConsole->GetScene(), SceneManager::PersistentScene());
        }
        if (c.templateQuests) {
            EXPECT_EQ(first->QuestManager, c.templateQuests);
        }
    }
}

// What a screen sees of the shell when it goes away: the accessors every screen's OnDisable reaches for.
struct LeavingScreen : Platform::Component {
    // The answers as they were at the moment of one OnDisable. The pointers are only compared
    // afterwards, not followed, since the manager may be gone by then.
    struct Seen {
        GameManager* game = nullptr;
        Managers::SceneManager* scenes = nullptr;
        float transition = 0.0f;
    };
    // Kept by the test: the screen itself is gone once the engine has shut down.
    std::vector<Seen>* seen = nullptr;
    // Runs twice in the test below: first when the screen is deactivated by hand, then when the
    // engine shuts down. Without a vector set it records nothing.
    void OnDisable() override {
        if (seen)
            seen->push_back({Shell::Game(), Shell::Scenes(), Shell::TransitionSeconds()});
    }
};

// Looking the game manager up makes none: not Find, not a screen's OnDisable while the engine shuts
// down after the game manager is gone (the persistent set goes first).
TEST(GameManagerTest, LookupsCreateNoManagerAndAnswerWhatIsThere) {
    enum class Manager { None, Live, DestroyedThisFrame };
    struct Case {
        std::string name;
        Manager manager;
        bool foundThisFrame;
        bool foundNextFrame;
    };
    const std::vector<Case> cases{
        {"no manager", Manager::None, false, false},
        {"a live one", Manager::Live, true, true},
        // Destroyed objects are still found until the end of their frame.
        {"one destroyed this frame", Manager::DestroyedThisFrame, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::EngineScope engine;
        // Counts the template's instantiations, so a lookup that creates a manager through it
        // shows up even if that manager is gone again by the end.
        int made = 0;
        Platform::Templates::Register(std::string(GameManager::TemplateAddress), [&made](GameObject& root) {
            ++made;
            root.AddComponent<GameManager>();
        });
        GameManager* manager = nullptr;
        if (c.manager != Manager::None) {
            manager = GameManager::Instance();
            // A value set by the test: reading 0.25 back shows that the screen reached this
            // manager, while the default shows that it found none.
            manager->UIManager->ScreenTransitionDuration = 0.25f;
            // Instance has just built the manager from the template, raising the count to 1; from
            // here on it must stay at 0.
            made = 0;
        }
        auto& screen = GameObject::Create("Screen").AddComponent<LeavingScreen>();
        std::vector<LeavingScreen::Seen> seen;
        screen.seen = &seen;
        engine->Step(kFrame);
        Platform::LogCapture log;
        if (c.manager == Manager::DestroyedThisFrame)
            Platform::Destroy(manager->GetGameObject());

        // Destroy has been called but no step has run since, so the destroyed manager is still the
        // expected answer here and null only after the next step.
        GameManager* expected = c.foundThisFrame ? manager : nullptr;
        EXPECT_EQ(GameManager::Find(), expected);
        screen.GetGameObject().SetActive(false);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].game, expected);
        EXPECT_EQ(seen[0].scenes, expected ? expected->SceneManager.get() : nullptr);
        EXPECT_EQ(seen[0].transition, expected ? 0.25f : UIManager::DefaultTransitionSeconds);

        engine->Step(kFrame);
        EXPECT_EQ(GameManager::Find(), c.foundNextFrame ? manager : nullptr);

        // Enabled again so that the shutdown disables it a second time and adds the second entry.
        // Even in the live case that entry must hold null and the default duration.
        screen.GetGameObject().SetActive(true);
        engine->Shutdown();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[1].game, nullptr);
        EXPECT_EQ(seen[1].scenes, nullptr);
        EXPECT_EQ(seen[1].transition, UIManager::DefaultTransitionSeconds);
        // Two checks for the same rule: the count catches a manager made from the template, and
        // the log line catches one made either way.
        EXPECT_EQ(made, 0);
        EXPECT_EQ(Count(log, "instance dont destroy"), 0u);
        EXPECT_EQ(ManagerCount(), 0u);
    }
}

TEST(GameManagerTest, SurvivesSceneChangesAndRemovesLaterCopies) {
    Platform::EngineScope engine;
    SceneManager::Register("room", [](Platform::Scene) { GameObject::Create("Floor"); });
    GameManager* manager = GameManager::Instance();
    // Kept to show that the scene change leaves the manager's parts in place too, not just the
    // manager itself.
    auto quests = manager->QuestManager;

    auto op = SceneManager::LoadSceneAsync("room");
    ASSERT_TRUE(engine->StepUntil([&] { return op->IsDone(); }, kFrame, 10));
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_EQ(manager->QuestManager, quests);

    // A second manager (say, from a scene that carries one) goes away at the end of its frame.
    GameObject& copy = GameObject::Create("Copy");
    copy.AddComponent<GameManager>();
    engine->Step(kFrame);
    EXPECT_EQ(ManagerCount(), 1u);
    EXPECT_EQ(GameManager::Instance(), manager);
}

// The application's end (the engine's shutdown) is logged once, by the manager of the run; a copy that
// removed itself says nothing.
TEST(GameManagerTest, TheRunsManagerLogsTheQuit) {
    // Declared outside the engine's scope, so a second line logged while the scope closes after
    // Shutdown would be counted as well.
    Platform::LogCapture log;
    {
        Platform::EngineScope engine;
        GameManager::Instance();
        GameObject::Create("Copy").AddComponent<GameManager>();
        engine->Step(kFrame);
        EXPECT_EQ(Count(log, "OnApplicationQuit"), 0u);
        engine->Shutdown();
    }
    EXPECT_EQ(Count(log, "OnApplicationQuit"), 1u);
}

TEST(GameManagerTest, ANewEngineGetsANewManager) {
    // The reference turns false once its engine is gone. The new manager is not compared with the
    // old one by address, because freed memory may be handed out again.
    Platform::Ref<GameManager> old;
    {
        Platform::EngineScope engine;
        old = GameManager::Instance();
        ASSERT_TRUE(old);
    }
    Platform::EngineScope engine;
    EXPECT_FALSE(old);
    GameManager* fresh = GameManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(ManagerCount(), 1u);
}

TEST(GameManagerTest, HandsTheStoresChangesToItsManagersWhileItLives) {
    namespace D = Backend::Gloamkin::Data;
    Platform::EngineScope engine;
    Backend::Net::MessageHandler dispatcher;
    Backend::DataStore store(dispatcher);
    store.Init();
    // Sends a record through serialization and the dispatcher, as a received frame would go. A
    // failed ASSERT leaves only this lambda: the test is marked failed but carries on.
    auto deliver = [&](const auto& record) {
        auto frame = dispatcher.Serialize(record);
        ASSERT_TRUE(frame.has_value());
        dispatcher.Handle(*frame);
    };
    auto pass = [](std::int32_t season) {
        D::SeasonPassData data;
        data.SeasonId = season;
        return data;
    };

    GameManager* manager = GameManager::Instance();
    // Shared ownership keeps both managers readable after the game manager is destroyed, which the
    // last checks rely on.
    const auto quests = manager->QuestManager;
    const auto season = manager->SeasonManager;
    Platform::LogCapture log;
    deliver(D::QuestData("q1", "story_a"));
    deliver(pass(3));
    ASSERT_TRUE(quests->newQuest);
    EXPECT_EQ(quests->newQuest->Id(), "q1");
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "OnQuestUpdate story_a"));
    ASSERT_TRUE(season->Data);
    EXPECT_EQ(season->Data->SeasonId, 3);

    // A copy that removes itself on waking leaves the first manager listening.
    GameObject::Create("Copy").AddComponent<GameManager>();
    engine->Step(kFrame);
    deliver(D::QuestData("q2", "story_a"));
    EXPECT_EQ(quests->newQuest->Id(), "q2");

    // Once the manager is gone the store only raises its events.
    Platform::Destroy(manager->GetGameObject());
    engine->Step(kFrame);
    // Only quests are counted, so q3 gives 1 and the season pass adds nothing. The count proves
    // that q3 reached the store; q2 and season 3 staying in place then means that the managers
    // were no longer told.
    std::size_t raised = 0;
    auto sub = store.OnQuest.Subscribe([&](const std::shared_ptr<D::QuestData>&) { ++raised; });
    deliver(D::QuestData("q3", "story_a"));
    deliver(pass(4));
    EXPECT_EQ(raised, 1u);
    EXPECT_EQ(quests->newQuest->Id(), "q2");
    EXPECT_EQ(season->Data->SeasonId, 3);
}

}  // namespace
}  // namespace Harrowlane::Core::Managers
