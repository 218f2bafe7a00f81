/*
 * Caps z after the body stage: at -10, -4 becomes -10 and -15 stays.
 */
#include "world/LockCameraZ.h"

#include <algorithm>

void LockCameraZ::PostPipelineStageCallback(Stage stage, glm::vec3& rawPosition) const {
    if (stage == Stage::Body)
        rawPosition.z = std::min(rawPosition.z, m_ZPosition);
}
