/*
 * Hands out the engine's own settings record by reference, so callers can change it in place.
 */
#include "backend/net/ServerSettings.h"

#include "platform/engine/EngineLocal.h"

namespace Backend {

ServerSettings& ServerSettings::Current() {
    return Platform::EngineLocal<ServerSettings>();
}

}  // namespace Backend
