// The whole session (Session.h) once, then the same session with the game server's connection cut right
// after each message it sends in a whole run, one test per cut so that they run side by side. Every run
// ends at the main menu with the disconnection's alert 3 s after the game ended, nothing of the game left
// behind, the player's last settings on disk and the login preferences as they were; a second Play from
// there reaches the room again.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "battle/controller/BattleManager.h"
#include "platform/content/Content.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"
#include "screens/DialogueUI.h"
#include "screens/HUDUI.h"
#include "screens/InventoryUI.h"
#include "screens/QuestScreen.h"
#include "screens/SeasonPassUI.h"
#include "screens/SettingsUI.h"
#include "screens/ShopUI.h"
#include "screens/monsters/MonstersUI.h"
#include "shell/controls/PlayerControllerControl.h"
#include "shell/data/SettingsData.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/UIManager.h"
#include "shell/startup/MainMenuUI.h"
#include "shell/ui/NotificationUI.h"
#include "tests/app/Session.h"
#include "tests/support/Frames.h"
#include "world/control/ExampleCharacterController.h"

namespace SessionTest {
namespace {

using Harrowlane::Core::Battle::BattleManager;
using Harrowlane::Core::Managers::GameManager;
namespace UI = Harrowlane::Core::UI;

// The messages the game server sends in one whole session. A change to the script or to what the server
// answers changes it; the whole run says the new number.
constexpr std::size_t kSessionMessages = 35;

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string{std::istreambuf_iterator<char>(in), {}} : std::string("<none>");
}

class SessionRun : public ::testing::Test {
protected:
    // Walks the script, noting what the main menu holds before Play and the settings it chose.
    std::string WalkTheScript() {
        return Walk(session, [this](std::size_t step) {
            const std::string& name = Script()[step].Name;
            if (name == "the main menu's settings") {
                prefs_ = FileText(session.DataDir() / "prefs.json");
                menuHandles_ = Platform::Content::ReferenceCounts();
                const auto settings = Harrowlane::Core::Data::SettingsData::FromJson(
                                          FileText(session.DataDir() / "Settings.dat"))
                                          .Record;
                menuSettings_ = settings.value_or(Harrowlane::Core::Data::SettingsData{});
                ExpectChoices(false);
            }
            if (name.starts_with("the settings"))
                ExpectChoices(true);
        });
    }

    // From the cut (or the drop at the end of a whole run) to the main menu and its alert; then what is
    // left of the game, and a second Play.
    void ExpectTheEnd() {
        GameManager* game = GameManager::Find();
        ASSERT_NE(game, nullptr);
        // The game ends (the client sees the connection go), and 3 s later the alert comes.
        ASSERT_TRUE(TestSupport::FramesUntil(
            [&] {
                session.Watch();
                return session.EndedAt() >= 0 && AlertUp();
            },
            {.RealTime = std::chrono::seconds(20), .MaxFrames = 900}))
            << "no alert after the game ended";
        // An end that came while a room or the battle was loading waits for that change before it
        // clears the game, and the alert (which the clearing would close) comes once it is done.
        const double after = Platform::Time::timeAsDouble() - session.EndedAt();
        if (session.EndedDuringASceneChange()) {
            EXPECT_GE(after, 3.0 - 0.2);
            EXPECT_LE(after, 3.0 + 4.0);
        } else {
            EXPECT_NEAR(after, 3.0, 0.2);
        }
        ASSERT_TRUE(TestSupport::FramesUntil(
            [&] {
                return Platform::SceneManager::GetActiveScene().Name() == "mainmenu" &&
                       !game->SceneManager->IsLoadingBaseScene();
            },
            {.RealTime = std::chrono::seconds(20), .MaxFrames = 300}));
        TestSupport::RunFrames(30);
        ::NotificationUI* ui = game->UIManager->NotificationUI();
        ASSERT_NE(ui, nullptr);
        EXPECT_TRUE(AlertUp());
        EXPECT_EQ(ui->alertTitleTxt->text(), "Error");
        EXPECT_EQ(ui->alertBodyTxt->text(), "You were disconnected from the server!");
        EXPECT_EQ(ui->alertOkBtn->GetGameObject().GetComponentInChildren<Platform::UI::Text>()->text(),
                  "Close");
        EXPECT_FALSE(ui->IsSpinnerEnabled());
        EXPECT_EQ(Platform::SceneManager::GetActiveScene().Name(), "mainmenu");

        // Nothing of the game is left.
        EXPECT_EQ(Platform::FindObjectOfType<HUDUI>(true), nullptr);
        EXPECT_EQ(Platform::FindObjectOfType<DialogueUI>(true), nullptr);
        EXPECT_EQ(Platform::FindObjectOfType<UI::InventoryUI>(true), nullptr);
        EXPECT_EQ(Platform::FindObjectOfType<UI::Shop::ShopUI>(true), nullptr);
        EXPECT_EQ(Platform::FindObjectOfType<SeasonPassUI>(true), nullptr);
        EXPECT_EQ(Platform::FindObjectOfType<QuestScreen>(true), nullptr);
        EXPECT_EQ(Platform::FindObjectOfType<UI::SettingsUI>(true), nullptr);
        EXPECT_EQ(UI::MonstersUI::Instance(), nullptr);
        EXPECT_EQ(BattleManager::instance(), nullptr);
        for (const char* scene :
             {"ingame", "Battle_v2", "Inventory", "Store", "SeasonPass", "Quest", "Settings", "Monsters",
              session.sandbox.Options().World.StartRoom.c_str(), kSecondRoom})
            EXPECT_FALSE(Session::Loaded(scene)) << scene;
        EXPECT_FALSE(game->SceneManager->HasDelayedOverlayLoads());
        EXPECT_FALSE(game->UIManager->IsUIOverlayed());
        EXPECT_FALSE(game->UIManager->InBattle());
        EXPECT_EQ(game->PlayerController(), nullptr);

        // The player's last choices are on disk; the login's preferences did not change.
        const auto settings =
            Harrowlane::Core::Data::SettingsData::FromJson(FileText(session.DataDir() / "Settings.dat"))
                .Record;
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->Language, expected_.Language);
        EXPECT_EQ(settings->IsJoystickLeft, expected_.IsJoystickLeft);
        EXPECT_NEAR(settings->MusicVolume, expected_.MusicVolume, 0.05);
        EXPECT_EQ(FileText(session.DataDir() / "prefs.json"), prefs_);

        // The content handles are the main menu's.
        EXPECT_EQ(Platform::Content::ReferenceCounts(), menuHandles_);

        for (const std::string& line : log_.Texts(Platform::LogLevel::Error))
            EXPECT_EQ(line.find("exception"), std::string::npos) << line;

        // Close the alert; a second Play reaches the room, and the avatar walks.
        ui->AlertOk();
        TestSupport::RunFrames(2);
        session.PlayAgain();
        // The room the server keeps for the player: a cut right after a room change leaves them where
        // they were.
        session.SetRoom("");
        ASSERT_TRUE(Script().at(2).Run(session)) << session.Failure();
        auto* avatar = dynamic_cast<Platform::Component*>(game->PlayerController());
        ASSERT_NE(avatar, nullptr);
        auto* controller = avatar->GetGameObject().GetComponentInChildren<ExampleCharacterController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(controller->isPlayerMovementEnabled);
    }

    // The settings the script leaves: the second language, the joystick on the right, the music at a
    // quarter. Before the script's settings step they are what the main menu's settings wrote.
    void ExpectChoices(bool changed) {
        expected_ = menuSettings_;
        if (changed) {
            expected_.Language = "French";
            expected_.IsJoystickLeft = false;
            expected_.MusicVolume = 0.25f;
        }
    }

    static bool AlertUp() {
        GameManager* game = GameManager::Find();
        ::NotificationUI* ui = game ? game->UIManager->NotificationUI() : nullptr;
        return ui && ui->alertPanel && ui->alertPanel->ActiveInHierarchy();
    }

    Platform::LogCapture log_;
    Session session;
    std::string prefs_;
    std::map<std::string, int> menuHandles_;
    Harrowlane::Core::Data::SettingsData expected_, menuSettings_;
};

TEST_F(SessionRun, TheWholeSession) {
    session.sandbox.Game().CutAfter(std::nullopt);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(WalkTheScript(), "");
    const std::size_t sent = session.sandbox.Game().SentCount();
    EXPECT_EQ(sent, kSessionMessages) << "the game server sent " << sent << " messages in the whole session";
    EXPECT_FALSE(session.sandbox.Game().HasCut());
    RecordProperty(
        "seconds",
        std::to_string(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()));
    session.sandbox.Game().Drop();
    ExpectTheEnd();
}

// The connection cut right after the n-th message: the script goes on until the client has left the
// game, and the run ends as every run does.
class SessionCut : public SessionRun, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(SessionCut, EndsAtTheMainMenu) {
    session.sandbox.Game().CutAfter(GetParam());
    const std::string stopped = WalkTheScript();
    ASSERT_TRUE(session.sandbox.Game().HasCut()) << "the session ended before message " << GetParam();
    EXPECT_EQ(session.sandbox.Game().SentCount(), GetParam()) << "stopped at " << stopped;
    ExpectTheEnd();
}

INSTANTIATE_TEST_SUITE_P(AfterMessage, SessionCut, ::testing::Range<std::size_t>(1, kSessionMessages + 1),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace SessionTest
