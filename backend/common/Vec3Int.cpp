/*
 * Implements grid positions with arithmetic that wraps at 32 bits. Operators, lengths and hash
 * convert through U() to unsigned, calculate there and return through S(), so no step overflows a
 * signed integer.
 */
#include "backend/common/Vec3Int.h"

#include <cmath>

namespace Backend::Common::Data {

namespace {

// Two's-complement wrapping without signed overflow: work in uint32 and convert back (modular since C++20).
std::uint32_t U(std::int32_t v) {
    return static_cast<std::uint32_t>(v);
}
std::int32_t S(std::uint32_t v) {
    return static_cast<std::int32_t>(v);
}

// The sum is exact in 32 bits up to 2147483647 and wraps beyond: a single coordinate of 50000
// gives -1794967296. Conversion to float then rounds large sums.
float WrappedSquareSum(std::int32_t x, std::int32_t y, std::int32_t z) {
    return static_cast<float>(S(U(x) * U(x) + U(y) * U(y) + U(z) * U(z)));
}

}  // namespace

std::string Vec3Int::ToString() const {
    return std::to_string(X) + "_" + std::to_string(Y) + "_" + std::to_string(Z);
}

float Vec3Int::SqrMagnitude() const {
    return WrappedSquareSum(X, Y, Z);
}

// A sum that wrapped to a negative number yields NaN here.
double Vec3Int::Magnitude() const {
    return std::sqrt(static_cast<double>(SqrMagnitude()));
}

float Vec3Int::Distance(const Vec3Int& a, const Vec3Int& b) {
    return WrappedSquareSum(S(U(a.X) - U(b.X)), S(U(a.Y) - U(b.Y)), S(U(a.Z) - U(b.Z)));
}

// For (1,2,3) the steps give 1, then 397 ^ 2 = 399, then 158403 ^ 3 = 158400.
std::int32_t Vec3Int::GetHashCode() const {
    std::uint32_t h = U(X);
    h = (h * 397u) ^ U(Y);
    h = (h * 397u) ^ U(Z);
    return S(h);
}

Vec3Int operator+(const Vec3Int& a, const Vec3Int& b) {
    return {S(U(a.X) + U(b.X)), S(U(a.Y) + U(b.Y)), S(U(a.Z) + U(b.Z))};
}
Vec3Int operator-(const Vec3Int& a, const Vec3Int& b) {
    return {S(U(a.X) - U(b.X)), S(U(a.Y) - U(b.Y)), S(U(a.Z) - U(b.Z))};
}

}  // namespace Backend::Common::Data
