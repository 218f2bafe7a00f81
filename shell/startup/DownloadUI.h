#pragma once
// The content download screen, the component of the scene "download". It downloads the remote content
// of two labels, first defaultLabel and then platformLabel, showing the bytes, the percentage and a fill
// bar each frame; then it starts loading the game's sound banks and hands over to "mainmenu".
//
// Lifecycle. Awake takes the game manager's configuration, starts DownloadAllUpdates and collects the
// "OnEnter" and "OnExit" tweens; the first frame plays the entry tweens. The builder fills the fields
// before the screen's object first becomes active. Every routine runs on this component and stops with
// the scene.
//
// Order and timing: default label → 1 s → platform label → sound banks started (not waited for) → 1 s →
// exit tweens → the transition duration → "mainmenu" (no fade, no bar). A failed download in either
// label shows the quit alert; the screen then stays as it is behind it. No time-out, no retry: a download
// ends by itself, done or failed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentDelivery.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/tween/TweenComponent.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/data/AppConf.h"

namespace Harrowlane::Core::UI {

class DownloadUI : public Platform::Component {
public:
    std::string TypeName() const override { return "DownloadUI"; }

    static constexpr const char* DefaultPrefix = "Downloading resources...";
    static constexpr const char* PlatformPrefix = "Downloading additional resources...";
    static constexpr const char* FailedMessage =
        "Download failed, please make sure that you are connected to the internet and try again.";

    std::shared_ptr<AppConf> appConf;
    Platform::Ref<Platform::UI::Image> fill;  // fill amount 0 to 1
    Platform::Ref<Platform::UI::Text> progressLabel, percentageLabel;
    std::string defaultLabel;
    std::string platformLabel = "desktop";
    std::vector<Platform::ContentLocation> resourceLocations;
    std::vector<Platform::Ref<Platform::TweenComponent>> entryTweens, exitTweens;

    Platform::Routine DownloadAllUpdates();
    Platform::Routine DownloadPlatformUpdates();
    Platform::Routine GoToMainMenuScreenCR();
    // Checks the catalogs again with the "mobile" platform label, then downloads; nothing calls it.
    void CheckForUpdates();

    // "Downloading resources...1MB/10MB": whole mebibytes, rounded toward zero, after the prefix.
    static std::string ProgressText(std::string_view prefix, std::int64_t downloadedBytes,
                                    std::int64_t totalBytes);
    // "50.00%" for one half.
    static std::string PercentageText(float completedFraction);

protected:
    void Awake() override;
    void Start() override;

private:
    // Downloads the label's content under the prefix's progress; false once it failed (the alert is up).
    Platform::Routine DownloadLabel(std::string label, std::string prefix, std::shared_ptr<bool> ok);
    void ShowProgress(std::string_view prefix, const Platform::DownloadStatus& status,
                      std::int64_t totalBytes);
    Platform::Routine CatalogsThenDownload();
};

}  // namespace Harrowlane::Core::UI
