// The whole client against the local sandbox, set up as the executable sets itself up (the shell's
// scenes, the rooms, the world UI), frame by frame on the manual clock from an empty data folder: routes
// of presses from the boot to the room and on into the HUD, and a person's walk to the room's character
// with the HUD's joystick and a talk with it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/ClientOptions.h"
#include "app/HeadlessPress.h"
#include "backend/data/config/Conf.h"
#include "backend/net/Server.h"
#include "platform/account/Settings.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/credentials/MemoryCredentialStore.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Vector3.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/DialogueUI.h"
#include "screens/HUDUI.h"
#include "screens/InteractionUI.h"
#include "screens/ScreenScenes.h"
#include "screens/TreasureHuntQuest.h"
#include "shell/ShellScenes.h"
#include "shell/controls/PlayerControllerControl.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/UIManager.h"
#include "tests/support/Frames.h"
#include "tools/sandbox/SandboxBackend.h"
#include "world/room/RoomScene.h"

namespace {

namespace D = Backend::Gloamkin::Data;
using Harrowlane::App::HeadlessPress;
using Harrowlane::Core::Managers::GameManager;
using Texts = std::vector<std::string>;

class PressRouteTest : public ::testing::Test {
protected:
    PressRouteTest() : previousConf_(D::Config::Conf::Data()) {}
    ~PressRouteTest() override {
        engine_.reset();
        D::Config::Conf::SetData(previousConf_);
        Platform::Account::Settings::SetTitleId("");
        Platform::Account::Settings::SetBaseUrl(std::string(Platform::Account::Settings::DevelopmentBaseUrl));
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    static Tools::SandboxOptions Options() {
        Tools::SandboxOptions options;
        options.FreePorts = true;
        // The keeper stays where it stands: the walk to it is the person's.
        options.World.GreetSeconds = 0;
        return options;
    }

    // A fresh client on an empty data folder, set up as the executable sets itself up; the sandbox
    // takes its device into its account, so it logs in by itself.
    void Boot() {
        engine_.reset();
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        D::Config::Conf::SetData(nullptr);
        engine_.emplace();
        Platform::Application::SetPersistentDataPath(dataDir_.string());
        Platform::Application::SetVersion("1.0.0");
        Platform::CredentialStore::Install(std::make_unique<Platform::MemoryCredentialStore>());
        CLI::App cli;
        Harrowlane::App::ClientOptions options;
        options.AddTo(cli);
        std::vector<std::string> args = sandbox.ClientArguments();
        std::reverse(args.begin(), args.end());  // CLI11 takes a vector last argument first
        cli.parse(args);
        options.Apply();
        Harrowlane::Core::RegisterShellScenes(RoomScene::Fallback());
        RegisterScreenScenes();
        Platform::SceneManager::LoadSceneAsync("splash", Platform::LoadSceneMode::Single);
    }

    // Frames until done holds: the screens' own waits take many frames, the sandbox's answers real time.
    static bool Until(const std::function<bool()>& done, int maxFrames = 3000) {
        TestSupport::FrameLimits limits = TestSupport::Within(std::chrono::seconds(30));
        limits.MaxFrames = maxFrames;
        return TestSupport::FramesUntil(done, limits);
    }

    // The sandbox's room is the base scene and the world UI stands over it.
    bool InTheRoom() const {
        GameManager* game = GameManager::Instance();
        return Platform::SceneManager::GetActiveScene().Name() == sandbox.Options().World.StartRoom &&
               game->SceneManager && !game->SceneManager->IsLoadingBaseScene() &&
               Platform::SceneManager::GetSceneByName("ingame").IsLoaded() && game->PlayerController();
    }

    static bool Shown(const char* name) { return Platform::GameObject::Find(name) != nullptr; }

    const std::filesystem::path dataDir_ =
        std::filesystem::path(::testing::TempDir()) / ("hl-press-route-" + std::to_string(::getpid()));
    std::shared_ptr<D::Config::Conf> previousConf_;
    // Before the engine, which goes first: the client's sockets close before the sandbox's.
    Tools::SandboxBackend sandbox{Options()};
    std::optional<Platform::EngineScope> engine_;
};

// Each name is pressed once its own button can be tapped, in order; a name that never appears leaves the
// route waiting there, and the end of the run says so.
TEST_F(PressRouteTest, ARouteReachesTheRoomAndTheHUDOrSaysWhereItStopped) {
    struct Case {
        const char* name;
        const char* route;
        std::size_t pressed;
        Texts presses;               // the "pressed ..." lines, in order
        const char* unfinished;      // nullptr: the route was done
        std::function<bool()> then;  // what holds once the route has done what it can
    };
    const std::vector<Case> cases = {
        {"one name",
         "PlayButton",
         1,
         {"pressed PlayButton (1 of 1)"},
         nullptr,
         [] { return !Shown("MapPanel"); }},
        {"three names: into the room, the map open and closed",
         "PlayButton,MapButton,MapClose",
         3,
         {"pressed PlayButton (1 of 3)", "pressed MapButton (2 of 3)", "pressed MapClose (3 of 3)"},
         nullptr,
         [] {
             return Shown("MapButton") && !Shown("MapPanel") &&
                    !GameManager::Instance()->UIManager->IsUIOverlayed();
         }},
        {"a name that never appears",
         "PlayButton,NoSuchButton",
         1,
         {"pressed PlayButton (1 of 2)"},
         "NoSuchButton never became tappable (1 of 2 pressed)",
         [] { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot();
        Platform::LogCapture log;
        std::string error;
        const auto names = HeadlessPress::ParseRoute(c.route, error);
        ASSERT_TRUE(names) << error;
        Platform::Ref<HeadlessPress> press = HeadlessPress::Create(*names);
        ASSERT_TRUE(Until([&] { return InTheRoom() && press->PressedCount() == c.pressed && c.then(); }));
        // Half a minute more on the clock changes nothing.
        TestSupport::RunFrames(900);
        EXPECT_TRUE(InTheRoom());
        EXPECT_EQ(press->PressedCount(), c.pressed);
        EXPECT_TRUE(c.then());

        Texts presses;
        for (const std::string& line : log.Texts(Platform::LogLevel::Info))
            if (line.starts_with("pressed "))
                presses.push_back(line);
        EXPECT_EQ(presses, c.presses);
        EXPECT_EQ(press->ReportUnfinished(), c.unfinished == nullptr);
        EXPECT_EQ(press->ReportUnfinished(), c.unfinished == nullptr);
        const Texts errors = log.Texts(Platform::LogLevel::Error);
        EXPECT_EQ(errors,
                  c.unfinished ? Texts{std::string("press route unfinished: ") + c.unfinished} : Texts{});
    }
}

// In the room, the HUD lists the sandbox's quests and stands its joystick on the settings' side; a finger
// held on the joystick towards the keeper walks the avatar there, and the interaction list then offers
// to talk to the keeper; a tap on it opens the dialogue box, and the keeper's shop answer ends it with the
// shop named (whose screen is not there yet, so the player walks on). The sound banks, buses and events
// the run looks up are all there.
TEST_F(PressRouteTest, AFingerOnTheJoystickWalksToTheKeeperWhoIsThenListed) {
    Boot();
    Platform::LogCapture log;
    HeadlessPress::Create("PlayButton");
    ASSERT_TRUE(Until([&] { return InTheRoom() && Shown("MapButton"); }));

    Texts rows;
    for (Platform::Transform* row : Platform::GameObject::Find("QuestTracker")->GetTransform().Children())
        rows.push_back(row->GetGameObject().GetComponentInChildren<Platform::UI::Text>()->text());
    EXPECT_EQ(rows, (Texts{"Talk to the keeper", "Find the buried chest", "Gather nets", "Thin the foxes"}));
    EXPECT_FALSE(Shown("InteractionButton_keeper"));

    // Where the keeper stands, seen from the camera: the stick's direction towards it.
    auto* avatar = dynamic_cast<Platform::Component*>(GameManager::Instance()->PlayerController());
    ASSERT_NE(avatar, nullptr);
    Platform::GameObject* keeper = Platform::GameObject::Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    const Platform::Transform& view = Platform::GameObject::FindWithTag("MainCamera")->GetTransform();
    const glm::vec3 forward =
        Platform::Vector3::Normalize(Platform::Vector3::ProjectOnPlane(view.Forward(), {0, 1, 0}));
    const glm::vec3 right =
        Platform::Vector3::Normalize(Platform::Vector3::ProjectOnPlane(view.Right(), {0, 1, 0}));
    const glm::vec3 away = keeper->GetTransform().Position() - avatar->GetTransform().Position();
    const glm::vec2 towards = glm::normalize(glm::vec2(glm::dot(away, right), glm::dot(away, forward)));
    const float before = glm::length(away);

    auto* ring = Platform::GameObject::Find("Background")->GetComponent<Platform::UI::RectTransform>();
    const glm::vec2 finger = ring->LocalToScreen({0, 0}) + towards * 100.0f;
    Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Began, finger, {0, 0}}};
    TestSupport::RunFrames(1);
    const bool listed = Until(
        [&] {
            Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Stationary, finger, {0, 0}}};
            return Shown("InteractionButton_keeper");
        },
        300);
    Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Ended, finger, {0, 0}}};
    TestSupport::RunFrames(2);
    ASSERT_TRUE(listed);
    const float after = glm::length(keeper->GetTransform().Position() - avatar->GetTransform().Position());
    EXPECT_LT(after, before - 2.0f);
    const auto* label =
        Platform::GameObject::Find("InteractionButton_keeper")->GetComponentInChildren<Platform::UI::Text>();
    EXPECT_EQ(label->text(), "Talk to Keeper");

    // Its button, tapped: the dialogue box opens over a hidden HUD and the keeper greets the player.
    HeadlessPress& talk = HeadlessPress::Create("InteractionButton_keeper");
    ASSERT_TRUE(Until([&] { return talk.Pressed(); }, 60));
    auto* box = Platform::FindObjectOfType<DialogueUI>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(Until([&] { return box->Page() != nullptr && !box->IsTyping(); }, 300));
    EXPECT_EQ(box->NpcName->text(), "Keeper");
    EXPECT_EQ(box->DialogText->text(), "Welcome to the sandbox, traveller!");
    EXPECT_FALSE(Shown("Joystick"));
    EXPECT_TRUE(GameManager::Instance()->UIManager->IsUIOverlayed());

    // Through the greeting to the answers; the shop's answer ends the dialogue on its last line, which
    // opens the keeper's shop over the world; closing it gives the world back.
    HeadlessPress& next = HeadlessPress::Create("DialogueMsgButton");
    ASSERT_TRUE(Until([&] { return next.Pressed(); }, 60));
    ASSERT_TRUE(Until([&] { return !box->IsTyping(); }, 120));
    HeadlessPress& last = HeadlessPress::Create("DialogueMsgButton");
    ASSERT_TRUE(Until([&] { return last.Pressed(); }, 60));
    ASSERT_TRUE(Until([&] { return Shown("DialogOption1"); }, 60));
    HeadlessPress& shop = HeadlessPress::Create("DialogOption1");
    ASSERT_TRUE(Until([&] { return shop.Pressed(); }, 60));
    ASSERT_TRUE(Until([&] { return box->Page() && box->DialogText->text().starts_with("Have"); }, 300));
    ASSERT_TRUE(Until([&] { return !box->IsTyping(); }, 120));
    HeadlessPress& bye = HeadlessPress::Create("DialogueMsgButton");
    ASSERT_TRUE(Until([&] { return bye.Pressed(); }, 60));
    ASSERT_TRUE(Until([&] { return !box->IsDialogueActive(); }, 60));
    EXPECT_EQ(Backend::Server::Store()->OpenShopId, std::optional<std::string>("keeper"));
    ASSERT_TRUE(Until([&] { return Platform::SceneManager::GetSceneByName("Store").IsLoaded(); }, 120));
    HeadlessPress& close = HeadlessPress::Create("CloseButton");
    ASSERT_TRUE(Until([&] { return close.Pressed(); }, 120));
    EXPECT_TRUE(Until([&] { return Shown("InteractionButton_keeper") && Shown("Joystick"); }, 120));
    TestSupport::RunFrames(30);
    EXPECT_TRUE(InTheRoom());
    EXPECT_TRUE(Shown("Joystick"));
    EXPECT_FALSE(Platform::SceneManager::GetSceneByName("Store").IsLoaded());
    // Nothing covers the world: the camera drag works again.
    EXPECT_FALSE(GameManager::Instance()->UIManager->IsUIOverlayed());

    for (const std::string& warning : log.Texts(Platform::LogLevel::Warning)) {
        EXPECT_EQ(warning.find("Audio"), std::string::npos) << warning;
        EXPECT_EQ(warning.find("bank"), std::string::npos) << warning;
    }
}

}  // namespace
