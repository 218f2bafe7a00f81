/*
 * Puts each shape on the current engine's list when it is enabled and takes it off when disabled;
 * Enabled returns that same list by reference.
 */
#include "platform/engine/CameraFacingShape.h"

#include "platform/engine/EnabledList.h"
#include "platform/engine/EngineLocal.h"

namespace Platform {

const std::vector<CameraFacingShape*>& CameraFacingShape::Enabled() {
    return EngineLocal<EnabledList<CameraFacingShape>>().Items();
}

void CameraFacingShape::OnEnable() {
    EngineLocal<EnabledList<CameraFacingShape>>().Add(*this);
}

void CameraFacingShape::OnDisable() {
    EngineLocal<EnabledList<CameraFacingShape>>().Remove(*this);
}

}  // namespace Platform
