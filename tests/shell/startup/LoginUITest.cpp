#include "shell/startup/LoginUI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/net/Server.h"
#include "peers/GameServerPeer.h"
#include "platform/engine/Application.h"
#include "platform/engine/DeviceLoginId.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/ui/UI.h"
#include "tests/shell/LoginFlowFixture.h"

namespace FlowTest {
namespace {

namespace fs = std::filesystem;

TEST(LoginUITest, SilentLoginByTheDeviceLoginId) {
    struct Case {
        const char* name;
        // Sets up the peer or the data folder before the screen is entered.
        std::function<void(LoginFlow&)> prepare;
        int deviceCalls;
        bool leaves;
    };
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
        c.prepare(f);
        f.Enter();
        ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
        f.AWhile();
        EXPECT_EQ(f.CallsOf("LoginWithAndroidDeviceID"), c.deviceCalls);
        EXPECT_EQ(f.builds["download"], c.leaves ? 1 : 0);
        EXPECT_FALSE(f.ui->IsSpinnerEnabled());
        EXPECT_FALSE(f.AlertUp());
        if (c.leaves) {
            const auto tickets = f.peer.IssuedTickets();
            ASSERT_EQ(tickets.size(), 1u);
            EXPECT_EQ(Backend::Server::Token(), tickets[0]);
            EXPECT_EQ(Backend::Server::Cloud()->AuthToken, tickets[0]);
            EXPECT_TRUE(log.Contains(LogLevel::Info, "device login success!"));
            const auto request = nlohmann::json::parse(f.peer.LastCall("LoginWithAndroidDeviceID")->Body);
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
    EXPECT_EQ(f.emailAtStart, "");
    EXPECT_EQ(f.passwordAtStart, "");

    f.TypeLogin(kEmail, kPassword);
    f.login->LoginButton->onClick.Raise();
    EXPECT_TRUE(f.ui->IsSpinnerEnabled());
    // Typing on while the answer travels changes nothing of what is remembered.
    f.TypeLogin("typed@later.example", "typed-later");
    ASSERT_TRUE(f.Until([&] { return f.Left(); }));
    ASSERT_TRUE(f.Until([&] { return f.peer.AccountOfDevice(*Platform::DeviceLoginId::Get()) == f.player; }));
    EXPECT_TRUE(f.Until([&] { return log.Contains("successfully linked android device to account"); }));

    EXPECT_EQ(Platform::PlayerPrefs::GetString("LoginEmail"), kEmail);
    EXPECT_EQ(f.store->Get("LoginPassword"), kPassword);
    const auto prefs = ShellTest::ShellFolders::ReadFile(Platform::PlayerPrefs::Store().FilePath());
    ASSERT_TRUE(prefs.has_value());
    EXPECT_NE(prefs->find(kEmail), std::string::npos);
    EXPECT_EQ(f.DataFolderBytes().find(kPassword), std::string::npos);
    const auto link = nlohmann::json::parse(f.peer.LastCall("LinkAndroidDeviceID")->Body);
    EXPECT_EQ(link.value("ForceLink", false), true);
    EXPECT_EQ(f.builds["download"], 1);

    // A later entry (a logout): both fields filled, and in without a word.
    f.Enter();
    EXPECT_EQ(f.emailAtStart, kEmail);
    EXPECT_EQ(f.passwordAtStart, kPassword);
    ASSERT_TRUE(f.Until([&] { return f.Left(); }));
    EXPECT_EQ(f.CallsOf("LoginWithEmailAddress"), 1);
    EXPECT_EQ(f.CallsOf("LoginWithAndroidDeviceID"), 2);
    f.ExpectNoSecret(log);
}

TEST(LoginUITest, WithoutASecretServiceThePasswordIsKeptNowhere) {
    LogCapture log;
    LoginFlow f(false);
    f.Enter();
    ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
    f.TypeLogin(kEmail, kPassword);
    f.login->LoginButton->onClick.Raise();
    ASSERT_TRUE(f.Until([&] { return f.Left(); }));
    ASSERT_TRUE(Platform::PlayerPrefs::Save());

    EXPECT_TRUE(f.store->Secrets().empty());
    const std::string stored = f.DataFolderBytes();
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
                 TestPeers::HttpPeer closed;
                 gone = closed.BaseUrl();
             }
             Platform::Account::Settings::SetBaseUrl(gone);
         },
         kPassword, "status 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        LoginFlow f;
        f.Enter();
        ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
        c.prepare(f);
        f.TypeLogin(kEmail, c.password);
        f.login->LoginButton->onClick.Raise();
        ASSERT_TRUE(f.Until([&] { return f.AlertUp(); }));
        EXPECT_EQ(f.AlertText(), "Error / " + c.message);
        EXPECT_EQ(f.ui->alertOkBtn->GetGameObject().GetComponentInChildren<Platform::UI::Text>()->text(),
                  "OK");
        EXPECT_FALSE(f.ui->IsSpinnerEnabled());
        EXPECT_FALSE(f.login->IsRequestPending());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Login failed"));
        EXPECT_FALSE(Platform::PlayerPrefs::HasKey("LoginEmail"));
        EXPECT_TRUE(f.store->Secrets().empty());

        f.login->LoginPanel->SetActive(false);
        f.ui->AlertOk();
        EXPECT_TRUE(f.PanelShown());
        // A new try goes out again.
        const std::size_t before = f.peer.Calls().size();
        f.login->LoginButton->onClick.Raise();
        ASSERT_TRUE(f.Until([&] { return f.AlertUp(); }));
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
    f.login->LoginPasswordInput->ActivateInputField();
    f.Frames(1);
    Platform::Input::Feed().Release(Platform::KeyCode::Return);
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
    EXPECT_EQ(Backend::Server::Token(), f.peer.IssuedTickets().back());
    f.ExpectNoSecret(log);
}

TEST(LoginUITest, ReturnInThePasswordFieldLogsIn) {
    LoginFlow f;
    f.Enter();
    ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
    f.TypeLogin(kEmail, kPassword);
    f.login->LoginPasswordInput->ActivateInputField();
    Platform::Input::Feed().Press(Platform::KeyCode::Return);
    f.Frames(1);
    Platform::Input::Feed().Release(Platform::KeyCode::Return);
    ASSERT_TRUE(f.Until([&] { return f.Left(); }));
    EXPECT_EQ(f.CallsOf("LoginWithEmailAddress"), 1);
}

TEST(LoginUITest, EnteringWithTheSocketConnectedClosesItBeforeAnyLogin) {
    TestPeers::GameServerPeer server;
    LoginFlow f;
    Backend::Net::SocketClient* socket = Backend::Server::Socket();
    socket->Connect(server.Url());
    ASSERT_TRUE(f.Until([&] { return socket->IsConnected(); }));
    f.Enter();
    // Closing already in the frame the screen started, the one that sent the silent login.
    EXPECT_TRUE(f.pendingAtStart);
    EXPECT_FALSE(f.socketOpenAtStart);
    EXPECT_FALSE(socket->IsConnected());
    ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
}

}  // namespace
}  // namespace FlowTest
