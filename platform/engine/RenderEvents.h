#pragma once
// The render notifications of one engine (step 7), raised also when headless: before the frame, before
// and after each enabled camera on an active object, after the frame. RenderPipeline is their face.
#include "platform/engine/Event.h"

namespace Platform {

class Camera;

struct RenderEvents {
    Event<> beginFrame, endFrame;
    Event<Camera&> beginCamera, endCamera;

    // Step 7. A subscriber's exception is logged and the rest still run.
    void Raise();
};

}  // namespace Platform
