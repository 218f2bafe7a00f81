#pragma once
// A character of the world the player can talk to, as the shell sees it: something the dialogue box is
// opened on. The characters live above the shell, in the world, and implement this interface.
namespace Harrowlane::Core::Managers {

class NpcControl {
public:
    virtual ~NpcControl() = default;

protected:
    NpcControl() = default;
    NpcControl(const NpcControl&) = default;
    NpcControl& operator=(const NpcControl&) = default;
};

}  // namespace Harrowlane::Core::Managers
