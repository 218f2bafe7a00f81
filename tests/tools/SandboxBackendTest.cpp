// Where the sandbox's services listen: the client's development ports when they are free, else ports of
// their own that the client is told about.
#include "tools/sandbox/SandboxBackend.h"
#include "tools/sandbox/SandboxBattle.h"
#include "tools/sandbox/SandboxCollection.h"
#include "tools/sandbox/SandboxSeason.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <boost/system/system_error.hpp>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include "backend/common/GameError.h"
#include "backend/data/AuthRequest.h"
#include "backend/data/AuthResult.h"
#include "backend/data/EnterRoomRequest.h"
#include "backend/data/EnterRoomResponse.h"
#include "backend/data/RespawnPlayer.h"
#include "backend/data/SpawnPlayer.h"
#include "backend/net/MessageHandler.h"
#include "peers/HttpPeer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/BankFormat.h"
#include "platform/audio/Wav.h"
#include "platform/content/Content.h"
#include "platform/content/ContentCatalog.h"
#include "platform/content/ContentDelivery.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/Frames.h"
#include "tests/tools/RawHttp.h"
#include "tools/sandbox/SandboxShop.h"
#include "tools/sandbox/SandboxSounds.h"

namespace {

using Tools::SandboxBackend;
using ToolsTest::RawHttp;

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
// and the sound banks with their samples under one of the two labels, and each file arrives whole (the hashes
// in the catalog match the bytes).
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

        // The banks, then the samples they name.
        std::vector<std::string> banks;
        for (const Tools::SandboxBank& bank : Tools::SandboxBanks())
            banks.push_back(bank.Address);
        for (const Tools::SandboxSample& sample : Tools::SandboxSamples())
            banks.push_back(sample.Address);
        std::vector<std::string> pictures;
        for (const Tools::SandboxPicture& picture : Tools::SandboxItemPictures())
            pictures.push_back(picture.Address);
        // The season's pictures under the platform label, but for those the items drew already.
        std::vector<std::string> seasonPictures;
        for (const Tools::SandboxPicture& picture : Tools::SandboxSeason::Pictures())
            if (std::find(pictures.begin(), pictures.end(), picture.Address) == pictures.end() &&
                std::find(seasonPictures.begin(), seasonPictures.end(), picture.Address) ==
                    seasonPictures.end())
                seasonPictures.push_back(picture.Address);
        struct Case {
            const char* label;
            std::vector<std::string> scenes;
            std::vector<std::string> texts;
            std::vector<std::string> sprites;
            std::size_t drawnForBattle;  // the battle's pictures after the listed ones
            std::vector<std::string> sheets;
        };
        // The collection's pictures under the platform label, but for those drawn already.
        for (const Tools::SandboxPicture& picture : Tools::SandboxCollection::Pictures())
            if (std::find(pictures.begin(), pictures.end(), picture.Address) == pictures.end() &&
                std::find(seasonPictures.begin(), seasonPictures.end(), picture.Address) ==
                    seasonPictures.end())
                seasonPictures.push_back(picture.Address);
        const Case cases[] = {{SandboxBackend::kDefaultLabel,
                               {"mainmenu"},
                               banks,
                               pictures,
                               3 + 8 + 6,
                               {Tools::SandboxBattle::BuffSheetAddress("Burning")}},
                              {SandboxBackend::kPlatformLabel,
                               {"ingame", "Inventory", "Store", "SeasonPass", "Quest", "Monsters", "garden",
                                "sandbox_room", "Battle_v2"},
                               {},
                               seasonPictures,
                               0,
                               {}}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.label);
            const auto locations = Platform::Content::Locations(c.label);
            std::vector<std::string> scenes, texts, sprites, sheets;
            for (const auto& location : locations) {
                switch (location.Kind) {
                    case Platform::ContentKind::Scene:
                        scenes.push_back(location.Address);
                        break;
                    case Platform::ContentKind::Text:
                        texts.push_back(location.Address);
                        break;
                    case Platform::ContentKind::Sprite:
                        sprites.push_back(location.Address);
                        break;
                    case Platform::ContentKind::SpriteSheet:
                        sheets.push_back(location.Address);
                        break;
                    default:
                        ADD_FAILURE() << location.Address;
                }
            }
            EXPECT_EQ(scenes, c.scenes);
            EXPECT_EQ(texts, c.texts);
            EXPECT_EQ(sheets, c.sheets);
            ASSERT_EQ(sprites.size(), c.sprites.size() + c.drawnForBattle);
            for (std::int32_t type : {1, 2, 3}) {
                if (c.drawnForBattle) {
                    EXPECT_NE(std::find(sprites.begin(), sprites.end(),
                                        Tools::SandboxBattle::SpeciesPictureAddress(type)),
                              sprites.end());
                }
            }
            EXPECT_EQ(std::vector<std::string>(sprites.begin(), sprites.begin() + c.sprites.size()),
                      c.sprites);
            auto download = Platform::ContentDelivery::Download(locations);
            ASSERT_TRUE(TestSupport::FramesUntil([&] { return download->IsDone(); }));
            EXPECT_FALSE(download->HasFailed()) << download->Error();
            EXPECT_GT(download->Status().TotalBytes, 0);
            // The pictures weigh a few megabytes, so the download bar moves.
            if (c.drawnForBattle) {
                EXPECT_GT(download->Status().TotalBytes, 1'000'000);
            }
        }
        // The model and effect templates are listed without files; the client builds them.
        for (std::int32_t type : {1, 2, 3})
            EXPECT_TRUE(Platform::Content::IsListed(Tools::SandboxBattle::ModelAddress(type)))
                << Tools::SandboxBattle::ModelAddress(type);
        for (const std::string& effect : Tools::SandboxBattle::EffectAddresses())
            EXPECT_TRUE(Platform::Content::IsListed(effect)) << effect;
        // A buff sheet is cut into its grid's cells, each opaque all over, so a slot's buff picture covers
        // its whole rectangle.
        for (const std::string& buff : Tools::SandboxBattle::BuffNames()) {
            SCOPED_TRACE(buff);
            auto sheet = Platform::Content::LoadSpriteSheet(Tools::SandboxBattle::BuffSheetAddress(buff));
            ASSERT_TRUE(TestSupport::FramesUntil([&] { return sheet.IsDone(); }));
            ASSERT_NE(sheet.Result(), nullptr) << sheet.Error();
            const auto& cells = *sheet.Result();
            ASSERT_EQ(cells.size(), 8u);
            for (const Platform::Sprite& cell : cells) {
                EXPECT_EQ(cell.Size, glm::ivec2(64, 64));
                bool opaque = true;
                for (std::size_t i = 3; i < cell.Pixels.size(); i += 4)
                    opaque = opaque && cell.Pixels[i] == 255;
                EXPECT_TRUE(opaque);
            }
            EXPECT_NE(cells.front().Pixels, cells[2].Pixels);  // the flame moves from cell to cell
            sheet.Release();
        }
    }
    for (const std::string& file : sandbox.ContentFiles())
        EXPECT_EQ(sandbox.Content().RequestCount(SandboxBackend::kBucket, SandboxBackend::kBadge, file), 1u)
            << file;
    std::filesystem::remove_all(cache);
}

// A password login, a ticketed call and a long run of requests: the sandbox answers all of them, keeps a
// short tail of its record, and nothing in that record is the password or the ticket.
TEST(SandboxLimitsTest, TheRecordIsShortAndHoldsNoSecret) {
    Tools::SandboxOptions options;
    options.FreePorts = true;
    SandboxBackend sandbox(options);
    RawHttp accounts(sandbox.Accounts().Http().Port());
    const auto login = accounts.Send(
        "POST", "/Client/LoginWithEmailAddress",
        nlohmann::json{{"TitleId", options.TitleId}, {"Email", options.Email}, {"Password", options.Password}}
            .dump());
    ASSERT_EQ(login.Status, 200) << login.Body;
    const std::string ticket = nlohmann::json::parse(login.Body)["data"]["SessionTicket"];
    EXPECT_EQ(accounts
                  .Send("POST", "/Client/GetTitleData", nlohmann::json{{"TitleId", options.TitleId}}.dump(),
                        {{"X-Authorization", ticket}})
                  .Status,
              200);
    EXPECT_EQ(sandbox.Accounts().PlayerOfTicket(ticket), sandbox.PlayerId())
        << "the ticket itself stays valid";

    const std::size_t many = SandboxBackend::kJournal.Entries + 100;
    RawHttp cloud(sandbox.Cloud().Port());
    for (std::size_t i = 0; i < many; ++i)
        ASSERT_EQ(
            cloud.Send("POST", "/api/code/confirm", R"({"Pin":123456})", {{"Authorization", ticket}}).Status,
            200);
    EXPECT_EQ(sandbox.Cloud().RequestCount(), many);
    EXPECT_EQ(sandbox.Cloud().Requests().size(), SandboxBackend::kJournal.Entries);

    const auto secret = [&](const std::string& text) {
        return text.find(ticket) != std::string::npos || text.find(options.Password) != std::string::npos ||
               text.find("123456") != std::string::npos;
    };
    std::vector<TestPeers::HttpPeerRequest> requests = sandbox.Accounts().Http().Requests();
    for (const auto& r : sandbox.Cloud().Requests())
        requests.push_back(r);
    for (const auto& r : requests) {
        EXPECT_FALSE(secret(r.Body)) << r.Target;
        for (const auto& [name, value] : r.Headers)
            EXPECT_FALSE(secret(value)) << r.Target << " " << name;
    }
    ASSERT_EQ(sandbox.Accounts().Calls().size(), 2u);
    for (const auto& call : sandbox.Accounts().Calls())
        EXPECT_FALSE(secret(call.Body + call.Authorization.value_or(""))) << call.Name;
    EXPECT_EQ(sandbox.Accounts().IssuedTickets(), std::vector<std::string>{"<redacted>"});
}

// What a hostile client on this machine sends is refused, and the services go on serving.
TEST(SandboxLimitsTest, HostileRequestsAreRefusedAndTheServicesServeOn) {
    Tools::SandboxOptions options;
    options.FreePorts = true;
    SandboxBackend sandbox(options);
    const std::string deep = std::string(20'000, '[') + std::string(20'000, ']');
    struct Case {
        const char* Name;
        std::uint16_t Port;
        std::string Target;
        std::string Body;
        int Status;  // 0: the connection ends without an answer
    };
    const std::vector<Case> cases{
        {"deep JSON to the configuration", sandbox.Config().Http().Port(), "/config",
         R"({"environment":"x","user":)" + deep + "}", 400},
        {"deep JSON to the account service", sandbox.Accounts().Http().Port(), "/Client/LoginWithCustomID",
         deep, 400},
        {"a body past the limit", sandbox.Accounts().Http().Port(), "/Client/LoginWithCustomID",
         std::string(SandboxBackend::kBodyLimit + 1, ' '), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RawHttp(c.Port).Send("POST", c.Target, c.Body).Status, c.Status);
    }
    EXPECT_EQ(
        RawHttp(sandbox.Config().Http().Port()).Send("POST", "/config", R"({"environment":"x"})").Status,
        200);
    EXPECT_EQ(RawHttp(sandbox.Accounts().Http().Port())
                  .Send("POST", "/Client/LoginWithAndroidDeviceID",
                        nlohmann::json{{"TitleId", options.TitleId}, {"AndroidDeviceId", "d-1"}}.dump())
                  .Status,
              200);
}

// The sandbox's game server on its socket: rooms only after an AuthRequest on the same connection, and
// the record of frames keeps the AuthRequest without its ticket.
TEST(SandboxLimitsTest, TheGameServerAnswersRoomsOnlyAfterAuthentication) {
    namespace D = Backend::Gloamkin::Data;
    namespace websocket = boost::beast::websocket;
    Tools::SandboxOptions options;
    options.FreePorts = true;
    SandboxBackend sandbox(options);
    boost::asio::io_context ioc;
    websocket::stream<boost::asio::ip::tcp::socket> ws(ioc);
    ws.next_layer().connect({boost::asio::ip::make_address("127.0.0.1"), sandbox.Game().Port()});
    ws.handshake("127.0.0.1", "/ws");
    ws.binary(true);
    Backend::Net::MessageHandler codec;
    std::vector<std::string> got;
    codec.On<Backend::Common::Data::GameError>(
        [&](const auto& e) { got.push_back("error " + e->ErrorMessage.value_or("")); });
    codec.On<D::AuthResult>([&](const auto&) { got.push_back("authenticated"); });
    codec.On<D::EnterRoomResponse>(
        [&](const auto& r) { got.push_back("entered " + r->RoomId.value_or("")); });
    codec.On<D::SpawnPlayer>(
        [&](const auto& r) { got.push_back("spawn " + std::to_string(r->Player ? r->Player->Id : -1)); });
    const auto send = [&](const auto& record) {
        const auto frame = codec.Serialize(record);
        ASSERT_TRUE(frame.has_value());
        ws.write(boost::asio::buffer(*frame));
    };
    // Reads frames until `text` has come (or the socket fails the test).
    const auto until = [&](const std::string& text) {
        while (std::find(got.begin(), got.end(), text) == got.end()) {
            boost::beast::flat_buffer buffer;
            ws.read(buffer);
            const std::string bytes = boost::beast::buffers_to_string(buffer.data());
            codec.Handle(TestPeers::Bytes(bytes.begin(), bytes.end()));
        }
    };
    D::EnterRoomRequest enter;
    enter.RoomId = options.World.StartRoom;
    send(enter);
    until(std::string("error ") + Tools::SandboxGameServer::kAuthenticateFirst);

    const std::string ticket = sandbox.Accounts().IssueTicket(sandbox.PlayerId());
    D::AuthRequest auth;
    auth.Token = ticket;
    send(auth);
    until("authenticated");
    send(enter);
    until("entered " + options.World.StartRoom);
    EXPECT_EQ(got.front(), std::string("error ") + Tools::SandboxGameServer::kAuthenticateFirst);

    for (const auto& frame : sandbox.Game().Frames())
        EXPECT_EQ(std::string(frame.begin(), frame.end()).find(ticket), std::string::npos);

    // The settings screen's respawn: the player is spawned afresh (after the room's own spawns).
    until("spawn " + std::to_string(options.World.WandererId));
    got.clear();
    send(D::RespawnPlayer{});
    until("spawn 1");
    ws.close(websocket::close_code::normal);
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

// Every sample a bank names is served, once, and plays: it decodes, fits its one-shot, and fills its loop
// to the end so that it repeats without a gap. Every sound is on one of the public buses.
TEST(SandboxContentTest, EverySampleABankNamesIsThereAndFitsItsEvent) {
    std::map<std::string, const Tools::SandboxSample*> served;
    for (const Tools::SandboxSample& sample : Tools::SandboxSamples()) {
        EXPECT_TRUE(served.emplace(sample.Address, &sample).second) << sample.Address << " is served twice";
        EXPECT_TRUE(Platform::ContentCatalog::IsSafeRemotePath(sample.File)) << sample.File;
    }
    const std::set<std::string> buses{"bus:/MUSIC PUBLIC", "bus:/SFX PUBLIC", "bus:/UI PUBLIC"};
    std::set<std::string> named;
    std::size_t events = 0;
    for (const Tools::SandboxBank& bank : Tools::SandboxBanks()) {
        const Platform::Audio::BankParse parse = Platform::Audio::ParseBank(bank.Bytes);
        ASSERT_TRUE(parse.Bank) << bank.Address << ": " << parse.Error;
        for (const Platform::Audio::EventDef& e : parse.Bank->Events) {
            SCOPED_TRACE(e.Path);
            ++events;
            EXPECT_TRUE(buses.contains(e.Bus)) << e.Bus;
            ASSERT_FALSE(e.Layers.empty());
            for (const Platform::Audio::LayerDef& layer : e.Layers) {
                named.insert(layer.Sample);
                ASSERT_TRUE(served.contains(layer.Sample)) << layer.Sample;
                std::string error;
                const auto sound = Platform::Audio::DecodeWav(served[layer.Sample]->Bytes, error);
                ASSERT_TRUE(sound) << layer.Sample << ": " << error;
                const double seconds = static_cast<double>(sound->Frames()) / sound->Rate;
                if (e.Loop)
                    EXPECT_NEAR(seconds, e.Length, 1.0 / sound->Rate) << layer.Sample;
                else
                    EXPECT_LE(seconds, e.Length + 1e-9) << layer.Sample;
                float peak = 0.0f;
                for (float s : sound->Samples)
                    peak = std::max(peak, std::abs(s));
                EXPECT_GT(peak, 0.05f) << layer.Sample << " is all but silent";
                EXPECT_LT(peak, 1.0f) << layer.Sample << " clips";
            }
        }
    }
    EXPECT_EQ(named.size(), served.size()) << "a sample no bank names";
    EXPECT_GT(events, 25u);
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
