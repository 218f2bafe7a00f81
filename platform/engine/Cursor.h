#pragma once
// The pointer's lock mode, as the game's host keeps it: screens that need a free pointer (menus, the
// battle) set None; a host with a window may confine or hide the pointer for the others. The value is
// stored per engine and read back unchanged; this layer has no pointer to lock, so nothing else happens.
// The lower-case accessors keep the names the game's host gives them. Main thread only.
namespace Platform {

enum class CursorLockMode {
    None,      // free to move and to leave the window
    Locked,    // held at the centre of the window
    Confined,  // kept inside the window
};

struct Cursor {
    static CursorLockMode lockState();
    static void lockState(CursorLockMode mode);
};

}  // namespace Platform
