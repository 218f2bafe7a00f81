#pragma once
// The one game component that lives for the whole run and holds the shell's manager assets. The boot
// screen creates it (Instance); everything else only looks it up (Find, or the accessors of
// shell/Shell.h), so no lookup during shutdown brings a new one about. It is kept across scene loads; the
// managers are shared objects, not scene objects, so their state outlives every scene.
//
// When it wakes it installs itself as the data store's listener, so the store hands quest and
// season-pass changes to the quest and season managers (whichever ones the members hold at that moment)
// before it raises its own events. It lives until the application ends (the engine's shutdown), which
// it logs as "OnApplicationQuit".
//
// The flow: Init at boot, StartGame after the login, StartBattle / EndBattle around a battle,
// LoadGameLevel on a room change, EndGame (or ExitGame, the player's own) at the end. A lost connection
// during a game ends it and, 3 s later, shows an alert unless the player had left by themselves; so does
// a scene of the game that does not come up, with an alert naming it. Either ends the game once: the
// first to come is the end, and its alert the one shown. The disconnection handler is one subscription,
// made again by every StartGame and given up when the connection drops or a scene fails (the socket
// that the next screen then closes was not lost).
#include <memory>
#include <string>
#include <string_view>

#include "backend/net/DataStoreListener.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Harrowlane {
struct AppConf;
}

namespace Harrowlane::Core::Managers {

// The manager assets: whoever uses one includes its header.
class AudioManager;
class InteractionManger;
class PlayerControllerControl;
class QuestManager;
class SceneManager;
class SeasonManager;
class ServerManager;
class SettingsManager;
class UIManager;
class WorldManager;

class GameManager : public Platform::Component, private Backend::DataStoreListener {
public:
    // The object template that carries a filled-in GameManager, when one is registered.
    static constexpr std::string_view TemplateAddress = "Core/GameManager";
    static constexpr std::string_view ObjectName = "Game Manager";

    GameManager();
    ~GameManager() override;

    // The one GameManager of the run: the remembered one while its object exists, else a loaded one,
    // else a new one (from the template when it is registered) kept across scene loads. Only the boot
    // screen calls it; everything else looks up with Find (or through shell/Shell.h).
    static GameManager* Instance();
    // The remembered manager while its object exists, else a loaded one, else none. Changes nothing:
    // safe in any notification, shutdown included. A manager whose destroy was asked this frame is
    // still found until the end of the frame, as every object is.
    static GameManager* Find();

    // Manager assets, one of each. A template may replace them before the object wakes.
    std::shared_ptr<Managers::SettingsManager> SettingsManager;
    std::shared_ptr<Managers::ServerManager> ServerManager;  // the empty slot, not Backend::ServerManager
    std::shared_ptr<Managers::WorldManager> WorldManager;
    std::shared_ptr<Managers::QuestManager> QuestManager;
    std::shared_ptr<Managers::AudioManager> AudioManager;
    std::shared_ptr<Managers::SeasonManager> SeasonManager;
    // The client's scene layout, not Platform::SceneManager.
    std::shared_ptr<Managers::SceneManager> SceneManager;
    std::shared_ptr<Managers::UIManager> UIManager;
    std::shared_ptr<Managers::InteractionManger> InteractionManger;

    // The debug console's object, shown when the configuration asks for it ("debugConsole" of the
    // remote configuration). A manager that Instance makes gets a Platform::DebugConsole here unless its
    // template gave one.
    Platform::Ref<Platform::GameObject> debugConsole;
    // Required; a manager without one warns at Init and goes on without it.
    std::shared_ptr<AppConf> appConf;

    bool HasGameStarted() const { return hasGameStarted; }
    bool HasExited() const { return hasExited; }

    // The locally controlled avatar, or none (cached while its object exists).
    PlayerControllerControl* PlayerController();
    void SetPlayerController(PlayerControllerControl* controller);
    void SetPlayerMovementEnable(bool enable);

    // Boot: the managers, in order; the boot screen runs it and waits.
    Platform::Routine Init();
    // The game's sound banks, not waited for.
    void InitAudio();
    void StartGame();
    void ExitGame();
    void EndGame();
    void StartBattle();
    void EndBattle();
    void LoadGameLevel(const std::string& levelName);
    void OnLoadGameLevel() {}

    // A scene of the running game did not come up: the game ends as after a lost connection, and an
    // alert names the scene.
    void OnSceneLoadFailed(const std::string& sceneName);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnDisconnected();
    static Platform::Routine InitRoutine(GameManager& self);
    static Platform::Routine EndAndAlert(GameManager& self, std::string message);

    bool hasGameStarted = false;
    bool hasExited = false;
    bool isCopy = false;  // a second manager, removing itself on waking
    Platform::Ref<Platform::Component> playerController;
    Platform::Subscription disconnection;
    Platform::RoutineHandle gameEnd;  // the world UI's end of the last game
    Platform::RoutineHandle ending;   // a lost connection or failed scene ending the game, then its alert

    void OnPlayerQuestsData(const QuestList& quests) override;
    void OnQuestUpdate(const std::shared_ptr<Backend::Gloamkin::Data::QuestData>& quest) override;
    void OnSeasonPassData(const std::shared_ptr<Backend::Gloamkin::Data::SeasonPassData>& pass) override;
};

}  // namespace Harrowlane::Core::Managers
