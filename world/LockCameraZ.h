#pragma once
// A virtual-camera extension that keeps the camera in front of a depth limit: after the body stage
// (the first stage of the pipeline, which places the camera) the raw position's z becomes at most
// m_ZPosition; the later stages are left alone, so the aim still looks from the clamped place.
//
// The virtual camera calls PostPipelineStageCallback after each stage with the position it is building.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

class LockCameraZ : public Platform::Component {
public:
    // The stages of a virtual camera's pipeline, in their order.
    enum class Stage { Body, Aim };

    std::string TypeName() const override { return "LockCameraZ"; }

    // Lock the camera's Z position to this value.
    float m_ZPosition = -10.0f;

    void PostPipelineStageCallback(Stage stage, glm::vec3& rawPosition) const;
};
