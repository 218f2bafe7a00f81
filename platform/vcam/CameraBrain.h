#pragma once
// The brain on a rendering camera: once a frame, after every late update and before the render
// notifications (the engine's layout step), it updates the virtual camera that should drive the view
// (VirtualCamera::Highest) and puts the camera's transform where that one says. When the driving
// camera changes it blends from where the view was to the new camera's live state over DefaultBlend
// (the first camera it sees, and a Cut blend, take over at once); a change during a blend starts a new
// blend from the view of that moment, so the view never jumps. Without any virtual camera the rendering
// camera is left where it is.
//
// The blend runs on the frame's scaled time. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/vcam/VirtualCamera.h"

namespace Platform {

struct CameraBlendDefinition {
    enum class Style { Cut, EaseInOut, Linear };
    Style style = Style::EaseInOut;
    float time = 2.0f;  // seconds
};

class CameraBrain : public Component {
public:
    std::string TypeName() const override { return "CameraBrain"; }

    CameraBlendDefinition DefaultBlend;

    VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
    bool IsBlending() const { return blending_; }
    // The state put on the camera by the last update.
    const CameraState& CurrentCameraState() const { return output_; }

    // Raised when another virtual camera (or none) starts to drive the view: the new one, the old one.
    Event<VirtualCamera*, VirtualCamera*> CameraActivated;

    // What the layout step runs; public so a test or a tool can drive it.
    void ManualUpdate(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<VirtualCamera> active_;
    bool hadCamera_ = false;
    bool blending_ = false;
    float blendElapsed_ = 0.0f;
    CameraState from_, output_;
    Subscription step_;
};

}  // namespace Platform
