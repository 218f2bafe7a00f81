#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <filesystem>
#include <fstream>
#include <map>

#include "backend/net/Server.h"
#include "backend/net/ServerSettings.h"
#include "peers/ContentPeer.h"
#include "peers/RemoteConfigPeer.h"
#include "platform/console/DebugConsole.h"
#include "platform/content/ContentDelivery.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/net/NetSettings.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "shell/data/ContentPathVars.h"
#include "shell/startup/SplashScene.h"
#include "shell/startup/SplashSettings.h"
#include "shell/startup/SplashUI.h"
#include "tests/support/FlowFixture.h"

namespace FlowTest {
namespace {

using Harrowlane::AppEnvironment;
using Harrowlane::ContentPathVars;
using Harrowlane::Core::UI::SplashScene;
using Harrowlane::Core::UI::SplashUI;
using Platform::LogLevel;
using Platform::RemoteConfig::FetchStatus;
using TestPeers::ContentFault;
using json = nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kRunningVersion = "1.4.0";
constexpr const char* kAssetVersion = "1.2.3";

const json kBundles = {{"android", {{"id", "and-b"}, {"badge", "140"}}},
                       {"windows", {{"id", "win-b"}, {"badge", "140"}}}};

constexpr const char* kEmptyCatalog = R"({"entries":[]})";

// The boot scene over a loopback configuration service and content server, with the managers booted by
// the splash itself and an asset that says Dev and 1.2.3. The content server publishes an empty catalog
// under the bundles' android entry and under the fallback one.
class Boot : public Flow {
public:
    explicit Boot(bool editor = false, AppEnvironment assetEnvironment = AppEnvironment::Dev) : Flow(false) {
        SplashScene::Register();
        Platform::Application::SetVersion(kRunningVersion);
        Platform::Application::SetIsEditor(editor);
        Platform::RemoteConfig::SetBaseUrl(peer.BaseUrl());
        Platform::ContentDelivery::SetRemoteLoadPath(content.BaseUrl() + "/{BUCKET}/{BADGE}");
        game->appConf->appVersion = kAssetVersion;
        game->appConf->Environment = assetEnvironment;
        game->appConf->ServerURL = "asset-server:1";
        content.SetCatalog("and-b", "140", "catalog", kEmptyCatalog);
        content.SetCatalog(Harrowlane::Core::UI::SplashSettings{}.FallbackAndroidBucket, "123", "catalog",
                           kEmptyCatalog);
    }

    // A catalog as an earlier start left it in the cache.
    static void CacheCatalog(const std::string& name, const std::string& text) {
        const fs::path folder = fs::path(Platform::ContentDelivery::CacheFolder()) / "catalogs";
        fs::create_directories(folder);
        std::ofstream(folder / (name + ".json"), std::ios::binary) << text;
        std::ofstream(folder / (name + ".hash"), std::ios::binary) << TestPeers::ContentPeer::HashOf(text);
    }

    // Frames until "login2" is in or an alert is up.
    bool UntilLoginOrAlert() {
        const bool ended = TestSupport::FramesUntil(
            [this] {
                ui = Platform::FindObjectOfType<NotificationUI>();
                return Loaded("login2") || AlertUp();
            },
            TestSupport::Within(std::chrono::seconds(10)));
        return ended;
    }

    void Start() { Platform::SceneManager::LoadSceneAsync("splash", Platform::LoadSceneMode::Single); }
    bool UntilLogin() {
        const bool in = TestSupport::FramesUntil([] { return Loaded("login2"); },
                                                 TestSupport::Within(std::chrono::seconds(10)));
        ui = Platform::FindObjectOfType<NotificationUI>();
        return in;
    }
    SplashUI* Splash() const { return Platform::FindObjectOfType<SplashUI>(); }
    std::string Version() const {
        auto* notifications = Platform::FindObjectOfType<NotificationUI>();
        return notifications && notifications->versionText ? notifications->versionText->text() : "";
    }

    TestPeers::RemoteConfigPeer peer;
    TestPeers::ContentPeer content;
};

struct Expected {
    std::string titleId;
    bool debugConsole;
    std::optional<Harrowlane::AssetBundlesInfo::Entry> android;
    std::string serverUrl, cloudHost;
    AppEnvironment environment;
    bool fallback;
    std::string version;      // the label
    std::string setupServer;  // what Server::Setup chose for the game server
};

struct BootCase {
    std::string name;
    std::optional<FetchStatus> raised;  // raised by hand while the real fetch hangs; else the peer answers
    int failStatus;                     // the peer's error status, 0 for none
    json values;
    Expected expected;
    std::string warning;  // a warning line that must be there, empty for none
    std::string assetLine;
};

Expected Fallback() {
    const auto& s = Harrowlane::Core::UI::SplashSettings{};
    return {s.FallbackTitleId,
            false,
            Harrowlane::AssetBundlesInfo::Entry{s.FallbackAndroidBucket, "123"},
            "asset-server:1",
            s.FallbackCloudHost,
            AppEnvironment::Prod,
            true,
            "v1.4.0." + s.FallbackAndroidBucket + ".123.True.Prod",
            "asset-server:1"};
}

// Every status but Success, and a Success without a usable android entry, take the fallback; a Success
// reads each key with its default and lets "environment" pick Prod or Stage, nothing else.
TEST(SplashUITest, StatusAndKeysFillTheConfiguration) {
    const json full = {{"titleId", "T-1"},
                       {"debugConsole", true},
                       {"assetBundles", kBundles},
                       {"serverUrl", "game.example:9000"},
                       {"cloudHost", "https://c.example"},
                       {"environment", "production"}};
    auto with = [&](json changes) {
        json v = full;
        for (auto& [key, value] : changes.items())
            if (value.is_null())
                v.erase(key);
            else
                v[key] = value;
        return v;
    };
    const Backend::ServerSettings server;
    // What a Success reads from every key of full but "environment": the environment it picked, the name
    // the version label gives it, and the game server Setup chose with it.
    auto readFull = [](AppEnvironment environment, const std::string& label, std::string setupServer) {
        return Expected{"T-1",
                        true,
                        Harrowlane::AssetBundlesInfo::Entry{"and-b", "140"},
                        "game.example:9000",
                        "https://c.example",
                        environment,
                        false,
                        "v1.4.0.and-b.140.False." + label,
                        std::move(setupServer)};
    };
    const std::vector<BootCase> cases{
        {"success reads every key", std::nullopt, 0, full,
         readFull(AppEnvironment::Prod, "Prod", "game.example:9000"), "",
         "assetBundles win-b appVersion: 1.4.0"},
        {"staging selects Stage", std::nullopt, 0, with({{"environment", "staging"}}),
         readFull(AppEnvironment::Stage, "Stage", server.StageServerUrl), "", ""},
        {"another environment keeps the asset's", std::nullopt, 0, with({{"environment", "qa"}}),
         readFull(AppEnvironment::Dev, "Dev", server.DevServerUrl), "", ""},
        {"absent keys take their defaults",
         std::nullopt,
         0,
         json{{"assetBundles", {{"android", {{"id", "and-b"}, {"badge", "140"}}}}}},
         {"",
          false,
          {{"and-b", "140"}},
          "",
          "",
          AppEnvironment::Dev,
          false,
          "v1.4.0.and-b.140.False.Dev",
          server.DevServerUrl},
         "",
         "assetBundles none appVersion: 1.4.0"},
        {"bundles as a JSON text", std::nullopt, 0, with({{"assetBundles", kBundles.dump()}}),
         readFull(AppEnvironment::Prod, "Prod", "game.example:9000"), "", ""},
        {"no android entry", std::nullopt, 0,
         with({{"assetBundles", {{"windows", {{"id", "w"}, {"badge", "1"}}}}}, {"environment", "staging"}}),
         Fallback(), "no android entry", ""},
        {"bucket climbs out", std::nullopt, 0,
         with({{"assetBundles", {{"android", {{"id", ".."}, {"badge", "140"}}}}}}), Fallback(),
         "the android bucket is not a single path segment", ""},
        {"badge with a slash", std::nullopt, 0,
         with({{"assetBundles", {{"android", {{"id", "and-b"}, {"badge", "1/../2"}}}}}}), Fallback(),
         "the android badge is not a single path segment", ""},
        {"bundles not JSON", std::nullopt, 0, with({{"assetBundles", "{oops"}}), Fallback(),
         "assetBundles: ", ""},
        {"failed request", std::nullopt, 503, full, Fallback(), "", ""},
        {"None", FetchStatus::None, 0, full, Fallback(), "", ""},
        {"Pending", FetchStatus::Pending, 0, full, Fallback(), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::LogCapture log;
        Boot boot;
        boot.peer.SetValues("production", c.values);
        boot.peer.FailWith(c.failStatus);
        boot.peer.SetNoAnswer(c.raised.has_value());
        boot.Start();
        if (c.raised) {
            ASSERT_TRUE(TestSupport::FramesUntil([&] { return boot.Splash() != nullptr; }));
            Platform::RemoteConfig::OnFetchCompleted()(*c.raised);
        }
        ASSERT_TRUE(boot.UntilLogin());

        const Harrowlane::AppConf& conf = *boot.game->appConf;
        const Expected& e = c.expected;
        EXPECT_EQ(conf.accountSettings.TitleId, e.titleId);
        EXPECT_EQ(conf.debugConsole, e.debugConsole);
        // The game manager's console shows as the switch says once the managers are up.
        const auto* console = Platform::FindObjectOfType<Platform::DebugConsole>();
        ASSERT_NE(console, nullptr);
        EXPECT_EQ(console->IsVisible(), e.debugConsole);
        EXPECT_EQ(console->panel->ActiveSelf(), e.debugConsole);
        ASSERT_EQ(conf.assetBundles.android.has_value(), e.android.has_value());
        if (e.android) {
            EXPECT_EQ(Harrowlane::AssetBundlesInfo::Entry(*conf.assetBundles.android), *e.android);
        }
        EXPECT_EQ(conf.ServerURL, e.serverUrl);
        EXPECT_EQ(conf.cloudHost, e.cloudHost);
        EXPECT_EQ(conf.appVersion, kRunningVersion);
        EXPECT_EQ(conf.Environment, e.environment);
        EXPECT_EQ(boot.Version(), e.version);
        EXPECT_EQ(Backend::Server::ServerUrl(), e.setupServer);
        // The content requests go to the android entry.
        EXPECT_EQ(ContentPathVars::BUCKET(), e.android->id);
        EXPECT_EQ(ContentPathVars::BADGE(), e.android->badge);
        const std::string folder = "/" + e.android->id + "/" + e.android->badge + "/";
        const auto requests = boot.content.Requests();
        EXPECT_FALSE(requests.empty());
        for (const std::string& path : requests)
            EXPECT_EQ(path.substr(0, folder.size()), folder) << path;
        if (e.fallback) {
            // The badge comes from the asset's version for all four platforms.
            for (const auto* entry : std::vector<const Harrowlane::AssetBundlesInfo::Entry*>{
                     &*conf.assetBundles.ios, &*conf.assetBundles.windows, &*conf.assetBundles.osx})
                EXPECT_EQ(entry->badge, "123");
            // Only a request that failed says so; an answer without a usable bucket says what it lacked.
            const bool requestFailed = c.failStatus != 0 || (c.raised && *c.raised != FetchStatus::Success);
            EXPECT_EQ(log.Contains(LogLevel::Info, "failed to request remote config, fallback!"),
                      requestFailed);
        } else {
            EXPECT_TRUE(log.Contains(LogLevel::Info, "setting remote configs"));
        }
        if (!c.warning.empty()) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        }
        if (!c.assetLine.empty()) {
            EXPECT_TRUE(log.Contains(LogLevel::Info, c.assetLine));
        }
        EXPECT_FALSE(log.Contains(Platform::Application::deviceUniqueIdentifier()));
    }
}

// The request names the environment and carries the device and the version; inside an editor a Stage
// asset asks staging with the asset's version, and the asset's environment stays whatever the key says.
TEST(SplashUITest, RequestAttributesAndTheEditor) {
    struct Case {
        std::string name;
        bool editor;
        AppEnvironment asset;
        std::string environmentId;
        std::string env;
        AppEnvironment result;
    };
    const std::vector<Case> cases{
        {"shipped", false, AppEnvironment::Stage, "production", kRunningVersion, AppEnvironment::Prod},
        {"editor on Stage", true, AppEnvironment::Stage, "staging", kAssetVersion, AppEnvironment::Stage},
        {"editor on Dev", true, AppEnvironment::Dev, "production", kAssetVersion, AppEnvironment::Dev},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Boot boot(c.editor, c.asset);
        const json values = {{"assetBundles", kBundles}, {"environment", "production"}};
        boot.peer.SetValues("production", values);
        boot.peer.SetValues("staging", values);
        boot.Start();
        ASSERT_TRUE(boot.UntilLogin());
        const auto fetches = boot.peer.Fetches();
        ASSERT_EQ(fetches.size(), 1u);
        EXPECT_EQ(fetches[0].Environment, c.environmentId);
        EXPECT_EQ(fetches[0].User, json({{"deviceId", Platform::Application::deviceUniqueIdentifier()}}));
        EXPECT_EQ(fetches[0].App, json({{"env", c.env}}));
        EXPECT_EQ(boot.game->appConf->Environment, c.result);
    }
}

// No answer at all: the configuration service's own time-out ends the request, and the boot goes on with
// the fallback, silently, to the login.
TEST(SplashUITest, AnUnansweredRequestTimesOutIntoTheFallback) {
    Boot boot;
    boot.peer.SetNoAnswer(true);
    Platform::RemoteConfig::SetTimeout(0.5);
    Platform::LogCapture log;
    boot.Start();
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return boot.Splash() != nullptr; }));
    const double woke = Platform::Time::timeAsDouble();
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return log.Contains("fallback!"); }));
    EXPECT_NEAR(Platform::Time::timeAsDouble() - woke, 0.5, 2 * TestSupport::kFrame);
    ASSERT_TRUE(boot.UntilLogin());
    EXPECT_TRUE(boot.Splash() == nullptr);
    EXPECT_EQ(boot.Version(), Fallback().version);
    EXPECT_FALSE(boot.AlertUp());
}

// With nothing newer in the catalogs no update is asked for: the check, then the managers, 1 s, the exit
// tweens, the transition, the version label and "login2" without fade. The managers start once.
TEST(SplashUITest, ZeroCatalogsGoStraightToTheLogin) {
    Boot boot;
    boot.peer.SetValues("production", {{"assetBundles", kBundles}});
    Boot::CacheCatalog("catalog", kEmptyCatalog);
    Platform::LogCapture log;
    boot.Start();
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return log.Contains("catalog check done! "); }));
    SplashUI* splash = boot.Splash();
    ASSERT_NE(splash, nullptr);
    ASSERT_EQ(splash->exitTweens.size(), 1u);
    EXPECT_FALSE(splash->exitTweens[0]->IsPlaying());
    const double checked = Platform::Time::timeAsDouble();

    ASSERT_TRUE(TestSupport::FramesUntil([&] {
        SplashUI* s = boot.Splash();
        return !s || s->exitTweens[0]->IsPlaying();
    }));
    const double exitAt = Platform::Time::timeAsDouble() - checked;
    EXPECT_TRUE(boot.Version().empty());
    ASSERT_TRUE(boot.UntilLogin());
    const double loginAt = Platform::Time::timeAsDouble() - checked;
    // Init loads the overlay over a few frames, then 1 s; then the 0.5 s transition.
    EXPECT_GE(exitAt, 1.0);
    EXPECT_LT(exitAt, 1.0 + 10 * TestSupport::kFrame);
    EXPECT_NEAR(loginAt - exitAt, 0.5, 3 * TestSupport::kFrame);
    EXPECT_EQ(boot.Version(), "v1.4.0.and-b.140.False.Dev");

    const auto lines = log.Texts(LogLevel::Info);
    auto at = [&](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) - lines.begin();
    };
    EXPECT_LT(at("Checking for update..."), at("found 0 updated catalogues"));
    EXPECT_LT(at("found 0 updated catalogues"), at("catalog check done! "));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Checking for update..."), 1);
    EXPECT_EQ(Boot::LoadedCount("Notification"), 1);
    EXPECT_FALSE(boot.AlertUp());
    // Only the hash was asked for.
    EXPECT_EQ(boot.content.Requests(), std::vector<std::string>{"/and-b/140/catalog.hash"});
}

// The catalog check against the content server: a failed check ends in the quit alert and nothing else;
// otherwise exactly the catalogs whose remote hash differs from the cached one are fetched, and a failed
// update is only a warning on the way to the login.
TEST(SplashUITest, CatalogCheckAndUpdateAgainstTheServer) {
    const std::string stale = R"({"entries":[{"address":"Old/thing","kind":"text","file":"old.json",)"
                              R"("size":2,"sha256":")" +
                              TestPeers::ContentPeer::HashOf("{}") + R"("}]})";
    struct Case {
        std::string name;
        std::vector<std::string> catalogs;             // what the client checks
        std::map<std::string, std::string> cached;     // left by an earlier start
        std::map<std::string, ContentFault> faults;    // by file
        std::map<std::string, std::string> published;  // catalogs that differ from the empty one
        bool quits;
        std::string found;                 // "found N updated catalogues"
        std::vector<std::string> fetched;  // catalog texts asked for
        std::string warning;
    };
    const std::vector<Case> cases{
        {"the check fails", {"catalog"}, {}, {{"catalog.hash", {.Status = 503}}}, {}, true, "", {}, ""},
        {"one of two cannot be checked",
         {"catalog", "extra"},
         {},
         {{"extra.hash", {.Status = 404}}},
         {},
         true,
         "",
         {},
         ""},
        {"nothing newer",
         {"catalog"},
         {{"catalog", kEmptyCatalog}},
         {},
         {},
         false,
         "found 0 updated catalogues",
         {},
         ""},
        {"a first start fetches both",
         {"catalog", "extra"},
         {},
         {},
         {},
         false,
         "found 2 updated catalogues",
         {"catalog.json", "extra.json"},
         ""},
        {"only the one that changed",
         {"catalog", "extra"},
         {{"catalog", kEmptyCatalog}, {"extra", kEmptyCatalog}},
         {},
         {{"extra", stale}},
         false,
         "found 1 updated catalogues",
         {"extra.json"},
         ""},
        {"an update that does not match its hash",
         {"catalog"},
         {{"catalog", stale}},
         {{"catalog.json", {.WrongBytes = true}}},
         {},
         false,
         "found 1 updated catalogues",
         {"catalog.json"},
         "catalog update failed"},
        {"an update that is no catalog",
         {"catalog"},
         {{"catalog", stale}},
         {},
         {{"catalog", "not a catalog"}},
         false,
         "found 1 updated catalogues",
         {"catalog.json"},
         "catalog update failed"},
        // A first start has no catalog to go on with when its update fails.
        {"a first start whose update does not match its hash",
         {"catalog"},
         {},
         {{"catalog.json", {.WrongBytes = true}}},
         {},
         true,
         "found 1 updated catalogues",
         {"catalog.json"},
         "no content catalog 'catalog' to go on with"},
        {"a first start whose update stalls",
         {"catalog"},
         {},
         {{"catalog.json", {.StallAfter = 5}}},
         {},
         true,
         "found 1 updated catalogues",
         {"catalog.json"},
         "no content catalog 'catalog' to go on with"},
        {"a first start with one of two catalogs",
         {"catalog", "extra"},
         {},
         {{"extra.json", {.Status = 500}}},
         {},
         true,
         "found 2 updated catalogues",
         {"catalog.json", "extra.json"},
         "no content catalog 'extra' to go on with"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::LogCapture log;
        Boot boot;
        Platform::Net::NetSettings::Current().HttpStallTimeout = std::chrono::milliseconds(300);
        boot.peer.SetValues("production", {{"assetBundles", kBundles}});
        Platform::ContentDelivery::SetCatalogNames(c.catalogs);
        for (const auto& name : c.catalogs)
            boot.content.SetCatalog("and-b", "140", name, kEmptyCatalog);
        for (const auto& [name, text] : c.published)
            boot.content.SetCatalog("and-b", "140", name, text);
        for (const auto& [name, text] : c.cached)
            Boot::CacheCatalog(name, text);
        for (const auto& [file, fault] : c.faults)
            boot.content.SetFault("and-b", "140", file, fault);
        boot.Start();
        ASSERT_TRUE(boot.UntilLoginOrAlert());

        std::vector<std::string> fetched;
        for (const std::string& path : boot.content.Requests())
            if (path.ends_with(".json"))
                fetched.push_back(path.substr(std::string("/and-b/140/").size()));
        std::sort(fetched.begin(), fetched.end());
        EXPECT_EQ(fetched, c.fetched);
        if (c.quits) {
            EXPECT_FALSE(Flow::Loaded("login2"));
            EXPECT_EQ(boot.AlertText(), std::string("Error / ") + SplashUI::QuitMessage);
            if (c.found.empty())
                EXPECT_FALSE(log.Contains("updated catalogues"));
            else
                EXPECT_TRUE(log.Contains(LogLevel::Info, c.found));
            // The check is not tried again, and the alert's one button quits.
            TestSupport::FramesAWhile();
            EXPECT_FALSE(Flow::Loaded("login2"));
            EXPECT_FALSE(Platform::Application::IsQuitRequested());
            boot.ui->AlertOk();
            EXPECT_TRUE(Platform::Application::IsQuitRequested());
        } else {
            EXPECT_TRUE(Flow::Loaded("login2"));
            EXPECT_FALSE(boot.AlertUp());
            EXPECT_TRUE(log.Contains(LogLevel::Info, c.found));
        }
        if (!c.warning.empty()) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        }
        // The managers start once, whichever way the check went.
        EXPECT_EQ(Boot::LoadedCount("Notification"), 1);
        // Each hash once for the check, and once more with each catalog updated.
        for (const auto& name : c.catalogs) {
            const bool updated = std::count(c.fetched.begin(), c.fetched.end(), name + ".json") > 0;
            EXPECT_EQ(boot.content.RequestCount("and-b", "140", name + ".hash"), updated ? 2u : 1u) << name;
        }
    }
}

// The boot's own load path is used only when nothing set one before it (as the content address option
// does); either way the requests name the bucket and badge of the configuration.
TEST(SplashUITest, TheDefaultLoadPathGivesWayToOneSetBefore) {
    for (const bool preset : {true, false}) {
        SCOPED_TRACE(preset ? "set before" : "the default");
        Boot boot;
        const std::string path = boot.content.BaseUrl() + "/{BUCKET}/{BADGE}";
        Harrowlane::Core::UI::SplashSettings::Current().RemoteLoadPath =
            preset ? "http://127.0.0.1:1/{BUCKET}/{BADGE}" : path;
        Platform::ContentDelivery::SetRemoteLoadPath(preset ? path : "");
        boot.peer.SetValues("production", {{"assetBundles", kBundles}});
        boot.Start();
        ASSERT_TRUE(boot.UntilLoginOrAlert());
        EXPECT_TRUE(Flow::Loaded("login2"));
        EXPECT_EQ(Platform::ContentDelivery::RemoteLoadPath(), path);
        EXPECT_EQ(boot.content.RequestCount("and-b", "140", "catalog.json"), 1u);
    }
}

// An asset that names no version of its own stands for the running one: after a failed request its
// badge is the running version's, so the fallback content is still there to be had.
TEST(SplashUITest, AnAssetWithoutAVersionFallsBackToTheRunningOne) {
    const std::string bucket = Harrowlane::Core::UI::SplashSettings{}.FallbackAndroidBucket;
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "version cleared" : "a fresh asset");
        Boot boot;
        *boot.game->appConf = Harrowlane::AppConf{};
        if (cleared)
            boot.game->appConf->appVersion.clear();
        else
            EXPECT_EQ(boot.game->appConf->appVersion, kRunningVersion);
        boot.content.SetCatalog(bucket, "140", "catalog", kEmptyCatalog);
        boot.peer.FailWith(503);
        boot.Start();
        ASSERT_TRUE(boot.UntilLoginOrAlert());
        EXPECT_TRUE(Flow::Loaded("login2"));
        EXPECT_EQ(boot.Version(), "v1.4.0." + bucket + ".140.True.Prod");
        EXPECT_EQ(boot.content.RequestCount(bucket, "140", "catalog.hash"), 2u);
    }
}

}  // namespace
}  // namespace FlowTest
