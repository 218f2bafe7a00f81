/*
 * Keeps a list per engine of the volumes now enabled, which ActiveEffect searches; enabling adds a
 * volume and disabling takes it out.
 */
#include "platform/postfx/PostProcessVolume.h"

#include "platform/engine/EnabledList.h"
#include "platform/engine/EngineLocal.h"

namespace Platform {

std::vector<PostProcessVolume*> PostProcessVolume::Enabled() {
    return EngineLocal<EnabledList<PostProcessVolume>>().Items();
}

void PostProcessVolume::OnEnable() {
    EngineLocal<EnabledList<PostProcessVolume>>().Add(*this);
}

void PostProcessVolume::OnDisable() {
    EngineLocal<EnabledList<PostProcessVolume>>().Remove(*this);
}

}  // namespace Platform
