#pragma once
// Wire vectors to the engine's vectors.
#include <glm/vec3.hpp>

#include "backend/common/Vec3.h"

namespace Backend::Common::Data {

struct BackendExtensions {
    static glm::vec3 ToVector(const Vec3& v) { return {v.X, v.Y, v.Z}; }
};

}  // namespace Backend::Common::Data
