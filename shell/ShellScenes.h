#pragma once
// Registers every scene the game shell builds (the overlay, the start-up screens, the remote scenes'
// builders), so that the application and tests set the shell up with one call.
//
// Remote scenes come from the content: the content's scene source is installed, so a remote scene loads
// only once the catalog lists it. The world UI "ingame" is built above the shell, by the screens. A remote
// scene that no code registers by name (the rooms, which the game server names) is built by the one
// builder given here: the world's room builder in the application (RoomScene::Fallback), none in a test
// that needs no rooms, in which case such a scene loads with nothing in it. Nothing else sets that
// builder, so the order of registrations does not matter.
//
//   Harrowlane::Core::RegisterShellScenes(RoomScene::Fallback());
#include "platform/engine/SceneManager.h"

namespace Harrowlane::Core {

void RegisterShellScenes(Platform::SceneBuilder unlistedRemoteScenes);

}  // namespace Harrowlane::Core
