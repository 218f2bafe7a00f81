#include "platform/engine/RenderPipeline.h"

#include "platform/engine/Engine.h"

namespace Platform {

Event<>& RenderPipeline::BeginFrameRendering() {
    return Engine::Current().beginFrame_;
}
Event<Camera&>& RenderPipeline::BeginCameraRendering() {
    return Engine::Current().beginCamera_;
}
Event<Camera&>& RenderPipeline::EndCameraRendering() {
    return Engine::Current().endCamera_;
}
Event<>& RenderPipeline::EndFrameRendering() {
    return Engine::Current().endFrame_;
}

}  // namespace Platform
