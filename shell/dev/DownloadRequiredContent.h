#pragma once
// A developer's test of one content label: on its first frame it downloads the label named by required
// and shows "Downloading update {0}B/{1}B" (bytes so far of the bytes to fetch) each frame until the
// download ends, and once more when it has. Outcomes are not examined. Not part of the game's own flow.
#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Text.h"

class DownloadRequiredContent : public Platform::Component {
public:
    std::string TypeName() const override { return "DownloadRequiredContent"; }

    Platform::Ref<Platform::UI::Text> progressLabel;
    std::string required;  // the content label, set in the scene
    std::vector<Platform::ContentLocation> resourceLocations;

protected:
    void Start() override;

private:
    Platform::Routine DownloadRoutine();
};
