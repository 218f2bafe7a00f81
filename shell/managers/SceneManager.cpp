/*
 * The load and unload methods only start or build routines; the work is done in the static
 * routines, which hold a shared pointer to the manager and suspend while the engine loads and
 * unloads scenes. Other routines run during those suspensions, so shared state coordinates them: a
 * flag lets one base change through at a time, a ticket table carries the cancelling of delayed
 * overlays, and the overlay table with the set of loads under way turns away duplicates. Base and
 * overlay changes both end up in ActivateBaseScene, which points the engine's active scene at the
 * remembered base.
 */
#include "shell/managers/SceneManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "shell/Shell.h"
#include "shell/data/SceneData.h"
#include "shell/ui/NotificationUI.h"

namespace Harrowlane::Core::Managers {

namespace {

using Data::SceneData;

bool IsLoaded(const std::string& name) {
    const Platform::Scene scene = Platform::SceneManager::GetSceneByName(name);
    return scene.IsValid() && scene.IsLoaded();
}

// LoadOverlayRoutine stores no handle for these two, so whether one is up has to be asked of the
// engine, not of the overlay table.
bool IsBuiltInOverlay(const std::string& name) {
    return name == SceneData::NOTIFICATION || name == SceneData::SETTINGS;
}

// The bar only moves in the last tenth of an operation's reported completion.
float LastTenth(const Platform::AsyncOperationPtr& op) {
    // Up to 0.9 the result is 0, at 0.95 it is about 0.5 and at 1.0 about 1; the clamp catches the
    // negative values below 0.9 and any rounding past 1.
    return std::clamp((op->Progress() - 0.9f) * 10.0f, 0.0f, 1.0f);
}

// Rounds up, so a fill of 0.125 shows as 13% and a small fill above 0 as at least 1%.
std::string Percent(float fill) {
    return fmt::format("{}%", static_cast<int>(std::ceil(100.0f * fill)));
}

}  // namespace

// Unloads nothing; it only resets the bookkeeping. The ticket counter is left running on purpose
// of uniqueness: a delayed load still waiting across this call finds its ticket gone and ends as
// cancelled, and cannot match a newer entry.
void SceneManager::Init() {
    currentBaseSceneInstance = {};
    isLoadingBaseScene = false;
    currentAdditiveSceneInstances.clear();
    loadingOverlays.clear();
    delayedOverlayLoads.clear();
}

void SceneManager::LoadBaseScene(const std::string& sceneName, bool transition, bool loading) {
    Shell::RunOnGame(LoadBaseSceneCR(sceneName, transition, loading));
}

// The name is taken by value and the manager passed as a shared pointer because the routine lives
// on after this call; a reference to the caller's string could dangle after the first suspension.
// shared_from_this needs a manager already held by a std::shared_ptr and throws std::bad_weak_ptr
// otherwise.
Platform::Routine SceneManager::LoadBaseSceneCR(std::string sceneName, bool showTransition,
                                                bool showLoadingHint, BaseSceneResultPtr result) {
    return LoadBaseSceneRoutine(shared_from_this(), std::move(sceneName), showTransition, showLoadingHint,
                                std::move(result));
}

Platform::Routine SceneManager::LoadBaseSceneRoutine(std::shared_ptr<SceneManager> self,
                                                     std::string sceneName, bool showTransition,
                                                     bool showLoadingHint, BaseSceneResultPtr result) {
    // Nothing suspends between the last test of the flag and setting it below, so when several
    // changes wait, one gets through and the others see the flag true again.
    while (self->isLoadingBaseScene) {
        Platform::Log::Warning("Base transition already in process, waiting...");
        co_await Platform::NextFrame{};
    }
    self->isLoadingBaseScene = true;

    if (showTransition) {
        if (auto* ui = Shell::Notifications())
            ui->FadeInTransition();
        co_await Platform::WaitForSeconds(1.0);
    }
    if (showLoadingHint)
        if (auto* ui = Shell::Notifications())
            ui->ShowHintPanel(LoadingHint);

    // At most one start-up screen is unloaded: the first found, in this order.
    for (std::string_view builtIn : {SceneData::SPLASH, SceneData::LOGIN, SceneData::DOWNLOAD}) {
        const std::string name(builtIn);
        if (IsLoaded(name)) {
            auto unload = Platform::SceneManager::UnloadSceneAsync(name);
            co_await unload;
            break;
        }
    }

    SceneInstance& current = self->currentBaseSceneInstance;
    // The name alone does not prove there is a scene to unload: it stays remembered after a login
    // or download screen has replaced the base.
    if (!current.name.empty() && current.scene.IsValid() && current.scene.IsLoaded()) {
        auto unload = Platform::SceneManager::UnloadSceneAsync(current.scene);
        current.handle.reset();
        if (showLoadingHint)
            if (auto* ui = Shell::Notifications())
                ui->ShowLoadingBar();
        // The unload fills the first fifth of the bar: with p at 0.5 the fill is 0.1. The load
        // further down carries on from 0.2.
        while (!unload->IsDone()) {
            const float p = LastTenth(unload);
            Platform::Log::Info("progress: {}", p);
            if (showLoadingHint)
                if (auto* ui = Shell::Notifications())
                    ui->SetLoadingProgress(0.2f * p, Percent(0.2f * p));
            co_await Platform::NextFrame{};
        }
        // Reached only when an old base was unloaded, which adds three seconds to the change.
        // Unused assets are released after that scene is gone, since until then it still uses its
        // own.
        co_await Platform::WaitForSeconds(2.0);
        Platform::SceneManager::UnloadUnusedAssets();
        co_await Platform::WaitForSeconds(1.0);
    }

    bool failed = false;
    std::string error;
    // These two start-up screens are not stored as the current base. The next change removes them
    // by name in the start-up loop above, and the bar does not move while they load.
    if (sceneName == SceneData::LOGIN || sceneName == SceneData::DOWNLOAD) {
        auto load = Platform::SceneManager::LoadSceneAsync(sceneName, Platform::LoadSceneMode::Additive);
        co_await load;
        if (load->HasFailed()) {
            failed = true;
            error = load->Error();
        } else {
            self->ActivateBaseScene();
            Platform::SceneManager::RefreshEnvironmentLighting();
        }
        co_await Platform::WaitForSeconds(1.0);
    } else {
        auto load = Platform::SceneManager::LoadSceneAsync(sceneName, Platform::LoadSceneMode::Additive);
        while (!load->IsDone()) {
            if (showLoadingHint) {
                // With the operation at 0.95, LastTenth gives about 0.5 and the fill is about 0.6;
                // until the operation passes 0.9 the bar stands at 0.2.
                const float fill = 0.2f + 0.8f * LastTenth(load);
                if (auto* ui = Shell::Notifications())
                    ui->SetLoadingProgress(fill, Percent(fill));
            }
            co_await Platform::NextFrame{};
        }
        // A finished operation is not taken as proof of a scene, so the scene is looked up and its
        // validity tested beside the failure flag.
        const Platform::Scene scene = Platform::SceneManager::GetSceneByName(sceneName);
        if (load->HasFailed() || !scene.IsValid()) {
            // Nothing is remembered: the next change finds no base scene to unload.
            failed = true;
            error = load->HasFailed() ? load->Error() : "no scene came up";
            self->currentBaseSceneInstance = {};
        } else {
            // Has to be stored before ActivateBaseScene, which works from the remembered instance
            // and would otherwise still see the old one.
            self->currentBaseSceneInstance = {sceneName, scene, load};
            self->ActivateBaseScene();
            Platform::SceneManager::RefreshEnvironmentLighting();
            if (showLoadingHint) {
                if (auto* ui = Shell::Notifications())
                    ui->SetLoadingProgress(1.0f, "100%");
                co_await Platform::WaitForSeconds(0.5);
            }
        }
        co_await Platform::WaitForSeconds(1.0);
    }
    if (failed)
        Platform::Log::Error("Base scene {} failed to load: {}", Platform::Log::OneLine(sceneName),
                             Platform::Log::OneLine(error));
    // A caller that awaits the routine finds this filled in on success and failure alike;
    // LoadBaseScene passes no result, so there a failure shows only in the log.
    if (result) {
        result->failed = failed;
        result->error = error;
    }

    if (auto* ui = Shell::Notifications()) {
        if (showLoadingHint)
            ui->CloseLoadingBar();
        ui->CloseHintPanel();
    }
    // Failures above fall through to this line. Leaving the routine earlier would keep the flag
    // true and every later base change waiting.
    self->isLoadingBaseScene = false;

    if (showTransition) {
        if (auto* ui = Shell::Notifications())
            ui->FadeOutTransition();
        co_await Platform::WaitForSeconds(1.0);
    }
}

void SceneManager::LoadOverlayScene(const std::string& sceneName, float delay) {
    Shell::RunOnGame(LoadOverlaySceneCR(sceneName, delay));
}

Platform::Routine SceneManager::LoadOverlaySceneCR(std::string sceneName, float delay) {
    return LoadOverlayRoutine(shared_from_this(), std::move(sceneName), delay);
}

Platform::Routine SceneManager::LoadOverlayRoutine(std::shared_ptr<SceneManager> self, std::string sceneName,
                                                   float delay) {
    if (delay > 0) {
        // The ticket, not the name, identifies a waiting load, so two delayed requests for the
        // same overlay are separate entries.
        const std::uint64_t ticket = ++self->nextDelayedTicket;
        self->delayedOverlayLoads.emplace(ticket, sceneName);
        co_await Platform::WaitForSeconds(delay);
        // Nothing is erased when the table was emptied during the wait. If ticket 1 is cancelled
        // and the same overlay is then requested as ticket 2, the first routine ends here and the
        // second still loads.
        if (self->delayedOverlayLoads.erase(ticket) == 0) {
            Platform::Log::Info("Delayed load of overlay {} was cancelled",
                                Platform::Log::OneLine(sceneName));
            co_return;
        }
    }

    // A second request while the overlay is up or on its way (two quick taps) would stack a copy.
    if (self->loadingOverlays.contains(sceneName) ||
        self->currentAdditiveSceneInstances.contains(sceneName) ||
        (IsBuiltInOverlay(sceneName) && IsLoaded(sceneName))) {
        Platform::Log::Info("Overlay {} already loaded or loading, ignored",
                            Platform::Log::OneLine(sceneName));
        co_return;
    }
    // Entered before the load's first suspension, so a second request arriving meanwhile is turned
    // away by the test above.
    self->loadingOverlays.insert(sceneName);
    // The destructor takes the name out again on each way out, failure included; a name left
    // behind would block that overlay until the next Init.
    struct Loading {
        SceneManager& manager;
        const std::string& name;
        ~Loading() { manager.loadingOverlays.erase(name); }
    } loading{*self, sceneName};

    auto load = Platform::SceneManager::LoadSceneAsync(sceneName, Platform::LoadSceneMode::Additive);
    co_await load;
    if (load->HasFailed()) {
        Platform::Log::Error("Overlay {} failed to load: {}", Platform::Log::OneLine(sceneName),
                             Platform::Log::OneLine(load->Error()));
        co_return;
    }
    // Stored while the name is still in loadingOverlays, so there is no gap in which a repeated
    // request could pass both tests.
    if (!IsBuiltInOverlay(sceneName))
        self->currentAdditiveSceneInstances[sceneName] = load;
    self->ActivateBaseScene();
    self->LogActiveScene();
}

// Only the entries go. The waiting routines are not stopped; each finds its ticket missing when
// its delay runs out.
void SceneManager::CancelDelayedOverlayLoads() {
    if (delayedOverlayLoads.empty())
        return;
    Platform::Log::Info("Cancelling {} delayed overlay load(s)", delayedOverlayLoads.size());
    delayedOverlayLoads.clear();
}

// Searches the values because the table is keyed by ticket. An overlay past its delay is no longer
// found, even while it is still loading.
bool SceneManager::HasDelayedOverlayLoad(const std::string& sceneName) const {
    return std::any_of(delayedOverlayLoads.begin(), delayedOverlayLoads.end(),
                       [&](const auto& entry) { return entry.second == sceneName; });
}

void SceneManager::UnLoadOverlayScene(const std::string& sceneName, float /*delay*/) {
    Shell::RunOnGame(UnLoadOverlaySceneCR(sceneName, 0));
}

Platform::Routine SceneManager::UnLoadOverlaySceneCR(std::string sceneName, float delay) {
    return UnLoadOverlayRoutine(shared_from_this(), std::move(sceneName), delay);
}

Platform::Routine SceneManager::UnLoadOverlayRoutine(std::shared_ptr<SceneManager> self,
                                                     std::string sceneName, float delay) {
    if (delay > 0)
        co_await Platform::WaitForSeconds(delay);

    // Settings has no entry in the overlay table, so it must be handled before the lookup. The
    // notification overlay has no such branch: it ends at the missing-key warning and stays up.
    if (sceneName == SceneData::SETTINGS && IsLoaded(sceneName)) {
        auto unload = Platform::SceneManager::UnloadSceneAsync(sceneName);
        co_await unload;
        co_return;
    }
    auto entry = self->currentAdditiveSceneInstances.find(sceneName);
    if (entry == self->currentAdditiveSceneInstances.end()) {
        Platform::Log::Warning("does not contain key {}", Platform::Log::OneLine(sceneName));
        co_return;
    }
    if (!IsLoaded(sceneName)) {
        Platform::Log::Warning("scene not loaded to unload {}", Platform::Log::OneLine(sceneName));
        co_return;
    }
    auto unload = Platform::SceneManager::UnloadSceneAsync(sceneName);
    co_await unload;
    // Erased by name, not through the iterator, because other routines may have changed the table
    // during the wait. Until this point the entry makes a new load of the same overlay be ignored.
    self->currentAdditiveSceneInstances.erase(sceneName);
    self->ActivateBaseScene();
    self->LogActiveScene();
}

// After a failed remote load the remembered name is empty, so this logs and leaves the engine's
// active scene as it is.
void SceneManager::ActivateBaseScene() {
    const SceneInstance& current = currentBaseSceneInstance;
    if (!current.name.empty() && current.scene.IsValid() && current.scene.IsLoaded()) {
        Platform::SceneManager::SetActiveScene(current.scene);
        return;
    }
    Platform::Log::Info("Base scene {} not active skipping activation", Platform::Log::OneLine(current.name));
}

void SceneManager::LogActiveScene() const {
    Platform::Log::Info("Active Scene : {}",
                        Platform::Log::OneLine(Platform::SceneManager::GetActiveScene().Name()));
}

}  // namespace Harrowlane::Core::Managers
