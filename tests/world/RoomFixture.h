#pragma once
// Test helper for the room: the world fixture with the notification overlay, the avatar template listed
// in the content catalog (its load can be held open or made to fail), the local player's identity, and
// a room object in the test's scene. Server messages are raised locally, as if the server had sent them:
// they reach the room in the next frame's drain.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/data/PlayerData.h"
#include "backend/data/SpawnPlayer.h"
#include "platform/content/Content.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "shell/controls/InteractionUIControl.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/InteractionManger.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/SettingsManager.h"
#include "shell/managers/UIManager.h"
#include "shell/ui/NotificationScene.h"
#include "shell/ui/NotificationUI.h"
#include "tests/world/WorldFixture.h"
#include "world/characters/EncounterObject.h"
#include "world/characters/Npc.h"
#include "world/room/Room.h"

namespace WorldTest {

// What the fakes of a test were asked, in order.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// The interaction list: the labels it shows, in order.
struct FakeList : Platform::Component, Harrowlane::Core::Managers::InteractionUIControl {
    std::vector<std::string> labels;
    void Init(std::function<void()>) override {}
    void AddInteractableObjectUI(const std::string&, const std::string& text,
                                 std::function<void()>) override {
        labels.push_back(text);
    }
    void RemoveInteractableObjectUI(const std::string& id) override { std::erase(labels, "Talk to " + id); }
    void Enable(bool) override {}
    void Clear() override { labels.clear(); }
};

class RoomWorld : public World {
public:
    static constexpr std::int32_t kLocal = 1;
    static constexpr const char* kEncounter = "Assets/Encounters/Encounter.prefab";

    explicit RoomWorld(bool listTemplate = true) {
        Calls().clear();
        NotificationScene::Register();
        Platform::SceneManager::LoadSceneAsync(std::string(NotificationScene::Name),
                                               Platform::LoadSceneMode::Additive);
        Frames(2);
        ui = Platform::FindObjectOfType<NotificationUI>();
        if (listTemplate) {
            EXPECT_TRUE(Platform::Content::LoadCatalog(
                R"({"entries":[{"address":"Assets/TempStuff/Player.prefab","kind":"template"}]})", "test"));
        }
        Platform::Templates::Register(
            kEncounter, [](Platform::GameObject& root) { root.AddComponent<Level::EncounterObject>(); });
        Backend::Server::PlayerInfo() = Info(kLocal, "Wren");
        Backend::Server::PlayerData() = std::make_shared<D::PlayerData>();
        Backend::Server::PlayerData()->RoomId = "room_a";
    }

    // The room of the test's scene, woken now.
    ::Test::Room& MakeRoom(bool active = true) {
        auto& go = Platform::GameObject::Create("Room");
        go.SetActive(false);
        auto& r = go.AddComponent<::Test::Room>();
        r.RoomId = "room_a";
        r.EncounterTemplate = kEncounter;
        go.SetActive(active);
        room = &r;
        return r;
    }
    // A character that turns to the player, with an animator (Animate).
    Level::Npc& MakeNpc(const std::string& id, bool active = true) {
        auto& go = Platform::GameObject::Create("Npc " + id);
        auto& npc = go.AddComponent<Level::Npc>();
        npc.Config.Id = id;
        npc.shouldFacePlayer = true;
        npc.animator = &Animate(go);
        go.SetActive(active);
        return npc;
    }
    // An animator with the states "Idle" (playing) and "Wave" on its object.
    static Platform::Animator& Animate(Platform::GameObject& go) {
        auto controller = std::make_shared<Platform::AnimatorController>();
        auto state = [](const char* name) {
            Platform::AnimatorState s;
            s.name = name;
            return s;
        };
        controller->layers.push_back({"Base", {state("Idle"), state("Wave")}, "Idle", {}});
        auto& animator = go.AddComponent<Platform::Animator>();
        animator.runtimeAnimatorController(controller);
        return animator;
    }

    static D::SpawnPlayer Spawn(std::int32_t id, glm::vec3 at = {0, 0, 0}) {
        D::SpawnPlayer spawn;
        spawn.Player = Info(id, "Player_" + std::to_string(id));
        spawn.Pos = std::make_shared<D::PlayerPos>(Pos(id, at));
        return spawn;
    }
    template <class T>
    void Raise(const T& msg) {
        Backend::Server::RaiseEvent(msg);
    }
    // Raises, then one frame for the drain.
    template <class T>
    void Deliver(const T& msg) {
        Raise(msg);
        Frames(1);
    }
    // Frames until the template has loaded (at most a few).
    void UntilLoaded() {
        for (int i = 0; i < 10 && !room->IsTemplateLoaded(); ++i)
            Frames(1);
        ASSERT_TRUE(room->IsTemplateLoaded());
    }
    static void HoldTemplate(bool hold) { Platform::Content::Hold(AvatarTemplate::Address, hold); }

    static int CountNamed(const std::string& name) {
        int n = 0;
        for (Platform::GameObject* go : Platform::GameObject::All())
            n += go->Name() == name && !go->IsDestroyRequested();
        return n;
    }
    static Harrowlane::Core::Managers::GameManager* game() {
        return Harrowlane::Core::Managers::GameManager::Instance();
    }
    bool AlertUp() const { return ui && ui->alertPanel && ui->alertPanel->ActiveInHierarchy(); }
    std::string AlertText() const { return ui->alertTitleTxt->text() + " / " + ui->alertBodyTxt->text(); }

    ::Test::Room* room = nullptr;
    NotificationUI* ui = nullptr;
};

}  // namespace WorldTest
