/*
 * Clamps depth during the body stage only: with a limit of -10, a z of -4 becomes -10 and -15
 * stays.
 */
#include "world/camera/LockCameraZ.h"

#include <algorithm>

void LockCameraZ::PostPipelineStageCallback(Platform::VirtualCamera&, Platform::CameraStage stage,
                                            Platform::CameraState& state, float) {
    if (stage == Platform::CameraStage::Body)
        state.RawPosition.z = std::min(state.RawPosition.z, m_ZPosition);
}
