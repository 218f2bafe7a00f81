/*
 * Checks the audio manager through what reaches the audio system: a recorder lists starts, stops,
 * parameter and volume changes as text lines, and the tests compare those lines exactly. The banks
 * are small JSON texts built here under the manager's own default addresses and offered through a
 * content catalog. The manager loads them in two stages, PreInit for the title music, interface
 * and general banks and Init for the game's music and effects, and both need engine frames to
 * finish. The tests therefore step the engine until a music instance is valid and then call the
 * manager. Several of them depend on what is not loaded yet, so the moment of each call matters.
 */
#include "shell/managers/AudioManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Content.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "shell/data/AudioEventData.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SettingsManager.h"
#include "tests/support/Frames.h"
#include "tests/support/ShellFolders.h"

namespace Harrowlane::Core::Managers {
namespace {

namespace Audio = Platform::Audio;
using Data::AudioEventData;
using Platform::LogLevel;
using TestSupport::kFrame;

// Every one-shot of the event table, each once (some roles share a path).
std::vector<std::string> OneShotPaths() {
    // Duplicates have to go because the result becomes the event list of one bank, where an event
    // should be defined once. The set also sorts the paths, so the order written here has no
    // effect.
    const std::set<std::string> paths{
        std::string(AudioEventData::QuestOpen),       std::string(AudioEventData::QuestClose),
        std::string(AudioEventData::LeftTabToggle),   std::string(AudioEventData::InventoryOpen),
        std::string(AudioEventData::InventoryClose),  std::string(AudioEventData::AlertBoxOpen),
        std::string(AudioEventData::AlertBoxClose),   std::string(AudioEventData::ShopOpen),
        std::string(AudioEventData::SettingsOpen),    std::string(AudioEventData::MonsterManagementOpen),
        std::string(AudioEventData::ClickSquad),      std::string(AudioEventData::PlayButtonClick),
        std::string(AudioEventData::TabClick),        std::string(AudioEventData::ButtonClick),
        std::string(AudioEventData::CheckBoxChecked), std::string(AudioEventData::CheckBoxUnChecked),
        std::string(AudioEventData::DropDownClicked), std::string(AudioEventData::SliderChanged),
        std::string(AudioEventData::AbilityClicked),  std::string(AudioEventData::CoinsPickup),
        std::string(AudioEventData::FlowerPickup),    std::string(AudioEventData::LargerItemPickup),
        std::string(AudioEventData::ShopPurchase)};
    return {paths.begin(), paths.end()};
}

// The JSON library turns a braced list into an object when each element is a pair that starts with
// a string, so this yields {"path": ..., "length": 0.5} and not an array of arrays.
nlohmann::json OneShot(const std::string& path) {
    return {{"path", path}, {"length", 0.5}};
}

// The events have to be passed as a JSON array even when there are none: a default-constructed
// value would be written as null instead of [].
std::string Bank(const std::string& name, nlohmann::json events, std::vector<std::string> buses = {}) {
    nlohmann::json bank{{"name", name}, {"events", std::move(events)}};
    // The key is left out when there are no buses, so of the banks below just "Master" mentions
    // them.
    if (!buses.empty())
        bank["buses"] = buses;
    return bank.dump();
}

// The seven banks under the manager's default addresses, split as the content build splits them.
std::vector<std::pair<std::string, std::string>> Banks() {
    // This manager plays nothing; it is read for its default addresses, so the catalog follows
    // them when they change.
    const AudioManager defaults;
    nlohmann::json ui = nlohmann::json::array();
    for (const std::string& path : OneShotPaths())
        ui.push_back(OneShot(path));
    // The one-second fade-out keeps a stopped menu theme alive for a while, which the test of the
    // manager's destruction relies on.
    const nlohmann::json title{
        {"path", AudioManager::MenuMusicPath}, {"length", 60.0}, {"loop", true}, {"fadeOut", 1.0}};
    // At 120 beats a minute a beat lasts 0.5 s and a bar of four lasts 2 s, so bar 2 covers 2 s to
    // 4 s and the marker at 2.25 s falls inside it. MusicControl starts at 1, the value that the
    // world mix uses; a battle sets it to 0.
    const nlohmann::json world{
        {"path", AudioManager::GameMusicPath},
        {"length", 8.0},
        {"loop", true},
        {"fadeOut", 2.0},
        {"parameters", {{{"name", "MusicControl"}, {"default", 1}, {"min", 0}, {"max", 1}}}},
        {"tempo", {{"bpm", 120}, {"beatsPerBar", 4}, {"start", 0.0}}},
        {"markers", {{{"name", "Chorus"}, {"time", 2.25}}}}};
    const nlohmann::json loop{{"path", AudioManager::TextLoopPath}, {"length", 1.0}, {"loop", true}};
    // Listed in the order in which the manager loads them, the first four in PreInit and the last
    // three in Init. The three volume buses come with "Master", the third bank, so no volume can
    // take effect before that one is in.
    return {
        {defaults.titleMusicBankAsset, Bank("TitleMusic", {title})},
        {defaults.sfxUIBankAsset, Bank("SFX UI", ui)},
        {defaults.bankAsset,
         Bank("Master", nlohmann::json::array(),
              {std::string(AudioManager::MusicBusPath), std::string(AudioManager::SFXBusPath),
               std::string(AudioManager::UIBusPath)})},
        {defaults.bankAssetString, Bank("Master.strings", nlohmann::json::array())},
        {defaults.musicBankAsset, Bank("Music", {world})},
        {defaults.sfxGameBankAsset, Bank("SFX Game", {loop})},
        {defaults.sfxMonsterBankAsset, Bank("SFX Monster", {OneShot("event:/SFX/MONSTER/Roar")})},
    };
}

// Builds the recorder's line for a one-shot at the origin. The role methods take no position, so
// the expected place is the same for all of them.
std::string OneShotLine(std::string_view path) {
    return "one-shot " + std::string(path) + " at (0, 0, 0)";
}

TEST(AudioManagerTest, RoleMethodsPlayTheirEventOnceAtTheOrigin) {
    struct Case {
        std::string call;
        std::function<void(AudioManager&)> play;
        std::string_view path;
    };
    // The paths are spelled out instead of being taken from AudioEventData, so a changed constant
    // does not silently change the expectation with it.
    const std::vector<Case> cases{
        {"PlayQuestTransition(true)", [](AudioManager& a) { a.PlayQuestTransition(true); },
         "event:/SFX/UI/Quests Open"},
        {"PlayQuestTransition(false)", [](AudioManager& a) { a.PlayQuestTransition(false); },
         "event:/SFX/UI/Quests Close"},
        {"PlayQuestLeftTab()", [](AudioManager& a) { a.PlayQuestLeftTab(); },
         "event:/SFX/UI/Left Tabs Menu Toggle"},
        {"PlayInventoryTransition(true)", [](AudioManager& a) { a.PlayInventoryTransition(true); },
         "event:/SFX/UI/Inventory Open"},
        {"PlayInventoryTransition(false)", [](AudioManager& a) { a.PlayInventoryTransition(false); },
         "event:/SFX/UI/Inventory Close"},
        {"PlayAlertBoxTransition(true)", [](AudioManager& a) { a.PlayAlertBoxTransition(true); },
         "event:/SFX/UI/Text Box Appear"},
        {"PlayAlertBoxTransition(false)", [](AudioManager& a) { a.PlayAlertBoxTransition(false); },
         "event:/SFX/UI/Text Box Disappear"},
        // Opening and closing the settings sound the same.
        {"PlaySettingsTransition(true)", [](AudioManager& a) { a.PlaySettingsTransition(true); },
         "event:/SFX/UI/Exit Settings"},
        {"PlaySettingsTransition(false)", [](AudioManager& a) { a.PlaySettingsTransition(false); },
         "event:/SFX/UI/Exit Settings"},
        {"PlayMonsterManageTransition(true)", [](AudioManager& a) { a.PlayMonsterManageTransition(true); },
         "event:/SFX/UI/Gloamling Management"},
        {"PlayMonsterManageTransition(false)", [](AudioManager& a) { a.PlayMonsterManageTransition(false); },
         "event:/SFX/UI/Gloamling Management"},
        {"PlayTextBox(true)", [](AudioManager& a) { a.PlayTextBox(true); }, "event:/SFX/UI/Text Box Appear"},
        {"PlayTextBox(false)", [](AudioManager& a) { a.PlayTextBox(false); },
         "event:/SFX/UI/Text Box Disappear"},
        {"PlayClickSquad()", [](AudioManager& a) { a.PlayClickSquad(); }, "event:/SFX/UI/Click Squad"},
        {"PlayGameClick()", [](AudioManager& a) { a.PlayGameClick(); }, "event:/SFX/UI/Play Button"},
        {"PlayTabClick()", [](AudioManager& a) { a.PlayTabClick(); },
         "event:/SFX/UI/Cycle Season Pass Items"},
        {"PlayButtonClick()", [](AudioManager& a) { a.PlayButtonClick(); }, "event:/SFX/UI/Generic Click"},
        {"PlayCheckBox(true)", [](AudioManager& a) { a.PlayCheckBox(true); }, "event:/SFX/UI/Checkbox Check"},
        {"PlayCheckBox(false)", [](AudioManager& a) { a.PlayCheckBox(false); },
         "event:/SFX/UI/Checkbox Uncheck"},
        {"PlayDropdownClicked()", [](AudioManager& a) { a.PlayDropdownClicked(); },
         "event:/SFX/UI/Dropdown Menu Clicked"},
        {"PlaySliderChanged()", [](AudioManager& a) { a.PlaySliderChanged(); },
         "event:/SFX/UI/Settings Adjust Slider"},
        {"PlayAbilityClicked()", [](AudioManager& a) { a.PlayAbilityClicked(); },
         "event:/SFX/UI/Highlight Ability"},
        {"PlayCoins()", [](AudioManager& a) { a.PlayCoins(); }, "event:/SFX/INTERACT/Pickup Coin Item"},
        {"PlayFlower()", [](AudioManager& a) { a.PlayFlower(); }, "event:/SFX/INTERACT/Pickup Flower Item"},
        {"PlayLargeItem()", [](AudioManager& a) { a.PlayLargeItem(); },
         "event:/SFX/INTERACT/Pickup Large Item"},
        {"PlayShopPurchase()", [](AudioManager& a) { a.PlayShopPurchase(); }, "event:/SFX/UI/Shop Purchase"},
    };
    // The banks go straight from memory into the audio system. Neither stage of the manager runs
    // and no frame is stepped, so a failure here points at a role method or its event and not at
    // the loading.
    ShellTest::ShellFolders folders;
    for (const auto& [address, bytes] : Banks())
        ASSERT_EQ(Audio::AudioSystem::LoadBankMemory(bytes), Audio::Result::Ok) << address;
    AudioManager audio;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // With a new recorder for each call and the whole list compared, a call that plays
        // nothing, plays twice or starts something else as well fails.
        Audio::AudioRecorder recorder;
        c.play(audio);
        EXPECT_EQ(recorder.Take(), std::vector<std::string>{OneShotLine(c.path)});
    }
}

// Steps two seconds frame by frame (far longer than a stage takes), noting the bank addresses in
// flight before each frame.
struct StageWatch {
    std::vector<std::string> requested;  // in the order they were first in flight
    bool overlapped = false;             // two bank texts in flight in the same frame

    // Call it right after starting a stage: the first look comes before the first step, so it
    // catches the request made by the starting call itself. A bank counts as in flight while its
    // content address has a nonzero reference count, which relies on the manager releasing the
    // text once it has dealt with the bank.
    void Run(Platform::Engine& engine) {
        // Built once outside the loop, because every call of Banks() puts together all the JSON
        // again; just the addresses are used here.
        const auto banks = Banks();
        for (int frame = 0; frame < 60; ++frame) {
            int inFlight = 0;
            for (const auto& bank : banks) {
                if (Platform::Content::ReferenceCount(bank.first) == 0)
                    continue;
                ++inFlight;
                // A text can stay in flight for several frames; noting the first sighting alone
                // turns the list into an order of requests.
                if (std::find(requested.begin(), requested.end(), bank.first) == requested.end())
                    requested.push_back(bank.first);
            }
            // Once set, the flag stays set, so an overlap in a single frame is still known after
            // the run.
            overlapped = overlapped || inFlight > 1;
            engine.Step(kFrame);
        }
    }
};

TEST(AudioManagerTest, EachStageLoadsItsBanksOneAtATimeInOrder) {
    const AudioManager d;
    struct Case {
        std::string name;
        std::string broken;  // the address of a bank left out of the catalog ("" for none), or made malformed
        bool malformed = false;
        std::vector<std::string> loaded;    // the banks in the middleware at the end, in load order
        std::vector<std::string> warnings;  // the manager's own warnings
        std::size_t errors = 0;             // the middleware's lines about banks it refused
    };
    // Bank names as the audio system reports them, in load order. They differ from the content
    // addresses that StageWatch notes.
    const std::vector<std::string> all{"TitleMusic", "SFX UI",   "Master",     "Master.strings",
                                       "Music",      "SFX Game", "SFX Monster"};
    // Works on a copy and keeps the order of the rest: the failure of one bank must neither stop
    // nor reorder the banks after it.
    auto without = [&](const std::string& name) {
        std::vector<std::string> out = all;
        std::erase(out, name);
        return out;
    };
    // The two kinds of failure are reported in different places. A missing text never reaches the
    // audio system, so the manager warns and there is no error line; a malformed one is fetched
    // and then refused, which gives one error line and no warning from the manager.
    const std::vector<Case> cases{
        {"every bank is there", "", false, all, {}, 0},
        {"title music missing",
         d.titleMusicBankAsset,
         false,
         without("TitleMusic"),
         {"Failed to load music bank"},
         0},
        {"interface bank missing",
         d.sfxUIBankAsset,
         false,
         without("SFX UI"),
         {"Failed to load SFX UI bank"},
         0},
        {"general bank missing", d.bankAsset, false, without("Master"), {"Failed to load bank asset"}, 0},
        {"strings bank missing",
         d.bankAssetString,
         false,
         without("Master.strings"),
         {"Failed to load bank asset"},
         0},
        {"game music missing", d.musicBankAsset, false, without("Music"), {"Failed to load music bank"}, 0},
        {"game effects missing",
         d.sfxGameBankAsset,
         false,
         without("SFX Game"),
         {"Failed to SFX Game bank"},
         0},
        {"monster effects missing",
         d.sfxMonsterBankAsset,
         false,
         without("SFX Monster"),
         {"Failed to load SFX Monster bank"},
         0},
        {"interface bank malformed", d.sfxUIBankAsset, true, without("SFX UI"), {}, 1},
        {"game effects malformed", d.sfxGameBankAsset, true, without("SFX Game"), {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loaded banks are compared as a complete list, so every case needs a fresh
        // environment with no banks left from the case before.
        ShellTest::ShellFolders folders;
        std::vector<std::pair<std::string, std::string>> texts;
        for (auto& bank : Banks()) {
            if (bank.first == c.broken && !c.malformed)
                continue;
            // Cuts the JSON off inside the events array. The address stays in the catalog, so the
            // text is still fetched and fails only when the audio system parses it.
            if (bank.first == c.broken)
                bank.second = R"({"name": "broken", "events": [)";
            texts.push_back(bank);
        }
        folders.ListTexts(texts);
        GameManager* game = GameManager::Instance();
        const std::shared_ptr<AudioManager> audio = game->AudioManager;
        // Made before either stage starts and read after both, so the warnings and errors of the
        // two stages are counted together.
        Platform::LogCapture log;

        // Each stage has its own watch and the second starts after the first has run out, so the
        // two request lists cannot mix.
        StageWatch boot;
        audio->PreInit();
        boot.Run(folders.Engine());
        StageWatch stage;
        audio->Init();
        stage.Run(folders.Engine());

        EXPECT_FALSE(boot.overlapped);
        EXPECT_FALSE(stage.overlapped);
        std::vector<std::string> expectedBoot{d.titleMusicBankAsset, d.sfxUIBankAsset, d.bankAsset,
                                              d.bankAssetString};
        std::vector<std::string> expectedGame{d.musicBankAsset, d.sfxGameBankAsset, d.sfxMonsterBankAsset};
        // A bank left out of the catalog fails before any frame could see it in flight.
        if (!c.malformed) {
            // The broken address belongs to one stage at most, and erasing it from the other list
            // changes nothing. A malformed bank stays in the list because its text was in flight
            // like the rest.
            std::erase(expectedBoot, c.broken);
            std::erase(expectedGame, c.broken);
        }
        EXPECT_EQ(boot.requested, expectedBoot);
        EXPECT_EQ(stage.requested, expectedGame);
        EXPECT_EQ(Audio::AudioSystem::LoadedBanks(), c.loaded);
        std::vector<std::string> warnings;
        // Other parts of the client may warn as well; the prefix picks out the messages about
        // failed banks.
        for (const std::string& line : log.Texts(LogLevel::Warning))
            if (line.starts_with("Failed"))
                warnings.push_back(line);
        EXPECT_EQ(warnings, c.warnings);
        std::size_t errors = 0;
        for (const std::string& line : log.Texts(LogLevel::Error))
            errors += line.starts_with("Audio bank not loaded") ? 1 : 0;
        EXPECT_EQ(errors, c.errors);
    }
}

TEST(AudioManagerTest, TheListenerIsMadeOnceAndSurvivesSceneLoads) {
    ShellTest::ShellFolders folders;
    // An empty scene is enough: loading it replaces the current one, and an object that belonged
    // to the old scene would go with it.
    Platform::SceneManager::Register("room", [](Platform::Scene) {});
    const std::shared_ptr<AudioManager> audio = GameManager::Instance()->AudioManager;
    audio->PreInit();
    // The second call is deliberate: running the boot stage again must not add another listener.
    audio->PreInit();
    folders.Engine().Step(kFrame);
    EXPECT_TRUE(Audio::AudioSystem::HasListener());
    auto op = Platform::SceneManager::LoadSceneAsync("room");
    ASSERT_TRUE(folders.Engine().StepUntil([&] { return op->IsDone(); }, kFrame, 10));
    folders.Engine().Step(kFrame);
    EXPECT_TRUE(Audio::AudioSystem::HasListener());
    // HasListener() would be just as true with two listeners, so the number of components is
    // checked separately.
    EXPECT_EQ(Platform::FindObjectsOfType<Audio::AudioListener>().size(), 1u);
}

// Both stages done, on the default banks.
struct LoadedAudio {
    // Members are destroyed in reverse order, so the manager pointer below is let go while the
    // folders and their engine still exist.
    ShellTest::ShellFolders folders;
    GameManager* game = nullptr;
    std::shared_ptr<AudioManager> audio;

    LoadedAudio() {
        folders.ListTexts(Banks());
        game = GameManager::Instance();
        audio = game->AudioManager;
        audio->PreInit();
        audio->Init();  // side by side here; the client starts it after the content download
        // A constructor cannot use the fatal assertions of GoogleTest, so a failed wait is
        // recorded and the test body still runs. Waiting for both instances covers the two stages,
        // whichever ends later.
        EXPECT_TRUE(folders.Engine().StepUntil(
            [&] { return audio->MenuMusic().IsValid() && audio->GameMusic().IsValid(); }, kFrame, 60));
    }
};

TEST(AudioManagerTest, VolumesSetBeforeTheBusesExistReachThemWhenTheBootStageEnds) {
    ShellTest::ShellFolders folders;
    folders.ListTexts(Banks());
    GameManager* game = GameManager::Instance();
    const std::shared_ptr<AudioManager> audio = game->AudioManager;
    // Created before PreInit, so that a volume sent too early would be on record.
    Audio::AudioRecorder recorder;

    // PreInit only begins the loading. No frame is stepped before the volumes are set, so the bank
    // that holds the buses cannot be in yet.
    audio->PreInit();
    game->SettingsManager->Init();
    game->SettingsManager->SetMusicVolume(0.25f);
    game->SettingsManager->SetSFXVolume(0.5f);
    game->SettingsManager->SetUIVolume(0.75f);
    // Reads the lines without emptying the recorder, because the same recording is examined again
    // after the boot stage.
    for (const std::string& line : recorder.Lines())
        EXPECT_FALSE(line.starts_with("volume")) << line;

    ASSERT_TRUE(folders.Engine().StepUntil([&] { return audio->MenuMusic().IsValid(); }, kFrame, 60));
    const std::vector<std::string> lines = recorder.Lines();
    // Cuts the recording at the start of the menu theme. The bank loads before it are ignored,
    // while everything after it must be the three volumes, in the order music, UI, SFX, which is
    // not the order in which they were set.
    const auto start = std::find(lines.begin(), lines.end(), "start event:/MUSIC/TITLE BETA THEME");
    ASSERT_NE(start, lines.end());
    EXPECT_EQ(
        std::vector<std::string>(start, lines.end()),
        (std::vector<std::string>{"start event:/MUSIC/TITLE BETA THEME", "volume bus:/MUSIC PUBLIC=0.25",
                                  "volume bus:/UI PUBLIC=0.75", "volume bus:/SFX PUBLIC=0.5"}));

    // Once the buses exist, a change reaches its bus at once.
    recorder.Clear();
    // No frame is stepped between the change and the check, so the volume has to reach the bus
    // within the call itself.
    game->SettingsManager->SetSFXVolume(0.1f);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"volume bus:/SFX PUBLIC=0.1"});
}

TEST(AudioManagerTest, WorldMusicAroundABattle) {
    LoadedAudio loaded;
    AudioManager& audio = *loaded.audio;
    // Created after both stages are done, so the bank loads and the first start of the menu theme
    // are not part of the first step's lines.
    Audio::AudioRecorder recorder;
    struct Step {
        std::string call;
        std::function<void()> run;
        std::vector<std::string> lines;
    };
    // The steps build on each other and cannot be reordered: a battle changes a parameter of the
    // world music that is already playing, and the end of the game fades that same music out. In
    // the first step the parameter is set before the start, so the music begins in the world mix.
    const std::vector<Step> steps{
        {"StartGameMusic",
         [&] { audio.StartGameMusic(); },
         {"stop fade event:/MUSIC/TITLE BETA THEME", "set event:/MUSIC/WORLD 1 MusicControl=1",
          "start event:/MUSIC/WORLD 1"}},
        {"StartBattleMusic", [&] { audio.StartBattleMusic(); }, {"set event:/MUSIC/WORLD 1 MusicControl=0"}},
        {"EndBattleMusic", [&] { audio.EndBattleMusic(); }, {"set event:/MUSIC/WORLD 1 MusicControl=1"}},
        {"PlayTextLoop(true)", [&] { audio.PlayTextLoop(true); }, {"start event:/SFX/UI/Text Loop"}},
        {"PlayTextLoop(false)", [&] { audio.PlayTextLoop(false); }, {"stop fade event:/SFX/UI/Text Loop"}},
        {"EndGameMusic",
         [&] { audio.EndGameMusic(); },
         {"stop fade event:/MUSIC/WORLD 1", "start event:/MUSIC/TITLE BETA THEME"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.call);
        step.run();
        // Taken before the engine moves on, so the lines are the direct effect of the call; taking
        // them also empties the recorder for the next step.
        EXPECT_EQ(recorder.Take(), step.lines);
        loaded.folders.Engine().Step(kFrame);
    }
}

TEST(AudioManagerTest, AGameStartedBeforeTheGameStageHasNoWorldMusic) {
    ShellTest::ShellFolders folders;
    folders.ListTexts(Banks());
    const std::shared_ptr<AudioManager> audio = GameManager::Instance()->AudioManager;
    // Init is left out on purpose, so the banks with the world music and the text loop are never
    // requested.
    audio->PreInit();
    ASSERT_TRUE(folders.Engine().StepUntil([&] { return audio->MenuMusic().IsValid(); }, kFrame, 60));
    Audio::AudioRecorder recorder;
    // The menu theme still fades out, but the three calls start nothing and set no parameter,
    // because there is no instance for them to act on. The single expected line covers all three.
    audio->StartGameMusic();
    audio->StartBattleMusic();
    audio->PlayTextLoop(true);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"stop fade event:/MUSIC/TITLE BETA THEME"});
}

TEST(AudioManagerTest, TheTimelineKeepsTheLastBarAndMarker) {
    LoadedAudio loaded;
    ASSERT_NE(loaded.audio->Timeline(), nullptr);
    Platform::LogCapture log;
    loaded.audio->StartGameMusic();
    // 120 beats a minute, four to the bar: bar 2 begins at 2 s; the marker sits at 2.25 s.
    loaded.folders.Engine().StepFrames(62, kFrame);  // to 2.07 s
    // 62 frames of a thirtieth of a second make 2.067 s, past the start of bar 2 but short of the
    // marker, so the bar and the marker are seen to change separately.
    EXPECT_EQ(loaded.audio->Timeline()->currentMusicBar, 2);
    EXPECT_EQ(loaded.audio->Timeline()->lastMarker, "");
    loaded.folders.Engine().StepFrames(8, kFrame);  // to 2.33 s
    EXPECT_EQ(loaded.audio->Timeline()->lastMarker, "Chorus");
    // The complete list of warnings is compared, so the marker must be reported exactly once and a
    // new bar must not cause a warning.
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"Marker detected Chorus"});
}

TEST(AudioManagerTest, AManagerThatGoesStopsAndReleasesItsMusic) {
    LoadedAudio loaded;
    // Starting the game sets the menu theme fading, so with the text loop there are three sounds
    // in different states when the manager goes: one fading and two playing.
    loaded.audio->StartGameMusic();
    loaded.audio->PlayTextLoop(true);
    loaded.folders.Engine().Step(kFrame);
    // Makes sure that there is something to release; without it the final check for zero could
    // pass on an empty system.
    ASSERT_GT(Audio::AudioSystem::InstanceCount(), 0u);

    // The game manager and the fixture each hold a shared pointer, and the manager is destroyed
    // only when both have let go.
    loaded.game->AudioManager.reset();
    loaded.audio.reset();
    // One frame is far shorter than the fade-outs of 1 s and 2 s given in the banks, so a manager
    // that merely faded its music out would still leave instances behind.
    loaded.folders.Engine().Step(kFrame);
    // The menu music was fading out when the manager went: everything is gone at once all the same.
    EXPECT_EQ(Audio::AudioSystem::InstanceCount(), 0u);
}

}  // namespace
}  // namespace Harrowlane::Core::Managers
