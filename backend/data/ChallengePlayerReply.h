#pragma once
// The answer to a challenge. The reply swaps the ids of the incoming challenge, and the rejection
// alert names the other player by the reply's OpponentId.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/ChallengePlayer.h"

namespace Backend::Gloamkin::Data {

struct ChallengePlayerReply final : Common::Data::IPlayerMessage {
    static constexpr std::uint16_t Type = 910;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.ChallengePlayerReply";
    std::uint16_t MessageType() const override { return Type; }

    // The incoming challenge's OpponentId.
    std::int32_t PlayerId = 0;
    // The incoming challenge's PlayerId.
    std::int32_t OpponentId = 0;
    bool HasAccepted = false;

    std::int32_t GetPlayerId() const override { return PlayerId; }
    void SetPlayerId(std::int32_t id) override { PlayerId = id; }

    // The reply to an incoming challenge.
    static std::shared_ptr<ChallengePlayerReply> To(const ChallengePlayer& incoming, bool accepted);
    // The player that the rejection alert names.
    std::int32_t OtherPlayerId() const { return OpponentId; }

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &ChallengePlayerReply::PlayerId, "PlayerId"),
                          Common::Wire::Field(2, &ChallengePlayerReply::OpponentId, "OpponentId"),
                          Common::Wire::Field(3, &ChallengePlayerReply::HasAccepted, "HasAccepted")};
    }
};

}  // namespace Backend::Gloamkin::Data
