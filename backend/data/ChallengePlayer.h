#pragma once
// A duel challenge, sent by the challenger and delivered to the challenged player.
// What the client sends carries its own id as PlayerId and the challenged player as OpponentId; the
// incoming prompt names the challenger by the incoming record's OpponentId.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct ChallengePlayer final : Common::Data::IPlayerMessage {
    static constexpr std::uint16_t Type = 909;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.ChallengePlayer";
    std::uint16_t MessageType() const override { return Type; }

    std::int32_t PlayerId = 0;
    std::int32_t OpponentId = 0;

    std::int32_t GetPlayerId() const override { return PlayerId; }
    void SetPlayerId(std::int32_t id) override { PlayerId = id; }

    // What the client sends to challenge `opponentId`.
    static std::shared_ptr<ChallengePlayer> Create(std::int32_t ownId, std::int32_t opponentId);
    // The player that the incoming prompt names as the challenger.
    std::int32_t ChallengerId() const { return OpponentId; }

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &ChallengePlayer::PlayerId, "PlayerId"),
                          Common::Wire::Field(2, &ChallengePlayer::OpponentId, "OpponentId")};
    }
};

}  // namespace Backend::Gloamkin::Data
