#pragma once
// Makes the current engine's audio system heard. Without an output (the default: headless runs and
// tests) nothing is mixed and the audio system behaves exactly as AudioSystem.h says; with one, the
// banks' samples load (OutputLink.h) and every playing instance is mixed, at its bus's volume and with
// its layers chosen by its parameters, until the output is destroyed.
//
//   std::string why;
//   auto output = AudioOutput::Open({}, why);           // the sound device SDL picks
//   if (!output) Log::Warning("no sound ({})", why);
//   ...                                                 // frames run; the device mixes on its thread
//   output.reset();                                     // before the engine goes
//
// SDL chooses the device; the environment can choose another: SDL_AUDIODRIVER=disk writes what is
// mixed to the file SDL_DISKAUDIOFILE names, SDL_AUDIODRIVER=dummy mixes and discards.
//
// Clocks. The device mixes on its own thread at its own pace: a voice starts in the first block the
// device asks for after the call that started it, and follows the device's clock from there. The
// timeline callbacks (beats, markers), the fades' end and the instances' states still follow the frame
// clock on the main thread, as without an output. Both clocks keep real time, so what is heard and what
// the game is told stay together to about a block, except that a frame that stalls the game does not
// stall the device. Nothing of the game runs on the device's thread (Mixer.h says what the two threads
// share).
//
// Tests read what is mixed without a device: OpenWithoutDevice makes the same mixer and link, and Mix
// pulls a known number of frames through the mixer on the calling thread, as the device would.
//
// One output per engine: a second Open or OpenWithoutDevice fails while one lives. Main thread only.
#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace Platform::Audio {

class Mixer;
class OutputLink;

struct OutputSettings {
    int Frequency = 48000;    // asked for; the device may choose another, which is then used
    int BufferFrames = 1024;  // frames a block (about 21 ms at 48,000 a second)
};

class AudioOutput {
public:
    // Opens the sound device, or answers nullptr and why (no device, SDL's audio does not start, an
    // output is open already).
    static std::unique_ptr<AudioOutput> Open(const OutputSettings& settings, std::string& why);
    // Mixes only when Mix is called; nullptr when an output is open already.
    static std::unique_ptr<AudioOutput> OpenWithoutDevice(int frequency = 48000);
    // Closes the device first, so that its thread has stopped before anything it reads goes.
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    int Frequency() const;
    // The SDL driver's name ("pulseaudio", "alsa", "disk"); empty without a device.
    const std::string& Driver() const { return driver_; }

    // Without a device: fills out (stereo frames, two floats each, so out.size() / 2 frames) with what
    // is mixed next. With a device, the device mixes, and this fills out with silence.
    void Mix(std::span<float> out);

    // Samples of the loaded banks still loading.
    std::size_t SamplesLoading() const;

private:
    struct Device;
    AudioOutput() = default;
    bool Attach(std::shared_ptr<Mixer> mixer, std::string& why);

    std::shared_ptr<Mixer> mixer_;
    std::weak_ptr<OutputLink> link_;
    std::unique_ptr<Device> device_;
    std::string driver_;
};

}  // namespace Platform::Audio
