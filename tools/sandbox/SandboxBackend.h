#pragma once
// A whole backend on this machine for the client: the account service (one account, the server list in
// its title data), the remote configuration, the content server, the cloud web API, and a game server
// (SandboxGameServer), each a loopback peer on 127.0.0.1.
//
//   Tools::SandboxBackend sandbox;                   // the client's default addresses where they are free
//   for (const auto& s : sandbox.Services()) std::cout << s.Name << ' ' << s.Address << '\n';
//   run("harrowlane", sandbox.ClientArguments());    // options for the services not on their defaults
//
// Each service takes the client's development address (the port the client uses when it is given no
// option) unless that port is taken or FreePorts is set; then it takes a port the system picks, and
// ClientArguments names it in the client's option for that service ("--account-url", "--config-url",
// "--content-url", "--cloud-url", "--server-url"). The remote configuration names the game server and
// the cloud wherever they ended up, and keeps the client in its development environment.
//
// The content server publishes one catalog ("catalog") for kBucket / kBadge with generated files: the
// remote scene "mainmenu" under the label "default", and "ingame" and every room of the world under
// "desktop", the two labels the download screen fetches, the sound banks (SandboxSounds.h) under
// "default", and the rooms' avatar template. Room names become file names there, so a room that is not
// one plain path segment (letters, digits, '.', '_', '-') is refused at construction.
//
// The sandbox runs for hours on a machine where other programs run: each peer keeps only the newest 1,000
// requests (4 MiB at most) of its record, and no secret in it (no password, session ticket, two-factor
// code or device identifier: they read "<redacted>"); an HTTP request body past 1 MiB ends its connection,
// and idle connections are closed (HttpService.h, GameServerPeer.h). A listener whose accept fails (out of
// file descriptors) accepts again once it can (Loopback.h).
//
// The peers run on threads of their own from construction to destruction; the accessors are for tests
// and the executable, which may reconfigure the peers at any time (they are thread-safe).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "peers/AccountServicePeer.h"
#include "peers/ContentPeer.h"
#include "peers/GameServerPeer.h"
#include "peers/HttpPeer.h"
#include "peers/RemoteConfigPeer.h"
#include "tools/sandbox/SandboxGameServer.h"

namespace Tools {

struct SandboxOptions {
    // Every service on a port the system picks (tests, or a second sandbox beside a first).
    bool FreePorts = false;
    // A device login from a device no account has logs into the sandbox's account, so a fresh client
    // gets in without typing anything. Off: the client must log in with the e-mail address once.
    bool AdoptDevices = true;
    // The account title of the client's development environment.
    std::string TitleId = "HL-DEV";
    std::string Email = "player@sandbox.test";
    std::string Password = "sandbox-password";
    std::string Username = "sandbox";
    std::string DisplayName = "Sandbox Player";
    SandboxWorld World;
};

struct SandboxService {
    std::string Name;     // "account", "config", "content", "cloud" or "server"
    std::string Address;  // "http://127.0.0.1:<port>"; the game server as "127.0.0.1:<port>"
    bool OnDefault;       // on the client's development address
};

class SandboxBackend {
public:
    // The client's development addresses.
    static constexpr std::uint16_t kAccountPort = 18090;
    static constexpr std::uint16_t kConfigPort = 18091;
    static constexpr std::uint16_t kContentPort = 18092;
    static constexpr std::uint16_t kCloudPort = 7071;
    static constexpr std::uint16_t kServerPort = 5000;
    // The content bucket and badge that the remote configuration names for every platform.
    static constexpr const char* kBucket = "sandbox";
    static constexpr const char* kBadge = "100";
    // The remote configuration's key of the account title.
    static constexpr const char* kTitleIdKey = "titleId";
    // The content catalog's name and the two labels it files its entries under.
    static constexpr const char* kCatalog = "catalog";
    static constexpr const char* kDefaultLabel = "default";
    static constexpr const char* kPlatformLabel = "desktop";
    // The content address of the avatar template the rooms instantiate.
    static constexpr const char* kAvatarTemplate = "Assets/TempStuff/Player.prefab";
    // What each peer's record keeps, and the largest HTTP request body a service reads (the client's
    // largest is a few hundred bytes).
    static constexpr TestPeers::JournalLimits kJournal{1'000, std::size_t{4} * 1024 * 1024};
    static constexpr std::uint64_t kBodyLimit = 1024 * 1024;

    // Throws std::invalid_argument for a room name that is not one plain path segment.
    explicit SandboxBackend(SandboxOptions options = {});
    ~SandboxBackend();
    SandboxBackend(const SandboxBackend&) = delete;
    SandboxBackend& operator=(const SandboxBackend&) = delete;

    // Every running service, in the order above.
    std::vector<SandboxService> Services() const;
    // The client's options for the services that are not on the client's defaults (all of them with
    // everything set): {"--account-url", "http://127.0.0.1:40123", ...}.
    std::vector<std::string> ClientArguments(bool everything = false) const;

    // The remote configuration values served to every environment.
    nlohmann::json ConfigValues() const;
    // The account's player id.
    const std::string& PlayerId() const { return playerId_; }
    const SandboxOptions& Options() const { return options_; }

    TestPeers::AccountServicePeer& Accounts() { return *accounts_; }
    TestPeers::RemoteConfigPeer& Config() { return *config_; }
    TestPeers::HttpPeer& Cloud() { return *cloud_; }
    TestPeers::ContentPeer& Content() { return *contentPeer_; }
    // The files the catalog lists, as paths under the bucket and badge.
    const std::vector<std::string>& ContentFiles() const { return contentFiles_; }
    TestPeers::GameServerPeer& Game() { return *game_; }
    SandboxGameServer& GameLogic() { return *logic_; }

private:
    // Starts the content service, whose address then appears in Services and ClientArguments.
    void ServeContent();
    // Bounded records without secrets and small bodies, on every peer (above).
    void Limit();

    std::vector<std::string> Rooms() const;  // the world's rooms, the start room among them
    std::string ServerAddress() const;       // "127.0.0.1:<port>"
    std::string CloudAddress() const;

    const SandboxOptions options_;
    std::string playerId_;
    std::unique_ptr<TestPeers::AccountServicePeer> accounts_;
    std::unique_ptr<TestPeers::RemoteConfigPeer> config_;
    std::unique_ptr<TestPeers::HttpPeer> cloud_;
    std::unique_ptr<SandboxGameServer> logic_;  // before the peer that calls it, which goes first
    std::unique_ptr<TestPeers::GameServerPeer> game_;
    std::unique_ptr<TestPeers::ContentPeer> contentPeer_;
    std::vector<std::string> contentFiles_;
    std::optional<SandboxService> content_;
};

}  // namespace Tools
