/*
 * Wraps the header's one-argument position check, adding a warning that gives the caller's label
 * and the three coordinates when it fails.
 */
#include "world/room/ServerPosition.h"

#include "platform/engine/Log.h"

namespace Test::ServerPosition {

bool IsUsablePosition(const glm::vec3& position, std::string_view what) {
    if (IsUsablePosition(position))
        return true;
    Platform::Log::Warning("{}: position ({}, {}, {}) dropped", Platform::Log::OneLine(std::string(what)),
                           position.x, position.y, position.z);
    return false;
}

}  // namespace Test::ServerPosition
