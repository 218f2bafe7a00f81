#pragma once
// The login screen of the built-in scene "login2" (LoginScene.h builds it). It obtains a session ticket
// from the account service and hands it to the backend, then leaves for "download":
//   1. silently, with the device login id (DeviceLoginId.h), when an account has it linked;
//   2. else through the e-mail login panel. A successful e-mail login remembers the e-mail (stored
//      preferences, "LoginEmail") and the password (credential store only, "LoginPassword") that were
//      sent, and links the device login id to the account (force-linked), so the next start logs in
//      silently.
// The registration, player and two-factor set-up panels are hidden when the screen wakes; nothing here
// opens them.
//
// Lifecycle. Awake hides the panels and collects the "OnEnter" / "OnExit" tween components; the button
// and field bindings are made in OnEnable and dropped in OnDisable. The first frame closes an open game
// socket, fills the login fields from what was stored, runs the silent login and plays the entry tweens.
// Every frame, Tab moves the selection to the selectable below the selected one.
//
// Requests. One login (silent, e-mail) or registration at a time: Login and Register do nothing while
// one is pending, and only the first successful answer leaves the screen, so "download" is loaded once.
// Account answers that arrive after the screen is gone are dropped.
//
// Never logged: the e-mail, the password, the session ticket, the two-factor code, the device login id
// and the set-up image.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/tween/TweenComponent.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Platform::Account {
struct AccountError;
}

namespace Harrowlane::Core::UI {

class LoginUI : public Platform::Component {
public:
    static constexpr std::string_view EmailKey = "LoginEmail";        // stored preferences
    static constexpr std::string_view PasswordKey = "LoginPassword";  // credential store only
    static constexpr std::string_view NextScene = "download";
    static constexpr std::string_view OfflineMessage =
        "please check that you are connected to the internet and try again";

    std::string TypeName() const override { return "LoginUI"; }

    // Scene references, set by the scene builder. Any left empty makes what uses it do nothing.
    Platform::Ref<Platform::GameObject> LoginPanel;
    Platform::Ref<Platform::UI::InputField> LoginEmailInput, LoginPasswordInput;
    Platform::Ref<Platform::UI::Button> LoginButton, ShowRegisterButton;

    Platform::Ref<Platform::GameObject> TfaLoginPanel;
    Platform::Ref<Platform::UI::InputField> TfaCodeInput;
    Platform::Ref<Platform::UI::Button> LoginTfaButton;

    Platform::Ref<Platform::GameObject> RegisterPanel;
    Platform::Ref<Platform::UI::InputField> UsernameInput, EmailInput, PasswordInput;
    Platform::Ref<Platform::UI::Button> RegisterButton;

    Platform::Ref<Platform::GameObject> PlayerPanel;
    Platform::Ref<Platform::UI::InputField> PlayerNameInput;
    Platform::Ref<Platform::UI::Button> SaveNameButton, AddTfaButton;
    Platform::Ref<Platform::UI::Text> PlayerInfo;  // nothing writes it

    Platform::Ref<Platform::GameObject> TfaSetupPanel;
    Platform::Ref<Platform::UI::Image> QrImage;
    Platform::Ref<Platform::UI::InputField> TfaCodeSetupInput;
    Platform::Ref<Platform::UI::Button> ConfirmTfaButton;

    Platform::Ref<Platform::UI::Button> SettingsButton, QuitButton;

    void OnLoginClicked();
    void OnTfaLoginClicked();
    void OnShowRegister();
    void OnSaveNameClicked();
    void OnAddTfaClicked();
    void OnRegisterClicked();
    void OnConfirmTfaClicked();
    void OnSettingsClicked();
    void OnExitClicked();
    // The common end of every successful login: the ticket to the backend, then the way out. id is not
    // used. Only the first call leaves.
    void OnAccountAuth(const std::optional<std::string>& id, const std::string& token);

    // State, for tests that look.
    bool IsRequestPending() const { return pending_; }
    bool IsLeaving() const { return leaving_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void SilentLogin();
    void OnLoginSucceeded(const std::string& email, const std::string& password, const std::string& ticket);
    void OnError(const Platform::Account::AccountError& error);
    void LinkDevice();
    void ShowQr(const std::vector<std::uint8_t>& bytes);
    void Leave();
    Platform::Routine Closing();
    void MoveSelectionDown();
    static void PlayClick();

    Platform::Ref<Platform::UI::EventSystem> system;
    std::vector<Platform::Ref<Platform::TweenComponent>> entryTweens, exitTweens;
    bool pending_ = false;
    bool leaving_ = false;
    Platform::Subscriptions subscriptions_;
};

}  // namespace Harrowlane::Core::UI
