#pragma once
// A virtual-camera extension that keeps the camera in front of a depth limit: after the body stage
// (the first stage of the pipeline, which places the camera) the raw position's z becomes at most
// m_ZPosition; the later stages are left alone, so the aim still looks from the clamped place.
#include <string>

#include "platform/vcam/VirtualCamera.h"

class LockCameraZ : public Platform::VirtualCameraExtension {
public:
    std::string TypeName() const override { return "LockCameraZ"; }

    // Lock the camera's Z position to this value.
    float m_ZPosition = -10.0f;

    void PostPipelineStageCallback(Platform::VirtualCamera& vcam, Platform::CameraStage stage,
                                   Platform::CameraState& state, float deltaTime) override;
};
