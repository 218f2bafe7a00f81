#include "shell/ContentPathVars.h"

#include "platform/engine/EngineLocal.h"

namespace Harrowlane {

namespace {

struct PathVars {
    std::string BUCKET = "bucket";
    std::string BADGE = "badge";
};

}  // namespace

std::string& ContentPathVars::BUCKET() {
    return Platform::EngineLocal<PathVars>().BUCKET;
}

std::string& ContentPathVars::BADGE() {
    return Platform::EngineLocal<PathVars>().BADGE;
}

}  // namespace Harrowlane
