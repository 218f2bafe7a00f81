#pragma once
// What the shell asks of an avatar in the world: whether this client controls it, and switching its
// movement. The avatar lives above the shell, in the world, and implements this interface; the game
// manager caches the locally controlled one.
//
// Main thread only. The pointer is good for the current frame only (its scene may unload).

#include "shell/controls/LoadedControl.h"

namespace Harrowlane::Core::Managers {

class PlayerControllerControl : public LoadedControl<PlayerControllerControl> {
public:
    virtual ~PlayerControllerControl() = default;

    // Whether this client steers the avatar (its network component says so).
    virtual bool IsControlled() const = 0;
    virtual void SetPlayerMovementEnable(bool enable) = 0;

protected:
    PlayerControllerControl() = default;
    PlayerControllerControl(const PlayerControllerControl&) = default;
    PlayerControllerControl& operator=(const PlayerControllerControl&) = default;
};

}  // namespace Harrowlane::Core::Managers
