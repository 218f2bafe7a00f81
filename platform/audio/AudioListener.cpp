/*
 * Counts the enabled listeners and copies this object's world position into the current audio
 * state, on enabling and at every late update.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"

namespace Platform::Audio {

void AudioListener::OnEnable() {
    auto& state = AudioState::Current();
    // Warns only on the step from one to two; a third listener adds no warning.
    if (++state.listeners == 2)
        Log::Warning("More than one audio listener is enabled; the last one updated is heard");
    // Gives the audio state a position before the first late update.
    Publish();
}

void AudioListener::LateUpdate() {
    Publish();
}

// Only the count changes; the last position stays in the state.
void AudioListener::OnDisable() {
    auto& state = AudioState::Current();
    if (state.listeners > 0)
        --state.listeners;
}

void AudioListener::Publish() {
    AudioState::Current().listenerPosition = GetTransform().Position();
}

void RegisterListenerTemplate(const std::string& address) {
    Templates::Register(address, [](GameObject& root) {
        root.SetName("Audio Listener");
        root.AddComponent<AudioListener>();
    });
}

}  // namespace Platform::Audio
