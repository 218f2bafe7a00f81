#pragma once
// The avatar template: what every avatar of a room is instantiated from, under its content address.
// The root, tagged "Player", carries the player controller, the movement controller, the local player's
// glue, a trigger sphere (the interaction sensor, and what the challenge tap hits) and its look; its
// children are the model, the name plate (a plain-text label over a background) and the status
// indicator, hidden until the player is in a battle.
#include <string_view>

namespace Platform {
class GameObject;
}

struct AvatarTemplate {
    static constexpr std::string_view Address = "Assets/TempStuff/Player.prefab";
    static constexpr float SensorRadius = 0.5f;

    static void Build(Platform::GameObject& root);
    // Registers Build under Address (again, if already registered).
    static void Register();
};
