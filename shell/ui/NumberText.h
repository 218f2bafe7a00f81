#pragma once
// Numbers as the screens show them: a fixed count of decimals ("0.00" shows 0.5 as "0.50"), halves
// rounded away from zero, as players of the game have always seen them. Not a number or an infinity
// shows as 0.
#include <string>

namespace Harrowlane::Core::UI {

struct NumberText {
    // decimals is clamped to 0..9.
    static std::string Fixed(double value, int decimals);
    // A share as a percentage with that many decimals ("P0": 1.5 shows "150%"), rounded as Fixed, with no
    // space before the sign and no group separators, whatever the machine's language.
    static std::string Percent(double value, int decimals);
    // The shortest text that reads back as the same number, as a plain "{0}" shows it: 1.5 shows "1.5",
    // 2 shows "2", 0.1 shows "0.1", 1e21 shows "1E+21".
    static std::string Shortest(double value);
};

}  // namespace Harrowlane::Core::UI
