#pragma once
// A whole client against the local sandbox, set up as the executable sets itself up, booted into the
// sandbox's room and driven frame by frame on the manual clock through real pointer input: the fixture of
// the tests that play through the room (battles, challenges).
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/ClientOptions.h"
#include "app/HeadlessPress.h"
#include "backend/data/config/Conf.h"
#include "battle/controller/BattleManager.h"
#include "battle/scene/BattleScene.h"
#include "platform/account/Settings.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/credentials/MemoryCredentialStore.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "screens/ScreenScenes.h"
#include "shell/ShellScenes.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "tests/support/Frames.h"
#include "tools/sandbox/SandboxBackend.h"
#include "world/room/RoomScene.h"

namespace TestApp {

namespace D = Backend::Gloamkin::Data;
using Harrowlane::App::HeadlessPress;
using Harrowlane::Core::Battle::BattleManager;
using Harrowlane::Core::Battle::MonsterSlot;
using Harrowlane::Core::Managers::GameManager;

class SandboxRoomClient : public ::testing::Test {
protected:
    explicit SandboxRoomClient(Tools::SandboxOptions options = Options())
        : previousConf_(D::Config::Conf::Data()), sandbox(std::move(options)) {}
    ~SandboxRoomClient() override {
        engine_.reset();
        D::Config::Conf::SetData(previousConf_);
        Platform::Account::Settings::SetTitleId("");
        Platform::Account::Settings::SetBaseUrl(std::string(Platform::Account::Settings::DevelopmentBaseUrl));
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    // The sandbox on free ports.
    static Tools::SandboxOptions Options() {
        Tools::SandboxOptions options;
        options.FreePorts = true;
        return options;
    }

    // A fresh client in the sandbox's room, set up as the executable sets itself up.
    void BootIntoTheRoom() {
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
        Harrowlane::Core::Battle::RegisterBattle();
        RegisterScreenScenes();
        Platform::SceneManager::LoadSceneAsync("splash", Platform::LoadSceneMode::Single);
        HeadlessPress::Create("PlayButton");
        ASSERT_TRUE(Until([&] { return InTheRoom(); }));
    }

    static bool Until(const std::function<bool()>& done, int maxFrames = 3000) {
        TestSupport::FrameLimits limits = TestSupport::Within(std::chrono::seconds(30));
        limits.MaxFrames = maxFrames;
        return TestSupport::FramesUntil(done, limits);
    }
    static void Seconds(double s) { TestSupport::RunFrames(static_cast<int>(s / TestSupport::kFrame + 0.5)); }

    bool InTheRoom() const {
        GameManager* game = GameManager::Instance();
        return Platform::SceneManager::GetActiveScene().Name() == sandbox.Options().World.StartRoom &&
               game->SceneManager && !game->SceneManager->IsLoadingBaseScene() &&
               Platform::SceneManager::GetSceneByName("ingame").IsLoaded() && game->PlayerController();
    }

    // A finger on the next two frames at a screen point.
    static void TapAt(glm::vec2 p) {
        Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Began, p, {0, 0}}};
        TestSupport::RunFrames(1);
        Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Ended, p, {0, 0}}};
        TestSupport::RunFrames(1);
    }
    static void Tap(const std::string& name) {
        Platform::GameObject* go = nullptr;
        for (auto* o : Platform::GameObject::All())
            if (o->Name() == name && o->ActiveInHierarchy() && !o->IsDestroyRequested())
                go = o;
        ASSERT_NE(go, nullptr) << name;
        auto* rt = go->GetComponent<Platform::UI::RectTransform>();
        ASSERT_NE(rt, nullptr) << name;
        TapAt(Platform::UI::Center(rt->ScreenRect()));
    }
    static void TapModel(MonsterSlot& slot) {
        ASSERT_TRUE(slot.monsterObj);
        const glm::vec3 centre = slot.monsterObj->GetTransform().Position() + glm::vec3(0, 1, 0);
        const glm::vec3 screen = Platform::Camera::main()->WorldToScreenPoint(centre);
        TapAt({screen.x, screen.y});
    }
    static std::string ModelOf(const MonsterSlot& slot) {
        auto* obj = slot.monsterObj.Get();
        auto* animator = obj ? obj->monsterAnimator.Get() : nullptr;
        return animator ? animator->GetGameObject().Name() : "";
    }
    // Frames until the scene change is over and its fade has left the screen (a covered screen takes the
    // taps).
    static bool Uncovered() {
        if (!Until([] { return !GameManager::Instance()->SceneManager->IsLoadingBaseScene(); }, 900))
            return false;
        Seconds(1.5);
        return true;
    }
    // Frames until the battle asks for a slot's action.
    static bool Asks(BattleManager& b, int slot) {
        return Until([&] { return b.waitingForPlayerAction && b.currentSlot == slot && !b.InPlayback(); },
                     600);
    }
    static int Kills(const Platform::LogCapture& log, const std::string& id) {
        int n = 0;
        for (const auto& line : log.Texts(Platform::LogLevel::Warning))
            n += line == "Monster killed : " + id;
        return n;
    }

    const std::filesystem::path dataDir_ =
        std::filesystem::path(::testing::TempDir()) / ("hl-room-client-" + std::to_string(::getpid()));
    std::shared_ptr<D::Config::Conf> previousConf_;
    // Before the engine, which goes first: the client's sockets close before the sandbox's.
    Tools::SandboxBackend sandbox;
    std::optional<Platform::EngineScope> engine_;
};

}  // namespace TestApp
