/*
 * Stands up five loopback peers and wires them to one another, so a client finds a complete
 * backend on one machine. Construction sets the order: peers listen first, then the account's
 * server list and the configuration values are written from the ports they got, then the game
 * logic is attached and the content published. Size and journal limits come last, because they
 * touch every peer, the content one included. Services compares the addresses in use with the
 * defaults, and ClientArguments turns that into command-line options.
 */
#include "tools/sandbox/SandboxBackend.h"

#include <algorithm>
#include <boost/system/system_error.hpp>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "backend/net/ServerInfo.h"
#include "peers/HttpService.h"
#include "platform/content/ContentCatalog.h"
#include "platform/engine/Log.h"
#include "tools/sandbox/SandboxBattle.h"
#include "tools/sandbox/SandboxCollection.h"
#include "tools/sandbox/SandboxSeason.h"
#include "tools/sandbox/SandboxShop.h"
#include "tools/sandbox/SandboxSounds.h"

namespace Tools {

namespace {

// A small picture standing in for the authenticator's set-up code (a 2 x 2 PNG).
const std::string& SetupImage() {
    // The lambda runs once, on the first call. The string is static, so the reference handed out
    // stays valid for the rest of the process.
    static const std::string png = [] {
        const unsigned char bytes[] = {
            0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
            0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd, 0xd4, 0x9a,
            0x73, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0x60, 0xf8,
            0xff, 0xff, 0x3f, 0x18, 0x33, 0x30, 0x00, 0x00, 0x29, 0xe4, 0x05, 0xfb, 0xd5, 0x93, 0xd9, 0x9b,
            0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
        // The length is given because the table holds zero bytes. Built from the pointer alone,
        // the string would end at the first of them.
        return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }();
    return png;
}

// A peer on its development port, or on a free one when that port is taken (or free ports are asked).
template <class Peer, class... Args>
std::unique_ptr<Peer> Start(const char* name, std::uint16_t port, bool freePort, Args&&... args) {
    // With free ports asked for, the development port is not tried at all, so a second sandbox
    // leaves the first one's ports alone.
    if (!freePort) {
        try {
            // The arguments are passed as plain lvalues here, not forwarded. A failed attempt must
            // leave them intact for the second construction below.
            return std::make_unique<Peer>(args..., port);
        } catch (const boost::system::system_error& e) {
            Platform::Log::Warning("sandbox: {} cannot listen on port {} ({}); it takes a free port", name,
                                   port, Platform::Log::OneLine(e.what()));
        }
    }
    // Port 0 asks the system for any free port, so callers read the real one back from the peer.
    // This is the last use of the arguments, so they may be moved from. A failure here goes to the
    // caller.
    return std::make_unique<Peer>(std::forward<Args>(args)..., std::uint16_t{0});
}

// What a scene's file holds: the scenes are built by the client's code, so the file only has to be there,
// with enough bytes that a download of it shows progress.
std::string SceneFile(const std::string& name) {
    std::string bytes = nlohmann::json{{"scene", name}, {"from", "harrowlane-sandbox"}}.dump() + "\n";
    // The header line is shorter than this for an ordinary room name, so the padding brings each
    // file to exactly 49,152 bytes.
    constexpr std::size_t kSize = 48 * 1024;
    // The filler depends only on the position and the length of the name, so a scene has the same
    // bytes and hash on every start. For "Store", five letters long, it begins with 'f' (0 + 5)
    // and 'm' (7 + 5).
    for (std::size_t i = 0; bytes.size() < kSize; ++i)
        bytes += static_cast<char>('a' + (i * 7 + name.size()) % 26);
    return bytes;
}

// Has to match the form of the peers' BaseUrl letter for letter, since Services compares the two
// as text.
std::string Loopback(std::uint16_t port) {
    return "http://127.0.0.1:" + std::to_string(port);
}

}  // namespace

SandboxBackend::SandboxBackend(SandboxOptions options) : options_(std::move(options)) {
    // Checked before any peer starts, so a refused room name throws without having opened a port.
    // The names become part of the scene file paths in ServeContent.
    for (const std::string& room : Rooms())
        if (!Platform::ContentCatalog::IsSafeSegment(room))
            throw std::invalid_argument("the room \"" + Platform::Log::OneLine(room) +
                                        "\" is not one plain path segment (letters, digits, '.', '_', '-')");
    const bool freePorts = options_.FreePorts;
    accounts_ = Start<TestPeers::AccountServicePeer>("account", kAccountPort, freePorts, options_.TitleId);
    config_ = Start<TestPeers::RemoteConfigPeer>("config", kConfigPort, freePorts);
    cloud_ = Start<TestPeers::HttpPeer>("cloud", kCloudPort, freePorts);
    // Declared before game_ in the class, so it is destroyed after the peer that calls it. It is
    // built on the account peer, which must exist by now.
    logic_ = std::make_unique<SandboxGameServer>(*accounts_, options_.World);
    game_ = Start<TestPeers::GameServerPeer>("server", kServerPort, freePorts);

    playerId_ =
        accounts_->AddAccount(options_.Email, options_.Password, options_.Username, options_.DisplayName);
    // Needs the player id from AddAccount, because unknown devices are bound to that account.
    if (options_.AdoptDevices)
        accounts_->AdoptUnknownDevices(playerId_);
    Backend::ServerInfo server;
    server.InstanceId = 1;
    server.DisplayName = "Sandbox";
    server.DisplayLocation = "This machine";
    server.Name = "sandbox-1";
    // Taken from the running peer, not from kServerPort, so the list is right when the server fell
    // back to a free port.
    server.Url = game_->HttpUrl("/");
    server.Version = options_.World.GameVersion;
    server.Location = "local";
    server.Players = 1;
    server.MaxPlayers = 100;
    // Title data is text: the one-element server list is stored as a dumped JSON array, not as a
    // nested value.
    accounts_->SetTitleData("server", nlohmann::json::array({server}).dump());

    // ConfigValues reads the addresses of the game server and the cloud, so both peers have to be
    // listening before this line.
    config_->SetDefaultValues(ConfigValues());

    cloud_->Route("GET", "/api/code/create",
                  TestPeers::HttpPeerResponse::Text(200, SetupImage(), "image/png"));
    cloud_->Route("POST", "/api/code/confirm", TestPeers::HttpPeerResponse::Json(200, "{}"));

    // From here the game-server peer has logic behind it. ServeContent has to come before Limit,
    // which dereferences contentPeer_.
    logic_->ServeOn(*game_);
    ServeContent();
    Limit();
}

// Called once, at the end of construction, when every peer pointer is set. A peer added to the
// class needs its limits added here too.
void SandboxBackend::Limit() {
    accounts_->SetJournalLimits(kJournal);
    accounts_->SetRedactSecrets(true);
    config_->SetJournalLimits(kJournal);
    config_->SetRedactSecrets(true);
    cloud_->SetJournalLimits(kJournal);
    cloud_->SetRedactSecrets(true);
    game_->SetJournalLimits(kJournal);
    game_->Http().SetRedactSecrets(true);
    // These three are reached as plain HTTP peers, so one loop sets the same body limit on them.
    // The game server exposes its HTTP side through Http() and is set after it.
    for (TestPeers::HttpPeer* http : {&accounts_->Http(), &config_->Http(), cloud_.get()})
        http->SetBodyLimit(kBodyLimit);
    game_->Http().SetBodyLimit(kBodyLimit);
    contentPeer_->SetJournalLimits(kJournal);
    logic_->SetJournalLimits(kJournal);
}

SandboxBackend::~SandboxBackend() {
    // The wanderer pushes through the game-server peer, which goes first.
    if (logic_)
        logic_->Stop();
}

// Each entry's size and hash are computed from the same bytes that are given to the peer, so
// catalog and files agree. The catalog itself is published last, once every helper has added its
// entries.
void SandboxBackend::ServeContent() {
    contentPeer_ = Start<TestPeers::ContentPeer>("content", kContentPort, options_.FreePorts);
    struct Scene {
        std::string Name;
        const char* Label;
    };
    std::vector<Scene> scenes{{"mainmenu", kDefaultLabel},
                              {"ingame", kPlatformLabel},
                              {"Inventory", kPlatformLabel},
                              {"Store", kPlatformLabel}};
    for (const char* screen : {"SeasonPass", "Quest", "Monsters"})
        scenes.push_back({screen, kPlatformLabel});
    // The three names left out already have an entry from the lists above, so a world with a room
    // called "Monsters" does not get that scene twice from here.
    for (const std::string& room : Rooms())
        if (room != "mainmenu" && room != "ingame" && room != "Monsters")
            scenes.push_back({room, kPlatformLabel});

    nlohmann::json entries = nlohmann::json::array();
    contentFiles_.clear();
    for (const Scene& scene : scenes) {
        const std::string file = "scenes/" + scene.Name + ".scene";
        const std::string bytes = SceneFile(scene.Name);
        contentPeer_->SetFile(kBucket, kBadge, file, bytes);
        contentFiles_.push_back(file);
        entries.push_back({{"address", scene.Name},
                           {"kind", "scene"},
                           {"file", file},
                           {"size", bytes.size()},
                           {"sha256", TestPeers::ContentPeer::HashOf(bytes)},
                           {"labels", {scene.Label}}});
    }
    // The sound banks, by the addresses the client's audio manager loads, then the samples they name
    // (text assets too: the client takes their bytes as they are).
    auto text = [&](const std::string& address, const std::string& file, const std::string& bytes) {
        // Captures by reference: each call publishes a file and extends both contentFiles_ and
        // entries, keeping the two in step.
        contentPeer_->SetFile(kBucket, kBadge, file, bytes);
        contentFiles_.push_back(file);
        entries.push_back({{"address", address},
                           {"kind", "text"},
                           {"file", file},
                           {"size", bytes.size()},
                           {"sha256", TestPeers::ContentPeer::HashOf(bytes)},
                           {"labels", {kDefaultLabel}}});
    };
    for (const SandboxBank& bank : SandboxBanks())
        text(bank.Address, bank.File, bank.Bytes);
    for (const SandboxSample& sample : SandboxSamples())
        text(sample.Address, sample.File, sample.Bytes);
    // The pictures of the items, the season pass, the quest journal and the collection, drawn by code: an
    // address drawn for two screens is listed once, as the first drew it.
    // They are the same on every start: a process that starts many backends (the tests) draws them once.
    static const std::vector<std::pair<SandboxPicture, const char*>> pictures = [] {
        std::vector<std::pair<SandboxPicture, const char*>> drawn;
        for (const SandboxPicture& picture : SandboxItemPictures())
            drawn.emplace_back(picture, kDefaultLabel);
        for (const SandboxPicture& picture : SandboxSeason::Pictures())
            drawn.emplace_back(picture, kPlatformLabel);
        for (const SandboxPicture& picture : SandboxCollection::Pictures())
            drawn.emplace_back(picture, kPlatformLabel);
        return drawn;
    }();
    std::set<std::string> listed;
    for (const auto& [picture, label] : pictures) {
        // insert reports false for an address seen before. The vector's order therefore decides
        // which drawing wins: items, then season, then collection.
        if (!listed.insert(picture.Address).second)
            continue;
        contentPeer_->SetFile(kBucket, kBadge, picture.File, picture.Bytes);
        contentFiles_.push_back(picture.File);
        entries.push_back({{"address", picture.Address},
                           {"kind", "sprite"},
                           {"file", picture.File},
                           {"size", picture.Bytes.size()},
                           {"sha256", TestPeers::ContentPeer::HashOf(picture.Bytes)},
                           {"labels", {label}}});
    }
    // Appends its own entries and files to the two lists passed in, so it has to run before the
    // catalog is dumped.
    SandboxBattle::AddContent(*contentPeer_, kBucket, kBadge, kPlatformLabel, kDefaultLabel, entries,
                              contentFiles_);
    // The rooms' avatars come from a template the client builds itself: listed, with no file behind it.
    entries.push_back({{"address", kAvatarTemplate}, {"kind", "template"}});
    // The entries are written out as text here. Anything added to the list after this line would
    // not reach the client.
    contentPeer_->SetCatalog(kBucket, kBadge, kCatalog, nlohmann::json{{"entries", entries}}.dump());
    // Setting this makes the content service show up in Services and ClientArguments.
    content_ = SandboxService{"content", contentPeer_->BaseUrl(), contentPeer_->Port() == kContentPort};
}

// Works on a copy of the world's list and adds the start room only when it is missing: rooms {"A"}
// with start room "B" give {"A", "B"}.
std::vector<std::string> SandboxBackend::Rooms() const {
    std::vector<std::string> rooms = options_.World.Rooms;
    if (std::find(rooms.begin(), rooms.end(), options_.World.StartRoom) == rooms.end())
        rooms.push_back(options_.World.StartRoom);
    return rooms;
}

// Plain host and port, without a scheme, unlike the addresses of the HTTP services.
std::string SandboxBackend::ServerAddress() const {
    return "127.0.0.1:" + std::to_string(game_->Port());
}

std::string SandboxBackend::CloudAddress() const {
    return cloud_->BaseUrl();
}

std::vector<SandboxService> SandboxBackend::Services() const {
    // OnDefault is derived from where the peer really listens, so a port that was taken shows up
    // as false without any flag being kept from Start.
    std::vector<SandboxService> services{
        {"account", accounts_->BaseUrl(), accounts_->BaseUrl() == Loopback(kAccountPort)},
        {"config", config_->BaseUrl(), config_->BaseUrl() == Loopback(kConfigPort)},
    };
    if (content_)
        services.push_back(*content_);
    services.push_back({"cloud", CloudAddress(), cloud_->Port() == kCloudPort});
    services.push_back({"server", ServerAddress(), game_->Port() == kServerPort});
    return services;
}

std::vector<std::string> SandboxBackend::ClientArguments(bool everything) const {
    std::vector<std::string> arguments;
    for (const SandboxService& service : Services()) {
        if (everything || !service.OnDefault) {
            arguments.push_back("--" + service.Name + "-url");
            arguments.push_back(service.Address);
        }
    }
    return arguments;
}

// Called from the constructor as well as by users of the class, so it may rely only on the options
// and on the game and cloud peers.
nlohmann::json SandboxBackend::ConfigValues() const {
    const nlohmann::json bucket{{"id", kBucket}, {"badge", kBadge}};
    // Every platform gets the same bucket and badge, the pair ServeContent publishes under. The
    // map goes out as a string holding JSON, which is why it is dumped separately below.
    const nlohmann::json bundles{{"ios", bucket}, {"android", bucket}, {"windows", bucket}, {"osx", bucket}};
    // Any text but "production" and "staging" keeps the client in the environment it was built for, the
    // development one, whose addresses the sandbox serves.
    return nlohmann::json{{"environment", "development"}, {kTitleIdKey, options_.TitleId},
                          {"debugConsole", true},         {"assetBundles", bundles.dump()},
                          {"serverUrl", ServerAddress()}, {"cloudHost", CloudAddress()}};
}

}  // namespace Tools
