#pragma once
// Whether the client is heard. A person at the window hears it: with its window open the client opens
// the sound device SDL picks (or the one SDL_AUDIODRIVER names) and plays the game's sounds on it until
// it ends. Headless runs and screenshots stay silent, as does a window run with --no-sound.
//
//   harrowlane --window --no-sound        # a window, silent
//
// No sound device is no failure: the client goes on silent and says why in one line.
#include <memory>

namespace CLI {
class App;
}

namespace Platform::Audio {
class AudioOutput;
}

namespace Harrowlane::App {

struct SoundOptions {
    bool Off = false;

    // Adds --no-sound.
    void AddTo(CLI::App& cli);
    // The output for this run: opened when the window is open and sound is not off, else nullptr. A
    // device that does not open logs one warning and gives nullptr. Destroy it before the engine.
    std::unique_ptr<Platform::Audio::AudioOutput> Open(bool windowOpen) const;
};

}  // namespace Harrowlane::App
