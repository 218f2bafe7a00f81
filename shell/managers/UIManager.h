#pragma once
// The world UI: the parts of the "ingame" overlay (HUD, dialogue box, interactions, quest tracker) and the
// world's challenge prompts. It stands them up and clears them around game start, room changes, battles
// and game end, switches them for dialogue and outgoing challenges, and finds the scene components the
// managers drive.
//
// The world-UI routines (LoadGameUI, UnLoadGameUI, LoadLevelUI, the battle start and end) run one at a
// time, in the order they were started: a game that ends while its start still loads waits for that
// start, so the end always clears what the start stood up. A part that is absent is skipped. When the
// scene a routine waits for does not come up, the routine stops there and the game ends as after a lost
// connection, with an alert naming the scene.
//
// A manager asset held by the game manager; its routines run there. Main thread only.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/engine/Routine.h"

class NotificationUI;

namespace Backend::Gloamkin::Data {
struct ChallengePlayer;
}

namespace Harrowlane::Core::Managers {

class ChallengeUIControl;
class HUDUIControl;
class NpcControl;
class SceneManager;

class UIManager : public std::enable_shared_from_this<UIManager> {
public:
    UIManager() = default;
    virtual ~UIManager() = default;
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    static constexpr float DefaultTransitionSeconds = 0.5f;
    // How long a screen's exit tweens run before its scene changes.
    float ScreenTransitionDuration = DefaultTransitionSeconds;

    // Lookups: the loaded component, or none. The notification overlay's absence logs a warning.
    HUDUIControl* HUDUI() const;
    ChallengeUIControl* ChallengeUI() const;
    ::NotificationUI* NotificationUI() const;
    bool InBattle() const { return inBattle; }
    bool IsUIOverlayed() const { return isUIOverlayed; }

    // Boot: loads the "Notification" overlay.
    Platform::Routine Init();
    // Game start: the room with fade and bar, then "ingame", then the world UI.
    Platform::Routine LoadGameUI(std::string levelName);
    // Game end: the world UI cleared, "ingame" unloaded, then the change to levelName started.
    Platform::Routine UnLoadGameUI(std::string levelName);
    // Room change: the world UI cleared, the room replaced with fade and bar, the world UI again.
    Platform::Routine LoadLevelUI(std::string levelName);
    // Start the battle routines on the game manager.
    void StartBattle();
    void EndBattle();

    void ClearUI();
    void InitUI();
    void EnableHUDUI(bool enable);
    void OverlayUI(bool overlayed) { isUIOverlayed = overlayed; }

    // A character's dialogue: interactions, HUD and movement off, then the dialogue box opens. Without a
    // HUD or a dialogue box nothing happens.
    void StartDialogue(NpcControl& npc);
    void EndDialouge();
    void ShowOutChallenge(std::int32_t playerID, std::int32_t opponentID, float x, float y, float z);
    void CloseOutChallenge();
    // Another player's challenge: the incoming prompt; HUD, interactions and movement stay as they are.
    void ShowInChallenge(const Backend::Gloamkin::Data::ChallengePlayer& msg);
    void OnMapOpen();
    void OnMapClosed();
    void LockMouse(bool /*lockMouse*/) {}
    void ShowPendingQuestEvents() {}

private:
    // Holds the world-UI turn of one routine; gives it to the next when the routine ends or is stopped.
    class Turn {
    public:
        explicit Turn(UIManager& manager) : manager_(manager), ticket_(manager.nextTicket_++) {
            manager_.queue_.push_back(ticket_);
        }
        ~Turn() { std::erase(manager_.queue_, ticket_); }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        bool Mine() const { return manager_.queue_.front() == ticket_; }

    private:
        UIManager& manager_;
        std::uint64_t ticket_;
    };

    // One world-UI change, as its routine runs it once its turn has come: the flags and the world UI
    // first, then the scenes (each waited for, unless it says otherwise), then what stands on them.
    // A base scene or "ingame" overlay that does not come up stops the change there and is reported.
    struct Change {
        void (*atTurn)(UIManager&) = nullptr;  // before any scene changes
        bool unloadIngame = false;             // the "ingame" overlay goes first
        std::string baseScene = {};            // the base scene to change to...
        bool playersRoom = false;              // ...or the player's room as it is when the turn comes
        bool loadingBar = true;                // the change shows the hint and bar (always a fade)
        bool waitForBase = true;               // false: the change is started and left to run
        bool loadIngame = false;               // then the "ingame" overlay
        void (*done)(UIManager&) = nullptr;    // once every scene came up
    };

    static Platform::Routine InitRoutine(std::shared_ptr<UIManager> self);
    static Platform::Routine Run(std::shared_ptr<UIManager> self, Change change);
    static void ResetFlags(UIManager& self);
    static void EnterBattle(UIManager& self);
    static void LeaveBattle(UIManager& self);

    std::shared_ptr<Managers::SceneManager> Scenes() const;
    static void SceneFailed(const std::string& sceneName);
    void SetMovement(bool enable);

    bool inBattle = false;
    bool isUIOverlayed = false;
    std::weak_ptr<Managers::SceneManager> sceneManager;
    std::uint64_t nextTicket_ = 0;
    std::deque<std::uint64_t> queue_;  // the routines that hold or wait for a turn, in start order
};

}  // namespace Harrowlane::Core::Managers
