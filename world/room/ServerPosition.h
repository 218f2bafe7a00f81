#pragma once
// Checks on positions and headings that come from the game server before the world uses them: a value
// that is not finite, or a coordinate farther than a million units out, is no place anything can stand
// (it would carry NaN or absurd values into the transforms and the physics). Callers drop such a
// position with a warning, and the rest of its record where it means something without it.
#include <cmath>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <glm/vec3.hpp>

#include "backend/common/Vec3.h"

namespace Test::ServerPosition {

inline constexpr float kMaxCoordinate = 1e6f;

inline bool IsUsableCoordinate(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}
inline bool IsUsablePosition(const Backend::Common::Data::Vec3& p) {
    return IsUsableCoordinate(p.X) && IsUsableCoordinate(p.Y) && IsUsableCoordinate(p.Z);
}
inline bool IsUsablePosition(const glm::vec3& p) {
    return IsUsableCoordinate(p.x) && IsUsableCoordinate(p.y) && IsUsableCoordinate(p.z);
}
// As above; a position that is not usable is named in a warning ("what: position (x, y, z) dropped").
bool IsUsablePosition(const glm::vec3& position, std::string_view what);

inline bool IsUsableHeading(float degrees) {
    return std::isfinite(degrees);
}

// "(x, y, z)" with two decimals, as the engine prints a vector.
inline std::string Text(const glm::vec3& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

}  // namespace Test::ServerPosition
