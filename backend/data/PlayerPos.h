#pragma once
// The position of one avatar: the client sends its own (PlayerId 0), the server those of the others.
// Compared and hashed by value, so callers may keep positions in sets and maps.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Vec3.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct PlayerPos final : Common::Data::IPlayerMessage {
    static constexpr std::uint16_t Type = 200;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.PlayerPos";
    std::uint16_t MessageType() const override { return Type; }

    std::int32_t PlayerId = 0;
    Common::Data::Vec3 Pos;
    // Heading about the vertical axis in degrees, 0 to 360.
    float Rot = 0;

    std::int32_t GetPlayerId() const override { return PlayerId; }
    void SetPlayerId(std::int32_t id) override { PlayerId = id; }

    // Equal fields; two NaN headings count as equal, and +0 equals -0 (as in Vec3).
    bool Equals(const PlayerPos& other) const;
    // False when absent; true for the same object; otherwise by value.
    bool Equals(const PlayerPos* other) const;
    // False when absent or of another record class, even one with the same fields.
    bool Equals(const Common::Data::IMessage* other) const;
    // ((PlayerId * 397) ^ hash(Pos)) * 397 ^ hash(Rot), wrapping 32-bit arithmetic.
    std::int32_t GetHashCode() const;
    friend bool operator==(const PlayerPos& a, const PlayerPos& b) { return a.Equals(b); }

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &PlayerPos::PlayerId, "PlayerId"),
                          Common::Wire::Field(2, &PlayerPos::Pos, "Pos"),
                          Common::Wire::Field(3, &PlayerPos::Rot, "Rot")};
    }
};

}  // namespace Backend::Gloamkin::Data

template <>
struct std::hash<Backend::Gloamkin::Data::PlayerPos> {
    std::size_t operator()(const Backend::Gloamkin::Data::PlayerPos& p) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(p.GetHashCode()));
    }
};
