#pragma once
// Engine vectors to wire vectors and back.
#include <glm/vec3.hpp>

#include "backend/common/Vec3.h"

namespace Backend::Common::Data {

struct VecExtensions {
    static Vec3 ToVec3(const glm::vec3& position) { return {position.x, position.y, position.z}; }
    static glm::vec3 ToVector3(const Vec3& v) { return {v.X, v.Y, v.Z}; }
};

}  // namespace Backend::Common::Data
