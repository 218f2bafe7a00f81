/*
 * Drives a client through a scripted session by feeding touches and running frames until
 * conditions hold. Walk takes the script's steps in order; a step calls the waits and taps, which
 * return false and leave their reason through Fail. Waits and taps poll Left as frames pass, and
 * Left calls Watch, so the moment the game ends is noted wherever the script happens to be. Boot
 * has to run before any of them, and the sandbox must outlive the engine that Boot creates.
 */
#include "tests/app/Session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include <CLI/CLI.hpp>
#include <glm/geometric.hpp>

#include "app/ClientOptions.h"
#include "app/HeadlessPress.h"
#include "backend/net/Server.h"
#include "battle/controller/BattleManager.h"
#include "battle/scene/BattleScene.h"
#include "platform/account/Settings.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/credentials/MemoryCredentialStore.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Vector3.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "screens/ScreenScenes.h"
#include "shell/ShellScenes.h"
#include "shell/controls/PlayerControllerControl.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "tests/support/Frames.h"
#include "world/room/RoomScene.h"

namespace SessionTest {

namespace D = Backend::Gloamkin::Data;
using Harrowlane::Core::Managers::GameManager;

namespace {

// The languages the settings offer: the client ships no string table, so the session brings one.
constexpr const char* kLanguages =
    R"({"default":"English","languages":[{"name":"English","terms":{}},{"name":"French","terms":{}}]})";

// The process id and the test's name keep parallel runs and different tests apart. Parameterised
// names contain slashes, which would become nested folders, so "Cuts/Run" with test "At/3" ends in
// "Cuts-Run-At-3". Outside a running test there is no test info and the name is "session".
std::filesystem::path DataFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "-" + info->name() : "session";
    std::replace(name.begin(), name.end(), '/', '-');
    return std::filesystem::path(::testing::TempDir()) /
           ("hl-session-" + std::to_string(::getpid()) + "-" + name);
}

// The loop doesn't stop at the first match, so a later object of the same name replaces an earlier
// one. Objects already marked for destruction are skipped, since a tap on one would go to
// something about to vanish. Null means nothing suitable is there.
Platform::GameObject* LastActive(const std::string& name) {
    Platform::GameObject* found = nullptr;
    for (auto* o : Platform::GameObject::All())
        if (o->Name() == name && o->ActiveInHierarchy() && !o->IsDestroyRequested())
            found = o;
    return found;
}

}  // namespace

Tools::SandboxOptions Session::Options() {
    Tools::SandboxOptions options;
    options.FreePorts = true;
    // Nothing on the sandbox's clock: the wanderer stands, and the keeper waits where it stands (the walk
    // to it is the player's).
    options.World.WandererWalks = false;
    options.World.GreetSeconds = 0;
    options.World.Rooms = {options.World.StartRoom, kSecondRoom};
    return options;
}

Session::Session() : dataDir_(DataFolder()), previousConf_(D::Config::Conf::Data()) {
    room_ = sandbox.Options().World.StartRoom;
    // The folder is emptied here and not in Boot, so a second Boot of the same session finds the
    // files the first one left.
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
}

Session::~Session() {
    // The client goes down while the sandbox is still alive; the configuration and account
    // settings are put back after it, because they are global and would leak into the next test.
    engine_.reset();
    D::Config::Conf::SetData(previousConf_);
    Platform::Account::Settings::SetTitleId("");
    Platform::Account::Settings::SetBaseUrl(std::string(Platform::Account::Settings::DevelopmentBaseUrl));
    // With an error code the removal doesn't throw, which a destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

// May be called again on the same session: the old engine is destroyed before the configuration is
// cleared and a new one is made.
void Session::Boot() {
    engine_.reset();
    D::Config::Conf::SetData(nullptr);
    engine_.emplace();
    Platform::Application::SetPersistentDataPath(dataDir_.string());
    Platform::Application::SetVersion("1.0.0");
    // Pages the client opens (a token's claim page) go nowhere.
    Platform::Application::SetUrlOpener([](const std::string&) { return true; });
    // Each boot gets an empty in-memory store, so credentials saved by an earlier boot are gone
    // although the data folder stays.
    Platform::CredentialStore::Install(std::make_unique<Platform::MemoryCredentialStore>());
    Platform::Localization::LoadTable(kLanguages, "session");
    CLI::App cli;
    Harrowlane::App::ClientOptions options;
    options.AddTo(cli);
    std::vector<std::string> args = sandbox.ClientArguments();
    std::reverse(args.begin(), args.end());  // CLI11 takes a vector last argument first
    cli.parse(args);
    // The sandbox's arguments take effect before the scenes are registered and the first one is
    // loaded. No frames run in here; the caller waits for what it needs.
    options.Apply();
    Harrowlane::Core::RegisterShellScenes(RoomScene::Fallback());
    Harrowlane::Core::Battle::RegisterBattle();
    RegisterScreenScenes();
    Platform::SceneManager::LoadSceneAsync("splash", Platform::LoadSceneMode::Single);
}

// Returns false so that callers can report and give up in one statement. The text is overwritten
// by the next failure and not cleared on success, so read it only after a false result.
bool Session::Fail(const std::string& what) {
    failure_ = what;
    return false;
}

// Catches the change from running to not running between two calls. If one call sees the game
// running with a scene change under way and the next, at 4.0 on the clock, sees it over, the end
// is 4.0 and counts as during a change. The first end is kept: once the time is no longer
// negative, a later game's end doesn't replace it.
void Session::Watch() {
    GameManager* game = GameManager::Find();
    const bool running = game && game->HasGameStarted();
    if (sawRunning_ && !running && endedAt_ < 0) {
        endedAt_ = Platform::Time::timeAsDouble();
        endedLoading_ = loadingBefore_;
    }
    sawRunning_ = sawRunning_ || running;
    // Has to stay last: the end is judged by the loading state of the previous call, as the
    // manager may already be gone in this one.
    loadingBefore_ = game && game->SceneManager && game->SceneManager->IsLoadingBaseScene();
}

// Watch runs before the early return so that an end is recorded even without a cut. A game that
// stops without a cut doesn't count as left, while after a cut a missing manager does.
bool Session::Left() {
    Watch();
    if (again_ || !sandbox.Game().HasCut())
        return false;
    GameManager* game = GameManager::Find();
    return !game || !game->HasGameStarted();
}

// The condition is tested before Left, so one that comes true in the very frame the game is left
// still succeeds. Frames and the 20 seconds both limit the wait, whichever runs out first.
bool Session::Until(const std::function<bool()>& done, const std::string& what, int maxFrames) {
    TestSupport::FrameLimits limits = TestSupport::Within(std::chrono::seconds(20));
    limits.MaxFrames = maxFrames;
    bool left = false;
    const bool held = TestSupport::FramesUntil(
        [&] {
            if (done())
                return true;
            left = Left();
            return left;
        },
        limits);
    // The frame loop also reports success when it stopped because the game was left, so the flag
    // is needed to tell the two apart.
    if (held && !left)
        return true;
    return Fail(left ? what + " (the game was left)" : what + " never held");
}

// Rounds to the nearest whole frame and runs them singly, so that leaving is noticed in its own
// frame. At a frame of 0.02, for example, 1.5 seconds give 75 frames.
bool Session::Seconds(double seconds) {
    const int frames = static_cast<int>(seconds / TestSupport::kFrame + 0.5);
    for (int i = 0; i < frames; ++i) {
        TestSupport::RunFrames(1);
        if (Left())
            return Fail("the game was left");
    }
    return true;
}

// Press and release need a frame each, or the client would never see the finger down. A tap that
// itself leads to leaving the game reports false.
bool Session::TapAt(glm::vec2 point) {
    Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Began, point, {0, 0}}};
    TestSupport::RunFrames(1);
    Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Ended, point, {0, 0}}};
    TestSupport::RunFrames(1);
    return !Left() || Fail("the game was left");
}

// Left is asked first, so a widget that vanished with the game is reported as the game being left,
// not as a missing widget.
bool Session::TapObject(Platform::GameObject* object, const std::string& what) {
    if (Left())
        return Fail("the game was left before " + what);
    if (!object)
        return Fail("no " + what + " to tap");
    auto* rect = object->GetComponent<Platform::UI::RectTransform>();
    if (!rect)
        return Fail(what + " has no rectangle");
    return TapAt(Platform::UI::Center(rect->ScreenRect()));
}

bool Session::Tap(const std::string& name) {
    return TapObject(LastActive(name), name);
}

// Searches only below the named parent, which singles out a child whose name also occurs
// elsewhere. Unlike the search for the parent, it takes the first match.
bool Session::TapIn(const std::string& parent, const std::string& child) {
    Platform::GameObject* root = LastActive(parent);
    if (!root)
        return Fail("no " + parent + " to tap in");
    for (auto* rect : root->GetComponentsInChildren<Platform::UI::RectTransform>(false))
        if (rect->GetGameObject().Name() == child)
            return TapObject(&rect->GetGameObject(), parent + "/" + child);
    return Fail("no " + child + " in " + parent);
}

bool Session::TapModel(Harrowlane::Core::Battle::MonsterSlot& slot) {
    if (!slot.monsterObj || !Platform::Camera::main())
        return Fail("no model at the position to tap");
    // Aims one unit above the model's origin, then drops the depth of the projected point.
    const glm::vec3 centre = slot.monsterObj->GetTransform().Position() + glm::vec3(0, 1, 0);
    const glm::vec3 screen = Platform::Camera::main()->WorldToScreenPoint(centre);
    return TapAt({screen.x, screen.y});
}

bool Session::Choose(const std::string& dropdown, int row) {
    if (!Tap(dropdown))
        return false;
    // Looked up afresh because the tap has run two frames, in which the object may have been
    // replaced or removed.
    Platform::GameObject* object = LastActive(dropdown);
    auto* d = object ? object->GetComponent<Platform::UI::Dropdown>() : nullptr;
    if (!d || !d->IsExpanded())
        return Fail(dropdown + " did not open");
    const auto items = d->Items();
    // The cast turns a negative row into a huge number, so with three items both row 3 and row -1
    // are refused here.
    if (static_cast<std::size_t>(row) >= items.size())
        return Fail(dropdown + " has no row " + std::to_string(row));
    return TapObject(items[static_cast<std::size_t>(row)], dropdown + " row " + std::to_string(row));
}

// Presses on the centre of the joystick, moves the finger from inside the wait's condition once
// per frame, and lets go at the end. The target is asked for each frame, so it may move or be
// absent for a while.
bool Session::Steer(const std::function<std::optional<glm::vec3>()>& where, const std::function<bool()>& done,
                    const std::string& what, int maxFrames) {
    GameManager* game = GameManager::Find();
    auto* avatar = game ? dynamic_cast<Platform::Component*>(game->PlayerController()) : nullptr;
    Platform::GameObject* ring = LastActive("Background");
    Platform::GameObject* camera = Platform::GameObject::FindWithTag("MainCamera");
    if (!avatar || !ring || !camera)
        return Fail("no avatar, joystick or camera to walk " + what);
    // Held by handle: the room, the avatar and the HUD go when a battle comes.
    const Platform::Ref<Platform::GameObject> walker(&avatar->GetGameObject());
    const Platform::Ref<Platform::GameObject> stick(ring);
    const Platform::Ref<Platform::GameObject> view(camera);
    auto centre = [&] {
        auto* rect = stick ? stick->GetComponent<Platform::UI::RectTransform>() : nullptr;
        return rect ? rect->LocalToScreen({0, 0}) : glm::vec2(0, 0);
    };
    glm::vec2 finger = centre();
    Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Began, finger, {0, 0}}};
    TestSupport::RunFrames(1);
    const bool reached = Until(
        [&] {
            if (done())
                return true;
            if (walker && stick && view) {
                if (const std::optional<glm::vec3> target = where()) {
                    const Platform::Transform& eye = view->GetTransform();
                    // Flattened onto the ground so that the camera's tilt doesn't shorten or skew
                    // the direction.
                    const glm::vec3 forward = Platform::Vector3::Normalize(
                        Platform::Vector3::ProjectOnPlane(eye.Forward(), {0, 1, 0}));
                    const glm::vec3 right = Platform::Vector3::Normalize(
                        Platform::Vector3::ProjectOnPlane(eye.Right(), {0, 1, 0}));
                    const glm::vec3 away = *target - walker->GetTransform().Position();
                    const glm::vec2 towards(glm::dot(away, right), glm::dot(away, forward));
                    // Joystick directions are relative to the camera. A target 3 to the right and
                    // 4 ahead gives (0.6, 0.8), so the finger sits 60 right and 80 up from the
                    // centre. Almost on the target the finger keeps its last place, as normalising
                    // a zero length has no valid result.
                    if (glm::length(towards) > 0.01f)
                        finger = centre() + glm::normalize(towards) * 100.0f;
                }
            }
            // Sent even when there is no target or the avatar is gone, so the finger stays down
            // until the release below.
            Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Moved, finger, {0, 0}}};
            return false;
        },
        what, maxFrames);
    // Released on failure as well, or the held finger would carry over into whatever runs next.
    Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Ended, finger, {0, 0}}};
    TestSupport::RunFrames(1);
    return reached;
}

// The extra 1.5 seconds cover the fade and are skipped when the first wait fails, which keeps that
// wait's reason.
bool Session::Uncovered() {
    return Until(
               [] {
                   GameManager* game = GameManager::Find();
                   return game && game->SceneManager && !game->SceneManager->IsLoadingBaseScene();
               },
               "the scene change to end") &&
           Seconds(1.5);
}

bool Session::InRoom(const std::string& room) const {
    GameManager* game = GameManager::Find();
    return game && Platform::SceneManager::GetActiveScene().Name() == room && game->SceneManager &&
           !game->SceneManager->IsLoadingBaseScene() && Loaded("ingame") && game->PlayerController();
}

// The constructor sets the start room, so the server's record is consulted only after SetRoom was
// given an empty name. Without a player or a room id there, the answer is false.
bool Session::InTheRoom() const {
    if (!room_.empty())
        return InRoom(room_);
    const auto& player = Backend::Server::PlayerData();
    return player && player->RoomId && InRoom(*player->RoomId);
}

bool Session::Shown(const std::string& name) {
    return LastActive(name) != nullptr;
}

bool Session::Loaded(const std::string& scene) {
    const Platform::Scene s = Platform::SceneManager::GetSceneByName(scene);
    return s.IsValid() && s.IsLoaded();
}

// Left is asked on both sides of a step. After it, the check comes before the result is judged, so
// a step that gave up because of a cut is no failure, and one that succeeded as the game was left
// still counts as the stopping place and doesn't reach the callback.
std::string Walk(Session& session, const std::function<void(std::size_t step)>& after) {
    for (std::size_t i = 0; i < Script().size(); ++i) {
        const Step& step = Script()[i];
        if (session.Left())
            return step.Name;
        const bool done = step.Run(session);
        if (session.Left())
            return step.Name;
        if (!done) {
            // Records the failure without throwing or aborting, so the caller still receives the
            // step's name.
            ADD_FAILURE() << "the session stopped at \"" << step.Name << "\": " << session.Failure();
            return step.Name;
        }
        if (after)
            after(i);
    }
    return "";
}

}  // namespace SessionTest
