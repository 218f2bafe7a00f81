/*
 * Rejects a position at its first bad coordinate, with one warning that shows the whole vector.
 */
#include "world/PositionCheck.h"

#include <cmath>
#include <string>

#include "platform/engine/Log.h"

namespace Level {

bool IsUsablePosition(const glm::vec3& position, std::string_view what) {
    for (int i = 0; i < 3; ++i) {
        const float c = position[i];
        // NaN fails the comparison, so the limit alone would let it through; exactly 1e6 still
        // passes.
        if (!std::isfinite(c) || std::abs(c) > MaxCoordinate) {
            Platform::Log::Warning("{}: position ({}, {}, {}) dropped",
                                   Platform::Log::OneLine(std::string(what)), position.x, position.y,
                                   position.z);
            return false;
        }
    }
    return true;
}

}  // namespace Level
