#include "shell/startup/LoginUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/net/Server.h"
#include "peers/HttpPeer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/ui/UI.h"
#include "shell/data/WebSiteSettings.h"
#include "tests/shell/LoginFlowFixture.h"

namespace FlowTest {
namespace {

TEST(LoginPanelsTest, TheButtonsThatAreAlwaysThere) {
    struct Case {
        const char* button;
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
        Platform::Application::SetUrlOpener([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        f.Enter();
        ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
        Harrowlane::Core::Data::WebSiteSettings::Current().WebSiteUrl = "https://play.example.org";
        Platform::GameObject* button = Platform::GameObject::Find(c.button);
        ASSERT_NE(button, nullptr);
        button->GetComponent<Platform::UI::Button>()->onClick.Raise();
        f.Frames(10);
        EXPECT_TRUE(c.happened(f, opened));
    }
}

TEST(LoginPanelsTest, AFailedRegistrationLetsThePlayerTryAgain) {
    LogCapture log;
    LoginFlow f;
    f.Enter();
    ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
    f.login->RegisterPanel->SetActive(true);
    f.login->UsernameInput->SetText("grace");
    f.login->EmailInput->SetText(kEmail);  // taken
    f.login->PasswordInput->SetText("s3cond-secret");
    f.login->OnRegisterClicked();
    ASSERT_TRUE(f.Until([&] { return !f.login->IsRequestPending(); }));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Email address not available"));
    EXPECT_FALSE(f.AlertUp());

    f.login->EmailInput->SetText("grace@example.org");
    f.login->OnRegisterClicked();
    ASSERT_TRUE(f.Until([&] { return f.Left(); }));
    EXPECT_EQ(f.CallsOf("RegisterUser"), 2);
    EXPECT_EQ(Backend::Server::Token(), f.peer.IssuedTickets().back());
}

TEST(LoginPanelsTest, AHiddenScreenHearsNoButton) {
    LoginFlow f;
    f.Enter();
    ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
    f.TypeLogin(kEmail, kPassword);
    f.login->GetGameObject().SetActive(false);
    f.login->LoginButton->onClick.Raise();
    f.AWhile();
    EXPECT_EQ(f.CallsOf("LoginWithEmailAddress"), 0);
}

TEST(LoginPanelsTest, TabMovesToTheFieldBelow) {
    LoginFlow f;
    f.Enter();
    ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
    f.login->LoginEmailInput->Select();
    Platform::Input::Feed().Press(Platform::KeyCode::Tab);
    f.Frames(1);
    Platform::Input::Feed().Release(Platform::KeyCode::Tab);
    f.Frames(1);
    EXPECT_TRUE(f.login->LoginPasswordInput->IsSelected());
    EXPECT_TRUE(f.login->LoginPasswordInput->isFocused());
}

TEST(LoginPanelsTest, TheSetUpImageShowsAtItsOwnSizeAndBadBytesShowNothing) {
    // A 2 x 3 bitmap, 24 bits, rows bottom up, each padded to 4 bytes.
    std::string bmp = {'B', 'M'};
    auto le32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto le16 = [&](std::uint16_t v) {
        bmp.push_back(static_cast<char>(v & 0xff));
        bmp.push_back(static_cast<char>(v >> 8));
    };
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
        cloud.Route("GET", "/api/code/create", TestPeers::HttpPeerResponse::Text(200, c.body, "image/bmp"));
        LogCapture log;
        LoginFlow f;
        Backend::Server::Cloud()->Host = cloud.BaseUrl();
        f.Enter();
        ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
        f.login->OnAddTfaClicked();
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

TEST(LoginPanelsTest, AConfirmationCodeThatIsNoNumberSendsNothing) {
    TestPeers::HttpPeer cloud;
    cloud.Route("POST", "/api/code/confirm", TestPeers::HttpPeerResponse::Json(200, "{}"));
    LoginFlow f;
    Backend::Server::Cloud()->Host = cloud.BaseUrl();
    f.Enter();
    ASSERT_TRUE(f.Until([&] { return f.Settled(); }));
    f.login->TfaSetupPanel->SetActive(true);
    f.login->LoginPanel->SetActive(false);
    for (const char* text : {"", "-", "99999999999"}) {
        f.login->TfaCodeSetupInput->SetText(text);
        f.login->OnConfirmTfaClicked();
    }
    f.AWhile();
    EXPECT_EQ(cloud.RequestCount(), 0u);
    EXPECT_TRUE(f.login->TfaSetupPanel->ActiveSelf());

    f.login->TfaCodeSetupInput->SetText("123456");
    f.login->OnConfirmTfaClicked();
    ASSERT_TRUE(f.Until([&] { return cloud.RequestCount() == 1; }));
    EXPECT_EQ(cloud.LastRequest()->Body, R"({"Pin":123456})");
    EXPECT_FALSE(f.login->TfaSetupPanel->ActiveSelf());
    EXPECT_TRUE(f.PanelShown());
}

}  // namespace
}  // namespace FlowTest
