#pragma once
// Holds the season-pass record last received, for the season pass screen. The data store sets it with
// the pass of every full player-state push and of every season-pass update.
#include <memory>

#include "backend/data/SeasonPassData.h"

namespace Harrowlane::Core::Managers {

class SeasonManager {
public:
    SeasonManager() = default;
    virtual ~SeasonManager() = default;
    SeasonManager(const SeasonManager&) = delete;
    SeasonManager& operator=(const SeasonManager&) = delete;

    // The pass last received (the record itself, not a copy); none before the first, and none again
    // after a push without a pass.
    std::shared_ptr<Backend::Gloamkin::Data::SeasonPassData> Data;

    virtual void OnDataUpdate(const std::shared_ptr<Backend::Gloamkin::Data::SeasonPassData>& pass);
};

}  // namespace Harrowlane::Core::Managers
