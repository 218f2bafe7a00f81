#pragma once
// A developer's test of remote content outside the download screen. On its first frame it asks how much
// of the label "levels" is still to fetch, downloads it with a progress bar and text (logged as well),
// and then loads the remote scene "levels" in place of everything loaded. Buttons of its test scene call
// the other operations: place every template of the label "remote", check and update the catalogs, and
// clear the cache of "remote". Not part of the game's own flow.
//
// A failed download logs an error and ends the routine; nothing else examines outcomes beyond logging
// them. Templates it placed keep their content loaded until this component goes away.
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Content.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class LoadAssetsFromRemote : public Platform::Component {
public:
    std::string TypeName() const override { return "LoadAssetsFromRemote"; }

    static constexpr std::string_view ContentLabel = "levels";  // downloaded, then loaded as the scene
    static constexpr std::string_view RemoteKey = "remote";     // placed and cleared by the buttons

    Platform::Ref<Platform::UI::Slider> progressBar;  // 0 to 1
    Platform::Ref<Platform::UI::Text> progressText;
    std::string _label;  // set in the scene; nothing reads it

    // "{0:0}% ({1:0}/{2:0} MB)": the percentage, the mebibytes so far of size, and the whole mebibytes.
    static std::string ProgressText(float completedFraction, std::int64_t sizeBytes);

    void TestGetRemoteContent();
    void CheckForCatalogUpdate();
    void ClearCache();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Routine ContentRoutine();
    Platform::Routine PlaceRemoteTemplates();
    Platform::Routine CatalogUpdateRoutine();
    Platform::Routine ClearCacheRoutine();

    std::vector<Platform::ContentHandle<Platform::TemplateAsset>> placed_;
};
