/*
 * Runs remote content operations as routines, so that waiting for the network does not block a
 * frame. Start leads to the main path: ask for the size, download while showing progress, then
 * load the scene. Three public methods each start a routine of their own, independent of that
 * path. The handles of placed templates gather in placed_, which OnDestroy releases.
 */
#include "shell/dev/LoadAssetsFromRemote.h"

#include <fmt/format.h>

#include "platform/content/ContentDelivery.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "shell/ui/NumberText.h"

namespace {

using Harrowlane::Core::UI::NumberText;
using Platform::Log;

constexpr std::int64_t kMebibyte = 1048576;

}  // namespace

std::string LoadAssetsFromRemote::ProgressText(float completedFraction, std::int64_t sizeBytes) {
    // Widened to double because a float carries only about seven digits, too few for large byte
    // counts. Half of 10485760 bytes reads "50% (5/10 MB)"; the total comes from an integer
    // division, which drops any part of a mebibyte.
    const double c = completedFraction;
    return fmt::format("{}% ({}/{} MB)", NumberText::Fixed(c * 100.0, 0),
                       NumberText::Fixed(c * static_cast<double>(sizeBytes) / 1024.0 / 1024.0, 0),
                       sizeBytes / kMebibyte);
}

void LoadAssetsFromRemote::Start() {
    StartCoroutine(ContentRoutine());
}

void LoadAssetsFromRemote::OnDestroy() {
    // The list can also hold handles whose load failed or had not finished, because they are
    // stored before the wait.
    for (auto& handle : placed_)
        if (handle.IsValid())
            handle.Release();
    placed_.clear();
}

Platform::Routine LoadAssetsFromRemote::ContentRoutine() {
    Log::Info("check for content");
    Platform::DownloadSizeQueryPtr query = Platform::ContentDelivery::DownloadSize(ContentLabel);
    co_await query;
    // A failed query counts as zero bytes, so it takes the same early exit below as content that
    // needs no download.
    const std::int64_t size = query->HasFailed() ? 0 : query->Bytes();
    if (query->HasFailed())
        Log::Warning("download size of {} unknown: {}", ContentLabel, Log::OneLine(query->Error()));
    Log::Info("download size byte: {}", size);
    if (size == 0) {
        Log::Info("Game Content already downloaded, therefore error here?!");
        co_await Platform::NextFrame{};
        co_return;
    }

    Platform::ContentDownloadPtr download =
        Platform::ContentDelivery::Download(Platform::Content::Locations(ContentLabel));
    while (!download->IsDone()) {
        const float c = download->Status().CompletedFraction;
        if (auto* bar = progressBar.Get())
            bar->SetValue(c);
        const std::string text = ProgressText(c, size);
        Log::Info(text);
        if (auto* label = progressText.Get())
            label->SetText(text);
        co_await Platform::NextFrame{};
    }
    // The loop above ends on failure as well as on success, so this check has to come before the
    // scene load.
    if (download->HasFailed()) {
        Log::Error("Content Download failed!");
        Log::Warning("content download failed: {}", Log::OneLine(download->Error()));
        co_return;
    }
    Log::Info("Download complete");
    co_await Platform::WaitForSeconds(1.0);
    // Replaces every loaded scene, this one included, which ends this routine with it.
    Platform::SceneManager::LoadSceneAsync(std::string(ContentLabel), Platform::LoadSceneMode::Single);
    co_await Platform::NextFrame{};
}

void LoadAssetsFromRemote::TestGetRemoteContent() {
    StartCoroutine(PlaceRemoteTemplates());
}

Platform::Routine LoadAssetsFromRemote::PlaceRemoteTemplates() {
    for (const Platform::ContentLocation& location : Platform::Content::Locations(RemoteKey)) {
        // A label can cover other kinds of content, and only templates can be instantiated here.
        if (location.Kind != Platform::ContentKind::Template)
            continue;
        Platform::ContentHandle<Platform::TemplateAsset> handle =
            Platform::Content::LoadTemplate(location.Address);
        // Stored before the wait: if the component goes away while the template is still loading,
        // OnDestroy already knows the handle and can release it.
        placed_.push_back(handle);
        co_await handle.Operation();
        if (handle.HasFailed()) {
            Log::Warning("remote template {} did not load: {}", Log::OneLine(location.Address),
                         Log::OneLine(handle.Error()));
            // One template that fails does not stop the others. They load one after another, each
            // waited for before the next is requested.
            continue;
        }
        if (Platform::GameObject* object = Platform::Templates::Instantiate(handle.Result()->Address))
            object->GetTransform().SetPosition({0.0f, 0.0f, -6.0f});
    }
}

void LoadAssetsFromRemote::CheckForCatalogUpdate() {
    StartCoroutine(CatalogUpdateRoutine());
}

Platform::Routine LoadAssetsFromRemote::CatalogUpdateRoutine() {
    Log::Info("Content: check for catalog update");
    Platform::CatalogCheckPtr check = Platform::ContentDelivery::CheckCatalogs();
    co_await check;
    // A failed check and an empty list end the same way, so catalogs are updated only when the
    // check named at least one.
    if (check->HasFailed() || check->Names().empty()) {
        Log::Info("Content: no update found!");
        co_return;
    }
    Log::Info("Content: update catalog...");
    Platform::AsyncOperationPtr update = Platform::ContentDelivery::UpdateCatalogs();
    co_await update;
    Log::Info("Catalog has been Updated");
}

void LoadAssetsFromRemote::ClearCache() {
    StartCoroutine(ClearCacheRoutine());
}

Platform::Routine LoadAssetsFromRemote::ClearCacheRoutine() {
    // Held across the frame; the clearing ends by itself.
    [[maybe_unused]] Platform::AsyncOperationPtr clear = Platform::ContentDelivery::ClearCache(RemoteKey);
    co_await Platform::NextFrame{};
}
