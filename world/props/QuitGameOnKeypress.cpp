/*
 * Checks the key in each Update and asks the application to quit.
 */
#include "world/props/QuitGameOnKeypress.h"

#include "platform/engine/Application.h"

void QuitGameOnKeypress::Update() {
    if (Platform::Input::GetKeyDown(key))
        Platform::Application::Quit();
}
