#include "platform/audio/AudioOutput.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include <SDL.h>

#include "platform/audio/AudioState.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/OutputLink.h"
#include "platform/engine/Log.h"

namespace {

extern "C" void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its own complaints to the terminal when it finds no sound card; SDL's error says why the
// device did not open, in the one line we log. SDL has loaded ALSA by the time its audio has started.
void HushAlsa() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "alsa") != 0)
        return;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!alsa)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (void* setter = dlsym(alsa, "snd_lib_error_set_handler"))
        reinterpret_cast<int (*)(Handler)>(setter)(&DropAlsaMessage);
    dlclose(alsa);
}

}  // namespace

namespace Platform::Audio {

// SDL's audio (counted by SDL, so the window may hold SDL too) and the device. The device is opened
// paused and its callback reads mixer only once it is set, before the device is let play.
struct AudioOutput::Device {
    bool sdl = false;
    SDL_AudioDeviceID id = 0;
    Mixer* mixer = nullptr;

    ~Device() {
        // Closing waits for the device's thread, so nothing calls Render after this.
        if (id != 0)
            SDL_CloseAudioDevice(id);
        if (sdl)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }

    static void Callback(void* user, Uint8* stream, int bytes) {
        auto* device = static_cast<Device*>(user);
        const auto frames = static_cast<std::size_t>(std::max(bytes, 0)) / (2 * sizeof(float));
        if (device->mixer)
            device->mixer->Render(reinterpret_cast<float*>(stream), frames);
        else
            std::fill_n(stream, std::max(bytes, 0), Uint8{0});
    }
};

AudioOutput::~AudioOutput() {
    device_.reset();
    if (std::shared_ptr<OutputLink> link = link_.lock())
        link->State().DetachOutput();
}

bool AudioOutput::Attach(std::shared_ptr<Mixer> mixer, std::string& why) {
    mixer_ = std::move(mixer);
    link_ = AudioState::Current().AttachOutput(mixer_);
    if (link_.expired()) {
        why = "an audio output is open already";
        return false;
    }
    return true;
}

std::unique_ptr<AudioOutput> AudioOutput::Open(const OutputSettings& settings, std::string& why) {
    if (AudioState::Current().Output()) {
        why = "an audio output is open already";
        return nullptr;
    }
    std::unique_ptr<AudioOutput> output(new AudioOutput);
    auto device = std::make_unique<Device>();
    // Ctrl-C stays the application's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = "SDL's audio did not start: " + Log::OneLine(SDL_GetError());
        return nullptr;
    }
    device->sdl = true;
    HushAlsa();

    SDL_AudioSpec want{}, have{};
    want.freq = std::clamp(settings.Frequency, 8000, 192000);
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(std::clamp(settings.BufferFrames, 64, 8192));
    want.callback = &Device::Callback;
    want.userdata = device.get();
    // SDL converts to the device's format and channels; the mixer runs at the device's rate.
    device->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->id == 0) {
        why = "the sound device did not open: " + Log::OneLine(SDL_GetError());
        return nullptr;
    }
    auto mixer = std::make_shared<Mixer>(have.freq);
    if (!output->Attach(mixer, why))
        return nullptr;
    const char* driver = SDL_GetCurrentAudioDriver();
    output->driver_ = driver ? driver : "";
    device->mixer = mixer.get();
    output->device_ = std::move(device);
    SDL_PauseAudioDevice(output->device_->id, 0);
    return output;
}

std::unique_ptr<AudioOutput> AudioOutput::OpenWithoutDevice(int frequency) {
    std::unique_ptr<AudioOutput> output(new AudioOutput);
    std::string why;
    if (!output->Attach(std::make_shared<Mixer>(std::clamp(frequency, 8000, 192000)), why))
        return nullptr;
    return output;
}

int AudioOutput::Frequency() const {
    return mixer_->Rate();
}

void AudioOutput::Mix(std::span<float> out) {
    if (device_) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    mixer_->Render(out.data(), out.size() / 2);
    if (out.size() % 2 != 0)
        out.back() = 0.0f;
}

std::size_t AudioOutput::SamplesLoading() const {
    const std::shared_ptr<OutputLink> link = link_.lock();
    return link ? link->SamplesLoading() : 0;
}

}  // namespace Platform::Audio
