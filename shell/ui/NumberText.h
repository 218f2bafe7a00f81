#pragma once
// Numbers as the screens show them: a fixed count of decimals ("0.00" shows 0.5 as "0.50"), halves
// rounded away from zero, as players of the game have always seen them. Not a number or an infinity
// shows as 0.
#include <string>

namespace Harrowlane::Core::UI {

struct NumberText {
    // decimals is clamped to 0..9.
    static std::string Fixed(double value, int decimals);
};

}  // namespace Harrowlane::Core::UI
