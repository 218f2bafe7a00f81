#pragma once
// Registers every scene the game shell builds (the overlay, the start-up screens, the remote scenes'
// builders), so that the application and tests set the shell up with one call.
namespace Harrowlane::Core {

void RegisterShellScenes();

}  // namespace Harrowlane::Core
