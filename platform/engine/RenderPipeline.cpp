/*
 * Forwards each static accessor to the matching event of the current engine's RenderEvents,
 * returning a reference, so subscribers attach to the very object that RenderEvents::Raise fires.
 */
#include "platform/engine/RenderPipeline.h"

#include "platform/engine/Engine.h"
#include "platform/engine/RenderEvents.h"

namespace Platform {

Event<>& RenderPipeline::BeginFrameRendering() {
    return Engine::Current().Render().beginFrame;
}
Event<Camera&>& RenderPipeline::BeginCameraRendering() {
    return Engine::Current().Render().beginCamera;
}
Event<Camera&>& RenderPipeline::EndCameraRendering() {
    return Engine::Current().Render().endCamera;
}
Event<>& RenderPipeline::EndFrameRendering() {
    return Engine::Current().Render().endFrame;
}

}  // namespace Platform
