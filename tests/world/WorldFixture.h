#pragma once
// Test helper for the world: a fresh engine with its folders, the avatar template registered, a backend
// object whose socket can talk to a loopback game server running the typed room script, and avatars
// made from the template as the room makes them, standing on a flat ground at height 0 (a solid slab, so
// a local avatar's motor has something to stand on; there is no terrain). The game server outlives the
// engine.
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "backend/data/PlayerInfo.h"
#include "backend/data/PlayerPos.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "peers/GameServerPeer.h"
#include "peers/RoomScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/physics/BoxCollider.h"
#include "shell/managers/GameManager.h"
#include "tests/support/Frames.h"
#include "tests/support/ShellFolders.h"
#include "world/room/AvatarTemplate.h"
#include "world/room/PlayerController.h"

namespace WorldTest {

namespace D = Backend::Gloamkin::Data;

class World {
public:
    TestPeers::GameServerPeer peer;
    TestPeers::RoomScript script{peer};

    World() {
        folders_.emplace();
        AvatarTemplate::Register();
        auto& backend = Platform::GameObject::Create("Backend");
        socket = &backend.AddComponent<Backend::Net::SocketClient>();
        backend.AddComponent<Backend::Server>();
        // The boot makes the game manager; nothing in the world does.
        Harrowlane::Core::Managers::GameManager::Instance();
        auto& ground = Platform::GameObject::Create("Ground");
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<Platform::BoxCollider>().size = {200.0f, 1.0f, 200.0f};
    }
    virtual ~World() { folders_.reset(); }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Platform::Engine& Engine() { return folders_->Engine(); }
    ShellTest::ShellFolders& Folders() { return *folders_; }

    void Connect() {
        socket->Connect(peer.Url());
        ASSERT_TRUE(TestSupport::FramesUntil([&] { return socket->IsConnected(); }));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine().Step(TestSupport::kFrame);
    }

    // The player as the server names it.
    static std::shared_ptr<D::PlayerInfo> Info(std::int32_t id, std::string name) {
        auto info = std::make_shared<D::PlayerInfo>();
        info->Id = id;
        info->Name = std::move(name);
        return info;
    }
    static D::PlayerPos Pos(std::int32_t id, glm::vec3 p, float rot = 0) {
        D::PlayerPos pos;
        pos.PlayerId = id;
        pos.Pos = {p.x, p.y, p.z};
        pos.Rot = rot;
        return pos;
    }

    // An avatar made from the template and bound, as the room's spawn does it.
    PlayerController& Avatar(std::int32_t id, bool local, glm::vec3 at = {0, 0, 0}, std::string name = "") {
        Platform::GameObject* go =
            Platform::Templates::Instantiate(std::string(AvatarTemplate::Address), at, glm::quat(1, 0, 0, 0));
        EXPECT_NE(go, nullptr);
        auto* controller = go->GetComponent<PlayerController>();
        controller->Init(Info(id, name.empty() ? "Player_" + std::to_string(id) : name), Pos(id, at), local,
                         nullptr);
        return *controller;
    }

    Backend::Net::SocketClient* socket = nullptr;

private:
    std::optional<ShellTest::ShellFolders> folders_;
};

}  // namespace WorldTest
