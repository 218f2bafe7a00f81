#include "shell/startup/MainMenuUI.h"

#include <optional>
#include <utility>

#include "backend/data/AuthRequest.h"
#include "backend/net/ConfigLoader.h"
#include "backend/net/Server.h"
#include "backend/net/ServerManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Version.h"
#include "platform/net/WebSocket.h"
#include "shell/Shell.h"
#include "shell/data/AppConf.h"
#include "shell/data/WebSiteSettings.h"
#include "shell/managers/AudioManager.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/startup/MainMenuSettings.h"
#include "shell/ui/NotificationUI.h"
#include "shell/ui/ScreenBuild.h"

namespace Harrowlane::Core::UI {

using Backend::Server;
using Managers::GameManager;
using Platform::Log;

namespace {

constexpr const char* kLoginScene = "login2";
constexpr const char* kSettingsScene = "Settings";

void PlayButtonClick() {
    if (auto* audio = Shell::Audio())
        audio->PlayButtonClick();
}

// The text read as a version, or none with a warning naming whose it is.
std::optional<Platform::Version> ReadVersion(const char* whose, const std::optional<std::string>& text) {
    auto version = Platform::Version::Parse(text.value_or(std::string()));
    if (!version)
        Log::Warning("The {} version \"{}\" does not read as a version number", whose,
                     Log::OneLine(text.value_or(std::string())));
    return version;
}

}  // namespace

MainMenuUI::MainMenuUI() : selectedUrl(MainMenuSettings::Current().DefaultServerUrl) {}

void MainMenuUI::Awake() {
    if (ServerPanel)
        ServerPanel->GetGameObject().SetActive(false);
    entryTweens = ScreenBuild::Tweens(GetGameObject(), "OnEnter");
    exitTweens = ScreenBuild::Tweens(GetGameObject(), "OnExit");
}

void MainMenuUI::OnEnable() {
    const auto click = [this](const Platform::Ref<Platform::UI::Button>& button,
                              void (MainMenuUI::*handler)()) {
        if (Platform::UI::Button* b = button.Get())
            subscriptions_ += b->onClick.Subscribe([this, handler] { (this->*handler)(); });
    };
    click(PlayButton, &MainMenuUI::OnPlayClicked);
    click(SettingsButton, &MainMenuUI::OnSettingsClicked);
    click(ExitButton, &MainMenuUI::OnExitClicked);
    click(TermsButton, &MainMenuUI::OnTermClicked);
    click(ServerButton, &MainMenuUI::OnServerClicked);
    click(LogoutButton, &MainMenuUI::OnLogoutClicked);

    Backend::Net::SocketClient* socket = Server::Socket();
    // A connection left from an earlier game (or attempt) is closed before this menu makes its own.
    if (socket && socket->IsConnected())
        socket->Disconnect();
    if (socket) {
        subscriptions_ += socket->OnConnected.Subscribe([this] { OnConnected(); });
        subscriptions_ += socket->OnDisconnected.Subscribe([this] { OnDisconnected(); });
    }
    if (Backend::DataStore* store = Server::Store()) {
        subscriptions_ += store->OnGameError.Subscribe(
            [this](const std::shared_ptr<Backend::Common::Data::GameError>& err) { OnGameError(err); });
        subscriptions_ += store->OnAuthResult.Subscribe(
            [this](const std::shared_ptr<Backend::Gloamkin::Data::AuthResult>& r) { OnServerAuthResult(r); });
    }
}

void MainMenuUI::OnDisable() {
    subscriptions_.Clear();
    if (attempting_ && !leaving_) {
        // Nothing would answer the attempt any more: its callbacks are dropped and Play works again.
        attempting_ = false;
        ++attempt_;
        if (auto* ui = Shell::Notifications())
            ui->HideSpinner();
    }
}

void MainMenuUI::Start() {
    StartCoroutine(FindBestServer(Platform::Ref<MainMenuUI>(this)));
    ScreenBuild::RestartAll(entryTweens);
}

Platform::Routine MainMenuUI::FindBestServer(Platform::Ref<MainMenuUI> self) {
    if (self->PlayButton)
        self->PlayButton->interactable = false;
    if (self->ServerText)
        self->ServerText->SetText(LoadingText);
    Backend::ServerManager* manager = Server::Manager();
    if (manager)
        co_await manager->FindServer();
    else
        Log::Warning("The main menu has no server discovery: no server is proposed");
    if (!self || self->picked_)
        co_return;
    manager = Server::Manager();
    if (auto best = manager ? manager->SelectBestServer() : nullptr) {
        self->SetServer(best);
    } else if (self->ServerText) {
        self->ServerText->SetText(NotAvailableText);
    }
}

void MainMenuUI::SetServer(const std::shared_ptr<Backend::ServerPing>& entry) {
    if (!entry)
        return;
    if (PlayButton)
        PlayButton->interactable = true;
    if (ServerText)
        ServerText->SetText("Server: " + entry->Info.DisplayName);
    selectedUrl = entry->Info.Url;
    const AppConf* conf = Shell::Conf();
    // A missing configuration is a fresh one, whose environment is the development one.
    if (!conf || conf->Environment == AppEnvironment::Dev)
        selectedUrl = MainMenuSettings::Current().DevServerUrl;
}

void MainMenuUI::OnServerClicked() {
    Log::Info("Open Server List");
    if (!ServerPanel)
        return;
    Backend::ServerManager* manager = Server::Manager();
    static const ServerPanelUI::ServerList kNone;
    const ServerPanelUI::ServerList& servers = manager && manager->Servers ? *manager->Servers : kNone;
    ServerPanel->Open(servers, [self = Platform::Ref<MainMenuUI>(this)](const auto& entry) {
        if (self)
            self->OnServerSelected(entry);
    });
}

void MainMenuUI::OnServerSelected(const std::shared_ptr<Backend::ServerPing>& entry) {
    if (ServerPanel)
        ServerPanel->Close();
    picked_ = true;
    SetServer(entry);
}

void MainMenuUI::OnPlayClicked() {
    if (attempting_ || leaving_)
        return;
    Log::Info("OnPlayClicked");
    attempting_ = true;
    connecting_ = authSent_ = authHandled_ = false;
    const std::uint64_t attempt = ++attempt_;
    if (auto* ui = Shell::Notifications())
        ui->ShowSpinner();
    Server::SetUrl(selectedUrl);
    const Platform::Ref<MainMenuUI> self(this);
    Backend::ConfigLoader::Load(
        [self, attempt] {
            if (self)
                self->OnConfigLoaded(attempt);
        },
        [self, attempt](const std::string& text) {
            if (self)
                self->OnConfigLoadError(attempt, text);
        });
    if (auto* audio = Shell::Audio())
        audio->PlayGameClick();
}

void MainMenuUI::OnConfigLoaded(std::uint64_t attempt) {
    if (attempt != attempt_ || !attempting_ || leaving_)
        return;
    connecting_ = true;
    Server::Connect();
}

void MainMenuUI::OnConfigLoadError(std::uint64_t attempt, const std::string& text) {
    if (attempt != attempt_ || !attempting_ || leaving_)
        return;
    Log::Info("OnConfigLoadError: {}", Log::OneLine(text));
    Fail(ConnectionErrorText);
}

void MainMenuUI::OnConnected() {
    if (!attempting_ || !connecting_ || authSent_ || leaving_)
        return;
    Log::Info("OnConnected");
    Backend::Net::SocketClient* socket = Server::Socket();
    if (!socket)
        return;
    Backend::Gloamkin::Data::AuthRequest request;
    request.Token = Server::Token();
    request.Tfa = Server::TfaCode();
    socket->Send(request);
    authSent_ = true;
}

void MainMenuUI::OnDisconnected() {
    if (!attempting_ || !connecting_ || authHandled_ || leaving_)
        return;
    // The late report of a connection that ours replaced: ours is still opening or open.
    Backend::Net::SocketClient* socket = Server::Socket();
    const auto state = socket ? socket->State() : std::nullopt;
    if (state == Platform::Net::WebSocketState::Connecting || state == Platform::Net::WebSocketState::Open)
        return;
    Log::Warning("The game server connection ended before the authentication answer");
    Fail(ConnectionErrorText);
}

void MainMenuUI::OnServerAuthResult(const std::shared_ptr<Backend::Gloamkin::Data::AuthResult>& result) {
    if (!result || !attempting_ || !authSent_ || authHandled_ || leaving_)
        return;
    authHandled_ = true;
    if (!result->PlayerInfo || !result->PlayerData) {
        Log::Error("The authentication answer carries no {}",
                   result->PlayerInfo ? "player data" : "player identity");
        Fail(ConnectionErrorText);
        return;
    }
    Log::Info("playerId: {}", result->PlayerInfo->Id);
    if (auto* ui = Shell::Notifications())
        ui->HideSpinner();
    Server::PlayerInfo() = result->PlayerInfo;
    Server::PlayerData() = result->PlayerData;

    const AppConf* conf = Shell::Conf();
    const auto server = ReadVersion("game server's", result->GameVersion);
    const auto client = ReadVersion("client's", conf ? std::optional(conf->appVersion) : std::nullopt);
    if (server)
        Log::Info("server: {}", server->ToString());
    if (client)
        Log::Info("client: {}", client->ToString());
    if (!server || !client || server->Major != client->Major) {
        Fail(OldVersionText);
        return;
    }
    StartLeaving([] {
        if (GameManager* game = GameManager::Find())
            game->StartGame();
    });
}

void MainMenuUI::OnGameError(const std::shared_ptr<Backend::Common::Data::GameError>& err) {
    const std::string text = Log::OneLine(err && err->ErrorMessage ? *err->ErrorMessage : std::string());
    Log::Error(text);
    if (leaving_)
        return;
    Fail(text);
}

void MainMenuUI::Fail(const std::string& message) {
    attempting_ = false;
    ++attempt_;
    NotificationUI* ui = Shell::Notifications();
    if (!ui)
        return;
    ui->HideSpinner();
    ui->ShowAlertPanel("Error", message, "Login", [self = Platform::Ref<MainMenuUI>(this)] {
        if (self)
            self->GoToLoginScreen();
    });
}

void MainMenuUI::GoToLoginScreen() {
    StartLeaving([] {
        if (Managers::SceneManager* scenes = Shell::Scenes())
            scenes->LoadBaseScene(kLoginScene, false, false);
    });
}

void MainMenuUI::StartLeaving(std::function<void()> then) {
    if (leaving_)
        return;
    leaving_ = true;
    StartCoroutine(Leave(Platform::Ref<MainMenuUI>(this), std::move(then)));
}

Platform::Routine MainMenuUI::Leave(Platform::Ref<MainMenuUI> self, std::function<void()> then) {
    ScreenBuild::RestartAll(self->exitTweens);
    co_await Platform::WaitForSeconds(Shell::TransitionSeconds());
    if (self)
        then();
}

void MainMenuUI::OnSettingsClicked() {
    Log::Info("OnSettingsClicked");
    if (Managers::SceneManager* scenes = Shell::Scenes())
        scenes->LoadOverlayScene(kSettingsScene, 0.0f);
    PlayButtonClick();
}

void MainMenuUI::OnTermClicked() {
    const std::string page = Data::WebSiteSettings::Current().TermsPage();
    if (!Platform::Application::OpenURL(page))
        Log::Warning("Could not open {}", page);
    PlayButtonClick();
}

void MainMenuUI::OnExitClicked() {
    Log::Info("OnExitClicked");
    Platform::Application::Quit();
    PlayButtonClick();
}

}  // namespace Harrowlane::Core::UI
