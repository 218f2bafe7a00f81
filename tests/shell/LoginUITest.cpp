/*
 * Drives the real login screen against a loopback account service and checks which requests go
 * out, what is remembered and where the player ends up. A test usually builds a LoginFlow, calls
 * Enter() to load the screen and waits with Until() for Settled(), because entering may already
 * have sent a silent login and a submit made while a request is pending sends nothing. It then
 * types into the fields, raises button events and pumps frames until the expected state holds. The
 * results are read from the peer's recorded calls, the backend's token, the credential store, the
 * data folder and the captured log.
 */
#include "shell/LoginUI.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/net/BackendObject.h"
#include "backend/net/Server.h"
#include "platform/account/Settings.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/engine/Application.h"
#include "platform/credentials/MemoryCredentialStore.h"
#include "platform/engine/DeviceLoginId.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/ui/UI.h"
#include "shell/LoginScene.h"
#include "tests/peers/AccountServicePeer.h"
#include "tests/peers/GameServerPeer.h"
#include "tests/shell/FlowFixture.h"

namespace FlowTest {
namespace {

namespace fs = std::filesystem;
using Harrowlane::Core::UI::LoginScene;
using Harrowlane::Core::UI::LoginUI;
using Platform::LogCapture;
using Platform::LogLevel;

constexpr const char* kEmail = "ada@example.org";
constexpr const char* kPassword = "c0rrect-h0rse";

// The client at its login screen: the notification overlay, the backend object, the real login scene,
// an account service on loopback with one account, and a credential store in memory.
class LoginFlow : public Flow {
public:
    explicit LoginFlow(bool storeAvailable = true) {
        LoginScene::Register();
        Backend::BackendObject::Create();
        Platform::Account::Settings::SetTitleId(peer.TitleId());
        Platform::Account::Settings::SetBaseUrl(peer.BaseUrl());
        // Install() takes ownership, so the raw pointer is taken before the move. It stays usable
        // only as long as this store remains the installed one.
        auto memory = std::make_unique<Platform::MemoryCredentialStore>(storeAvailable);
        store = memory.get();
        Platform::CredentialStore::Install(std::move(memory));
        // The returned account id is what device links are made with and compared against later.
        player = peer.AddAccount(kEmail, kPassword, "ada", "Ada");
    }

    // Loads "login2" as the base scene and runs frames until the screen has started; what its fields
    // held then is kept, since a silent login may leave the screen soon after.
    void Enter() {
        // Clearing the counts makes builds["download"] and Left() speak of this entry alone.
        // Without it a second Enter() would look as if the screen had already left.
        builds.clear();
        // A reference kept from an earlier entry could satisfy Started() at once, before the new
        // screen exists.
        login.Reset();
        game->SceneManager->LoadBaseScene(std::string(LoginScene::Name), false, false);
        // The screen is looked up again after each frame, and the loop stops in the very frame it
        // starts. The cap of 600 frames turns a screen that never appears into a failed assertion
        // instead of a hang.
        for (int i = 0; i < 600 && !Started(); ++i) {
            Frames(1);
            login = Platform::FindObjectOfType<LoginUI>();
        }
        // ASSERT_TRUE returns from the function it stands in, so it needs a void function and ends
        // only Enter(), not the calling test.
        ASSERT_TRUE(Started());
        emailAtStart = login->LoginEmailInput->text();
        passwordAtStart = login->LoginPasswordInput->text();
    }
    // A started screen has either sent its silent login or, with nothing to send, put up its
    // panel.
    bool Started() const { return login && (login->IsRequestPending() || PanelShown()); }

    // Frames until done holds, within a real-time cap: account answers travel over real sockets.
    bool Until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            // The short sleep gives the socket threads real time; frames alone could run through
            // far faster than an answer arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The condition is asked once more, so one that became true in the last frame before the
        // deadline still counts.
        return done();
    }
    // A while of frames, for checks that something does not happen.
    void AWhile() {
        // Unlike Until() there is no early way out: the full 200 ms pass, so each use adds that
        // much to the test's run time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (std::chrono::steady_clock::now() < end) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Left for "download", and the change of scene is over.
    bool Left() const { return builds.contains("download") && !game->SceneManager->IsLoadingBaseScene(); }
    // The checks go from the screen to its panel, so this may be called before the screen is
    // found.
    bool PanelShown() const { return login && login->LoginPanel && login->LoginPanel->ActiveSelf(); }
    int CallsOf(const std::string& name) const {
        int n = 0;
        // The peer records calls over the whole life of the flow, so this count runs on across
        // several Enter() calls, unlike builds.
        for (const auto& call : peer.Calls())
            n += call.Name == name;
        return n;
    }
    // Whether the login screen settled: left, or waiting at its panel with nothing pending.
    bool Settled() const { return Left() || (PanelShown() && !login->IsRequestPending()); }

    void TypeLogin(const std::string& email, const std::string& password) {
        login->LoginEmailInput->SetText(email);
        login->LoginPasswordInput->SetText(password);
    }

    // Every line logged stays clear of the account's secrets.
    void ExpectNoSecret(const LogCapture& log) const {
        // Tickets and the device id are gathered at the moment of the call, so this belongs at the
        // end of a test, when all of them have been issued.
        std::vector<std::string> secrets = {kEmail, kPassword};
        for (const auto& ticket : peer.IssuedTickets())
            secrets.push_back(ticket);
        // A missing id is left out rather than added as an empty string, which find() would report
        // in every line.
        if (const auto id = Platform::DeviceLoginId::Get())
            secrets.push_back(*id);
        for (const auto& line : log.Lines())
            for (const auto& secret : secrets)
                EXPECT_EQ(line.Text.find(secret), std::string::npos) << line.Text;
    }

    // Every file of the data folder, whole.
    std::string DataFolderBytes() const {
        std::string all;
        // A file that cannot be read adds nothing to the result, so a check that something is
        // absent should be paired with one that something else is present.
        for (const auto& entry : fs::recursive_directory_iterator(DataPath()))
            if (entry.is_regular_file())
                all += ReadFile(entry.path().string()).value_or("");
        return all;
    }

    TestPeers::AccountServicePeer peer;
    // Not owned: the installed credential store holds the object.
    Platform::MemoryCredentialStore* store = nullptr;
    std::string player;
    Platform::Ref<LoginUI> login;
    std::string emailAtStart, passwordAtStart;
};

TEST(LoginUITest, SilentLoginByTheDeviceLoginId) {
    struct Case {
        const char* name;
        // Sets up the peer or the data folder before the screen is entered.
        std::function<void(LoginFlow&)> prepare;
        // The exact number of silent login requests expected, so a repeated request fails the case
        // as well as a missing one.
        int deviceCalls;
        bool leaves;
    };
    // The device is known, unknown, or unknown but taken in by the service. In the last case a
    // directory stands at the path "device_login_id", and with no id to send the screen must make
    // no device call.
    const std::vector<Case> cases = {
        {"linked", [](LoginFlow& f) { f.peer.LinkDevice(f.player, *Platform::DeviceLoginId::Get()); }, 1,
         true},
        {"unknown", [](LoginFlow&) {}, 1, false},
        {"unknown, adopted by the account", [](LoginFlow& f) { f.peer.AdoptUnknownDevices(f.player); }, 1,
         true},
        {"no id", [](LoginFlow& f) { fs::create_directories(fs::path(f.DataPath()) / "device_login_id"); }, 0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        LoginFlow f;
        // Preparation comes before Enter() because the silent login goes out as soon as the screen
        // starts.
        c.prepare(f);
        f.Enter();
        ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
        // Settling shows only the first outcome. The extra frames give a second request or a
        // second scene change time to show up in the counts below.
        f.AWhile();
        EXPECT_EQ(f.CallsOf("LoginWithAndroidDeviceID"), c.deviceCalls);
        // Indexing a standard map inserts a missing key, and Left() asks contains(), so this read
        // stays behind the last wait that uses Left().
        EXPECT_EQ(f.builds["download"], c.leaves ? 1 : 0);
        EXPECT_FALSE(f.ui->IsSpinnerEnabled());
        EXPECT_FALSE(f.AlertUp());
        if (c.leaves) {
            const auto tickets = f.peer.IssuedTickets();
            ASSERT_EQ(tickets.size(), 1u);
            // The ticket has to reach both the server's own token and the cloud client, which hold
            // it separately.
            EXPECT_EQ(Backend::Server::Token(), tickets[0]);
            EXPECT_EQ(Backend::Server::Cloud()->AuthToken, tickets[0]);
            EXPECT_TRUE(log.Contains(LogLevel::Info, "device login success!"));
            const auto request = nlohmann::json::parse(f.peer.LastCall("LoginWithAndroidDeviceID")->Body);
            // The fallback is the opposite of what is expected, so a request that leaves the field
            // out fails too. The same holds for RequestProfile below.
            EXPECT_EQ(request.value("CreateAccount", true), false);
            EXPECT_EQ(request.value("RequestProfile", false), true);
        } else {
            EXPECT_TRUE(f.PanelShown());
            EXPECT_TRUE(Backend::Server::Token().empty());
        }
        f.ExpectNoSecret(log);
    }
}

// The road of a first start: empty fields, an e-mail login that remembers what was sent and links the
// device, then the next entry logs in silently with the fields filled.
TEST(LoginUITest, EmailLoginRemembersWhatWasSentAndTheNextEntryIsSilent) {
    LogCapture log;
    LoginFlow f;
    f.Enter();
    ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
    // The peer knows no device yet, so the silent login was refused and the fields show what a
    // first start has stored: nothing.
    EXPECT_EQ(f.emailAtStart, "");
    EXPECT_EQ(f.passwordAtStart, "");

    f.TypeLogin(kEmail, kPassword);
    // The event calls its listeners directly, so the spinner is checked without a frame in
    // between.
    f.login->LoginButton->onClick.Raise();
    EXPECT_TRUE(f.ui->IsSpinnerEnabled());
    // Typing on while the answer travels changes nothing of what is remembered.
    f.TypeLogin("typed@later.example", "typed-later");
    ASSERT_TRUE(f.Until([&] { return f.Left(); }));
    // Linking the device is a request of its own, and its answer may come after the screen has
    // left. Both the peer's record and the client's log line therefore get their own wait.
    ASSERT_TRUE(f.Until([&] { return f.peer.AccountOfDevice(*Platform::DeviceLoginId::Get()) == f.player; }));
    EXPECT_TRUE(f.Until([&] { return log.Contains("successfully linked android device to account"); }));

    EXPECT_EQ(Platform::PlayerPrefs::GetString("LoginEmail"), kEmail);
    EXPECT_EQ(f.store->Get("LoginPassword"), kPassword);
    // The file itself is read, without a call to Save() here, so the e-mail must already have been
    // written to disk by the login.
    const auto prefs = ShellTest::ShellFolders::ReadFile(Platform::PlayerPrefs::Store().FilePath());
    ASSERT_TRUE(prefs.has_value());
    EXPECT_NE(prefs->find(kEmail), std::string::npos);
    // The password may be in the credential store only, so no file of the data folder may contain
    // it.
    EXPECT_EQ(f.DataFolderBytes().find(kPassword), std::string::npos);
    const auto link = nlohmann::json::parse(f.peer.LastCall("LinkAndroidDeviceID")->Body);
    EXPECT_EQ(link.value("ForceLink", false), true);
    EXPECT_EQ(f.builds["download"], 1);

    // A later entry (a logout): both fields filled, and in without a word.
    f.Enter();
    EXPECT_EQ(f.emailAtStart, kEmail);
    EXPECT_EQ(f.passwordAtStart, kPassword);
    ASSERT_TRUE(f.Until([&] { return f.Left(); }));
    // The counts cover both entries: the e-mail login was sent once, in the first. The device
    // login was sent twice, refused at the first entry and accepted at the second because of the
    // link made in between.
    EXPECT_EQ(f.CallsOf("LoginWithEmailAddress"), 1);
    EXPECT_EQ(f.CallsOf("LoginWithAndroidDeviceID"), 2);
    f.ExpectNoSecret(log);
}

TEST(LoginUITest, WithoutASecretServiceThePasswordIsKeptNowhere) {
    LogCapture log;
    // With false the credential store reports itself as unavailable, while the login itself works
    // as usual.
    LoginFlow f(false);
    f.Enter();
    ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
    f.TypeLogin(kEmail, kPassword);
    f.login->LoginButton->onClick.Raise();
    ASSERT_TRUE(f.Until([&] { return f.Left(); }));
    // Saving first puts everything the preferences hold on disk, so the scan of the folder below
    // misses nothing still in memory.
    ASSERT_TRUE(Platform::PlayerPrefs::Save());

    EXPECT_TRUE(f.store->Secrets().empty());
    const std::string stored = f.DataFolderBytes();
    // Finding the e-mail proves that the scan really reads the preferences, which gives the
    // missing password on the next line its meaning.
    EXPECT_NE(stored.find(kEmail), std::string::npos);
    EXPECT_EQ(stored.find(kPassword), std::string::npos);
    f.ExpectNoSecret(log);
}

TEST(LoginUITest, RefusedLoginsShowTheAlertAndTheNextTryIsSent) {
    struct Case {
        const char* name;
        std::function<void(LoginFlow&)> prepare;
        const char* password;
        std::string message;
    };
    const std::string offline(LoginUI::OfflineMessage);
    // The refusal with status 400 shows the same text as a service that cannot be reached, while a
    // 401 names its status.
    const std::vector<Case> cases = {
        {"wrong password (400)", [](LoginFlow&) {}, "wrong-password", offline},
        {"401",
         [](LoginFlow& f) {
             f.peer.ForceError("LoginWithEmailAddress", {401, "NotAuthorized", 1089, "Not authorized"});
         },
         kPassword, "status 401"},
        {"no answer",
         [](LoginFlow&) {
             std::string gone;
             {
                 // The peer lives just long enough to give a loopback address. Once the block ends
                 // nothing listens there, so the login gets no answer.
                 TestPeers::HttpPeer closed;
                 gone = closed.BaseUrl();
             }
             Platform::Account::Settings::SetBaseUrl(gone);
         },
         kPassword, offline},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        LoginFlow f;
        f.Enter();
        ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
        // Here the preparation follows the silent login, so the forced error or dead address meets
        // only the e-mail login.
        c.prepare(f);
        f.TypeLogin(kEmail, c.password);
        f.login->LoginButton->onClick.Raise();
        ASSERT_TRUE(f.Until([&] { return f.AlertUp(); }));
        EXPECT_EQ(f.AlertText(), "Error / " + c.message);
        EXPECT_EQ(f.ui->alertOkBtn->GetGameObject().GetComponentInChildren<Platform::UI::Text>()->text(),
                  "OK");
        EXPECT_FALSE(f.ui->IsSpinnerEnabled());
        // The pending flag has to be cleared by a refusal, since a set flag would swallow the
        // second try below.
        EXPECT_FALSE(f.login->IsRequestPending());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Login failed"));
        // Nothing is remembered from a refused login, neither the e-mail in the preferences nor
        // the password in the store.
        EXPECT_FALSE(Platform::PlayerPrefs::HasKey("LoginEmail"));
        EXPECT_TRUE(f.store->Secrets().empty());

        // The panel is hidden by hand so that the check after AlertOk() can tell that closing the
        // alert brings it back.
        f.login->LoginPanel->SetActive(false);
        f.ui->AlertOk();
        EXPECT_TRUE(f.PanelShown());
        // A new try goes out again.
        const std::size_t before = f.peer.Calls().size();
        // The fields still hold the refused login and the cause is still in place, so the second
        // try ends in an alert as well.
        f.login->LoginButton->onClick.Raise();
        ASSERT_TRUE(f.Until([&] { return f.AlertUp(); }));
        // Without an answering service the request never reaches this peer, so its call count says
        // nothing there and the alert alone proves the try.
        if (std::string(c.name) != "no answer") {
            EXPECT_EQ(f.peer.Calls().size(), before + 1);
        }
        EXPECT_EQ(f.builds["download"], 0);
        f.ExpectNoSecret(log);
    }
}

TEST(LoginUITest, ASecondSubmitWhileOneIsPendingSendsNothingAndTheScreenLeavesOnce) {
    LogCapture log;
    LoginFlow f;
    f.Enter();
    ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
    f.TypeLogin(kEmail, kPassword);
    f.login->LoginButton->onClick.Raise();
    f.login->LoginButton->onClick.Raise();
    // Return at the end of editing the password submits too.
    Platform::Input::Feed().Press(Platform::KeyCode::Return);
    // The field becomes active while Return is held, and the next frame handles the key, which
    // makes this the third submit during one pending request.
    f.login->LoginPasswordInput->ActivateInputField();
    f.Frames(1);
    Platform::Input::Feed().Release(Platform::KeyCode::Return);
    // Registering shares the pending guard with logging in, so no RegisterUser call may reach the
    // peer.
    f.login->OnRegisterClicked();
    ASSERT_TRUE(f.Until([&] { return f.login->IsLeaving(); }));
    // An answer that comes late finds the screen leaving.
    f.login->OnAccountAuth(std::nullopt, "another-ticket");
    f.login->OnLoginClicked();
    ASSERT_TRUE(f.Until([&] { return f.Left(); }));
    f.AWhile();

    EXPECT_EQ(f.CallsOf("LoginWithEmailAddress"), 1);
    EXPECT_EQ(f.CallsOf("RegisterUser"), 0);
    EXPECT_EQ(f.builds["download"], 1);
    // The token is still the ticket the peer issued, which shows that "another-ticket", handed in
    // after the screen began to leave, was ignored.
    EXPECT_EQ(Backend::Server::Token(), f.peer.IssuedTickets().back());
    f.ExpectNoSecret(log);
}

TEST(LoginUITest, ReturnInThePasswordFieldLogsIn) {
    LoginFlow f;
    f.Enter();
    ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
    f.TypeLogin(kEmail, kPassword);
    // The field has to be active before the key goes down, because no button event is raised here
    // and the login depends on the field handling Return.
    f.login->LoginPasswordInput->ActivateInputField();
    Platform::Input::Feed().Press(Platform::KeyCode::Return);
    f.Frames(1);
    // Releasing the key before the wait keeps it from being held through the many frames that
    // follow.
    Platform::Input::Feed().Release(Platform::KeyCode::Return);
    ASSERT_TRUE(f.Until([&] { return f.Left(); }));
    EXPECT_EQ(f.CallsOf("LoginWithEmailAddress"), 1);
}

TEST(LoginUITest, TheButtonsThatAreAlwaysThere) {
    struct Case {
        const char* button;
        // Receives the flow and the addresses opened so far, and tells whether the button had its
        // effect.
        std::function<bool(LoginFlow&, const std::vector<std::string>& opened)> happened;
    };
    const std::vector<Case> cases = {
        {"ShowRegisterButton",
         [](LoginFlow&, const std::vector<std::string>& opened) {
             return opened == std::vector<std::string>{"https://play.example.org/register"};
         }},
        {"SettingsButton", [](LoginFlow& f, const auto&) { return f.builds["Settings"] == 1; }},
        {"QuitButton", [](LoginFlow&, const auto&) { return Platform::Application::IsQuitRequested(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        LoginFlow f;
        std::vector<std::string> opened;
        // The opener records each address instead of starting a browser, and returns true to
        // report success.
        Platform::Application::SetUrlOpener([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        f.Enter();
        ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
        // The address belongs to the loaded screen, so it can be set only after Enter(). The
        // register button is expected to append "/register" to it.
        f.login->webSite = "https://play.example.org";
        Platform::GameObject* button = Platform::GameObject::Find(c.button);
        ASSERT_NE(button, nullptr);
        button->GetComponent<Platform::UI::Button>()->onClick.Raise();
        // Opening the settings is a scene load that needs frames to be built, while the other two
        // effects are merely given the same time.
        f.Frames(10);
        EXPECT_TRUE(c.happened(f, opened));
    }
}

TEST(LoginUITest, AFailedRegistrationLetsThePlayerTryAgain) {
    LogCapture log;
    LoginFlow f;
    f.Enter();
    ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
    f.login->RegisterPanel->SetActive(true);
    f.login->UsernameInput->SetText("grace");
    f.login->EmailInput->SetText(kEmail);  // taken
    f.login->PasswordInput->SetText("s3cond-secret");
    f.login->OnRegisterClicked();
    // This waits for the end of the request and not for Settled(), since a failed registration is
    // recognised by the screen becoming free again.
    ASSERT_TRUE(f.Until([&] { return !f.login->IsRequestPending(); }));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Email address not available"));
    // A refused registration is reported in the log only, unlike a refused login, which raises the
    // alert.
    EXPECT_FALSE(f.AlertUp());

    // Only the e-mail is replaced. The user name and password typed before must still be in their
    // fields for the second request.
    f.login->EmailInput->SetText("grace@example.org");
    f.login->OnRegisterClicked();
    ASSERT_TRUE(f.Until([&] { return f.Left(); }));
    EXPECT_EQ(f.CallsOf("RegisterUser"), 2);
    EXPECT_EQ(Backend::Server::Token(), f.peer.IssuedTickets().back());
}

TEST(LoginUITest, AHiddenScreenHearsNoButton) {
    LoginFlow f;
    f.Enter();
    ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
    f.TypeLogin(kEmail, kPassword);
    // The whole object of the screen is switched off, not just the panel. The button's event is
    // still raised, but the inactive screen must not act on it.
    f.login->GetGameObject().SetActive(false);
    f.login->LoginButton->onClick.Raise();
    f.AWhile();
    EXPECT_EQ(f.CallsOf("LoginWithEmailAddress"), 0);
}

TEST(LoginUITest, TabMovesToTheFieldBelow) {
    LoginFlow f;
    f.Enter();
    ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
    f.login->LoginEmailInput->Select();
    Platform::Input::Feed().Press(Platform::KeyCode::Tab);
    f.Frames(1);
    Platform::Input::Feed().Release(Platform::KeyCode::Tab);
    // A second frame, with the key already released, lets the move finish before selection and
    // text focus are both checked.
    f.Frames(1);
    EXPECT_TRUE(f.login->LoginPasswordInput->IsSelected());
    EXPECT_TRUE(f.login->LoginPasswordInput->isFocused());
}

TEST(LoginUITest, EnteringWithTheSocketConnectedClosesItBeforeAnyLogin) {
    // Declared before the flow, so it is destroyed after it and the game server outlasts the
    // client that connects to it.
    TestPeers::GameServerPeer server;
    LoginFlow f;
    // The flow has to exist first, since its constructor creates the backend object.
    Backend::Net::SocketClient* socket = Backend::Server::Socket();
    socket->Connect(server.Url());
    ASSERT_TRUE(f.Until([&] { return socket->IsConnected(); }));
    f.Enter();
    // Closing already in the frame the screen started, the one that sent the silent login.
    EXPECT_TRUE(f.login->IsRequestPending());
    // Enter() runs no frame beyond the one in which the screen started, so the socket must have
    // been closed in that same frame.
    EXPECT_FALSE(socket->IsConnected());
    ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
}

TEST(LoginUITest, TheSetUpImageShowsAtItsOwnSizeAndBadBytesShowNothing) {
    // A 2 x 3 bitmap, 24 bits, rows bottom up, each padded to 4 bytes.
    std::string bmp = {'B', 'M'};
    // Writes the lowest byte first, as the bitmap format wants it: 78 becomes 4E 00 00 00.
    auto le32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto le16 = [&](std::uint16_t v) {
        bmp.push_back(static_cast<char>(v & 0xff));
        bmp.push_back(static_cast<char>(v >> 8));
    };
    // The headers take 14 + 40 = 54 bytes. A row of 2 pixels is 6 bytes, padded to 8, so 3 rows
    // make 24 bytes of pixels and the whole file has 54 + 24 = 78.
    le32(54 + 24), le32(0), le32(54), le32(40), le32(2), le32(3), le16(1), le16(24), le32(0), le32(24);
    le32(2835), le32(2835), le32(0), le32(0);
    bmp.append(24, '\x7f');

    struct Case {
        const char* name;
        std::string body;
        bool shown;
    };
    for (const Case& c : {Case{"bitmap", bmp, true}, Case{"not a picture", "<html>oops</html>", false}}) {
        SCOPED_TRACE(c.name);
        TestPeers::HttpPeer cloud;
        // Both bodies are served with status 200 and the type image/bmp, so only the bytes
        // themselves can tell the picture from the page.
        cloud.Route("GET", "/api/code/create", TestPeers::HttpPeerResponse::Text(200, c.body, "image/bmp"));
        LogCapture log;
        LoginFlow f;
        Backend::Server::Cloud()->Host = cloud.BaseUrl();
        f.Enter();
        ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
        f.login->OnAddTfaClicked();
        // The set-up panel opens in both cases; a picture that cannot be read costs the image, not
        // the panel.
        ASSERT_TRUE(f.Until([&] { return f.login->TfaSetupPanel->ActiveSelf(); }));
        const auto& sprite = f.login->QrImage->sprite;
        EXPECT_EQ(sprite != nullptr, c.shown);
        if (sprite) {
            EXPECT_EQ(sprite->Size, glm::ivec2(2, 3));
            EXPECT_EQ(
                f.login->QrImage->GetGameObject().GetComponent<Platform::UI::RectTransform>()->sizeDelta(),
                glm::vec2(2.0f, 3.0f));
        } else {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "The two-factor set-up image could not be read"));
        }
    }
}

TEST(LoginUITest, AConfirmationCodeThatIsNoNumberSendsNothing) {
    TestPeers::HttpPeer cloud;
    cloud.Route("POST", "/api/code/confirm", TestPeers::HttpPeerResponse::Json(200, "{}"));
    LoginFlow f;
    Backend::Server::Cloud()->Host = cloud.BaseUrl();
    f.Enter();
    ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
    // The panels are switched by hand, which brings up the confirmation step without fetching a
    // picture first.
    f.login->TfaSetupPanel->SetActive(true);
    f.login->LoginPanel->SetActive(false);
    // Empty text, a sign without digits, and eleven digits, which are more than a 32-bit integer
    // holds (at most 2147483647).
    for (const char* text : {"", "-", "99999999999"}) {
        f.login->TfaCodeSetupInput->SetText(text);
        f.login->OnConfirmTfaClicked();
    }
    f.AWhile();
    EXPECT_EQ(cloud.RequestCount(), 0u);
    EXPECT_TRUE(f.login->TfaSetupPanel->ActiveSelf());

    // A valid code through the same path proves that the zero above came from the input and not
    // from a service that could not be reached.
    f.login->TfaCodeSetupInput->SetText("123456");
    f.login->OnConfirmTfaClicked();
    ASSERT_TRUE(f.Until([&] { return cloud.RequestCount() == 1; }));
    // The code travels as a JSON number, without quotes.
    EXPECT_EQ(cloud.LastRequest()->Body, R"({"Pin":123456})");
    EXPECT_FALSE(f.login->TfaSetupPanel->ActiveSelf());
    EXPECT_TRUE(f.PanelShown());
}

}  // namespace
}  // namespace FlowTest
