#pragma once
// The main menu ("mainmenu"): proposes the game server that discovery finds, lets the player pick
// another from the server list, and on Play loads the game configuration from the chosen server, opens
// the game socket, authenticates with the session ticket and two-factor code, checks that the server's
// major version is ours and starts the game. It also offers settings, the terms page, logout and quit.
//
// Lifecycle. Wake: the server list is hidden, the "OnEnter" and "OnExit" tweens collected. Enable: the
// buttons are bound, a socket still open from an earlier game is closed, then the menu subscribes to the
// socket's OnConnected and OnDisconnected and to the data store's OnGameError and OnAuthResult; disable
// drops all of it and abandons an attempt under way, so an inactive menu reacts to nothing.
// First frame: discovery starts ("Loading...", Play disabled) and the entry tweens play.
//
// One attempt at a time. From a Play press until that attempt's failure alert (or the menu leaving),
// further presses are ignored, so there is only ever one connection and one game start. Only the first
// AuthResult of an attempt is handled, and only while the attempt waits for it. A row the player picks
// while discovery still runs is kept: the proposal that follows does not replace it.
//
// Failures end in an alert whose "Login" button returns to "login2" (the spinner is hidden first): the
// configuration download failing, the socket failing or closing before the AuthResult, a GameError
// while the menu is active, an AuthResult without the player's records, and a server or client version
// that does not read as a version or whose major number differs. Once the menu leaves (for the game or
// the login screen) a GameError is only logged: the game that has started handles what follows.
//
// The socket stays open when the game starts. Secrets (ticket, code) go into the AuthRequest only and
// are never logged. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/common/GameError.h"
#include "backend/data/AuthResult.h"
#include "backend/net/ServerPing.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/tween/TweenComponent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/startup/ServerPanelUI.h"

namespace Harrowlane::Core::UI {

class MainMenuUI : public Platform::Component {
public:
    static constexpr const char* LoadingText = "Loading...";
    static constexpr const char* NotAvailableText = "Server: Not Available";
    static constexpr const char* ConnectionErrorText =
        "Connection Error, please try again and verify your connection to the internet";
    static constexpr const char* OldVersionText =
        "Seem like you are using an old version. Please update the game.";

    std::string TypeName() const override { return "MainMenuUI"; }

    // Set by the scene builder.
    Platform::Ref<Platform::UI::Button> PlayButton, SettingsButton, ExitButton, TermsButton, ServerButton,
        LogoutButton;
    Platform::Ref<Platform::UI::Text> ServerText;  // names the chosen server
    Platform::Ref<ServerPanelUI> ServerPanel;

    // The address Play connects to (MainMenuSettings::DefaultServerUrl until a server is chosen).
    std::string selectedUrl;
    std::vector<Platform::Ref<Platform::TweenComponent>> entryTweens, exitTweens;

    MainMenuUI();

    // The button handlers.
    void OnPlayClicked();
    void OnSettingsClicked();
    void OnExitClicked();
    void OnTermClicked();
    void OnServerClicked();
    void OnLogoutClicked() { GoToLoginScreen(); }

    // Proposes the entry: Play enabled, its name shown, its address chosen (in the development
    // environment, MainMenuSettings::DevServerUrl instead).
    void SetServer(const std::shared_ptr<Backend::ServerPing>& entry);
    // A row of the server list was picked.
    void OnServerSelected(const std::shared_ptr<Backend::ServerPing>& entry);

    // The exit tweens, then "login2". Once leaving, a second call does nothing.
    void GoToLoginScreen();

    // Whether a Play attempt is under way (from the press to its failure alert or the game start).
    bool IsAttempting() const { return attempting_; }
    bool IsLeaving() const { return leaving_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    static Platform::Routine FindBestServer(Platform::Ref<MainMenuUI> self);
    static Platform::Routine Leave(Platform::Ref<MainMenuUI> self, std::function<void()> then);

    void OnConfigLoaded(std::uint64_t attempt);
    void OnConfigLoadError(std::uint64_t attempt, const std::string& text);
    void OnConnected();
    void OnDisconnected();
    void OnServerAuthResult(const std::shared_ptr<Backend::Gloamkin::Data::AuthResult>& result);
    void OnGameError(const std::shared_ptr<Backend::Common::Data::GameError>& err);
    // Ends the attempt: spinner hidden, an "Error" alert with the message whose "Login" goes back.
    void Fail(const std::string& message);
    void StartLeaving(std::function<void()> then);

    // The attempt under way: which one (callbacks of an older one are dropped) and how far it got.
    std::uint64_t attempt_ = 0;
    bool attempting_ = false;
    bool connecting_ = false;  // the configuration is in, the socket was asked to connect
    bool authSent_ = false;
    bool authHandled_ = false;
    bool leaving_ = false;
    bool picked_ = false;  // the player chose a row: the proposal no longer applies

    Platform::Subscriptions subscriptions_;  // buttons and backend, while enabled
};

}  // namespace Harrowlane::Core::UI
