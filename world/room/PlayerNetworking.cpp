#include "world/room/PlayerNetworking.h"

#include <algorithm>
#include <cmath>

#include "backend/common/BackendExtensions.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/motor/CharacterMotor.h"
#include "world/room/ServerPosition.h"

namespace Backend {

using Common::Data::BackendExtensions;
using Common::Data::Vec3;
using Gloamkin::Data::PlayerPos;

namespace {

bool Usable(const PlayerPos& pos) {
    return Test::ServerPosition::IsUsablePosition(pos.Pos) && Test::ServerPosition::IsUsableHeading(pos.Rot);
}

// The signed difference from a to b the shorter way round, in -180..180.
float ShortestTurn(float from, float to) {
    float d = to - from;
    d -= 360.0f * std::floor(d / 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    return d;
}

}  // namespace

void PlayerNetworking::Init(std::int32_t id, const PlayerPos& pos, bool isControlled,
                            ExampleCharacterController* controller) {
    id_ = id;
    lastPosition_ = pos;
    isControlled_ = isControlled;
    characterController_ = controller;
}

void PlayerNetworking::OnPosition(const PlayerPos& pos) {
    if (!Usable(pos)) {
        Platform::Log::Warning("player {}: position {} heading {} dropped", id_, pos.Pos.ToString(),
                               Common::Data::FloatToString(pos.Rot));
        return;
    }
    // The newest takes the slot before the last newest: the oldest snapshot's once the ring is full.
    newest_ = (newest_ + BufferSize - 1) % BufferSize;
    stateBuffer_[static_cast<std::size_t>(newest_)] = NetworkState{Platform::Time::time(), pos};
    stateCount_ = std::min(stateCount_ + 1, BufferSize);
}

void PlayerNetworking::OnForcePosition(const PlayerPos& pos) {
    if (!Test::ServerPosition::IsUsablePosition(pos.Pos)) {
        Platform::Log::Warning("force position dropped: {}", pos.Pos.ToString());
        return;
    }
    Platform::Log::Warning("force position: {}", pos.Pos.ToString());
    // The heading is not applied. The motor goes there at once, so its next step starts there; an avatar
    // without one is simply put there.
    const glm::vec3 to = BackendExtensions::ToVector(pos.Pos);
    const ExampleCharacterController* controller = characterController_.Get();
    if (Platform::CharacterMotor* motor = controller ? controller->Motor.Get() : nullptr)
        motor->SetPosition(to, true);
    else
        GetTransform().SetPosition(to);
}

void PlayerNetworking::Update() {
    if (isControlled_) {
        // Tested before it is decreased, so a send attempt follows four frames after the last at 30 fps.
        if (sendNextUpdate_ <= 0.0f) {
            SendPosition();
            sendNextUpdate_ = SendInterval;
        } else {
            sendNextUpdate_ -= Platform::Time::deltaTime();
        }
        return;
    }
    hasPlayerMoved_ = false;
    Interpolate();
    if (ExampleCharacterController* controller = characterController_.Get())
        controller->hasPlayerMoved = hasPlayerMoved_;
}

void PlayerNetworking::SendPosition() {
    PlayerPos pos;
    pos.PlayerId = 0;
    const glm::vec3 p = GetTransform().Position();
    pos.Pos = Vec3(p.x, p.y, p.z);
    const ExampleCharacterController* controller = characterController_.Get();
    const Platform::Transform& turned = controller ? controller->GetTransform() : GetTransform();
    pos.Rot = turned.EulerAngles().y;
    if (Vec3::Distance(pos.Pos, lastPosition_.Pos) < MinSendDistanceSquared)
        return;
    if (Net::SocketClient* socket = Server::Socket())
        socket->Send(pos);
    lastPosition_ = pos;
}

void PlayerNetworking::Interpolate() {
    if (stateCount_ == 0)
        return;
    const float viewTime = Platform::Time::time() - InterpolationBackTime;
    // Nothing newer than the moment shown: the avatar waits where it is.
    if (State(0).Timestamp < viewTime)
        return;
    int i = stateCount_ - 1;
    for (int age = 0; age < stateCount_; ++age) {
        if (State(age).Timestamp <= viewTime) {
            i = age;
            break;
        }
    }
    const NetworkState& older = State(i);
    const NetworkState& newer = State(std::max(i - 1, 0));
    const float gap = newer.Timestamp - older.Timestamp;
    float f = gap > 0.0001f ? (viewTime - older.Timestamp) / gap : 0.0f;
    f = std::clamp(f, 0.0f, 1.0f);
    const glm::vec3 from = BackendExtensions::ToVector(older.Pos.Pos);
    const glm::vec3 to = BackendExtensions::ToVector(newer.Pos.Pos);
    GetTransform().SetPosition(from + f * (to - from));
    hasPlayerMoved_ = true;
    if (ExampleCharacterController* controller = characterController_.Get())
        controller->YAngle = older.Pos.Rot + f * ShortestTurn(older.Pos.Rot, newer.Pos.Rot);
}

}  // namespace Backend
