#include "platform/engine/Ground.h"

#include "platform/engine/EnabledList.h"
#include "platform/engine/EngineLocal.h"

namespace Platform {

const std::vector<Ground*>& Ground::Enabled() {
    return EngineLocal<EnabledList<Ground>>().Items();
}

void Ground::OnEnable() {
    EngineLocal<EnabledList<Ground>>().Add(*this);
}

void Ground::OnDisable() {
    EngineLocal<EnabledList<Ground>>().Remove(*this);
}

}  // namespace Platform
