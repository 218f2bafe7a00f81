#include "screens/HUDUI.h"

void HUDUI::UpdateJoystick(bool isLeft) {
    isJoystickLeft_ = isLeft;
}
