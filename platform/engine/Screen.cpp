/*
 * Reads and writes the screen size and refresh rate held in the current engine's application
 * state, so a change shows in the next getter call.
 */
#include "platform/engine/Screen.h"

#include "platform/engine/ApplicationState.h"
#include "platform/engine/Engine.h"

namespace Platform {

int Screen::width() {
    return Engine::Current().App().screenSize.x;
}

int Screen::height() {
    return Engine::Current().App().screenSize.y;
}

Resolution Screen::currentResolution() {
    const ApplicationState& app = Engine::Current().App();
    return {app.screenSize.x, app.screenSize.y, app.refreshRate};
}

void Screen::SetCurrentResolution(const Resolution& resolution) {
    ApplicationState& app = Engine::Current().App();
    // Width and height are accepted only as a pair: {1920, 0, 60} keeps the old size yet still
    // sets the rate to 60.
    if (resolution.width >= 1 && resolution.height >= 1)
        app.screenSize = {resolution.width, resolution.height};
    if (resolution.refreshRate >= 1)
        app.refreshRate = resolution.refreshRate;
}

}  // namespace Platform
