// What the sandbox's game server answers for the settings screen: a respawn puts the local player back
// on the room's spawn point, as a fresh spawn of the player.
#include <memory>

#include "backend/data/PlayerInfo.h"
#include "backend/data/PlayerPos.h"
#include "backend/data/RespawnPlayer.h"
#include "backend/data/SpawnPlayer.h"
#include "platform/engine/Log.h"
#include "tools/sandbox/SandboxGameServer.h"

namespace Tools {

namespace D = Backend::Gloamkin::Data;

void SandboxGameServer::SetSettingsRules(TestPeers::RoomScript& script) {
    script.SetRule<D::RespawnPlayer>([this](const D::RespawnPlayer&) {
        TestPeers::RoomScript::Player local;
        {
            std::lock_guard lock(mutex_);
            local = local_;
        }
        D::SpawnPlayer spawn;
        spawn.Player = std::make_shared<D::PlayerInfo>();
        spawn.Player->Id = local.Id;
        spawn.Player->Name = local.Name;
        spawn.Pos = std::make_shared<D::PlayerPos>();
        spawn.Pos->PlayerId = local.Id;
        spawn.Pos->Pos = local.Pos;
        Platform::Log::Info("sandbox: player {} respawned", local.Id);
        return TestPeers::RoomScript::Answers(spawn);
    });
}

}  // namespace Tools
