/*
 * Hands out the settings object that belongs to the current engine.
 */
#include "platform/net/NetSettings.h"

#include "platform/engine/EngineLocal.h"

namespace Platform::Net {

NetSettings& NetSettings::Current() {
    return EngineLocal<NetSettings>();
}

}  // namespace Platform::Net
