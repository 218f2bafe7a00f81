#include "shell/startup/SplashUI.h"

#include <algorithm>
#include <utility>

#include "backend/net/Server.h"
#include "platform/content/ContentDelivery.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "shell/Shell.h"
#include "shell/data/AppConf.h"
#include "shell/data/ContentPathVars.h"
#include "shell/data/SceneData.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/startup/SplashSettings.h"
#include "shell/ui/NotificationUI.h"
#include "shell/ui/ScreenBuild.h"

namespace Harrowlane::Core::UI {

namespace {

using Platform::Log;
namespace RemoteConfig = Platform::RemoteConfig;
using Managers::GameManager;

template <class E>
E FallbackEntry(const std::string& bucket, const std::string& badge) {
    E entry;
    entry.id = bucket;
    entry.badge = badge;
    return entry;
}

}  // namespace

void SplashUI::Awake() {
    // The boot screen is where the game manager comes into being: the one lookup that creates.
    GameManager* game = GameManager::Instance();
    appConf = game ? game->appConf : nullptr;
    if (!appConf) {
        Log::Warning("Splash Ui app conf is null Loaction 0");
        Log::Warning("Splash Ui GameManager app conf is null Loaction 0");
    }

    const SplashSettings& settings = SplashSettings::Current();
    const bool editor = Platform::Application::isEditor();
    const bool staging = editor && appConf && appConf->Environment == AppEnvironment::Stage;
    RemoteConfig::SetEnvironment(staging ? settings.StagingEnvironmentId : settings.ProductionEnvironmentId);

    configured_ = RemoteConfig::OnFetchCompleted().Subscribe(
        [this](RemoteConfig::FetchStatus status) { SetConfigs(status); });
    const std::string version = editor && appConf ? appConf->appVersion : Platform::Application::version();
    RemoteConfig::Fetch({{"deviceId", Platform::Application::deviceUniqueIdentifier()}}, {{"env", version}});

    entryTweens = ScreenBuild::Tweens(GetGameObject(), "OnEnter");
    exitTweens = ScreenBuild::Tweens(GetGameObject(), "OnExit");
}

void SplashUI::Start() {
    ScreenBuild::RestartAll(entryTweens);
}

void SplashUI::SetConfigs(RemoteConfig::FetchStatus status) {
    // The boot asks once; a later fetch by anyone else is not this screen's answer.
    configured_.Reset();
    if (!appConf) {
        // Nothing to fill in: carry on with a blank configuration rather than stop at the splash.
        Log::Warning("Splash Ui app conf is null Location 1");
        appConf = std::make_shared<AppConf>();
    }
    AppConf& conf = *appConf;

    if (status != RemoteConfig::FetchStatus::Success) {
        Log::Info("failed to request remote config, fallback!");
        ApplyFallback();
    } else {
        Log::Info("setting remote configs");
        // Read into a copy: a fallback after all starts again from the asset's own values.
        AppConf read = conf;
        read.accountSettings.TitleId = RemoteConfig::GetString(SplashSettings::Current().TitleIdKey, "");
        read.debugConsole = RemoteConfig::GetBool("debugConsole", false);
        const std::string unusable = ReadAssetBundles(read);
        read.ServerURL = RemoteConfig::GetString("serverUrl", "");
        read.cloudHost = RemoteConfig::GetString("cloudHost", "");
        read.appVersion = Platform::Application::version();
        if (unusable.empty()) {
            conf = std::move(read);
        } else {
            // The request itself succeeded: say what was wrong with its answer, not that it failed.
            Log::Warning(
                "remote config fetched, but it gives no usable content bucket ({}); using the "
                "built-in one, fallback!",
                unusable);
            ApplyFallback();
        }
    }

    if (!Platform::Application::isEditor()) {
        const std::string environment =
            fallback ? std::string("production") : RemoteConfig::GetString("environment", "");
        if (environment == "production")
            conf.Environment = AppEnvironment::Prod;
        else if (environment == "staging")
            conf.Environment = AppEnvironment::Stage;
    }

    const auto& windows = conf.assetBundles.windows;
    Log::Info("assetBundles {} appVersion: {}", windows ? Log::OneLine(windows->id) : std::string("none"),
              Platform::Application::version());

    Backend::Server::Setup(conf.ForServer());
    CheckForUpdates();
}

void SplashUI::ApplyFallback() {
    fallback = true;
    AppConf& conf = *appConf;
    const SplashSettings& settings = SplashSettings::Current();
    // An asset without a version of its own stands for the running one: an empty badge names no release.
    std::string badge = conf.appVersion.empty() ? Platform::Application::version() : conf.appVersion;
    std::erase(badge, '.');
    conf.accountSettings.TitleId = settings.FallbackTitleId;
    conf.debugConsole = false;
    conf.assetBundles = {};
    conf.assetBundles.ios = FallbackEntry<AssetBundlesInfo::Ios>(settings.FallbackIosBucket, badge);
    conf.assetBundles.android =
        FallbackEntry<AssetBundlesInfo::Android>(settings.FallbackAndroidBucket, badge);
    conf.assetBundles.windows =
        FallbackEntry<AssetBundlesInfo::Windows>(settings.FallbackWindowsBucket, badge);
    conf.assetBundles.osx = FallbackEntry<AssetBundlesInfo::Osx>(settings.FallbackOsxBucket, badge);
    conf.Environment = AppEnvironment::Prod;
    conf.appVersion = Platform::Application::version();
    conf.cloudHost = settings.FallbackCloudHost;
}

std::string SplashUI::ReadAssetBundles(AppConf& conf) {
    std::string error;
    auto info = AssetBundlesInfo::FromJson(RemoteConfig::GetJsonText("assetBundles", "{}"), &error);
    if (!info)
        return "assetBundles: " + Log::OneLine(error);
    conf.assetBundles = std::move(*info);
    const auto& android = conf.assetBundles.android;
    if (!android)
        return "no android entry";
    if (!ContentPathVars::IsPathSegment(android->id))
        return "the android bucket is not a single path segment";
    if (!ContentPathVars::IsPathSegment(android->badge))
        return "the android badge is not a single path segment";
    return {};
}

void SplashUI::CheckForUpdates() {
    const auto& android = appConf ? appConf->assetBundles.android : std::nullopt;
    ContentPathVars::BUCKET() = android ? android->id : std::string();
    ContentPathVars::BADGE() = android ? android->badge : std::string();
    // Every remote request reads the variables as they are then; one that is no safe segment fails it.
    Platform::ContentDelivery::SetPathVariables(&ContentPathVars::Variable);
    if (Platform::ContentDelivery::RemoteLoadPath().empty())
        Platform::ContentDelivery::SetRemoteLoadPath(SplashSettings::Current().RemoteLoadPath);
    StartCoroutine(UpdateCatalogs());
}

Platform::Routine SplashUI::UpdateCatalogs() {
    Log::Info("Checking for update...");
    co_await Platform::ContentDelivery::Initialise();
    Log::Info("content delivery initialised");
    co_await Platform::WaitForSeconds(1.0);

    Platform::CatalogCheckPtr check = Platform::ContentDelivery::CheckCatalogs();
    co_await check;
    if (check->HasFailed()) {
        Log::Warning("catalog check failed: {}", Log::OneLine(check->Error()));
        StartCoroutine(QuitGameOnFail());
        co_return;
    }
    const std::vector<std::string> names = check->Names();
    Log::Info("found {} updated catalogues", names.size());
    if (!names.empty()) {
        Platform::AsyncOperationPtr update = Platform::ContentDelivery::UpdateCatalogs(names);
        co_await update;
        // The boot goes on with the catalogs it has; the next start tries again.
        if (update->HasFailed())
            Log::Warning("catalog update failed: {}", Log::OneLine(update->Error()));
    }
    // A first start whose update failed has no catalog at all: past the login nothing could be found, so
    // it ends here, as a failed check does, rather than on a blank screen.
    if (const std::vector<std::string> missing = Platform::ContentDelivery::MissingCatalogs();
        !missing.empty()) {
        Log::Warning("no content catalog '{}' to go on with: none cached and none fetched", missing.front());
        StartCoroutine(QuitGameOnFail());
        co_return;
    }
    Log::Info("catalog check done! ");
    StartCoroutine(GoToLoginScreenCR());
}

Platform::Routine SplashUI::GoToLoginScreenCR() {
    if (GameManager* game = GameManager::Instance())
        co_await game->Init();
    co_await Platform::WaitForSeconds(1.0);
    ScreenBuild::RestartAll(exitTweens);
    co_await Platform::WaitForSeconds(Shell::TransitionSeconds());
    if (::NotificationUI* ui = Shell::Notifications())
        ui->SetVersion(VersionLabel());
    if (Managers::SceneManager* scenes = Shell::Scenes())
        scenes->LoadBaseScene(std::string(Data::SceneData::LOGIN), false, false);
}

Platform::Routine SplashUI::QuitGameOnFail() {
    // The alert lives on the notification overlay, which the managers' start-up loads.
    if (GameManager* game = GameManager::Instance())
        co_await game->Init();
    co_await Platform::WaitForSeconds(1.0);
    if (::NotificationUI* ui = Shell::Notifications())
        ui->ShowAlertPanel(std::string("Error"), QuitMessage, "Quit Game",
                           [] { Platform::Application::Quit(); });
    else
        Log::Error("the connection error alert cannot show: no notification overlay");
}

std::string SplashUI::VersionLabel() const {
    const std::optional<AssetBundlesInfo::Android> android =
        appConf ? appConf->assetBundles.android : std::nullopt;
    return fmt::format("v{}.{}.{}.{}.{}", appConf ? appConf->appVersion : std::string(),
                       android ? android->id : std::string(), android ? android->badge : std::string(),
                       fallback ? "True" : "False",
                       AppEnvironmentName(appConf ? appConf->Environment : AppEnvironment::Dev));
}

}  // namespace Harrowlane::Core::UI
