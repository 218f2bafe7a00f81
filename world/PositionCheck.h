#pragma once
// Positions from the server are checked before anything stands on them: a coordinate that is not finite
// or lies beyond ±1e6 would carry NaN or absurd values into the transforms and the physics.
#include <string_view>

#include <glm/glm.hpp>

namespace Level {

inline constexpr float MaxCoordinate = 1e6f;

// False, with a warning naming what, when the position is not usable.
bool IsUsablePosition(const glm::vec3& position, std::string_view what);

}  // namespace Level
