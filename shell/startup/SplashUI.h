#pragma once
// The boot screen, the component of the scene "splash". It asks the remote configuration for this
// installation's settings, fills the application configuration from the answer (or, without telling the
// player, from the built-in fallbacks of SplashSettings), hands it to Server::Setup, sets the content path
// variables, brings the content catalogs up to date, lets the game manager initialise, writes the
// version label and loads "login2".
//
// Lifecycle. Awake takes the game manager's configuration, picks the configuration environment,
// subscribes to the fetch's completion and starts the fetch (user attribute "deviceId", app attribute
// "env"), and collects the "OnEnter" and "OnExit" tweens; the first frame plays the entry tweens. Only
// the first completion is handled: the boot never asks twice. Its routines run on this component, so
// they stop with the scene.
//
// Fallback. Any answer but Success takes the fallback branch, and so does a Success whose "assetBundles"
// gives no usable android entry (not JSON, no such entry, or a bucket or badge that is not one safe path
// segment): without it there is no content to load, so the built-in one is the better guess (a warning
// says why). The fallback shows in the version label ("True").
//
// A failed catalog check ends in an alert whose only button quits; a failed catalog update is only
// logged, and the boot goes on with the catalogs it has, unless a catalog is then in effect neither from
// the cache nor from the update (a first start whose update failed): with nothing to load past the login,
// the same alert ends the boot. The device identifier is a secret: it goes to
// the configuration service and into no log line.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "platform/tween/TweenComponent.h"
#include "shell/data/AppConf.h"

namespace Harrowlane::Core::UI {

class SplashUI : public Platform::Component {
public:
    std::string TypeName() const override { return "SplashUI"; }

    static constexpr const char* QuitMessage =
        "Connection Error, please make sure that you are connected to the internet and are not blocking the "
        "game through a firewall";

    // The game manager's configuration, taken when the screen wakes.
    std::shared_ptr<AppConf> appConf;
    // The configuration request failed (or gave nothing usable) and the built-in values are in use.
    bool fallback = false;
    std::vector<Platform::Ref<Platform::TweenComponent>> entryTweens, exitTweens;

    // The completion handler of the configuration request.
    void SetConfigs(Platform::RemoteConfig::FetchStatus status);
    // Sets the content path variables from the android entry and starts UpdateCatalogs.
    void CheckForUpdates();

    Platform::Routine UpdateCatalogs();
    Platform::Routine QuitGameOnFail();
    Platform::Routine GoToLoginScreenCR();

    // "v1.4.0.bucket.140.False.Prod": the version, the android bucket and badge, the fallback flag and
    // the environment's name.
    std::string VersionLabel() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void ApplyFallback();
    // The reason when the answer's "assetBundles" gives no usable android entry, else empty.
    static std::string ReadAssetBundles(AppConf& conf);

    Platform::Subscription configured_;
};

}  // namespace Harrowlane::Core::UI
