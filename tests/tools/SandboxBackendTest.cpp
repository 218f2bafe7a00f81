// Where the sandbox's services listen: the client's development ports when they are free, else ports of
// their own that the client is told about.
#include "tools/sandbox/SandboxBackend.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <boost/system/system_error.hpp>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "peers/HttpPeer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Content.h"
#include "platform/content/ContentDelivery.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/Frames.h"
#include "tools/sandbox/SandboxSounds.h"

namespace {

using Tools::SandboxBackend;

TEST(LoopbackPeerPortTest, AFixedPortIsTakenOnceAndFreeAgainWhenThePeerGoes) {
    auto first = std::make_unique<TestPeers::HttpPeer>();
    const std::uint16_t port = first->Port();
    EXPECT_THROW(TestPeers::HttpPeer second(port), boost::system::system_error);
    first.reset();
    TestPeers::HttpPeer again(port);
    EXPECT_EQ(again.Port(), port);
}

// What the client must be told: exactly the services that are not on its defaults.
void ExpectArgumentsMatchServices(const SandboxBackend& sandbox) {
    const std::vector<std::string> arguments = sandbox.ClientArguments();
    for (const Tools::SandboxService& service : sandbox.Services()) {
        SCOPED_TRACE(service.Name);
        const auto option = std::find(arguments.begin(), arguments.end(), "--" + service.Name + "-url");
        EXPECT_EQ(option == arguments.end(), service.OnDefault);
        if (option != arguments.end()) {
            ASSERT_NE(option + 1, arguments.end());
            EXPECT_EQ(*(option + 1), service.Address);
        }
    }
    EXPECT_EQ(sandbox.ClientArguments(true).size(), 2 * sandbox.Services().size());
}

TEST(SandboxBackendTest, AServiceWhoseDefaultPortIsTakenMovesAndIsNamedToTheClient) {
    // The game server's port is held here (or by someone else already): either way it is taken.
    std::unique_ptr<TestPeers::HttpPeer> holder;
    try {
        holder = std::make_unique<TestPeers::HttpPeer>(SandboxBackend::kServerPort);
    } catch (const boost::system::system_error&) {
    }
    SandboxBackend sandbox;
    const auto services = sandbox.Services();
    const auto server =
        std::find_if(services.begin(), services.end(), [](const auto& s) { return s.Name == "server"; });
    ASSERT_NE(server, services.end());
    EXPECT_FALSE(server->OnDefault);
    EXPECT_NE(server->Address, "127.0.0.1:" + std::to_string(SandboxBackend::kServerPort));
    ExpectArgumentsMatchServices(sandbox);
    // The remote configuration names the game server where it went.
    EXPECT_EQ(sandbox.ConfigValues()["serverUrl"], server->Address);
}

TEST(SandboxBackendTest, FreePortsTakesNoDefault) {
    Tools::SandboxOptions options;
    options.FreePorts = true;
    SandboxBackend sandbox(options);
    const std::vector<std::string> names = [&] {
        std::vector<std::string> n;
        for (const auto& s : sandbox.Services())
            n.push_back(s.Name);
        return n;
    }();
    EXPECT_EQ(names, (std::vector<std::string>{"account", "config", "content", "cloud", "server"}));
    for (const auto& service : sandbox.Services())
        EXPECT_FALSE(service.OnDefault) << service.Name;
    ExpectArgumentsMatchServices(sandbox);
    EXPECT_EQ(sandbox.ConfigValues()["cloudHost"], sandbox.Cloud().BaseUrl());
}

// The content the client's download screen fetches: the catalog files every scene of the start-up road
// and the sound banks under one of the two labels, and each file arrives whole (the hashes in the catalog
// match the bytes).
TEST(SandboxContentTest, BothLabelsCarryTheRoadsScenesAndDownloadWhole) {
    Tools::SandboxOptions options;
    options.FreePorts = true;
    options.World.StartRoom = "sandbox_room";
    options.World.Rooms = {"garden"};  // the start room is served even when the list leaves it out
    SandboxBackend sandbox(options);

    const auto cache =
        std::filesystem::path(::testing::TempDir()) / ("hl-sandbox-content-" + std::to_string(::getpid()));
    std::filesystem::remove_all(cache);
    {
        Platform::EngineScope engine;
        Platform::ContentDelivery::SetCacheFolder(cache.string());
        Platform::ContentDelivery::SetRemoteLoadPath(
            sandbox.Content().LoadPath(SandboxBackend::kBucket, SandboxBackend::kBadge));
        auto update = Platform::ContentDelivery::UpdateCatalogs({SandboxBackend::kCatalog});
        ASSERT_TRUE(TestSupport::FramesUntil([&] { return update->IsDone(); }));
        ASSERT_FALSE(update->HasFailed()) << update->Error();

        std::vector<std::string> banks;
        for (const Tools::SandboxBank& bank : Tools::SandboxBanks())
            banks.push_back(bank.Address);
        struct Case {
            const char* label;
            std::vector<std::string> scenes;
            std::vector<std::string> texts;
        };
        const Case cases[] = {{SandboxBackend::kDefaultLabel, {"mainmenu"}, banks},
                              {SandboxBackend::kPlatformLabel, {"ingame", "garden", "sandbox_room"}, {}}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.label);
            const auto locations = Platform::Content::Locations(c.label);
            std::vector<std::string> scenes, texts;
            for (const auto& location : locations) {
                EXPECT_TRUE(location.Kind == Platform::ContentKind::Scene ||
                            location.Kind == Platform::ContentKind::Text)
                    << location.Address;
                (location.Kind == Platform::ContentKind::Scene ? scenes : texts).push_back(location.Address);
            }
            EXPECT_EQ(scenes, c.scenes);
            EXPECT_EQ(texts, c.texts);
            auto download = Platform::ContentDelivery::Download(locations);
            ASSERT_TRUE(TestSupport::FramesUntil([&] { return download->IsDone(); }));
            EXPECT_FALSE(download->HasFailed()) << download->Error();
            EXPECT_GT(download->Status().TotalBytes, 0);
        }
    }
    for (const std::string& file : sandbox.ContentFiles())
        EXPECT_EQ(sandbox.Content().RequestCount(SandboxBackend::kBucket, SandboxBackend::kBadge, file), 1u)
            << file;
    std::filesystem::remove_all(cache);
}

// The sound banks are banks the audio layer takes whole, each under a name of its own, with no member it
// does not know. (That they carry what the client looks up is checked with the client, in tests/app.)
TEST(SandboxContentTest, TheSoundBanksLoadWhole) {
    Platform::EngineScope engine;
    Platform::LogCapture log;
    for (const Tools::SandboxBank& bank : Tools::SandboxBanks())
        EXPECT_EQ(Platform::Audio::AudioSystem::LoadBankMemory(bank.Bytes), Platform::Audio::Result::Ok)
            << bank.Address;
    EXPECT_EQ(Platform::Audio::AudioSystem::LoadedBanks().size(), Tools::SandboxBanks().size());
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Warning).empty());
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty());
}

TEST(SandboxContentTest, ARoomThatIsNoPlainFileNameIsRefused) {
    for (const char* room : {"../outside", "rooms/a", "", ".", "room one", "room\n"}) {
        SCOPED_TRACE(room);
        Tools::SandboxOptions options;
        options.FreePorts = true;
        options.World.StartRoom = room;
        EXPECT_THROW(SandboxBackend{options}, std::invalid_argument);
    }
}

}  // namespace
