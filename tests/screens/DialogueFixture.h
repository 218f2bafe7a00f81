#pragma once
// The dialogue box as the "ingame" overlay builds it, on a 1920 x 1080 screen with the event system, the
// game manager and the backend object, and the room's character "keeper" to talk to. Frames are an
// eighth of a second, so the box's design values (typing 0.5 s a character, a fade of 0.5 s, a hold of
// 0.25 s) are whole frames. With a server, the socket talks to a loopback game server whose room script
// answers by rule.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/data/NpcDialog.h"
#include "backend/net/BackendObject.h"
#include "backend/net/Server.h"
#include "peers/GameServerPeer.h"
#include "peers/RoomScript.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "screens/DialogueUI.h"
#include "screens/InGameScene.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/UIManager.h"
#include "tests/support/Frames.h"
#include "tests/support/UiFixture.h"
#include "world/characters/Npc.h"

namespace DialogueTest {

namespace D = Backend::Gloamkin::Data;
using Texts = std::vector<std::string>;

inline constexpr double kDelta = 0.125;
inline constexpr int kFramesPerCharacter = 4;

inline std::shared_ptr<D::DialogLine> Line(std::string text, Texts tags = {}) {
    auto line = std::make_shared<D::DialogLine>();
    line->Text = std::move(text);
    line->Tags = std::move(tags);
    return line;
}

inline D::NpcDialog Page(std::vector<std::shared_ptr<D::DialogLine>> lines, Texts options = {}) {
    D::NpcDialog page("keeper");
    page.Lines = std::move(lines);
    page.Options = std::move(options);
    return page;
}

class Box : public UiTest::UiWorld {
public:
    explicit Box(bool serve = false) {
        Backend::BackendObject::Create();
        game = Harrowlane::Core::Managers::GameManager::Instance();
        InGameScene::Register();
        Platform::SceneManager::Register("world-ui", &InGameScene::Build);
        Platform::SceneManager::LoadSceneAsync("world-ui", Platform::LoadSceneMode::Additive);
        Frame(2);
        box = Platform::FindObjectOfType<DialogueUI>();
        box->textTimeDelay = 0.5f;
        box->choiceFadeTime = 0.5f;
        box->choiceHoldDelay = 0.25f;
        auto& character = Platform::GameObject::Create("Keeper");
        keeper = &character.AddComponent<Level::Npc>();
        keeper->Config.Id = "keeper";
        keeper->Config.Name = "Keeper";
        if (serve) {
            peer.emplace();
            script.emplace(*peer);
            Backend::Server::Socket()->Connect(peer->Url());
            connected = TestSupport::FramesUntil([] { return Backend::Server::Socket()->IsConnected(); });
        }
    }
    ~Box() { Platform::Input::Feed().held.clear(); }
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    void Frame(int n = 1) { engine_->StepFrames(n, kDelta); }
    // The UI manager opens the dialogue as the interaction manager asks it to.
    void Open() { game->UIManager->StartDialogue(*keeper); }
    // A page from the server, handled in the next frame.
    void Deliver(const D::NpcDialog& page) {
        Backend::Server::RaiseEvent(page);
        Frame();
    }
    // Return pressed for a frame, then let go.
    void Confirm(Platform::KeyCode key = Platform::KeyCode::Return) {
        Platform::Input::Feed().Press(key);
        Frame();
        Platform::Input::Feed().Release(key);
        Frame();
    }
    // A finger on the point for a frame, lifted in the next.
    void TapAt(glm::vec2 p) {
        Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Began, p, {0, 0}}};
        Frame();
        Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Ended, p, {0, 0}}};
        Frame();
        Platform::Input::Feed().touches.clear();
    }
    std::string Shown() const { return box->DialogText->text(); }
    static bool Active(const char* name) {
        Platform::GameObject* object = Platform::GameObject::Find(name);
        return object && object->ActiveInHierarchy();
    }
    static glm::vec2 CentreOf(const char* name) {
        return UiTest::Center(
            Platform::GameObject::Find(name)->GetComponent<Platform::UI::RectTransform>()->ScreenRect());
    }
    std::vector<Backend::DialogButton*> Answers() const {
        std::vector<Backend::DialogButton*> out;
        for (Platform::Transform* child : box->ChoicePanelRect->GetGameObject().GetTransform().Children())
            if (child->GetGameObject().ActiveSelf())
                out.push_back(child->GetGameObject().GetComponent<Backend::DialogButton>());
        return out;
    }
    Texts AnswerLabels() const {
        Texts out;
        for (auto* answer : Answers())
            out.push_back(answer->Text->text());
        return out;
    }
    bool Walking() const { return !game->UIManager->IsUIOverlayed(); }

    Harrowlane::Core::Managers::GameManager* game = nullptr;
    DialogueUI* box = nullptr;
    Level::Npc* keeper = nullptr;
    std::optional<TestPeers::GameServerPeer> peer;
    std::optional<TestPeers::RoomScript> script;
    bool connected = false;
};

}  // namespace DialogueTest
