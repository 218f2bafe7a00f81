#pragma once
// A slot of the game manager that carries nothing yet: no state, no operations. It is kept so that the
// game manager's set of managers stays whole and a world-wide service has an obvious home.
namespace Harrowlane::Core::Managers {

class WorldManager {
public:
    WorldManager() = default;
    virtual ~WorldManager() = default;
    WorldManager(const WorldManager&) = delete;
    WorldManager& operator=(const WorldManager&) = delete;
};

}  // namespace Harrowlane::Core::Managers
