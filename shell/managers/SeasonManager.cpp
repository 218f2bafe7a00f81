/*
 * Replaces the held season pass with the one received, null included.
 */
#include "shell/managers/SeasonManager.h"

namespace Harrowlane::Core::Managers {

void SeasonManager::OnDataUpdate(const std::shared_ptr<Backend::Gloamkin::Data::SeasonPassData>& pass) {
    Data = pass;
}

}  // namespace Harrowlane::Core::Managers
