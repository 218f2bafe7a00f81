#pragma once
// Test helper for the login screen (LoginFlow below).
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "backend/net/BackendObject.h"
#include "peers/AccountServicePeer.h"
#include "platform/account/Settings.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/credentials/MemoryCredentialStore.h"
#include "platform/engine/DeviceLoginId.h"
#include "platform/engine/Log.h"
#include "shell/startup/LoginScene.h"
#include "shell/startup/LoginUI.h"
#include "tests/support/FlowFixture.h"

namespace FlowTest {

using Harrowlane::Core::UI::LoginUI;
using Platform::LogCapture;
using Platform::LogLevel;

inline constexpr const char* kEmail = "ada@example.org";
inline constexpr const char* kPassword = "c0rrect-h0rse";

// The client at its login screen: the notification overlay, the backend object, the real login scene,
// an account service on loopback with one account, and a credential store in memory.
class LoginFlow : public Flow {
public:
    explicit LoginFlow(bool storeAvailable = true) {
        Harrowlane::Core::UI::LoginScene::Register();
        Backend::BackendObject::Create();
        Platform::Account::Settings::SetTitleId(peer.TitleId());
        Platform::Account::Settings::SetBaseUrl(peer.BaseUrl());
        auto memory = std::make_unique<Platform::MemoryCredentialStore>(storeAvailable);
        store = memory.get();
        Platform::CredentialStore::Install(std::move(memory));
        player = peer.AddAccount(kEmail, kPassword, "ada", "Ada");
    }

    // Loads "login2" as the base scene and runs frames until the screen has started; what its fields
    // held then is kept, since a silent login may leave the screen soon after.
    void Enter() {
        builds.clear();
        login.Reset();
        game->SceneManager->LoadBaseScene(std::string(Harrowlane::Core::UI::LoginScene::Name), false, false);
        for (int i = 0; i < 600 && !Started(); ++i) {
            Frames(1);
            login = Platform::FindObjectOfType<Harrowlane::Core::UI::LoginUI>();
        }
        ASSERT_TRUE(Started());
        // Taken in the frame the screen started: a loopback answer may come within the next one.
        pendingAtStart = login->IsRequestPending();
        socketOpenAtStart = Backend::Server::Socket() && Backend::Server::Socket()->IsConnected();
        Frames(1);  // the stored password comes on the next frame
        emailAtStart = login->LoginEmailInput->text();
        passwordAtStart = login->LoginPasswordInput->text();
    }
    bool pendingAtStart = false;
    bool socketOpenAtStart = false;
    bool Started() const { return login && (login->IsRequestPending() || PanelShown()); }

    // Frames until done holds, within a real-time cap: account answers travel over real sockets.
    bool Until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // A while of frames, for checks that something does not happen.
    void AWhile() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (std::chrono::steady_clock::now() < end) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Left for "download", and the change of scene is over.
    bool Left() const { return builds.contains("download") && !game->SceneManager->IsLoadingBaseScene(); }
    bool PanelShown() const { return login && login->LoginPanel && login->LoginPanel->ActiveSelf(); }
    int CallsOf(const std::string& name) const {
        int n = 0;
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
    void ExpectNoSecret(const Platform::LogCapture& log) const {
        std::vector<std::string> secrets = {kEmail, kPassword};
        for (const auto& ticket : peer.IssuedTickets())
            secrets.push_back(ticket);
        if (const auto id = Platform::DeviceLoginId::Get())
            secrets.push_back(*id);
        for (const auto& line : log.Lines())
            for (const auto& secret : secrets)
                EXPECT_EQ(line.Text.find(secret), std::string::npos) << line.Text;
    }

    // Every file of the data folder, whole.
    std::string DataFolderBytes() const {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataPath()))
            if (entry.is_regular_file())
                all += ReadFile(entry.path().string()).value_or("");
        return all;
    }

    TestPeers::AccountServicePeer peer;
    Platform::MemoryCredentialStore* store = nullptr;
    std::string player;
    Platform::Ref<Harrowlane::Core::UI::LoginUI> login;
    std::string emailAtStart, passwordAtStart;
};

}  // namespace FlowTest
