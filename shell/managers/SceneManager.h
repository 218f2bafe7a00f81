#pragma once
// The client's scene layout: exactly one base scene at a time (a start-up screen, the main menu, a room
// or the battle) and any number of named overlays on top of it ("Notification", "ingame", the menu
// screens). It replaces the base scene behind an optional fade and loading bar, loads and unloads overlays
// by name, and keeps the remote base scene the active one.
//
// Not the engine's scene manager: that one is Platform::SceneManager (platform/engine), which loads and
// unloads single scenes; this one lives in Harrowlane::Core::Managers, is a manager asset held by the
// game manager, and decides which scenes make up the screen. Code names the namespace to tell them apart.
//
//   co_await scenes->LoadBaseSceneCR("mainmenu", true, true, result);   // in a routine on GameManager
//   if (result->failed) ...                                              // nothing shows that scene
//
// Every routine runs on the game manager, so a change survives the scenes it replaces. Base-scene changes
// never overlap: a second one waits, frame by frame, for the first to end. A failed remote load is not
// taken for a scene: a failed overlay stores nothing (a later load tries again); a failed base scene
// still finishes the change (bar, hint, fade back), logs an error and reports to its caller.
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"

namespace Harrowlane::Core::Managers {

class SceneManager : public std::enable_shared_from_this<SceneManager> {
public:
    // What a base-scene change reports to the routine that waited for it.
    struct BaseSceneResult {
        bool failed = false;
        std::string error;
    };
    using BaseSceneResultPtr = std::shared_ptr<BaseSceneResult>;

    static constexpr const char* LoadingHint = "Loading...";

    SceneManager() = default;
    virtual ~SceneManager() = default;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Forgets the remembered base scene, clears the change flag and starts an empty overlay table.
    void Init();

    // Starts LoadBaseSceneCR on the game manager and returns at once.
    void LoadBaseScene(const std::string& sceneName, bool transition, bool loading);
    // The base-scene change: fade out (showTransition), hint and bar (showLoadingHint), the old base
    // scene unloaded, the new one loaded and made active, then back. result, when given, says whether
    // the new scene came up.
    Platform::Routine LoadBaseSceneCR(std::string sceneName, bool showTransition, bool showLoadingHint,
                                      BaseSceneResultPtr result = nullptr);

    // Starts LoadOverlaySceneCR on the game manager.
    void LoadOverlayScene(const std::string& sceneName, float delay);
    // Waits delay seconds (when above 0), then loads the overlay. An overlay that is loaded or loading
    // already is left alone with a log line (two quick taps load it once). While it waits, the load is
    // kept as a delayed overlay load, which CancelDelayedOverlayLoads drops.
    Platform::Routine LoadOverlaySceneCR(std::string sceneName, float delay);
    // Drops every delayed overlay load still waiting: when its wait ends it loads nothing (logged). The UI
    // manager calls it when the world UI goes, so a screen asked for just before does not land after.
    // Loads already past their wait go on.
    void CancelDelayedOverlayLoads();
    // Whether a delayed load of that overlay (or of any, without a name) is still waiting.
    bool HasDelayedOverlayLoad(const std::string& sceneName) const;
    bool HasDelayedOverlayLoads() const { return !delayedOverlayLoads.empty(); }

    // Starts UnLoadOverlaySceneCR(sceneName, 0): the unload starts at once whatever delay says.
    void UnLoadOverlayScene(const std::string& sceneName, float delay);
    Platform::Routine UnLoadOverlaySceneCR(std::string sceneName, float delay);

    // Makes the remembered remote base scene active when it is loaded; otherwise only logs.
    void ActivateBaseScene();

    bool IsLoadingBaseScene() const { return isLoadingBaseScene; }
    // The remote base scene loaded last (kept after it was unloaded), or an invalid scene.
    Platform::Scene CurrentBaseScene() const { return currentBaseSceneInstance.scene; }
    // Whether the overlay table holds a handle under that name.
    bool HasOverlay(const std::string& sceneName) const {
        return currentAdditiveSceneInstances.contains(sceneName);
    }

private:
    struct SceneInstance {
        std::string name;
        Platform::Scene scene;
        Platform::AsyncOperationPtr handle;
    };

    static Platform::Routine LoadBaseSceneRoutine(std::shared_ptr<SceneManager> self, std::string sceneName,
                                                  bool showTransition, bool showLoadingHint,
                                                  BaseSceneResultPtr result);
    static Platform::Routine LoadOverlayRoutine(std::shared_ptr<SceneManager> self, std::string sceneName,
                                                float delay);
    static Platform::Routine UnLoadOverlayRoutine(std::shared_ptr<SceneManager> self, std::string sceneName,
                                                  float delay);
    void LogActiveScene() const;

    SceneInstance currentBaseSceneInstance;
    bool isLoadingBaseScene = false;
    // Remote overlays by name, one handle each.
    std::map<std::string, Platform::AsyncOperationPtr> currentAdditiveSceneInstances;
    // Overlays whose load has started and not yet ended (built-in ones included).
    std::set<std::string> loadingOverlays;
    // Delayed overlay loads still in their wait, by ticket.
    std::map<std::uint64_t, std::string> delayedOverlayLoads;
    std::uint64_t nextDelayedTicket = 0;
};

}  // namespace Harrowlane::Core::Managers
