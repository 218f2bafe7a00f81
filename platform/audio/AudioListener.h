#pragma once
// The ear of the audio system: while enabled, it hands its object's world position to the audio system
// each frame (late update, after the objects it follows have moved). With no listener enabled, the
// audio system hears from the origin. One is expected; with more, the last one updated in a frame wins,
// and a warning says so when the second is enabled.
//
// The game makes it from an object template and keeps it across scene changes:
//   Platform::Audio::RegisterListenerTemplate("Audio/Listener");
//   auto* ear = Platform::Templates::Instantiate("Audio/Listener");
//   Platform::DontDestroyOnLoad(*ear);
#include <string>

#include "platform/engine/Component.h"

namespace Platform::Audio {

class AudioListener : public Platform::Component {
public:
    std::string TypeName() const override { return "AudioListener"; }

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Publish();
};

// Registers a template at address: one object named "Audio Listener" carrying an AudioListener.
void RegisterListenerTemplate(const std::string& address);

}  // namespace Platform::Audio
