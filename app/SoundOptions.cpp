/*
 * Opens a sound device only when the window is open and --no-sound was not given, and hands the
 * output to the caller to own; a null result means a silent run, which is not an error.
 */
#include "app/SoundOptions.h"

#include <string>

#include <CLI/CLI.hpp>

#include "platform/audio/AudioOutput.h"
#include "platform/engine/Log.h"

namespace Harrowlane::App {

void SoundOptions::AddTo(CLI::App& cli) {
    cli.add_flag("--no-sound", Off, "Play no sound, even in the window");
}

std::unique_ptr<Platform::Audio::AudioOutput> SoundOptions::Open(bool windowOpen) const {
    if (!windowOpen || Off)
        return nullptr;
    std::string why;
    auto output = Platform::Audio::AudioOutput::Open({}, why);
    if (!output) {
        Platform::Log::Warning("no sound ({}): running silent", why);
        return nullptr;
    }
    Platform::Log::Info("sound on {} at {} Hz", output->Driver(), output->Frequency());
    return output;
}

}  // namespace Harrowlane::App
