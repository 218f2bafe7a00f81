#include "backend/net/ServerSettings.h"

namespace Backend {

ServerSettings& ServerSettings::Current() {
    static ServerSettings settings;
    return settings;
}

}  // namespace Backend
