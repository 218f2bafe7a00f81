#pragma once
// The menu screens' world for tests: a 1920 x 1080 screen with the event system, the game manager with
// its managers, the backend object (so the data store's events reach the screens), the interface sounds
// in a bank (so a test hears one-shots through an AudioRecorder), the "ingame" overlay built in, the
// settings overlay, a room and a battle scene, and stand-ins for the remote menu screens.
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "backend/data/PlayerData.h"
#include "backend/net/BackendObject.h"
#include "backend/net/Server.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "screens/HUDUI.h"
#include "screens/InGameScene.h"
#include "screens/SettingsScene.h"
#include "shell/data/AudioEventData.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/UIManager.h"
#include "tests/support/UiFixture.h"

namespace ScreensTest {

using namespace UiTest;
using Harrowlane::Core::Data::AudioEventData;
using Harrowlane::Core::Managers::GameManager;

inline std::string OneShot(std::string_view path) {
    return "one-shot " + std::string(path) + " at (0, 0, 0)";
}

class ScreenWorld : public UiWorld {
public:
    static constexpr const char* Room = "room_a";
    static constexpr const char* MenuScreens[] = {"Inventory", "SeasonPass", "Store", "Quest"};

    // Without menuScreens the remote menu screens have no stand-ins: their loads fail.
    explicit ScreenWorld(bool menuScreens = true) {
        // A data folder of its own, for the settings file.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        data_ = std::filesystem::path(::testing::TempDir()) /
                ("hl-screens-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        Platform::Application::SetPersistentDataPath(data_.string());
        game = GameManager::Instance();
        Backend::BackendObject::Create();
        LoadInterfaceSounds();
        InGameScene::Register();
        SettingsScene::Register();
        SceneManager::Register("world-ui", &InGameScene::Build);
        SceneManager::Register(Room, [](Scene) {});
        SceneManager::Register("Battle_v2", [](Scene) {});
        if (menuScreens)
            for (const char* name : MenuScreens)
                SceneManager::Register(name, [](Scene) {});
        auto player = std::make_shared<Backend::Gloamkin::Data::PlayerData>();
        player->RoomId = Room;
        Backend::Server::PlayerData() = player;
    }
    ~ScreenWorld() {
        Backend::Server::PlayerData() = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }
    ScreenWorld(const ScreenWorld&) = delete;
    ScreenWorld& operator=(const ScreenWorld&) = delete;

    // The world UI loaded and standing, as after a game start.
    HUDUI& StandWorldUI() {
        SceneManager::LoadSceneAsync("world-ui", LoadSceneMode::Additive);
        Step(2);
        hud = FindObjectOfType<HUDUI>();
        game->UIManager->InitUI();
        Step();
        return *hud;
    }

    // A game started as the main menu starts it: the room, then the world UI (built in here) standing.
    HUDUI& StartGame() {
        SceneManager::Register(std::string(InGameScene::Name), &InGameScene::Build);
        game->StartGame();
        EXPECT_TRUE(StepUntil([&] {
            hud = FindObjectOfType<HUDUI>();
            return hud && hud->IsShown();
        }));
        return *hud;
    }
    std::string SettingsPath() const { return (data_ / "Settings.dat").string(); }

    static bool Loaded(const std::string& name) {
        const Scene scene = SceneManager::GetSceneByName(name);
        return scene.IsValid() && scene.IsLoaded();
    }
    static glm::vec2 CenterOf(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        return object ? Center(object->GetComponent<RectTransform>()->ScreenRect()) : glm::vec2(-1, -1);
    }
    static bool Shown(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        return object && object->ActiveInHierarchy();
    }
    // Steps until cond holds, at most seconds of frames; whether it held.
    bool StepUntil(const std::function<bool()>& cond, double seconds = 20.0) {
        return engine_->StepUntil(cond, kFrame, static_cast<int>(seconds / kFrame));
    }
    Harrowlane::Core::Managers::SceneManager& Scenes() { return *game->SceneManager; }

    GameManager* game = nullptr;
    HUDUI* hud = nullptr;

private:
    std::filesystem::path data_;

    static void LoadInterfaceSounds() {
        nlohmann::json events = nlohmann::json::array();
        for (std::string_view path :
             {AudioEventData::ButtonClick, AudioEventData::CoinsPickup, AudioEventData::FlowerPickup,
              AudioEventData::LargerItemPickup, AudioEventData::SettingsClose, AudioEventData::TabClick,
              AudioEventData::CheckBoxChecked, AudioEventData::SliderChanged})
            events.push_back({{"path", std::string(path)}, {"length", 0.5}});
        const nlohmann::json bank{{"name", "SFX UI"}, {"events", events}};
        Platform::Audio::AudioSystem::LoadBankMemory(bank.dump());
    }
};

}  // namespace ScreensTest
