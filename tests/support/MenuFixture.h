#pragma once
// Test helper for the main menu: a fresh engine with the notification overlay, the real "mainmenu"
// scene loaded through the content catalog, a backend object logged in to a loopback account service
// whose title data lists game servers, and a loopback game server that answers the latency probes and
// "/configs" and replies to every frame the client sends (its AuthRequest) with the frames a test sets.
//
// Frames run on the manual clock; real I/O is awaited with FramesUntil's real-time cap.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "backend/common/GameError.h"
#include "backend/data/AuthRequest.h"
#include "backend/data/AuthResult.h"
#include "backend/data/config/Conf.h"
#include "backend/net/BackendObject.h"
#include "backend/net/Server.h"
#include "backend/net/ServerManager.h"
#include "peers/AccountServicePeer.h"
#include "peers/GameServerPeer.h"
#include "platform/account/Settings.h"
#include "platform/content/Content.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/PointerEvents.h"
#include "shell/data/AppConf.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/UIManager.h"
#include "shell/startup/MainMenuScene.h"
#include "shell/startup/MainMenuUI.h"
#include "shell/ui/NotificationScene.h"
#include "shell/ui/NotificationUI.h"
#include "tests/support/Frames.h"
#include "tests/support/ShellFolders.h"
#include "tests/support/Wire.h"

namespace MenuTest {

namespace D = Backend::Gloamkin::Data;
using Backend::Server;
using Harrowlane::Core::Managers::GameManager;
using Harrowlane::Core::UI::MainMenuUI;

inline constexpr const char* kTicket = "ticket-7f3a9c";
inline constexpr const char* kTfa = "624071";
inline constexpr const char* kDocument = R"({"Main": {"GameVersion": "2.0.1"}})";

using TestSupport::Decode;
using TestSupport::Encode;

inline D::AuthResult Answer(std::optional<std::string> version, int playerId = 7) {
    D::AuthResult answer;
    answer.PlayerInfo = std::make_shared<D::PlayerInfo>();
    answer.PlayerInfo->Id = playerId;
    answer.PlayerData = std::make_shared<D::PlayerData>();
    answer.PlayerData->RoomId = "room_a";
    answer.GameVersion = std::move(version);
    return answer;
}

// One entry of the title data list.
inline nlohmann::json Entry(const std::string& name, const std::string& url, int players = 10,
                            int maxPlayers = 100) {
    return {{"DisplayName", name + " server"},
            {"Name", name},
            {"Url", url},
            {"Location", "eu"},
            {"Players", players},
            {"MaxPlayers", maxPlayers},
            {"Version", "2.0.1"}};
}

class Menu : public ShellTest::ShellFolders {
    // First, so that they outlive the game server's thread, which reads them.
    std::mutex mutex_;
    std::vector<TestPeers::Bytes> replies_;

public:
    explicit Menu(Harrowlane::AppEnvironment environment = Harrowlane::AppEnvironment::Prod)
        : previousConf_(D::Config::Conf::Data()) {
        D::Config::Conf::SetData(nullptr);
        game.RouteHttp("/", 200, "ok", "text/plain");
        game.RouteHttp("/configs", 200, nlohmann::json(std::string(kDocument)).dump());
        game.SetOnFrame([this](const TestPeers::Bytes&) {
            std::lock_guard lock(mutex_);
            return replies_;
        });
        SetServers({Entry("eu-1", game.HttpUrl("/"))});

        NotificationScene::Register();
        Harrowlane::Core::UI::MainMenuScene::Register();
        for (const char* name : {"login2", "Settings"})
            Platform::SceneManager::Register(name, [this, name](Platform::Scene) { ++builds[name]; });
        for (const char* name : {"room_a", "ingame"})
            Platform::SceneManager::Register(
                name, [this, name](Platform::Scene) { ++builds[name]; }, true);
        EXPECT_TRUE(Platform::Content::LoadCatalog(
            R"({"entries":[{"address":"mainmenu","kind":"scene"},{"address":"room_a","kind":"scene"},
                          {"address":"ingame","kind":"scene"}]})",
            "menu test catalog"));
        Platform::Content::InstallSceneSource();

        manager = GameManager::Instance();
        manager->appConf = std::make_shared<Harrowlane::AppConf>();
        manager->appConf->Environment = environment;
        manager->appConf->appVersion = "2.0.1";
        manager->SceneManager->Init();
        manager->StartCoroutine(manager->UIManager->Init());
        TestSupport::RunFrames(5);
        ui = Platform::FindObjectOfType<NotificationUI>();
        EXPECT_NE(ui, nullptr);

        Platform::Account::Settings::SetBaseUrl(accounts.BaseUrl());
        accounts.AddAccount("ada@example.org", "correct horse", "ada", "Ada");
        Backend::BackendObject::Create();
        Server::Account()->Init(accounts.TitleId());
        bool loggedIn = false;
        Server::Account()->LoginWithEmail("ada@example.org", "correct horse",
                                          [&](const auto&) { loggedIn = true; }, {});
        EXPECT_TRUE(TestSupport::FramesUntil([&] { return loggedIn; }));
        Server::Token() = kTicket;
        Server::TfaCode() = kTfa;
    }
    ~Menu() {
        D::Config::Conf::SetData(previousConf_);
        Platform::Account::Settings::SetTitleId("");
        Platform::Account::Settings::SetBaseUrl(std::string(Platform::Account::Settings::DevelopmentBaseUrl));
    }
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    void SetServers(const std::vector<nlohmann::json>& entries) {
        accounts.SetTitleData("server", nlohmann::json(entries).dump());
    }
    // What the game server sends back for each frame the client sends.
    void Reply(std::vector<TestPeers::Bytes> frames) {
        std::lock_guard lock(mutex_);
        replies_ = std::move(frames);
    }

    // Loads "mainmenu" as the base scene and stops after the frame of the menu's first update, in which
    // discovery has started: no answer of the network can have arrived yet.
    MainMenuUI* Open() {
        manager->SceneManager->LoadBaseScene(std::string(Harrowlane::Core::UI::MainMenuScene::Name), false,
                                             false);
        EXPECT_TRUE(TestSupport::FramesUntil([&] {
            menu = Platform::FindObjectOfType<MainMenuUI>();
            return menu && menu->ServerText->text() == MainMenuUI::LoadingText;
        }));
        return menu;
    }
    // Opens the menu and waits until discovery has proposed a server (Play enabled).
    MainMenuUI* OpenReady() {
        Open();
        EXPECT_TRUE(menu != nullptr);
        if (menu) {
            EXPECT_TRUE(TestSupport::FramesUntil([&] { return menu->PlayButton->interactable; }));
        }
        return menu;
    }

    // A click as the event system delivers it: ignored by a button that takes no input.
    static void Press(Platform::UI::Button& button) {
        Platform::UI::PointerEventData click;
        button.OnPointerClick(click);
    }

    bool AlertUp() const { return ui && ui->alertPanel && ui->alertPanel->ActiveInHierarchy(); }
    std::string AlertText() const {
        return ui->alertTitleTxt->text() + " / " + ui->alertBodyTxt->text() + " / " +
               ui->alertOkBtn->GetComponentInChildren<Platform::UI::Text>()->text();
    }
    bool Settled(const std::string& base) const {
        auto scene = Platform::SceneManager::GetSceneByName(base);
        return scene.IsValid() && scene.IsLoaded() && !manager->SceneManager->IsLoadingBaseScene();
    }

    // The AuthRequests the game server received.
    std::vector<std::shared_ptr<D::AuthRequest>> AuthRequests() const {
        std::vector<std::shared_ptr<D::AuthRequest>> out;
        for (const auto& frame : game.Frames())
            if (auto request = Decode<D::AuthRequest>(frame))
                out.push_back(request);
        return out;
    }

    TestPeers::AccountServicePeer accounts;
    TestPeers::GameServerPeer game;
    GameManager* manager = nullptr;
    NotificationUI* ui = nullptr;
    MainMenuUI* menu = nullptr;
    std::map<std::string, int> builds;

private:
    std::shared_ptr<D::Config::Conf> previousConf_;
};

}  // namespace MenuTest
