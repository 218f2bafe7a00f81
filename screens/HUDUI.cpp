#include "screens/HUDUI.h"

void HUDUI::UpdateJoystick(bool isLeft) {
    isJoystickLeft_ = isLeft;
}

void HUDUI::Clear() {
    shown_ = false;
    if (TreasureHuntQuest* map = treasureHunt.Get())
        map->Clear();
}
