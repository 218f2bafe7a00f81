#pragma once
// A world position as it travels between client and game server: three single-precision coordinates,
// encoded as an embedded record. Compared, hashed and printed by value.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/Wire.h"

namespace Backend::Common::Data {

struct Vec3 {
    // The number is shared with another record and never travels, so it is never registered for Vec3.
    static constexpr std::uint16_t Type = 500;
    static constexpr std::string_view FullName = "Backend.Common.Data.Vec3";

    float X = 0;
    float Y = 0;
    float Z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x, float y, float z) : X(x), Y(y), Z(z) {}

    constexpr std::uint16_t MessageType() const { return Type; }

    // "{X}_{Y}_{Z}" with the shortest text that reads back to the same float ("1", "0.1", "1E+20").
    std::string ToString() const;
    // X² + Y² + Z² in single precision.
    float SqrMagnitude() const;
    // The double-precision square root of the single-precision sum.
    double Magnitude() const;
    // Squared distance: no square root (movement thresholds are given in squared units).
    static float Distance(const Vec3& a, const Vec3& b);

    // Each coordinate equal, where NaN equals NaN and +0 equals -0.
    bool Equals(const Vec3& other) const;
    std::int32_t GetHashCode() const;

    friend Vec3 operator+(const Vec3& a, const Vec3& b);
    friend Vec3 operator-(const Vec3& a, const Vec3& b);
    // Ordering compares squared magnitudes only; == is Equals.
    friend bool operator<(const Vec3& a, const Vec3& b) { return a.SqrMagnitude() < b.SqrMagnitude(); }
    friend bool operator<=(const Vec3& a, const Vec3& b) { return a.SqrMagnitude() <= b.SqrMagnitude(); }
    friend bool operator>(const Vec3& a, const Vec3& b) { return a.SqrMagnitude() > b.SqrMagnitude(); }
    friend bool operator>=(const Vec3& a, const Vec3& b) { return a.SqrMagnitude() >= b.SqrMagnitude(); }
    friend bool operator==(const Vec3& a, const Vec3& b) { return a.Equals(b); }

    static constexpr auto Fields() {
        return std::tuple{Wire::Field(1, &Vec3::X, "X"), Wire::Field(2, &Vec3::Y, "Y"),
                          Wire::Field(3, &Vec3::Z, "Z")};
    }
};

// The default text of a float as the server prints it: shortest round-trip digits, plain notation for
// decimal exponents from -5 to 8, otherwise "1.5E+20" style; "NaN", "Infinity", "-Infinity", "-0".
std::string FloatToString(float value);

}  // namespace Backend::Common::Data

template <>
struct std::hash<Backend::Common::Data::Vec3> {
    std::size_t operator()(const Backend::Common::Data::Vec3& v) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(v.GetHashCode()));
    }
};
