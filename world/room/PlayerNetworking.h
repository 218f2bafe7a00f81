#pragma once
// Movement replication of one avatar, added to it when it is bound to its player.
//
// The local avatar reports its position to the game server: an attempt on its first frame and then
// whenever the countdown, started at SendInterval and decreased frame by frame after it is tested, has
// reached zero; an attempt sends only when the avatar has moved at least sqrt(0.001) units from the
// position sent last (turning on the spot is never sent). At 30 frames a second a position leaves every
// fourth frame at most.
//
// Remote avatars keep the last 20 positions the server sent, stamped with the engine time they arrived
// at (in a ring, so a position costs one slot however full the buffer is), and are drawn
// InterpolationBackTime in the past, between the two snapshots around that moment; once the newest snapshot
// is older than that, the avatar stands where it was and counts as not moving (nothing is extrapolated).
//
// Positions and headings that are not finite or lie beyond a million units are dropped with a warning.
// Main thread only; OnPosition allocates nothing.
#include <array>
#include <cstdint>
#include <string>

#include "backend/data/PlayerPos.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "world/control/ExampleCharacterController.h"

namespace Backend {

struct NetworkState {
    float Timestamp = 0.0f;  // engine time in seconds when the snapshot arrived
    Gloamkin::Data::PlayerPos Pos;
};

class PlayerNetworking : public Platform::Component {
public:
    static constexpr float SendInterval = 0.1f;
    static constexpr float InterpolationBackTime = 0.21f;
    static constexpr int BufferSize = 20;
    // Squared distance the local avatar must have moved before a position is sent.
    static constexpr float MinSendDistanceSquared = 0.001f;

    std::string TypeName() const override { return "PlayerNetworking"; }

    std::int32_t Id() const { return id_; }
    bool IsControlled() const { return isControlled_; }

    void Init(std::int32_t id, const Gloamkin::Data::PlayerPos& pos, bool isControlled,
              ExampleCharacterController* controller);

    // A position of this player from the server.
    void OnPosition(const Gloamkin::Data::PlayerPos& pos);
    // The server puts the local avatar somewhere: its motor goes there at once, so the next step starts
    // there (its heading is not applied).
    void OnForcePosition(const Gloamkin::Data::PlayerPos& pos);

    // The snapshot `age` positions older than the newest (0: the newest), for ages 0 to BufferSize - 1;
    // StateCount() of them are filled.
    const NetworkState& State(int age) const {
        return stateBuffer_[static_cast<std::size_t>(((newest_ + age) % BufferSize + BufferSize) %
                                                     BufferSize)];
    }
    int StateCount() const { return stateCount_; }
    const Gloamkin::Data::PlayerPos& LastPosition() const { return lastPosition_; }
    bool HasPlayerMoved() const { return hasPlayerMoved_; }

protected:
    void Update() override;

private:
    void SendPosition();
    void Interpolate();

    std::int32_t id_ = 0;
    bool isControlled_ = false;
    std::array<NetworkState, BufferSize> stateBuffer_{};
    int newest_ = 0;  // the slot of the newest snapshot; older ones follow it round the ring
    int stateCount_ = 0;
    float sendNextUpdate_ = 0.0f;
    Gloamkin::Data::PlayerPos lastPosition_;
    // The avatar's controller: turned to the played-back heading, told whether the avatar moves.
    Platform::Ref<ExampleCharacterController> characterController_;
    bool hasPlayerMoved_ = false;
};

}  // namespace Backend
