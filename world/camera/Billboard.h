#pragma once
// Keeps a flat sprite facing the follow camera: after every frame the object's forward is the opposite
// of the camera rig's forward. On its first frame it takes the rig of the scene's follow camera unless
// playerCam was set already; without one it stays as it is.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Billboard : public Platform::Component {
public:
    std::string TypeName() const override { return "Billboard"; }

    // The follow camera's rig (its object's transform).
    Platform::Ref<Platform::GameObject> playerCam;

protected:
    void Start() override;
    void LateUpdate() override;
};
