/*
 * Raises one frame's notifications in a fixed order, each in its own Guarded call.
 */
#include "platform/engine/RenderEvents.h"

#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Guarded.h"

namespace Platform {

void RenderEvents::Raise() {
    Guarded("render notification failed", [&] { beginFrame.Raise(); });
    // Weak handles, because a subscriber may free a camera while the list is being walked.
    std::vector<Ref<Camera>> cameras;
    for (Camera* cam : Camera::allCameras())
        cameras.emplace_back(cam);
    for (auto& ref : cameras) {
        if (Camera* cam = ref.Get())
            Guarded("camera render notification failed", [&] { beginCamera.Raise(*cam); });
        // Looked up again: the begin subscribers may have freed this camera.
        if (Camera* cam = ref.Get())
            Guarded("camera render notification failed", [&] { endCamera.Raise(*cam); });
    }
    Guarded("render notification failed", [&] { endFrame.Raise(); });
}

}  // namespace Platform
