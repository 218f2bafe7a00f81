#pragma once
// A grid position: three 32-bit signed coordinates, encoded as an embedded record. Arithmetic wraps
// (two's complement) instead of overflowing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/Wire.h"

namespace Backend::Common::Data {

struct Vec3Int {
    // The number is shared with another record and never travels, so it is never registered for Vec3Int.
    static constexpr std::uint16_t Type = 510;
    static constexpr std::string_view FullName = "Backend.Common.Data.Vec3Int";

    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Z = 0;

    constexpr Vec3Int() = default;
    constexpr Vec3Int(std::int32_t x, std::int32_t y, std::int32_t z) : X(x), Y(y), Z(z) {}

    constexpr std::uint16_t MessageType() const { return Type; }

    std::string ToString() const;
    // The wrapping 32-bit sum X² + Y² + Z², as a float.
    float SqrMagnitude() const;
    double Magnitude() const;
    // Squared distance with wrapping arithmetic, as a float.
    static float Distance(const Vec3Int& a, const Vec3Int& b);

    bool Equals(const Vec3Int& other) const { return X == other.X && Y == other.Y && Z == other.Z; }
    std::int32_t GetHashCode() const;

    friend Vec3Int operator+(const Vec3Int& a, const Vec3Int& b);
    friend Vec3Int operator-(const Vec3Int& a, const Vec3Int& b);
    friend bool operator<(const Vec3Int& a, const Vec3Int& b) { return a.SqrMagnitude() < b.SqrMagnitude(); }
    friend bool operator<=(const Vec3Int& a, const Vec3Int& b) {
        return a.SqrMagnitude() <= b.SqrMagnitude();
    }
    friend bool operator>(const Vec3Int& a, const Vec3Int& b) { return a.SqrMagnitude() > b.SqrMagnitude(); }
    friend bool operator>=(const Vec3Int& a, const Vec3Int& b) {
        return a.SqrMagnitude() >= b.SqrMagnitude();
    }
    friend bool operator==(const Vec3Int& a, const Vec3Int& b) { return a.Equals(b); }

    static constexpr auto Fields() {
        return std::tuple{Wire::Field(1, &Vec3Int::X, "X"), Wire::Field(2, &Vec3Int::Y, "Y"),
                          Wire::Field(3, &Vec3Int::Z, "Z")};
    }
};

}  // namespace Backend::Common::Data

template <>
struct std::hash<Backend::Common::Data::Vec3Int> {
    std::size_t operator()(const Backend::Common::Data::Vec3Int& v) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(v.GetHashCode()));
    }
};
