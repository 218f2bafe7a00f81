#pragma once
// What the shell's managers ask of the world's challenge prompts (the outgoing and the incoming one).
// The prompts live above the shell, with the battles, so the managers never name them: the prompts'
// component implements this interface and Find() answers the loaded one.
//
// Main thread only. The pointer is good for the current frame only (its scene may unload).
#include <cstdint>

#include "backend/data/ChallengePlayer.h"
#include "shell/controls/LoadedControl.h"

namespace Harrowlane::Core::Managers {

class ChallengeUIControl : public LoadedControl<ChallengeUIControl> {
public:
    virtual ~ChallengeUIControl() = default;

    // Binds the prompts' buttons; both prompts hidden.
    virtual void Init() = 0;
    // Stops the countdown and hides both prompts.
    virtual void Clear() = 0;
    // Asks the player whether to challenge the avatar at the given world position.
    virtual void ShowOutChallengeUI(std::int32_t playerID, std::int32_t opponentID, float x, float y,
                                    float z) = 0;
    // Asks the player whether to take up another player's challenge. Prompts without an incoming panel
    // drop it.
    virtual void ShowInChallengeUI(const Backend::Gloamkin::Data::ChallengePlayer& /*msg*/) {}

protected:
    ChallengeUIControl() = default;
    ChallengeUIControl(const ChallengeUIControl&) = default;
    ChallengeUIControl& operator=(const ChallengeUIControl&) = default;
};

}  // namespace Harrowlane::Core::Managers
