#include "shell/startup/LoginUI.h"

#include <charconv>
#include <cstdint>
#include <span>
#include <utility>

#include "backend/net/Server.h"
#include "platform/account/AccountService.h"
#include "platform/content/ImageDecoder.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/engine/Application.h"
#include "platform/engine/DeviceLoginId.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "shell/Shell.h"
#include "shell/data/WebSiteSettings.h"
#include "shell/managers/AudioManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/ui/NotificationUI.h"
#include "shell/ui/ScreenBuild.h"

namespace Harrowlane::Core::UI {

using Platform::Log;
using Platform::Ref;
namespace Account = Platform::Account;

namespace {

void Spinner(bool shown) {
    if (::NotificationUI* ui = Shell::Notifications())
        ui->SetSpinnerEnable(shown);
}

void Show(const Ref<Platform::GameObject>& panel, bool shown) {
    if (Platform::GameObject* go = panel.Get())
        go->SetActive(shown);
}

std::string TextOf(const Ref<Platform::UI::InputField>& field) {
    const Platform::UI::InputField* f = field.Get();
    return f ? f->text() : std::string();
}

bool ReturnPressed() {
    return Platform::Input::GetKeyDown(Platform::KeyCode::Return) ||
           Platform::Input::GetKeyDown(Platform::KeyCode::KeypadEnter);
}

// The whole text as a 32-bit integer, or nothing.
std::optional<std::int32_t> ReadInt(const std::string& text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || at != end)
        return std::nullopt;
    return value;
}

}  // namespace

void LoginUI::Awake() {
    for (const auto* panel : {&LoginPanel, &RegisterPanel, &PlayerPanel, &TfaLoginPanel, &TfaSetupPanel})
        Show(*panel, false);
    entryTweens = ScreenBuild::Tweens(GetGameObject(), "OnEnter");
    exitTweens = ScreenBuild::Tweens(GetGameObject(), "OnExit");
}

void LoginUI::OnEnable() {
    auto click = [this](const Ref<Platform::UI::Button>& button, void (LoginUI::*handler)()) {
        if (Platform::UI::Button* b = button.Get())
            subscriptions_ += b->onClick.Subscribe([this, handler] { (this->*handler)(); });
    };
    click(LoginButton, &LoginUI::OnLoginClicked);
    click(LoginTfaButton, &LoginUI::OnTfaLoginClicked);
    click(ShowRegisterButton, &LoginUI::OnShowRegister);
    click(SaveNameButton, &LoginUI::OnSaveNameClicked);
    click(AddTfaButton, &LoginUI::OnAddTfaClicked);
    click(RegisterButton, &LoginUI::OnRegisterClicked);
    click(ConfirmTfaButton, &LoginUI::OnConfirmTfaClicked);
    click(SettingsButton, &LoginUI::OnSettingsClicked);
    click(QuitButton, &LoginUI::OnExitClicked);
    // Return ends the edit of a field; only an edit that Return ended submits.
    auto submit = [this](const Ref<Platform::UI::InputField>& field, void (LoginUI::*handler)()) {
        if (Platform::UI::InputField* f = field.Get())
            subscriptions_ += f->onEndEdit.Subscribe([this, handler](const std::string&) {
                if (ReturnPressed())
                    (this->*handler)();
            });
    };
    submit(LoginPasswordInput, &LoginUI::OnLoginClicked);
    submit(TfaCodeInput, &LoginUI::OnTfaLoginClicked);
}

void LoginUI::OnDisable() {
    subscriptions_.Clear();
}

void LoginUI::Start() {
    // A game left behind (a logout, a lost game) must not talk to the server under the next login.
    if (Backend::Net::SocketClient* socket = Backend::Server::Socket(); socket && socket->IsConnected())
        socket->Disconnect();
    if (Platform::UI::InputField* email = LoginEmailInput.Get())
        email->SetText(Platform::PlayerPrefs::GetString(std::string(EmailKey)));
    // The secret service answers on a later frame; what the player has typed by then stays.
    Platform::CredentialStore::Current().Get(
        std::string(PasswordKey), [self = Ref<LoginUI>(this)](const std::optional<std::string>& password) {
            LoginUI* ui = self.Get();
            Platform::UI::InputField* field = ui ? ui->LoginPasswordInput.Get() : nullptr;
            if (field && password && field->text().empty())
                field->SetText(*password);
        });
    system = Platform::UI::EventSystem::current();
    SilentLogin();
    ScreenBuild::RestartAll(entryTweens);
}

void LoginUI::Update() {
    if (Platform::Input::GetKeyDown(Platform::KeyCode::Tab))
        MoveSelectionDown();
}

void LoginUI::MoveSelectionDown() {
    Platform::UI::EventSystem* events = system.Get();
    Platform::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    auto* current = selected ? selected->GetComponent<Platform::UI::Selectable>() : nullptr;
    Platform::UI::Selectable* next = current ? current->FindSelectableOnDown() : nullptr;
    if (!next)
        return;
    if (auto* field = dynamic_cast<Platform::UI::InputField*>(next))
        field->ActivateInputField();
    next->Select();
}

void LoginUI::SilentLogin() {
    const std::optional<std::string> id = Platform::DeviceLoginId::Get();
    if (!id) {
        Show(LoginPanel, true);
        return;
    }
    Spinner(true);
    pending_ = true;
    Account::LoginWithAndroidDeviceIDRequest request;
    request.AndroidDeviceId = *id;
    request.CreateAccount = false;
    request.RequestProfile = true;
    const Ref<LoginUI> self(this);
    Account::AccountService::Default().LoginWithAndroidDeviceID(
        request,
        [self](const Account::LoginResult& result) {
            if (LoginUI* ui = self.Get()) {
                Log::Info("device login success!");
                ui->pending_ = false;
                ui->OnAccountAuth(std::nullopt, result.SessionTicket);
            }
        },
        [self](const Account::AccountError&) {
            if (LoginUI* ui = self.Get()) {
                ui->pending_ = false;
                Spinner(false);
                Show(ui->LoginPanel, true);
            }
        });
}

void LoginUI::OnLoginClicked() {
    if (pending_ || leaving_)
        return;
    Backend::Net::AccountClient* account = Backend::Server::Account();
    if (!account) {
        Log::Error("No account service to log in with: the backend is not there");
        return;
    }
    pending_ = true;
    Spinner(true);
    // What is remembered is what was sent, not what the fields hold when the answer comes.
    std::string email = TextOf(LoginEmailInput);
    std::string password = TextOf(LoginPasswordInput);
    const Ref<LoginUI> self(this);
    account->LoginWithEmail(
        email, password,
        [self, email, password](const Account::LoginResult& result) {
            if (LoginUI* ui = self.Get())
                ui->OnLoginSucceeded(email, password, result.SessionTicket);
        },
        [self](const Account::AccountError& error) {
            if (LoginUI* ui = self.Get())
                ui->OnError(error);
        });
    PlayClick();
}

void LoginUI::OnLoginSucceeded(const std::string& email, const std::string& password,
                               const std::string& ticket) {
    pending_ = false;
    Platform::PlayerPrefs::SetString(std::string(EmailKey), email);
    Platform::PlayerPrefs::Save();
    // Without a secret service the password is simply not remembered: the player types it next time.
    Platform::CredentialStore::Current().Set(std::string(PasswordKey), password);
    LinkDevice();
    OnAccountAuth(std::nullopt, ticket);
}

void LoginUI::LinkDevice() {
    const std::optional<std::string> id = Platform::DeviceLoginId::Get();
    if (!id)
        return;
    Account::LinkAndroidDeviceIDRequest request;
    request.AndroidDeviceId = *id;
    request.ForceLink = true;
    Account::AccountService::Default().LinkAndroidDeviceID(
        request,
        [](const Account::LinkAndroidDeviceIDResult&) {
            Log::Info("successfully linked android device to account");
        },
        [](const Account::AccountError& error) {
            Log::Warning("The device could not be linked to the account: {}", Log::OneLine(error.Report()));
        });
}

void LoginUI::OnError(const Account::AccountError& error) {
    pending_ = false;
    Log::Error("Login failed: {} (HTTP status {})", Log::OneLine(error.ErrorMessage), error.HttpCode);
    const std::string message =
        error.HttpCode == 400 ? std::string(OfflineMessage) : "status " + std::to_string(error.HttpCode);
    Spinner(false);
    ::NotificationUI* ui = Shell::Notifications();
    if (!ui) {
        Show(LoginPanel, true);
        return;
    }
    const Ref<LoginUI> self(this);
    ui->ShowAlertPanel("Error", message, "OK", [self] {
        if (LoginUI* login = self.Get())
            Show(login->LoginPanel, true);
    });
}

void LoginUI::OnAccountAuth(const std::optional<std::string>&, const std::string& token) {
    if (leaving_)
        return;
    Backend::Server::Token() = token;
    if (Backend::Net::CloudClient* cloud = Backend::Server::Cloud())
        cloud->AuthToken = token;
    Spinner(false);
    Leave();
}

void LoginUI::Leave() {
    leaving_ = true;
    StartCoroutine(Closing());
}

Platform::Routine LoginUI::Closing() {
    ScreenBuild::RestartAll(exitTweens);
    co_await Platform::WaitForSeconds(Shell::TransitionSeconds());
    if (Managers::SceneManager* scenes = Shell::Scenes())
        scenes->LoadBaseScene(std::string(NextScene), false, false);
}

void LoginUI::OnTfaLoginClicked() {
    if (leaving_)
        return;
    Backend::Server::TfaCode() = TextOf(TfaCodeInput);
    Show(TfaLoginPanel, false);
    Leave();
}

void LoginUI::OnRegisterClicked() {
    if (pending_ || leaving_)
        return;
    Backend::Net::AccountClient* account = Backend::Server::Account();
    if (!account) {
        Log::Error("No account service to register with: the backend is not there");
        return;
    }
    pending_ = true;
    const Ref<LoginUI> self(this);
    account->RegisterEmail(
        TextOf(UsernameInput), TextOf(EmailInput), TextOf(PasswordInput),
        [self](const Account::RegisterUserResult& result) {
            if (LoginUI* ui = self.Get()) {
                ui->pending_ = false;
                ui->OnAccountAuth(std::nullopt, result.SessionTicket);
            }
        },
        // The wrapper has logged the failure; the player may try again.
        [self] {
            if (LoginUI* ui = self.Get())
                ui->pending_ = false;
        });
}

void LoginUI::OnSaveNameClicked() {
    Backend::Net::AccountClient* account = Backend::Server::Account();
    if (!account)
        return;
    if (Platform::UI::Button* button = SaveNameButton.Get())
        button->GetGameObject().SetActive(false);
    const Ref<LoginUI> self(this);
    account->SavePlayerName(TextOf(PlayerNameInput), [self](const std::string& name) {
        Log::Info("name saved: {}", Log::OneLine(name));
        LoginUI* ui = self.Get();
        if (!ui)
            return;
        if (Platform::UI::Button* button = ui->SaveNameButton.Get())
            button->GetGameObject().SetActive(true);
        if (Platform::UI::InputField* field = ui->PlayerNameInput.Get())
            field->SetText(name);
    });
}

void LoginUI::OnAddTfaClicked() {
    Show(PlayerPanel, false);
    const auto& info = Backend::Server::PlayerInfo();
    Log::Info("HasTfa: {}", info && info->HasTfa);
    Backend::Net::CloudClient* cloud = Backend::Server::Cloud();
    if (!cloud)
        return;
    const Ref<LoginUI> self(this);
    cloud->GetAuthCode([self](const std::vector<std::uint8_t>& bytes) {
        if (LoginUI* ui = self.Get())
            ui->ShowQr(bytes);
    });
}

void LoginUI::ShowQr(const std::vector<std::uint8_t>& bytes) {
    Show(TfaSetupPanel, true);
    Platform::UI::Image* image = QrImage.Get();
    std::string error;
    std::optional<Platform::Sprite> picture = Platform::ImageDecoder::Decode(
        std::span<const std::uint8_t>(bytes), "", error, Platform::ImageFormats::PngOrBmp);
    if (!picture) {
        Log::Warning("The two-factor set-up image could not be read: {}", Log::OneLine(error));
        if (image)
            image->sprite = nullptr;
        return;
    }
    if (!image)
        return;
    // At the picture's own size: a code scaled to another size may not scan.
    image->sprite = std::make_shared<const Platform::Sprite>(std::move(*picture));
    image->SetNativeSize();
}

void LoginUI::OnConfirmTfaClicked() {
    const std::optional<std::int32_t> code = ReadInt(TextOf(TfaCodeSetupInput));
    if (!code)
        return;
    if (Backend::Net::CloudClient* cloud = Backend::Server::Cloud())
        cloud->ConfirmAuthCode(*code);
    Show(TfaSetupPanel, false);
    Show(LoginPanel, true);
}

void LoginUI::OnShowRegister() {
    const std::string page = Data::WebSiteSettings::Current().RegisterPage();
    if (!Platform::Application::OpenURL(page))
        Log::Warning("Could not open {}", page);
    PlayClick();
}

void LoginUI::OnSettingsClicked() {
    if (Managers::SceneManager* scenes = Shell::Scenes())
        scenes->LoadOverlayScene("Settings", 0);
    PlayClick();
}

void LoginUI::OnExitClicked() {
    Log::Info("OnExitClicked");
    PlayClick();
    Platform::Application::Quit();
}

void LoginUI::PlayClick() {
    if (Managers::AudioManager* audio = Shell::Audio())
        audio->PlayButtonClick();
}

}  // namespace Harrowlane::Core::UI
