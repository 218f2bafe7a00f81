#include "shell/AppConf.h"

namespace Harrowlane {

std::string AppEnvironmentName(AppEnvironment environment) {
    switch (environment) {
        case AppEnvironment::Dev:
            return "Dev";
        case AppEnvironment::Stage:
            return "Stage";
        case AppEnvironment::Prod:
            return "Prod";
    }
    // Reached only by a value that matches no case, such as a number cast to the enumeration.
    return std::to_string(static_cast<int>(environment));
}

}  // namespace Harrowlane
