#pragma once
// Render notifications, raised at step 7 of every frame (also when headless): before the frame, before
// and after each enabled camera, after the frame. Subscriptions belong to the current engine.
#include "platform/engine/Event.h"

namespace Platform {

class Camera;

class RenderPipeline {
public:
    static Event<>& BeginFrameRendering();
    static Event<Camera&>& BeginCameraRendering();
    static Event<Camera&>& EndCameraRendering();
    static Event<>& EndFrameRendering();
};

}  // namespace Platform
