// The client's start-up road against the local sandbox, as the executable sets it up, frame by frame on
// the manual clock: the boot screen with its sound banks, the login screen (the device is not linked
// yet), the e-mail login, both content labels, the main menu's proposal, Play, and the room. Then a
// second start in the same data folder, which logs in silently and fetches no content file again.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/ClientOptions.h"
#include "app/HeadlessPress.h"
#include "backend/data/AuthRequest.h"
#include "backend/data/PlayerData.h"
#include "backend/data/config/Conf.h"
#include "backend/net/MessageHandler.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "platform/account/Settings.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/credentials/MemoryCredentialStore.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "shell/ShellScenes.h"
#include "shell/managers/AudioManager.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/startup/LoginUI.h"
#include "shell/startup/MainMenuUI.h"
#include "tests/support/Frames.h"
#include "tools/sandbox/SandboxBackend.h"
#include "tools/sandbox/SandboxSounds.h"

namespace {

namespace D = Backend::Gloamkin::Data;
using Backend::Server;
using Harrowlane::Core::Managers::GameManager;
using Harrowlane::Core::UI::LoginUI;
using Harrowlane::Core::UI::MainMenuUI;

class StartUpRoadTest : public ::testing::Test {
protected:
    StartUpRoadTest() : previousConf_(D::Config::Conf::Data()) {
        D::Config::Conf::SetData(nullptr);
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
    }
    ~StartUpRoadTest() override {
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
        options.AdoptDevices = false;  // the first start must log in by e-mail
        return options;
    }

    // A fresh client on the data folder, set up as the executable sets itself up: the sandbox's options,
    // the shell's scenes, then "splash". The credential store lives in memory (none on a test machine).
    void Boot() {
        engine_.reset();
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
        Harrowlane::Core::RegisterShellScenes({});
        Platform::SceneManager::LoadSceneAsync("splash", Platform::LoadSceneMode::Single);
    }

    // Frames until done holds: the screens' own waits take many frames, the sandbox's answers real time.
    static bool Until(const std::function<bool()>& done) {
        TestSupport::FrameLimits limits = TestSupport::Within(std::chrono::seconds(30));
        limits.MaxFrames = 3000;  // 100 s on the clock
        return TestSupport::FramesUntil(done, limits);
    }

    // A tap on the named button through the event system, once it can be tapped.
    static void Press(const std::string& name) {
        Harrowlane::App::HeadlessPress& press = Harrowlane::App::HeadlessPress::Create(name);
        ASSERT_TRUE(Until([&] { return press.Pressed(); })) << name << " was never pressed";
        Platform::Destroy(&press.GetGameObject());
    }

    static bool IsBase(const std::string& scene) {
        GameManager* game = GameManager::Instance();
        return Platform::SceneManager::GetActiveScene().Name() == scene && game->SceneManager &&
               !game->SceneManager->IsLoadingBaseScene();
    }
    static bool Loaded(const std::string& scene) {
        return Platform::SceneManager::GetSceneByName(scene).IsLoaded();
    }
    // The login screen waits at its panel for an e-mail login.
    static bool AtLoginPanel() {
        auto* login = Platform::FindObjectOfType<LoginUI>();
        return login && login->LoginPanel && login->LoginPanel->ActiveInHierarchy() &&
               !login->IsRequestPending();
    }
    // The main menu has proposed a server.
    static MainMenuUI* ReadyMenu() {
        auto* menu = Platform::FindObjectOfType<MainMenuUI>();
        return menu && menu->PlayButton && menu->PlayButton->interactable ? menu : nullptr;
    }

    std::size_t ContentFileRequests() {
        std::size_t n = 0;
        for (const std::string& file : sandbox.ContentFiles())
            n += sandbox.Content().RequestCount(Tools::SandboxBackend::kBucket, Tools::SandboxBackend::kBadge,
                                                file);
        return n;
    }
    int AccountCalls(const std::string& name, int status = 200) {
        const auto calls = sandbox.Accounts().Calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const auto& call) {
            return call.Name == name && call.Status == status;
        }));
    }
    std::vector<std::shared_ptr<D::AuthRequest>> AuthRequests() {
        std::vector<std::shared_ptr<D::AuthRequest>> out;
        for (const auto& frame : sandbox.Game().Frames()) {
            Backend::Net::MessageHandler codec;
            codec.On<D::AuthRequest>([&](const std::shared_ptr<D::AuthRequest>& r) { out.push_back(r); });
            codec.Handle(frame);
        }
        return out;
    }

    const std::filesystem::path dataDir_ =
        std::filesystem::path(::testing::TempDir()) / ("hl-start-up-road-" + std::to_string(::getpid()));
    std::shared_ptr<D::Config::Conf> previousConf_;
    // Before the engine, which goes first: the client's sockets close before the sandbox's.
    Tools::SandboxBackend sandbox{Options()};
    std::optional<Platform::EngineScope> engine_;
};

TEST_F(StartUpRoadTest, FromTheBootToTheRoomThenASilentSecondStart) {
    const std::string room = sandbox.Options().World.StartRoom;
    Boot();

    // The boot screen reads the configuration and the catalog; the device login fails (the sandbox
    // knows no device yet), so the login screen shows its panel. The only content files that have come
    // yet are the sound banks the boot's audio stage loads, once each.
    ASSERT_TRUE(Until(AtLoginPanel));
    EXPECT_EQ(sandbox.Config().Fetches().size(), 1u);
    EXPECT_GT(sandbox.Content().TotalRequests(), 0u);  // the catalog
    const Harrowlane::Core::Managers::AudioManager audio;
    const std::set<std::string> bootBanks{audio.titleMusicBankAsset, audio.sfxUIBankAsset, audio.bankAsset,
                                          audio.bankAssetString};
    std::size_t bootBankFiles = 0;
    for (const Tools::SandboxBank& bank : Tools::SandboxBanks()) {
        if (!bootBanks.contains(bank.Address))
            continue;
        ++bootBankFiles;
        EXPECT_EQ(sandbox.Content().RequestCount(Tools::SandboxBackend::kBucket,
                                                 Tools::SandboxBackend::kBadge, bank.File),
                  1u)
            << bank.Address;
    }
    EXPECT_EQ(bootBankFiles, bootBanks.size());
    EXPECT_EQ(ContentFileRequests(), bootBanks.size());
    EXPECT_EQ(AccountCalls("LoginWithAndroidDeviceID", 400), 1);

    auto* login = Platform::FindObjectOfType<LoginUI>();
    login->LoginEmailInput->SetText(sandbox.Options().Email);
    login->LoginPasswordInput->SetText(sandbox.Options().Password);
    Press("LoginButton");

    // The download screen fetches every file of both labels, once each; then the main menu proposes
    // the sandbox's server, which in development means the game server the options named.
    MainMenuUI* menu = nullptr;
    ASSERT_TRUE(Until([&] { return (menu = ReadyMenu()) != nullptr; }));
    EXPECT_EQ(Platform::SceneManager::GetActiveScene().Name(), "mainmenu");
    EXPECT_EQ(AccountCalls("LoginWithEmailAddress"), 1);
    for (const auto& call : sandbox.Accounts().Calls())  // the password went, and was not kept
        EXPECT_EQ(call.Body.find(sandbox.Options().Password), std::string::npos) << call.Name;
    for (const std::string& file : sandbox.ContentFiles())
        EXPECT_EQ(sandbox.Content().RequestCount(Tools::SandboxBackend::kBucket,
                                                 Tools::SandboxBackend::kBadge, file),
                  1u)
            << file;
    EXPECT_EQ(menu->ServerText->text(), "Server: Sandbox");
    EXPECT_EQ(menu->selectedUrl, "http://" + sandbox.Services().back().Address);

    // Play: the game configuration, the socket, the authentication with the login's ticket, and the
    // room the sandbox put the player in as the base scene, with the world UI above it.
    Press("PlayButton");
    ASSERT_TRUE(Until([&] { return IsBase(room) && Loaded("ingame"); }));
    EXPECT_TRUE(GameManager::Instance()->HasGameStarted());
    const auto http = sandbox.Game().HttpRequests();
    EXPECT_EQ(std::count(http.begin(), http.end(), "GET /configs"), 1);
    // The sandbox keeps no ticket in its records; its game server says whom the ticket named.
    const auto auths = AuthRequests();
    ASSERT_EQ(auths.size(), 1u);
    EXPECT_EQ(auths[0]->Token, "<redacted>");
    EXPECT_EQ(sandbox.GameLogic().PlayerOn(sandbox.Game().ConnectionCount() - 1), sandbox.PlayerId());
    ASSERT_NE(Server::PlayerData(), nullptr);
    EXPECT_EQ(Server::PlayerData()->RoomId, room);
    EXPECT_TRUE(Server::Socket()->IsConnected());
    EXPECT_FALSE(Loaded("mainmenu"));

    // A second start in the same data folder: the linked device logs in silently, the cached content
    // is complete, and the main menu follows without a login panel or a content file.
    sandbox.Content().ClearCounts();
    const int emailLogins = AccountCalls("LoginWithEmailAddress");
    Boot();
    bool panelShown = false;
    ASSERT_TRUE(Until([&] {
        panelShown = panelShown || AtLoginPanel();
        return ReadyMenu() != nullptr;
    }));
    EXPECT_FALSE(panelShown);
    EXPECT_EQ(AccountCalls("LoginWithAndroidDeviceID"), 1);
    EXPECT_EQ(AccountCalls("LoginWithEmailAddress"), emailLogins);
    EXPECT_GT(sandbox.Content().TotalRequests(), 0u);  // the catalog was checked again
    EXPECT_EQ(ContentFileRequests(), 0u);
}

}  // namespace
