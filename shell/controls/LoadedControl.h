#pragma once
// The lookup every control interface answers: the shell names an interface (HUDUIControl, ...), a layer
// above implements it on a component, and Find gives the one on an active object of a loaded scene (the
// first in the engine's order), or none, silently.
//
//   class HUDUIControl : public LoadedControl<HUDUIControl> { ... };
//   if (HUDUIControl* hud = HUDUIControl::Find()) ...
//
// Main thread only. The pointer is good for the current frame only (its scene may unload).
#include "platform/engine/GameObject.h"

namespace Harrowlane::Core::Managers {

template <class Interface>
class LoadedControl {
public:
    static Interface* Find() { return Platform::FindObjectOfType<Interface>(); }

protected:
    LoadedControl() = default;
    ~LoadedControl() = default;
    LoadedControl(const LoadedControl&) = default;
    LoadedControl& operator=(const LoadedControl&) = default;
};

}  // namespace Harrowlane::Core::Managers
