#pragma once
// The avatar template: what every avatar of a room is instantiated from, under its content address.
// The root, tagged "Player", carries the player controller, the character motor (an upright capsule)
// with its controller, the local player's glue with its two footstep sounds, a trigger sphere (the
// interaction sensor, and what the challenge tap hits) and its look; its children are the point the
// follow camera tracks, the model, the name plate (a plain-text label over a background) and the status
// indicator, hidden until the player is in a battle. The capsule collides with no other avatar: players
// walk through each other.
#include <string_view>

namespace Platform {
class GameObject;
}

struct AvatarTemplate {
    static constexpr std::string_view Address = "Assets/TempStuff/Player.prefab";
    static constexpr float SensorRadius = 0.5f;
    // The motor's capsule: radius, height, and the height of its centre above the feet.
    static constexpr float CapsuleRadius = 0.4f;
    static constexpr float CapsuleHeight = 1.8f;
    // Where the follow camera looks, above the feet.
    static constexpr float FollowPointHeight = 1.5f;
    static constexpr std::string_view GrassFootStep = "event:/SFX/PLAYER/Footstep Grass";
    static constexpr std::string_view SandFootStep = "event:/SFX/PLAYER/Footstep Sand";

    static void Build(Platform::GameObject& root);
    // Registers Build under Address (again, if already registered).
    static void Register();
};
