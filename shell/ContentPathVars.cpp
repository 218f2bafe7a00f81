#include "shell/ContentPathVars.h"

namespace Harrowlane {

std::string ContentPathVars::BUCKET = "bucket";
std::string ContentPathVars::BADGE = "badge";

}  // namespace Harrowlane
