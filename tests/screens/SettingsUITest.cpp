// The settings screen over the event system: filled from the settings without answering itself, its
// tabs, volumes, choices and respawn, and the settings file written however it goes.
#include "screens/SettingsUI.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "backend/data/PlayerPos.h"
#include "backend/data/RespawnPlayer.h"
#include "backend/data/SpawnPlayer.h"
#include "backend/net/DataStore.h"
#include "backend/net/SocketClient.h"
#include "peers/GameServerPeer.h"
#include "peers/RoomScript.h"
#include "platform/engine/Log.h"
#include "platform/i18n/Localization.h"
#include "shell/managers/SettingsManager.h"
#include "tests/screens/ScreenWorld.h"
#include "tests/support/Frames.h"

namespace ScreensTest {
namespace {

namespace D = Backend::Gloamkin::Data;
using Harrowlane::Core::Managers::SettingsManager;
using Harrowlane::Core::UI::SettingsUI;
using Texts = std::vector<std::string>;

class Settings : public ScreenWorld {
public:
    Settings() {
        Platform::Localization::LoadTable(
            R"({"default":"English","languages":[{"name":"English","terms":{}},{"name":"French","terms":{}},
                {"name":"German","enabled":false,"terms":{}}]})",
            "test");
    }

    SettingsManager& Manager() { return *game->SettingsManager; }

    // Opened as the main menu opens it: at once, without a HUD.
    SettingsUI& Open() {
        Scenes().LoadOverlayScene("Settings", 0);
        Step(3);
        screen = FindObjectOfType<SettingsUI>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    void TapNamed(const std::string& name) { Tap(CenterOf(name)); }
    // Opens the dropdown and taps its row `index`.
    void Choose(const std::string& dropdown, int index) {
        TapNamed(dropdown);
        auto* d = GameObject::Find(dropdown)->GetComponent<Dropdown>();
        ASSERT_TRUE(d->IsExpanded());
        Tap(Center(
            d->Items().at(static_cast<std::size_t>(index))->GetComponent<RectTransform>()->ScreenRect()));
    }
    static std::string Icon(const Ref<Image>& image) {
        return image && image->sprite ? image->sprite->Address : "none";
    }
    std::optional<Harrowlane::Core::Data::SettingsData> File() const {
        std::ifstream in(SettingsPath(), std::ios::binary);
        if (!in)
            return std::nullopt;
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        return Harrowlane::Core::Data::SettingsData::FromJson(text).Record;
    }

    SettingsUI* screen = nullptr;
};

// Each volume slider sets its volume at once and picks its icon: off only at 0, the maximum above 0.8.
TEST(SettingsUITest, VolumeIcons) {
    struct Case {
        float value;
        const char* icon;
    };
    const Case cases[] = {{0.0f, "VolumeOff"},
                          {1e-7f, "VolumerMid"},
                          {0.5f, "VolumerMid"},
                          {0.8f, "VolumerMid"},
                          {0.81f, "VolumeMax"}};
    Settings ui;
    SettingsUI& screen = ui.Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        screen.MusicVolumeSlider->SetValue(c.value);
        screen.SFXVolumeSlider->SetValue(c.value);
        screen.UIVolumeSlider->SetValue(c.value);
        EXPECT_EQ(ui.Manager().MusicVolume(), c.value);
        EXPECT_EQ(ui.Manager().SFXVolume(), c.value);
        EXPECT_EQ(ui.Manager().UIVolume(), c.value);
        EXPECT_EQ(Settings::Icon(screen.MusicVolumeImage), c.icon);
        EXPECT_EQ(Settings::Icon(screen.SFXVolumeImage), c.icon);
        EXPECT_EQ(Settings::Icon(screen.UIVolumeImage), c.icon);
    }

    // A finger on the slider's left end: silent while it moves, the slider sound when it lets go.
    ui.TapNamed("SoundTab");
    screen.MusicVolumeSlider->SetValue(0.5f);
    Platform::Audio::AudioRecorder sounds;
    const Rect track = GameObject::Find("MusicVolumeSlider")->GetComponent<RectTransform>()->ScreenRect();
    ui.Tap({track.x + 1, track.y + track.height / 2});
    EXPECT_LT(ui.Manager().MusicVolume(), 0.01f);
    EXPECT_EQ(sounds.Take(), Texts{OneShot(AudioEventData::SliderChanged)});
}

// The controls show the settings as they are, and showing them sets nothing and sounds nothing; a stored
// language the list lacks selects no entry and stays stored.
TEST(SettingsUITest, ValuesSetAtWakeTriggerNoHandler) {
    struct Case {
        const char* language;
        const char* caption;
    };
    for (const Case& c : {Case{"French", "French"}, Case{"Klingon", ""}}) {
        SCOPED_TRACE(c.language);
        Settings ui;
        auto& m = ui.Manager();
        m.SetIsJoystickLeft(false);
        m.SetTextSpeed(2);
        m.SetCameraSensitivity(1.25f);
        m.SetMusicVolume(0.3f);
        m.SetSFXVolume(0.0f);
        m.SetUIVolume(0.9f);
        m.SetLanguage(c.language);
        const auto before = m.Settings();
        Platform::Audio::AudioRecorder sounds;
        SettingsUI& screen = ui.Open();
        EXPECT_EQ(sounds.Take(), Texts{OneShot(AudioEventData::SettingsClose)});  // the opening sound only
        EXPECT_EQ(m.Settings(), before);
        EXPECT_EQ(screen.JoystickDropdown->value(), 1);
        EXPECT_EQ(screen.TextSpeedDropdown->captionText->text(), "Fast");
        EXPECT_EQ(screen.LanguageDropdown->options.size(), 2u);  // German is not offered
        EXPECT_EQ(screen.LanguageDropdown->captionText->text(), c.caption);
        EXPECT_EQ(screen.CameraSensitivityValue->text(), "1.3");
        EXPECT_EQ(screen.MusicVolumeSlider->value(), 0.3f);
        EXPECT_EQ(Settings::Icon(screen.SFXVolumeImage), "VolumeOff");
        EXPECT_EQ(Settings::Icon(screen.UIVolumeImage), "VolumeMax");
        EXPECT_FALSE(Settings::Shown("ResolutionDropDown"));
        EXPECT_FALSE(Settings::Shown("VSyncToggle"));
    }
}

// The screen reopens on the tab it was closed on, tinted; closing from the main menu unloads it and
// shows nothing else.
TEST(SettingsUITest, TheTabIsRemembered) {
    Settings ui;
    ui.Open();
    EXPECT_TRUE(Settings::Shown("GeneralPanel"));
    EXPECT_FALSE(Settings::Shown("SoundPanel"));
    Platform::Audio::AudioRecorder sounds;
    ui.TapNamed("SoundTab");
    EXPECT_EQ(sounds.Take(), Texts{OneShot(AudioEventData::TabClick)});
    EXPECT_TRUE(Settings::Shown("SoundPanel"));
    EXPECT_FALSE(Settings::Shown("GeneralPanel"));
    ui.TapNamed("ExitSettings");
    ASSERT_TRUE(ui.StepUntil([] { return !Settings::Loaded("Settings"); }, 2.0));
    EXPECT_FALSE(ui.game->UIManager->IsUIOverlayed());

    SettingsUI& again = ui.Open();
    EXPECT_TRUE(Settings::Shown("SoundPanel"));
    EXPECT_FALSE(Settings::Shown("GeneralPanel"));
    EXPECT_EQ(again.tabs[1].button->GetComponent<Image>()->color, again.selectedColor);
    EXPECT_EQ(again.tabs[0].button->GetComponent<Image>()->color, Colors::White);
}

// Respawn asks the game server only while connected, and then closes the screen; without a connection
// the respawn tab takes no taps and the button sends nothing and keeps the screen open.
TEST(SettingsUITest, RespawnConnectedOrNot) {
    {
        Settings ui;
        ui.Manager().currentTab = 2;
        Platform::LogCapture log;
        ui.Open();
        EXPECT_FALSE(GameObject::Find("RespawnTab")->GetComponent<Button>()->interactable);
        ui.TapNamed("RespawnButton");
        ui.Step(30);
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "Server.Socket: false"));
        EXPECT_TRUE(Settings::Loaded("Settings"));
    }
    Settings ui;
    TestPeers::GameServerPeer peer;
    TestPeers::RoomScript room(peer);
    room.SetRule<D::RespawnPlayer>([](const D::RespawnPlayer&) {
        D::SpawnPlayer spawn;
        spawn.Pos = std::make_shared<D::PlayerPos>();
        return TestPeers::RoomScript::Answers(spawn);
    });
    int spawns = 0;
    Platform::Subscription spawned =
        Backend::Server::Store()->OnSpawnPlayer.Subscribe([&](const auto&) { ++spawns; });
    Backend::Server::Socket()->Connect(peer.Url());
    ASSERT_TRUE(TestSupport::FramesUntil([] { return Backend::Server::Socket()->IsConnected(); }));
    ui.Manager().currentTab = 2;
    ui.Open();
    EXPECT_TRUE(GameObject::Find("RespawnTab")->GetComponent<Button>()->interactable);
    ui.TapNamed("RespawnButton");
    ASSERT_TRUE(room.WaitForRequests(1));
    EXPECT_EQ(room.RequestsOf<D::RespawnPlayer>().size(), 1u);
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return spawns == 1 && !Settings::Loaded("Settings"); }));
    EXPECT_TRUE(ui.File().has_value());
}

// Opened from the HUD: the choices take effect at once, the exit writes them to the file and shows the
// HUD again. A screen that goes with the world UI writes the file too, and shows no HUD.
TEST(SettingsUITest, TheFileIsWrittenOnExitAndOnAWorldUIClear) {
    Settings ui;
    HUDUI& hud = ui.StandWorldUI();
    ui.TapNamed("SettingsButton");
    ASSERT_TRUE(ui.StepUntil([] { return Settings::Loaded("Settings"); }, 1.0));
    ui.Step();
    ui.Choose("JoystickDropdown", 1);
    EXPECT_FALSE(hud.IsJoystickLeft());  // moved at once
    ui.Choose("LanguageDropdown", 1);
    EXPECT_EQ(Platform::Localization::CurrentLanguage(), "French");
    ui.Choose("TextSpeedDropdown", 0);  // rebuilt by the language change, still choosable
    EXPECT_FALSE(ui.File().has_value());
    ui.TapNamed("ExitSettings");
    auto file = ui.File();
    ASSERT_TRUE(file.has_value());
    EXPECT_FALSE(file->IsJoystickLeft);
    EXPECT_EQ(file->Language, "French");
    EXPECT_EQ(file->TextSpeed, 0);
    EXPECT_FALSE(ui.game->UIManager->IsUIOverlayed());
    ASSERT_TRUE(ui.StepUntil([] { return !Settings::Loaded("Settings"); }, 1.0));
    EXPECT_TRUE(hud.IsShown());

    ui.TapNamed("SettingsButton");
    ASSERT_TRUE(ui.StepUntil([] { return Settings::Loaded("Settings"); }, 1.0));
    ui.Step();
    ui.Choose("JoystickDropdown", 0);
    ui.game->UIManager->ClearUI();
    ASSERT_TRUE(ui.StepUntil([] { return !Settings::Loaded("Settings"); }, 1.0));
    file = ui.File();
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(file->IsJoystickLeft);
    ui.Step(30);
    EXPECT_FALSE(hud.IsShown());
}

// The game ends while a screen is open and a HUD button's screen is on its way: neither stays, nothing
// waits to land over the main menu, and the world is no longer covered.
TEST(SettingsUITest, GameEndWithAScreenOpenAndAHudLoadPending) {
    Settings ui;
    ui.StartGame();
    ui.Scenes().LoadOverlayScene("Quest", 0);
    ASSERT_TRUE(ui.StepUntil([] { return Settings::Loaded("Quest"); }, 1.0));
    ui.TapNamed("InventoryButton");
    ASSERT_TRUE(ui.Scenes().HasDelayedOverlayLoad("Inventory"));
    ui.game->EndGame();
    ui.Step(static_cast<int>(3.0 / kFrame));
    EXPECT_FALSE(Settings::Loaded("Quest"));
    EXPECT_FALSE(Settings::Loaded("Inventory"));
    EXPECT_FALSE(ui.Scenes().HasDelayedOverlayLoads());
    EXPECT_FALSE(ui.Scenes().HasOverlay("Quest"));
    EXPECT_FALSE(ui.game->UIManager->IsUIOverlayed());
}

}  // namespace
}  // namespace ScreensTest
