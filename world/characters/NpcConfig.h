#pragma once
// The scene record of one non-player character, set by the level designer.
#include <string>

namespace Level {

struct NpcConfig {
    // Matched exactly (case-sensitive) against the server's character ids and the dialogue's routing.
    std::string Id;
    std::string Name;
    // The verb phrase of the interaction button, before the name ("Talk to").
    std::string InteractionPrefix;
    // The button shows the prefix alone.
    bool HideName = false;
    // The dialogue box runs this character's dialogue hidden.
    bool IsSilent = false;
};

}  // namespace Level
