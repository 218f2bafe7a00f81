/*
 * Runs the download screen as a chain of coroutines, each starting the next only when its own step
 * allows it. DownloadAllUpdates fetches the default label, DownloadPlatformUpdates the platform
 * label, and GoToMainMenuScreenCR plays the exit and changes the scene. Both downloads go through
 * DownloadLabel, which draws progress every frame and reports success through a shared flag. A
 * failure ends the chain with an alert.
 */
#include "shell/startup/DownloadUI.h"

#include <utility>

#include <fmt/format.h>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "shell/Shell.h"
#include "shell/data/ContentPathVars.h"
#include "shell/data/SceneData.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/ui/NotificationUI.h"
#include "shell/ui/NumberText.h"
#include "shell/ui/ScreenBuild.h"

namespace Harrowlane::Core::UI {

namespace {

using Managers::GameManager;
using Platform::Log;

constexpr std::int64_t kMebibyte = 1048576;

void ShowFailure(const Platform::ContentDownload& download) {
    Log::Warning("content download failed: {}", Log::OneLine(download.Error()));
    if (::NotificationUI* ui = Shell::Notifications())
        ui->ShowAlertPanel(std::string("Error"), DownloadUI::FailedMessage, "Quit Game",
                           [] { Platform::Application::Quit(); });
    else
        Log::Error("the download failure alert cannot show: no notification overlay");
}

}  // namespace

// Amounts under 1048576 bytes read as 0MB, so a download of 500000 bytes shows "0MB/0MB" from
// start to end.
std::string DownloadUI::ProgressText(std::string_view prefix, std::int64_t downloadedBytes,
                                     std::int64_t totalBytes) {
    // Integer division rounds toward zero, as the label wants.
    return fmt::format("{}{}MB/{}MB", prefix, downloadedBytes / kMebibyte, totalBytes / kMebibyte);
}

std::string DownloadUI::PercentageText(float completedFraction) {
    return NumberText::Fixed(static_cast<double>(completedFraction) * 100.0, 2) + "%";
}

void DownloadUI::Awake() {
    GameManager* game = GameManager::Find();
    appConf = game ? game->appConf : nullptr;
    // Started before the tweens are collected. The exit tweens are read only after two one-second
    // waits further down the chain, so they are in place by then.
    StartCoroutine(DownloadAllUpdates());
    entryTweens = ScreenBuild::Tweens(GetGameObject(), "OnEnter");
    exitTweens = ScreenBuild::Tweens(GetGameObject(), "OnExit");
}

void DownloadUI::Start() {
    ScreenBuild::RestartAll(entryTweens);
}

void DownloadUI::ShowProgress(std::string_view prefix, const Platform::DownloadStatus& status,
                              std::int64_t totalBytes) {
    // Each widget is checked on its own: a missing one is skipped and the others still update.
    if (auto* label = progressLabel.Get())
        label->SetText(ProgressText(prefix, status.DownloadedBytes, totalBytes));
    if (auto* label = percentageLabel.Get())
        label->SetText(PercentageText(status.CompletedFraction));
    if (auto* bar = fill.Get())
        bar->SetFillAmount(status.CompletedFraction);
}

// The awaited routine gives no value, so the outcome goes into ok. The strings and the shared
// pointer are taken by value, which keeps them alive in the frame across the waits.
Platform::Routine DownloadUI::DownloadLabel(std::string label, std::string prefix, std::shared_ptr<bool> ok) {
    resourceLocations = Platform::Content::Locations(label);
    // The handle stays with this routine until the download has ended.
    Platform::ContentDownloadPtr download = Platform::ContentDelivery::Download(resourceLocations);
    // Read once and used for every later label, so the total shown does not move during the
    // download.
    const std::int64_t totalBytes = download->Status().TotalBytes;
    Log::Info("totalbytes download: {}", totalBytes);
    ShowProgress(prefix, download->Status(), totalBytes);
    co_await Platform::NextFrame{};
    while (!download->IsDone()) {
        ShowProgress(prefix, download->Status(), totalBytes);
        co_await Platform::NextFrame{};
    }
    // A failed download also counts as done and leaves the loop above, so failure has to be told
    // apart here. The flag must be false before returning, or the caller would go on.
    if (download->HasFailed()) {
        ShowFailure(*download);
        *ok = false;
        co_return;
    }
    // The loop ends without drawing the last status, so the final figures are shown here.
    ShowProgress(prefix, download->Status(), totalBytes);
    if (auto* bar = fill.Get())
        bar->SetFillAmount(download->Progress());
    *ok = true;
}

Platform::Routine DownloadUI::DownloadAllUpdates() {
    // Starts as false: the chain continues only if DownloadLabel reaches its last line.
    auto ok = std::make_shared<bool>(false);
    co_await DownloadLabel(defaultLabel, DefaultPrefix, ok);
    if (*ok)
        StartCoroutine(DownloadPlatformUpdates());
}

Platform::Routine DownloadUI::DownloadPlatformUpdates() {
    // Leaves the first label's final figures on screen for a second before percentage and bar go
    // back to zero.
    co_await Platform::WaitForSeconds(1.0);
    if (auto* text = percentageLabel.Get())
        text->SetText("0.00%");
    if (auto* bar = fill.Get())
        bar->SetFillAmount(0.0f);
    auto ok = std::make_shared<bool>(false);
    co_await DownloadLabel(platformLabel, PlatformPrefix, ok);
    if (!*ok)
        co_return;
    // A missing configuration is only logged; the main menu follows all the same.
    if (!appConf)
        Log::Warning("Splash Ui app conf is null Location 3");
    StartCoroutine(GoToMainMenuScreenCR());
}

Platform::Routine DownloadUI::GoToMainMenuScreenCR() {
    if (GameManager* game = GameManager::Find())
        game->InitAudio();
    co_await Platform::WaitForSeconds(1.0);
    ScreenBuild::RestartAll(exitTweens);
    // Gives the exit tweens time to play; changing the scene at once would cut them off.
    co_await Platform::WaitForSeconds(Shell::TransitionSeconds());
    if (Managers::SceneManager* scenes = Shell::Scenes())
        scenes->LoadBaseScene(std::string(Data::SceneData::MAINMENU), false, false);
}

void DownloadUI::CheckForUpdates() {
    platformLabel = "mobile";
    // The conditional yields a temporary optional, and binding it to a const reference keeps it
    // alive to the end of the function. A missing configuration and a missing entry both end as
    // empty strings below.
    const auto& android = appConf ? appConf->assetBundles.android : std::nullopt;
    // Both path variables are written before the routine starts, so they are in place when the
    // catalogs are checked.
    ContentPathVars::BUCKET() = android ? android->id : std::string();
    ContentPathVars::BADGE() = android ? android->badge : std::string();
    StartCoroutine(CatalogsThenDownload());
}

Platform::Routine DownloadUI::CatalogsThenDownload() {
    if (auto* text = progressLabel.Get())
        text->SetText("Checking for update...");
    co_await Platform::ContentDelivery::Initialise();
    Log::Info("content delivery initialised");
    co_await Platform::WaitForSeconds(1.0);
    Platform::CatalogCheckPtr check = Platform::ContentDelivery::CheckCatalogs();
    co_await check;
    // A failed check gives no names: nothing is updated, and the download goes ahead all the same.
    const std::vector<std::string> names = check->HasFailed() ? std::vector<std::string>{} : check->Names();
    Log::Info("found {} updated catalogues", names.size());
    // With no changed catalogs the update is skipped, and the downloads start straight away.
    if (!names.empty()) {
        Platform::AsyncOperationPtr update = Platform::ContentDelivery::UpdateCatalogs(names);
        co_await update;
    }
    Log::Info("catalog check done! ");
    StartCoroutine(DownloadAllUpdates());
}

}  // namespace Harrowlane::Core::UI
