#include "backend/data/PlayerPos.h"

#include <bit>
#include <cmath>

namespace Backend::Gloamkin::Data {
namespace {

// A float's hash as the server computes it: its bit pattern, with both zeros as 0 and every NaN alike.
std::uint32_t FloatHash(float value) {
    if (std::isnan(value))
        return 0x7F800000u;
    if (value == 0.0f)
        return 0;
    return std::bit_cast<std::uint32_t>(value);
}

bool SameHeading(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

}  // namespace

bool PlayerPos::Equals(const PlayerPos& other) const {
    if (this == &other)
        return true;
    return PlayerId == other.PlayerId && Pos.Equals(other.Pos) && SameHeading(Rot, other.Rot);
}

bool PlayerPos::Equals(const PlayerPos* other) const {
    return other != nullptr && Equals(*other);
}

bool PlayerPos::Equals(const Common::Data::IMessage* other) const {
    return Equals(dynamic_cast<const PlayerPos*>(other));
}

std::int32_t PlayerPos::GetHashCode() const {
    // Unsigned arithmetic wraps where the signed one would overflow.
    std::uint32_t hash = static_cast<std::uint32_t>(PlayerId) * 397u;
    hash ^= static_cast<std::uint32_t>(Pos.GetHashCode());
    hash *= 397u;
    hash ^= FloatHash(Rot);
    return static_cast<std::int32_t>(hash);
}

}  // namespace Backend::Gloamkin::Data
