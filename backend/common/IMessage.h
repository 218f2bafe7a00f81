#pragma once
// The message contracts that every record class fulfils.
#include <cstdint>

namespace Backend::Common::Data {

// A record with a fixed message number (a constant of its class, never encoded in the body).
// Each such class keeps the number as a constant too: `static constexpr std::uint16_t Type`, or
// `MessageNumber` where the record has a member of its own called Type (LevelTile, QuestData,
// MonsterData; MessageNumberOf<T>() in backend/data/MessageRegistry.h reads either). Every record class,
// nested ones without a number included, has a `static constexpr std::string_view FullName` (e.g.
// "Backend.Gloamkin.Data.PlayerPos") and a `static constexpr auto Fields()` table (see
// backend/common/Wire.h).
struct IMessage {
    virtual ~IMessage() = default;
    virtual std::uint16_t MessageType() const = 0;

protected:
    IMessage() = default;
    IMessage(const IMessage&) = default;
    IMessage& operator=(const IMessage&) = default;
};

// A record that also names the player it concerns. The record keeps `PlayerId` as a plain member; these
// accessors let code that holds any player message reach it.
struct IPlayerMessage : IMessage {
    virtual std::int32_t GetPlayerId() const = 0;
    virtual void SetPlayerId(std::int32_t id) = 0;
};

}  // namespace Backend::Common::Data
