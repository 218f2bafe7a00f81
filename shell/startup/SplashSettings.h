#pragma once
// Values built into the boot screen rather than delivered by the remote configuration: which remote
// configuration environment to ask, under which key the account title arrives, and what the client
// falls back to when the configuration cannot be had. One record per engine, so a build (or a test)
// changes them in one place before the boot scene wakes.
#include <string>

namespace Harrowlane::Core::UI {

struct SplashSettings {
    // Remote configuration environments. Shipped builds always ask production; staging is asked only
    // inside an editing tool whose configuration asset says Stage.
    std::string ProductionEnvironmentId = "production";
    std::string StagingEnvironmentId = "staging";
    // The remote configuration key that carries the account title.
    std::string TitleIdKey = "titleId";

    // Used when the configuration request fails: the live title, each platform's content bucket and the
    // live cloud. The badge comes from the application's version.
    std::string FallbackTitleId = "HL-LIVE";
    std::string FallbackIosBucket = "hl-content-ios";
    std::string FallbackAndroidBucket = "hl-content-android";
    std::string FallbackWindowsBucket = "hl-content-windows";
    std::string FallbackOsxBucket = "hl-content-osx";
    std::string FallbackCloudHost = "https://cloud.harrowlane.example";

    // Where remote content is published, with the bucket and badge filled in at each request. Applied
    // at boot unless a load path was set before (the client's content address option sets one).
    std::string RemoteLoadPath = "http://127.0.0.1:18092/{BUCKET}/{BADGE}";

    static SplashSettings& Current();
};

}  // namespace Harrowlane::Core::UI
