/*
 * Drives the real managers frame by frame and turns what they do into lists a test can compare.
 * Flow::Frames is the heart: it ticks the StepSource, steps the engine, then lets Record compare
 * the overlay with what it saw last and append the changes to shown. The doubles write to Calls(),
 * which the whole process shares, so the constructor and StartIn empty it. A test builds a Flow,
 * may call ListBanks, reaches a base scene with StartIn, starts the step under test, runs frames,
 * and then checks shown, builds and Calls().
 */
#pragma once
// Test helper for the scene layout and the game flow: a fresh engine (ShellFolders) with the notification
// overlay, scenes registered by builders, a scene source that moves remote loads on by a fixed step per
// frame (or fails the listed ones), and a recorder of what the overlay shows, frame by frame, with the
// frame's time. The world's parts are test doubles that log their calls into one list.
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "shell/controls/BattleUIControl.h"
#include "shell/controls/ChallengeUIControl.h"
#include "shell/controls/DialogueUIControl.h"
#include "shell/controls/HUDUIControl.h"
#include "shell/controls/PlayerControllerControl.h"
#include "shell/managers/AudioManager.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/InteractionManger.h"
#include "shell/managers/QuestManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/UIManager.h"
#include "shell/ui/NotificationScene.h"
#include "shell/ui/NotificationUI.h"
#include "tests/support/Frames.h"
#include "tests/support/ShellFolders.h"

namespace FlowTest {

using Harrowlane::Core::Managers::GameManager;

// Every call of a world part, in order ("HUD.Init", "Challenge.Clear", ...).
inline std::vector<std::string>& Calls() {
    // One list for the process, created on first use. It outlives each engine, so entries stay
    // until someone clears them.
    static std::vector<std::string> calls;
    return calls;
}

struct FakeChallenge : Platform::Component, Harrowlane::Core::Managers::ChallengeUIControl {
    void Init() override { Calls().push_back("Challenge.Init"); }
    void Clear() override { Calls().push_back("Challenge.Clear"); }
    void ShowOutChallengeUI(std::int32_t, std::int32_t, float, float, float) override {
        Calls().push_back("Challenge.ShowOut");
    }
};
struct FakeDialogue : Platform::Component, Harrowlane::Core::Managers::DialogueUIControl {
    void Init() override { Calls().push_back("Dialogue.Init"); }
    void Clear() override { Calls().push_back("Dialogue.Clear"); }
    void StartDialogue(Harrowlane::Core::Managers::NpcControl&) override {
        Calls().push_back("Dialogue.Start");
    }
};
// UpdateJoystick is left out of the log on purpose of order checks: an entry for it would land
// between the Init, Clear and Enable entries that tests compare.
struct FakeHUD : Platform::Component, Harrowlane::Core::Managers::HUDUIControl {
    void UpdateJoystick(bool) override {}
    void Init() override { Calls().push_back("HUD.Init"); }
    void Clear() override { Calls().push_back("HUD.Clear"); }
    void EnableUI(bool enable) override { Calls().push_back(enable ? "HUD.Enable" : "HUD.Disable"); }
};
// No scene registered by Flow adds this component, so a test that needs an avatar creates it
// itself. It always reports being controlled.
struct FakeAvatar : Platform::Component, Harrowlane::Core::Managers::PlayerControllerControl {
    bool IsControlled() const override { return true; }
    void SetPlayerMovementEnable(bool enable) override {
        Calls().push_back(enable ? "Movement.On" : "Movement.Off");
    }
};
struct FakeBattle : Platform::Component, Harrowlane::Core::Managers::BattleUIControl {
    void ShowBattleUI() override { Calls().push_back("Battle.ShowUI"); }
};
// Logs first and then runs the real method, so anything the real one logs in turn comes after its
// own entry.
struct RecordingInteractions : Harrowlane::Core::Managers::InteractionManger {
    void Init() override {
        Calls().push_back("Interactions.Init");
        InteractionManger::Init();
    }
    void Clear() override {
        Calls().push_back("Interactions.Clear");
        InteractionManger::Clear();
    }
};
struct RecordingQuests : Harrowlane::Core::Managers::QuestManager {
    void Init(bool clear) override {
        Calls().push_back(clear ? "Quests.Init(true)" : "Quests.Init(false)");
        QuestManager::Init(clear);
    }
    // Unlike Init, this only logs and does not forward, so the base class's Clear does not run in
    // these tests.
    void Clear() override { Calls().push_back("Quests.Clear"); }
};

// Remote loads: progress 0.925, 0.95, 0.975 on the next three frames, then the scene is built and the
// load done; a failing name fails on its first frame.
class StepSource : public Platform::ISceneSource {
public:
    // Looked up on each Tick, not when the load is requested, so a name added while its load is
    // under way fails that load on the next Tick.
    std::set<std::string> failing;

    // Only queues the load. The caller and the queue share the same operation, and nothing moves
    // on it until the next Tick.
    Platform::AsyncOperationPtr LoadScene(const std::string& name, Platform::LoadSceneMode mode) override {
        auto op = std::make_shared<Platform::AsyncOperation>();
        pending_.push_back({name, mode, op, 0});
        return op;
    }
    void Tick() {
        std::vector<Pending> still;
        for (auto& p : pending_) {
            if (failing.contains(p.name)) {
                p.op->Fail("no content for " + p.name);
                continue;
            }
            // Steps 1 to 3 report progress and keep the load, with its raised step, in the new
            // list. On the fourth Tick the step is 4, the test fails and control falls through to
            // the build.
            if (++p.step < 4) {
                p.op->SetProgress(0.9f + 0.025f * static_cast<float>(p.step));
                still.push_back(p);
                continue;
            }
            // The scene is built before the operation finishes, so code that waits on the
            // operation finds the scene in place.
            Platform::SceneManager::BuildRegisteredScene(p.name, p.mode);
            p.op->Finish();
        }
        // Loads that failed or finished were not copied, so they drop out here; the others keep
        // their order.
        pending_ = std::move(still);
    }

private:
    struct Pending {
        std::string name;
        Platform::LoadSceneMode mode;
        Platform::AsyncOperationPtr op;
        int step;
    };
    std::vector<Pending> pending_;
};

// One thing the overlay began to show, at the time of the frame it appeared in.
struct Shown {
    double time;
    std::string what;
    // Compares the time exactly. Two entries whose times differ only past the fourth decimal are
    // unequal though they print alike.
    friend bool operator==(const Shown&, const Shown&) = default;
};
// GoogleTest uses this to print entries in failure messages, for example {0.1333, "ShowBar"} for a
// bar seen at 4/30 of a second.
inline std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << fmt::format("{{{:.4f}, \"{}\"}}", s.time, s.what);
}

class Flow : public ShellTest::ShellFolders {
public:
    std::shared_ptr<StepSource> source = std::make_shared<StepSource>();
    std::vector<Shown> shown;
    std::map<std::string, int> builds;  // how often each plain scene was built
    GameManager* game = nullptr;

    // Without initManagers the test boots the managers itself (GameManager::Init).
    explicit Flow(bool initManagers = true) {
        Calls().clear();
        NotificationScene::Register();
        Platform::SceneManager::SetSceneSource(source);
        // The builders hold this and count into its map, so the Flow must stay at its address for
        // as long as they may run. The names are string literals, so keeping the bare pointer is
        // fine.
        for (const char* name : {"splash", "login2", "download", "Settings"})
            Platform::SceneManager::Register(name, [this, name](Platform::Scene) { ++builds[name]; });
        for (const char* name : {"mainmenu", "room_a", "room_b", "Quest", "Store"})
            Platform::SceneManager::Register(
                name, [this, name](Platform::Scene) { ++builds[name]; }, true);
        Platform::SceneManager::Register(
            "ingame",
            [](Platform::Scene) {
                auto& go = Platform::GameObject::Create("World UI");
                go.AddComponent<FakeHUD>();
                go.AddComponent<FakeChallenge>();
                go.AddComponent<FakeDialogue>();
            },
            true);
        Platform::SceneManager::Register(
            "Battle_v2",
            [](Platform::Scene) { Platform::GameObject::Create("Battle").AddComponent<FakeBattle>(); }, true);
        game = GameManager::Instance();
        // The recording managers go in before any manager is initialised, so calls made during
        // start-up are logged too.
        game->QuestManager = std::make_shared<RecordingQuests>();
        game->InteractionManger = std::make_shared<RecordingInteractions>();
        // On this path ui stays null and Record does nothing until the test sets ui itself.
        if (!initManagers)
            return;
        game->SceneManager->Init();
        game->StartCoroutine(game->UIManager->Init());
        // UIManager::Init is a coroutine and needs frames to bring up the overlay. As ui is still
        // null meanwhile, these frames add nothing to shown.
        Frames(5);
        ui = Platform::FindObjectOfType<NotificationUI>();
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a missing overlay is
        // reported here and the constructor still completes.
        EXPECT_NE(ui, nullptr);
    }

    // The seven sound banks under the audio manager's default addresses, with the music the flow plays
    // and the buses the settings drive.
    void ListBanks() {
        // A default instance, used only to read the bank addresses, so the list follows the
        // manager if its defaults change.
        const Harrowlane::Core::Managers::AudioManager d;
        using Audio = Harrowlane::Core::Managers::AudioManager;
        auto bank = [](const std::string& name, nlohmann::json events) {
            return nlohmann::json{{"name", name}, {"events", std::move(events)}};
        };
        auto master = bank("Master", nlohmann::json::array());
        master["buses"] = {std::string(Audio::MusicBusPath), std::string(Audio::SFXBusPath),
                           std::string(Audio::UIBusPath)};
        const nlohmann::json title{{"path", Audio::MenuMusicPath}, {"length", 60.0}, {"loop", true}};
        const nlohmann::json world{
            {"path", Audio::GameMusicPath},
            {"length", 8.0},
            {"loop", true},
            {"parameters", {{{"name", "MusicControl"}, {"default", 1}, {"min", 0}, {"max", 1}}}}};
        const nlohmann::json loop{{"path", Audio::TextLoopPath}, {"length", 1.0}, {"loop", true}};
        ListTexts({{d.titleMusicBankAsset, bank("TitleMusic", {title}).dump()},
                   {d.sfxUIBankAsset, bank("SFX UI", nlohmann::json::array()).dump()},
                   {d.bankAsset, master.dump()},
                   {d.bankAssetString, bank("Master.strings", nlohmann::json::array()).dump()},
                   {d.musicBankAsset, bank("Music", {world}).dump()},
                   {d.sfxGameBankAsset, bank("SFX Game", {loop}).dump()},
                   {d.sfxMonsterBankAsset, bank("SFX Monster", nlohmann::json::array()).dump()}});
    }

    // A base scene loaded plainly (no fade, no bar), as the start-up screens leave it.
    void StartIn(const std::string& scene) {
        bool done = false;
        game->StartCoroutine(Then(game->SceneManager->LoadBaseSceneCR(scene, false, false), done));
        // A failed ASSERT leaves only StartIn, not the calling test, and skips the clearing below.
        ASSERT_TRUE(FramesUntilDone(done));
        // Drops what the start itself produced. The remembered fade, hint and bar states are kept,
        // so something already on screen is not reported as new.
        shown.clear();
        builds.clear();
        Calls().clear();
    }
    // Owns the inner routine but holds done by reference, so the caller's flag must live as long
    // as the routine can still run.
    static Platform::Routine Then(Platform::Routine inner, bool& done) {
        co_await std::move(inner);
        done = true;
    }
    // Checks before each frame, so a flag that is already set costs none. The default of 600
    // frames is 20 seconds on the manual clock.
    bool FramesUntilDone(const bool& done, int max = 600) {
        for (int i = 0; i < max && !done; ++i)
            Frames(1);
        return done;
    }

    // The order matters. Ticking first lets the engine see new load progress within the same
    // frame, and recording last stamps entries with that frame's time. A load requested during one
    // frame's Step gets its first Tick in the next frame and is built in the fourth one after the
    // request.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            source->Tick();
            Engine().Step(TestSupport::kFrame);
            Record();
        }
    }
    // Rounds to the nearest whole frame, since the division may land just under an integer: 0.5
    // gives 15 frames, 0.04 gives 1 and 0.01 gives none.
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s / TestSupport::kFrame))); }

    static bool Loaded(const std::string& name) {
        auto scene = Platform::SceneManager::GetSceneByName(name);
        return scene.IsValid() && scene.IsLoaded();
    }
    // Counts scenes of the same name, which shows a double load that Loaded cannot tell from a
    // single one.
    static int LoadedCount(const std::string& name) {
        int n = 0;
        for (auto& scene : Platform::SceneManager::LoadedScenes())
            n += scene.Name() == name;
        return n;
    }
    bool AlertUp() const { return ui && ui->alertPanel && ui->alertPanel->ActiveInHierarchy(); }
    // Needs ui to be set, which AlertUp checks and this does not.
    std::string AlertText() const { return ui->alertTitleTxt->text() + " / " + ui->alertBodyTxt->text(); }

    NotificationUI* ui = nullptr;

    // Also called by tests right after they start something, so what it shows at once has the start's time.
    void Record() {
        if (!ui)
            return;
        // All entries of one call share this time and come in a fixed order: fade, hint, bar, then
        // the bar's content.
        const double t = Platform::Time::timeAsDouble();
        auto add = [&](std::string what) { shown.push_back({t, std::move(what)}); };
        // A different tween means a new fade. Its direction is read from the image's current
        // alpha: 0.1 is taken as a fade starting from clear and gives FadeIn, 0.9 gives FadeOut.
        if (ui->RunningFade() && ui->RunningFade() != lastFade_)
            add(ui->transitionImage->color.a < 0.5f ? "FadeIn" : "FadeOut");
        lastFade_ = ui->RunningFade();
        const bool hint = ui->hintPanel->ActiveInHierarchy();
        // Only a change of visibility is recorded, so a new text in a hint that stays up adds no
        // entry.
        if (hint != hint_)
            add(hint ? "Hint " + ui->hintText->text() : "CloseHint");
        hint_ = hint;
        const bool bar = ui->loadingPanel->ActiveInHierarchy();
        if (bar != bar_)
            add(bar ? "ShowBar" : "CloseBar");
        bar_ = bar;
        if (bar) {
            const float fill = ui->loadingFill->fillAmount();
            const std::string text = ui->progressText->text();
            // Nine significant digits tell any two floats apart, so 0.1f is written as
            // 0.100000001. The last fill and text survive CloseBar: a bar that reopens with the
            // same content adds ShowBar but no Bar entry.
            if (fill != fill_ || text != text_)
                add(fmt::format("Bar {:.9g} {}", fill, text));
            fill_ = fill;
            text_ = text;
        }
    }

private:
    Platform::TweenPtr lastFade_;
    bool hint_ = false, bar_ = false;
    // Starts below the 0 to 1 range of a fill, so the first visible bar gets a Bar entry even when
    // it is empty.
    float fill_ = -1;
    std::string text_;
};

}  // namespace FlowTest
