#pragma once
// What a virtual camera computes each frame and a brain puts on its rendering camera: where the camera
// stands and which way it looks. Extensions may rewrite both after each stage of the pipeline.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

struct CameraState {
    glm::vec3 RawPosition{0.0f};
    glm::quat RawOrientation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The stages of a virtual camera's pipeline, in the order they run.
enum class CameraStage {
    Body,  // where the camera stands: its follow target and offset, or its own transform
    Aim,   // where it looks: at its look-at target, or along its own transform
};

}  // namespace Platform
