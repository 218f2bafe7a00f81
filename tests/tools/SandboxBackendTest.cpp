// Where the sandbox's services listen: the client's development ports when they are free, else ports of
// their own that the client is told about.
#include "tools/sandbox/SandboxBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/system/system_error.hpp>
#include <memory>
#include <string>
#include <vector>

#include "tests/peers/HttpPeer.h"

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
    EXPECT_EQ(names, (std::vector<std::string>{"account", "config", "cloud", "server"}));
    for (const auto& service : sandbox.Services())
        EXPECT_FALSE(service.OnDefault) << service.Name;
    ExpectArgumentsMatchServices(sandbox);
    EXPECT_EQ(sandbox.ConfigValues()["cloudHost"], sandbox.Cloud().BaseUrl());
}

}  // namespace
