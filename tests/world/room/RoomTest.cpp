#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "backend/common/GameError.h"
#include "backend/common/GameNote.h"
#include "backend/data/BattleInfo.h"
#include "backend/data/ChallengePlayerReply.h"
#include "backend/data/ChangeRoom.h"
#include "backend/data/EncounterData.h"
#include "backend/data/ForcePlayerPos.h"
#include "backend/data/RemovePlayer.h"
#include "backend/data/StartBattleResponse.h"
#include "backend/data/UpdateNpc.h"
#include "backend/data/UpdatePlayerStatus.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Terrain.h"
#include "shell/data/SceneData.h"
#include "tests/world/RoomFixture.h"
#include "world/control/MobileInputController.h"

namespace WorldTest {
namespace {

using Backend::Common::Data::PlayerStatus;
using Platform::LogLevel;

class RoomTest : public RoomWorld, public ::testing::Test {};

D::RemovePlayer Remove(std::int32_t id) {
    D::RemovePlayer r;
    r.Id = id;
    return r;
}
D::UpdatePlayerStatus Status(std::int32_t id, PlayerStatus s) {
    D::UpdatePlayerStatus u;
    u.Id = id;
    u.Status = s;
    return u;
}
D::UpdateNpc Npc(std::string id, bool active) {
    auto data = std::make_shared<D::NpcData>();
    data->Id = std::move(id);
    data->IsActive = active;
    return D::UpdateNpc(data);
}

TEST_F(RoomTest, ASpawnBeforeTheTemplateHasLoadedWaitsForIt) {
    HoldTemplate(true);
    MakeRoom();
    Deliver(Spawn(7, {2, 0, 3}));
    Frames(5);
    EXPECT_EQ(room->Player(7), nullptr);
    EXPECT_EQ(room->WaitingSpawns(), 1u);
    HoldTemplate(false);
    int frames = 0;
    while (!room->IsTemplateLoaded() && frames < 10) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(room->IsTemplateLoaded());
    if (!room->Player(7))
        Frames(1);  // the first frame after the load
    PlayerController* avatar = room->Player(7);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->Name(), "Player_7");
    EXPECT_EQ(avatar->GetTransform().Position(), glm::vec3(2, 0, 3));
    EXPECT_FALSE(avatar->IsControlled());
}

TEST_F(RoomTest, ASpawnAfterTheTemplateHasLoadedStandsInItsFrame) {
    MakeRoom();
    UntilLoaded();
    Deliver(Spawn(kLocal));
    PlayerController* local = room->Player(kLocal);
    ASSERT_NE(local, nullptr);
    EXPECT_TRUE(local->IsControlled());
    EXPECT_EQ(game()->PlayerController(), local);
    EXPECT_TRUE(local->characterController->isPlayerMovementEnabled);
    EXPECT_FALSE(local->namePlateUI->IsShown());
}

TEST_F(RoomTest, TwoWaitingSpawnsCompleteTogetherInOrder) {
    HoldTemplate(true);
    MakeRoom();
    Raise(Spawn(7));
    Raise(Spawn(8));
    Frames(3);
    EXPECT_EQ(room->WaitingSpawns(), 2u);
    HoldTemplate(false);
    UntilLoaded();
    Frames(1);
    ASSERT_NE(room->Player(7), nullptr);
    ASSERT_NE(room->Player(8), nullptr);
    EXPECT_LT(room->Player(7)->GetGameObject().Id().Serial, room->Player(8)->GetGameObject().Id().Serial);
}

TEST_F(RoomTest, ARepeatedSpawnLeavesOneAvatar) {
    struct Case {
        const char* name;
        bool waiting;  // the repeat arrives while the first waits for the template
    };
    for (const Case c : {Case{"after the template", false}, Case{"while waiting", true}}) {
        SCOPED_TRACE(c.name);
        HoldTemplate(c.waiting);
        ::Test::Room& r = MakeRoom();
        if (!c.waiting)
            UntilLoaded();
        Deliver(Spawn(7, {1, 0, 0}));
        Deliver(Spawn(7, {2, 0, 0}));
        HoldTemplate(false);
        UntilLoaded();
        Frames(2);
        EXPECT_EQ(CountNamed("Player_7"), 1);
        ASSERT_NE(r.Player(7), nullptr);
        EXPECT_EQ(r.Player(7)->GetTransform().Position(), glm::vec3(2, 0, 0));
        Platform::Destroy(r.GetGameObject());
        for (auto& [id, avatar] : r.Players)
            if (avatar)
                Platform::Destroy(avatar->GetGameObject());
        Frames(1);
    }
}

TEST_F(RoomTest, ASecondLocalSpawnTakesTheLoadedJoystick) {
    auto& joystick = Platform::GameObject::Create("Joystick").AddComponent<MobileInputController>();
    MakeRoom();
    UntilLoaded();
    Deliver(Spawn(kLocal));
    ASSERT_NE(room->Player(kLocal), nullptr);
    EXPECT_EQ(room->Player(kLocal)->characterController->mobileControls.Get(), &joystick);
    Deliver(Spawn(kLocal, {1, 0, 1}));
    PlayerController* again = room->Player(kLocal);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetTransform().Position(), glm::vec3(1, 0, 1));
    EXPECT_EQ(again->characterController->mobileControls.Get(), &joystick);
    EXPECT_EQ(game()->PlayerController(), again);
}

// The HUD may be hidden when the local avatar is bound (a dialogue, a prompt, the HUD's own fade): the
// avatar takes its joystick all the same, and walks with it once the HUD shows again.
TEST_F(RoomTest, ALocalAvatarTakesTheJoystickShownOrHidden) {
    struct Case {
        const char* name;
        bool joystickShown;
        bool panelShown;
    };
    const Case cases[] = {
        {"shown", true, true},
        {"joystick hidden", false, true},
        {"HUD panel hidden", true, false},
    };
    MakeRoom();
    UntilLoaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& panel = Platform::GameObject::Create("HUD panel");
        auto& stick = Platform::GameObject::Create("Joystick", panel.GetTransform());
        auto& joystick = stick.AddComponent<MobileInputController>();
        stick.SetActive(c.joystickShown);
        panel.SetActive(c.panelShown);
        Deliver(Spawn(kLocal));
        PlayerController* local = room->Player(kLocal);
        ASSERT_NE(local, nullptr);
        EXPECT_EQ(local->characterController->mobileControls.Get(), &joystick);
        Platform::Destroy(panel);
        Frames(1);
    }
}

TEST_F(RoomTest, RemovalsAndTheLocalPlayer) {
    MakeRoom();
    UntilLoaded();
    Deliver(Spawn(kLocal));
    Deliver(Spawn(7));
    Platform::LogCapture log;
    Deliver(Remove(kLocal));
    EXPECT_NE(room->Player(kLocal), nullptr);
    Deliver(Remove(7));
    EXPECT_EQ(room->Player(7), nullptr);
    EXPECT_EQ(CountNamed("Player_7"), 0);
    Deliver(Remove(7));
    std::vector<std::string> removals;
    for (const std::string& line : log.Texts(LogLevel::Info))
        if (line.starts_with("remove"))
            removals.push_back(line);
    EXPECT_EQ(removals, (std::vector<std::string>{"remove: 1", "remove: 7", "remove: 7"}));
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(RoomTest, ARemovalWhileTheSpawnWaitsLeavesNoGhost) {
    HoldTemplate(true);
    MakeRoom();
    Deliver(Spawn(7));
    Deliver(Remove(7));
    HoldTemplate(false);
    UntilLoaded();
    Frames(3);
    EXPECT_EQ(room->Player(7), nullptr);
    EXPECT_EQ(CountNamed("Player_7"), 0);
    EXPECT_EQ(room->WaitingSpawns(), 0u);
}

TEST_F(RoomTest, WhatArrivesForAWaitingPlayerIsAppliedOnceItStands) {
    HoldTemplate(true);
    MakeRoom();
    Deliver(Spawn(7));
    Platform::LogCapture log;
    Deliver(Status(7, PlayerStatus::InBattle));
    Deliver(D::PlayerPos(Pos(7, {5, 0, 5}, 90)));
    Deliver(D::PlayerPos(Pos(7, {6, 0, 6}, 90)));
    EXPECT_FALSE(log.Contains("player not found"));
    HoldTemplate(false);
    UntilLoaded();
    Frames(1);
    PlayerController* avatar = room->Player(7);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->Status(), PlayerStatus::InBattle);
    EXPECT_TRUE(avatar->playerStatusIndicator->ActiveSelf());
    ASSERT_EQ(avatar->Network()->StateCount(), 1);
    EXPECT_FLOAT_EQ(avatar->Network()->State(0).Pos.Pos.X, 6.0f);
}

TEST_F(RoomTest, StatusesShowTheBattleIndicator) {
    MakeRoom();
    UntilLoaded();
    Deliver(Spawn(7));
    PlayerController* avatar = room->Player(7);
    ASSERT_NE(avatar, nullptr);
    EXPECT_FALSE(avatar->playerStatusIndicator->ActiveSelf());
    Deliver(Status(7, PlayerStatus::InBattle));
    EXPECT_TRUE(avatar->playerStatusIndicator->ActiveSelf());
    Deliver(Status(7, PlayerStatus::Active));
    EXPECT_FALSE(avatar->playerStatusIndicator->ActiveSelf());
    Deliver(Status(42, PlayerStatus::InBattle));  // nobody: nothing
}

TEST_F(RoomTest, AFailedTemplateEndsTheWaitingSpawnsNamingIt) {
    Platform::Content::Reset();  // the template is not listed: its load fails
    Platform::LogCapture log;
    MakeRoom();
    Raise(Spawn(7));
    Frames(5);
    EXPECT_EQ(room->WaitingSpawns(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(AvatarTemplate::Address)));
    log.Clear();
    Deliver(Spawn(8));
    EXPECT_EQ(room->WaitingSpawns(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(AvatarTemplate::Address)));
    EXPECT_EQ(room->Player(8), nullptr);
}

TEST_F(RoomTest, AnInactiveRoomHearsNothing) {
    MakeRoom();
    UntilLoaded();
    room->GetGameObject().SetActive(false);
    Platform::LogCapture log;
    Deliver(Spawn(7));
    Deliver(Remove(7));
    Deliver(Backend::Common::Data::GameError("late"));
    EXPECT_EQ(room->Player(7), nullptr);
    EXPECT_FALSE(log.Contains("spawn: 7"));
    EXPECT_FALSE(log.Contains("remove: 7"));
    EXPECT_FALSE(AlertUp());
}

TEST_F(RoomTest, PositionsReachTheirAvatarOrAreReportedUnknown) {
    MakeRoom();
    UntilLoaded();
    Deliver(Spawn(7));
    Platform::LogCapture log;
    Deliver(D::PlayerPos(Pos(7, {1, 0, 1})));
    EXPECT_EQ(room->Player(7)->Network()->StateCount(), 1);
    Deliver(D::PlayerPos(Pos(42, {1, 0, 1})));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "player not found: 42"));
}

TEST_F(RoomTest, AForcedPositionMovesOnlyAnExistingLocalAvatar) {
    MakeRoom();
    UntilLoaded();
    D::ForcePlayerPos force;
    force.Pos = std::make_shared<D::PlayerPos>(Pos(0, {4, 0, 4}, 180));
    Deliver(force);  // before the local avatar: ignored
    Deliver(Spawn(kLocal));
    Deliver(Spawn(7));
    PlayerController* local = room->Player(kLocal);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->GetTransform().Position(), glm::vec3(0, 0, 0));
    Deliver(force);
    EXPECT_EQ(local->GetTransform().Position(), glm::vec3(4, 0, 4));
    EXPECT_NEAR(local->GetTransform().EulerAngles().y, 0.0f, 1e-4f) << "the forced heading is not applied";
    EXPECT_EQ(room->Player(7)->GetTransform().Position(), glm::vec3(0, 0, 0));
}

TEST_F(RoomTest, CharactersArePlacedByIdIncludingInactiveOnes) {
    Level::Npc& guide = MakeNpc("guide");
    Level::Npc& hermit = MakeNpc("hermit", false);
    MakeRoom();
    Platform::LogCapture log;
    Deliver(Npc("hermit", true));
    Deliver(Npc("Guide", false));  // ids are matched exactly
    EXPECT_TRUE(hermit.GetGameObject().ActiveSelf());
    EXPECT_NE(hermit.Data, nullptr);
    EXPECT_TRUE(guide.GetGameObject().ActiveSelf());
    EXPECT_EQ(guide.Data, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "update npc: hermit => True"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "npc not found: Guide"));
    EXPECT_NE(Platform::GameObject::Find("Npc hermit"), nullptr);
}

TEST_F(RoomTest, RecordsWithoutWhatTheyNeedChangeNothing) {
    MakeRoom();
    UntilLoaded();
    Deliver(Spawn(kLocal));
    const auto before = Backend::Server::PlayerData()->RoomId;
    struct Case {
        const char* name;
        std::function<void(RoomWorld&)> raise;
        const char* warning;
    };
    const Case cases[] = {
        {"spawn without player",
         [](RoomWorld& w) {
             auto s = Spawn(7);
             s.Player.reset();
             w.Raise(s);
         },
         "SpawnPlayer without player"},
        {"spawn without position",
         [](RoomWorld& w) {
             auto s = Spawn(7);
             s.Pos.reset();
             w.Raise(s);
         },
         "SpawnPlayer without position"},
        {"character without record", [](RoomWorld& w) { w.Raise(D::UpdateNpc()); },
         "UpdateNpc without a character"},
        {"character without id", [](RoomWorld& w) { w.Raise(D::UpdateNpc(std::make_shared<D::NpcData>())); },
         "UpdateNpc without an id"},
        {"forced position without record", [](RoomWorld& w) { w.Raise(D::ForcePlayerPos()); },
         "ForcePlayerPos without a position"},
        {"room change without room", [](RoomWorld& w) { w.Raise(D::ChangeRoom()); },
         "ChangeRoom without a room"},
        {"battle without record", [](RoomWorld& w) { w.Raise(D::StartBattleResponse()); },
         "StartBattleResponse without a battle"},
        {"encounter at infinity",
         [](RoomWorld& w) {
             D::EncounterData e;
             e.Pos = {0, 0, INFINITY};
             w.Raise(e);
         },
         "encounter: position"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::LogCapture log;
        c.raise(*this);
        Frames(1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning))
            << ::testing::PrintToString(log.Texts(LogLevel::Warning));
        EXPECT_EQ(room->Players.size(), 1u);
        EXPECT_EQ(Backend::Server::PlayerData()->RoomId, before);
        EXPECT_EQ(Backend::Server::BattleInfo(), nullptr);
        EXPECT_TRUE(Platform::FindObjectsOfType<Level::EncounterObject>(true).empty());
    }
}

// A position that is no place is dropped alone: the player still enters, at the room's start, or still
// changes room, keeping the position it had.
TEST_F(RoomTest, APositionThatIsNoPlaceDropsOnlyThePosition) {
    MakeRoom();
    room->StartPosition = {1, 0, 2};
    UntilLoaded();
    struct Case {
        const char* name;
        std::int32_t id;
        glm::vec3 at;
    };
    const Case cases[] = {
        {"local at NaN", kLocal, {std::nanf(""), 0, 0}},
        {"remote far out", 7, {0, 0, -3e6f}},
        {"remote at infinity", 8, {0, INFINITY, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::LogCapture log;
        Deliver(Spawn(c.id, c.at));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "SpawnPlayer of " + std::to_string(c.id)));
        PlayerController* avatar = room->Player(c.id);
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->GetTransform().Position(), glm::vec3(1, 0, 2));
        EXPECT_EQ(avatar->IsControlled(), c.id == kLocal);
        EXPECT_EQ(avatar->Network()->LastPosition().Pos, Backend::Common::Data::Vec3(1, 0, 2));
    }
    EXPECT_EQ(game()->PlayerController(), room->Player(kLocal));

    Backend::Server::PlayerData()->Pos = {3, 0, 4};
    Platform::LogCapture log;
    D::ChangeRoom change;
    change.RoomId = "room_b";
    change.Pos = {3e6f, 0, 0};
    Deliver(change);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ChangeRoom to room_b"));
    EXPECT_EQ(Backend::Server::PlayerData()->RoomId, std::optional<std::string>("room_b"));
    EXPECT_EQ(Backend::Server::PlayerData()->Pos, Backend::Common::Data::Vec3(3, 0, 4));
}

// A repeated spawn that takes the place of one still waiting brings the newer position: one that arrived
// for the first spawn is not played over it, one that arrives after it is; the status holds either way.
TEST_F(RoomTest, ARepeatedSpawnWhileTheFirstWaitsDropsTheOlderPosition) {
    struct Case {
        const char* name;
        bool positionBeforeRepeat;
        int states;  // positions the avatar plays back once it stands
    };
    for (const Case c :
         {Case{"position, then the repeat", true, 0}, Case{"the repeat, then a position", false, 1}}) {
        SCOPED_TRACE(c.name);
        HoldTemplate(true);
        ::Test::Room& r = MakeRoom();
        Deliver(Spawn(7, {1, 0, 0}));
        Deliver(Status(7, PlayerStatus::InBattle));
        if (c.positionBeforeRepeat)
            Deliver(D::PlayerPos(Pos(7, {5, 0, 5})));
        Deliver(Spawn(7, {2, 0, 0}));
        if (!c.positionBeforeRepeat)
            Deliver(D::PlayerPos(Pos(7, {6, 0, 6})));
        HoldTemplate(false);
        UntilLoaded();
        Frames(2);
        PlayerController* avatar = r.Player(7);
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->Status(), PlayerStatus::InBattle);
        ASSERT_EQ(avatar->Network()->StateCount(), c.states);
        if (c.states == 0) {
            EXPECT_EQ(avatar->GetTransform().Position(), glm::vec3(2, 0, 0));
        } else {
            EXPECT_FLOAT_EQ(avatar->Network()->State(0).Pos.Pos.X, 6.0f);
        }
        Platform::Destroy(r.GetGameObject());
        Platform::Destroy(avatar->GetGameObject());
        Frames(1);
    }
}

TEST_F(RoomTest, TheDialogueRoutesToTheLocalAvatarOrACharacterById) {
    Level::Npc& guide = MakeNpc("guide");
    guide.GetTransform().SetPosition({0, 0, 5});
    MakeRoom();
    UntilLoaded();
    Deliver(Spawn(kLocal));
    PlayerController* local = room->Player(kLocal);
    ASSERT_NE(local, nullptr);
    local->animator = &Animate(local->GetGameObject());
    room->CacheNPCs();
    struct Case {
        const char* id;
        bool guideGot;  // the character turned to the player and waved
        bool localGot;  // the local avatar waved
    };
    const Case cases[] = {
        {"player", false, true}, {"PLAYER", false, true}, {"Player", false, true},
        {"guide", true, false},  {"ghost", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Platform::LogCapture log;
        room->NPCLookAtPlayer(c.id);
        room->ShowAnimation(c.id, "Wave");
        Frames(10);
        EXPECT_EQ(guide.animator->GetCurrentAnimatorStateInfo(0).IsName("Wave"), c.guideGot);
        EXPECT_EQ(local->animator->GetCurrentAnimatorStateInfo(0).IsName("Wave"), c.localGot);
        room->StopAnimation(c.id);
        Frames(70);
        EXPECT_TRUE(guide.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
        EXPECT_TRUE(local->animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
        // Facing the player at the origin from (0, 0, 5): a half turn.
        EXPECT_NEAR(Platform::Quaternion::Angle(guide.GetTransform().Rotation(), guide.CachedRotation()),
                    c.guideGot ? 180.0f : 0.0f, 0.5f);
        // Looking at the player is no request for the player itself: not even logged.
        EXPECT_EQ(log.Contains("NPCLookAtPlayer on"),
                  std::string(c.id) == "guide" || std::string(c.id) == "ghost");
        guide.GetTransform().SetRotation(guide.CachedRotation());
    }
}

TEST_F(RoomTest, ErrorsAndRejectedChallengesAreAlertedNotesAreNot) {
    MakeRoom();
    struct Case {
        const char* name;
        std::function<void(RoomWorld&)> raise;
        std::string alert;  // "" none
    };
    const Case cases[] = {
        {"note",
         [](RoomWorld& w) {
             Backend::Common::Data::GameNote n;
             n.Text = "saved";
             w.Raise(n);
         },
         ""},
        {"accepted challenge",
         [](RoomWorld& w) {
             D::ChallengePlayerReply r;
             r.OpponentId = 7;
             r.HasAccepted = true;
             w.Raise(r);
         },
         ""},
        {"rejected challenge",
         [](RoomWorld& w) {
             D::ChallengePlayerReply r;
             r.OpponentId = 7;
             r.HasAccepted = false;
             w.Raise(r);
         },
         "Challenge Reply / Player_7 rejected your Challenge!"},
        {"error", [](RoomWorld& w) { w.Raise(Backend::Common::Data::GameError("Not enough coins")); },
         "Error / Not enough coins"},
    };
    ASSERT_NE(ui, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui->Clear();
        Frames(1);
        c.raise(*this);
        Frames(1);
        EXPECT_EQ(AlertUp(), !c.alert.empty());
        if (!c.alert.empty()) {
            EXPECT_EQ(AlertText(), c.alert);
        }
    }
}

TEST_F(RoomTest, EncountersStandOnTheTerrainOrAtTheMessagesHeight) {
    MakeRoom();
    D::EncounterData e;
    e.MonsterIds = {1, 2};
    e.Pos = {5, 7, 5};
    Platform::LogCapture log;
    Deliver(e);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No terrain for the encounter"));
    auto* placed = Platform::FindObjectOfType<Level::EncounterObject>();
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(placed->Data, nullptr);
    EXPECT_EQ(placed->Data->MonsterIds, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(placed->GetTransform().Position(), glm::vec3(5, 7, 5));
    Platform::Destroy(placed->GetGameObject());

    auto& ground = Platform::GameObject::Create("Terrain");
    ground.GetTransform().SetPosition({0, 1, 0});
    auto& terrain = ground.AddComponent<Platform::Terrain>();
    auto data = std::make_shared<Platform::TerrainData>();
    data->size = {10, 4, 10};
    ASSERT_TRUE(data->SetHeights(2, 2, {0.5f, 0.5f, 0.5f, 0.5f}));
    terrain.terrainData = data;
    room->Terrain = &terrain;
    Deliver(e);
    auto encounters = Platform::FindObjectsOfType<Level::EncounterObject>();
    ASSERT_FALSE(encounters.empty());
    EXPECT_EQ(encounters.back()->GetTransform().Position(), glm::vec3(5, 3, 5));
}

TEST_F(RoomTest, RoomChangesAndBattleStartsAreHandedOn) {
    MakeRoom();
    D::ChangeRoom change;
    change.RoomId = "room_b";
    change.Pos = {3, 0, 4};
    Deliver(change);
    EXPECT_EQ(Backend::Server::PlayerData()->RoomId, std::optional<std::string>("room_b"));
    EXPECT_EQ(Backend::Server::PlayerData()->Pos, Backend::Common::Data::Vec3(3, 0, 4));
    D::StartBattleResponse start;
    start.Battle = std::make_shared<D::BattleInfo>();
    start.Battle->Id = "b1";
    Deliver(start);
    ASSERT_NE(Backend::Server::BattleInfo(), nullptr);
    EXPECT_EQ(Backend::Server::BattleInfo()->Id, std::optional<std::string>("b1"));
}

TEST(RoomWithoutBackendTest, ARoomSceneOpenedWithoutTheBackendLoadsTheBootScene) {
    ShellTest::ShellFolders folders;
    int boots = 0;
    Platform::SceneManager::Register(std::string(Harrowlane::Core::Data::SceneData::SPLASH),
                                     [&](Platform::Scene) { ++boots; });
    Platform::LogCapture log;
    Platform::GameObject::Create("Room").AddComponent<::Test::Room>();
    for (int i = 0; i < 5; ++i)
        folders.Engine().Step(TestSupport::kFrame);
    EXPECT_EQ(boots, 1);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "EnterRoom"));
}

}  // namespace
}  // namespace WorldTest
