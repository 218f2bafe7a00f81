#pragma once
// The end of a menu screen's close, once its exit tweens have started: waits the screens' transition time,
// shows the HUD again and unloads the screen's overlay scene. Started on the screen, so it stops with it; a
// screen destroyed meanwhile (a world-UI clear) ends it without showing the HUD.
//
//   StartCoroutine(CloseMenuOverlay(Platform::Ref<Platform::Component>(this), std::string(SceneName)));
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

Platform::Routine CloseMenuOverlay(Platform::Ref<Platform::Component> screen, std::string scene);
