#pragma once
// Registers every scene the game shell builds (the overlay, the start-up screens, the remote scenes'
// builders), so that the application and tests set the shell up with one call.
//
// Remote scenes come from the content: the content's scene source is installed, so a remote scene loads
// only once the catalog lists it. The room scenes (named by the game server) and the world UI "ingame"
// are built above the shell, by the world and the screens: any scene the catalog lists that nothing
// builds loads as an empty scene.
namespace Harrowlane::Core {

void RegisterShellScenes();

}  // namespace Harrowlane::Core
