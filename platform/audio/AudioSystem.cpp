/*
 * Turns the static audio calls and the Bank and Bus handles into calls on the current engine's
 * AudioState. A handle holds just an id, which is looked up again on each call, so copies of a
 * handle agree and all turn invalid once the object is gone. An id of 0 is refused without a
 * lookup.
 */
#include "platform/audio/AudioSystem.h"

#include <cmath>

#include "platform/audio/AudioState.h"

namespace Platform::Audio {

std::string_view ResultName(Result result) {
    switch (result) {
        case Result::Ok:
            return "Ok";
        case Result::InvalidHandle:
            return "InvalidHandle";
        case Result::ParameterNotFound:
            return "ParameterNotFound";
        case Result::InvalidParameter:
            return "InvalidParameter";
        case Result::AlreadyLoaded:
            return "AlreadyLoaded";
        case Result::BadBank:
            return "BadBank";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "Unknown";
}

Result AudioSystem::LoadBankMemory(std::string_view bytes, Bank* bank) {
    std::uint64_t id = 0;
    const Result r = AudioState::Current().LoadBank(bytes, &id);
    // A failed load overwrites the caller's handle too, so it does not go on naming an earlier
    // bank.
    if (bank)
        *bank = Bank(r == Result::Ok ? id : 0);
    return r;
}

std::vector<std::string> AudioSystem::LoadedBanks() {
    return AudioState::Current().BankNames();
}

EventInstance AudioSystem::CreateInstance(std::string_view path) {
    return EventInstance(AudioState::Current().CreateInstance(path));
}

bool AudioSystem::HasEvent(std::string_view path) {
    return AudioState::Current().FindEvent(path) != nullptr;
}

Bus AudioSystem::GetBus(std::string_view path) {
    return Bus(AudioState::Current().GetBus(path));
}

void AudioSystem::PlayOneShot(std::string_view path, const glm::vec3& position) {
    AudioState::Current().PlayOneShot(path, position);
}

glm::vec3 AudioSystem::ListenerPosition() {
    auto& s = AudioState::Current();
    return s.listeners > 0 ? s.listenerPosition : glm::vec3(0.0f);
}

bool AudioSystem::HasListener() {
    return AudioState::Current().listeners > 0;
}

std::size_t AudioSystem::InstanceCount() {
    return AudioState::Current().InstanceCount();
}

// Banks.

bool Bank::IsValid() const {
    return id_ != 0 && AudioState::Current().FindBank(id_) != nullptr;
}

std::string Bank::Name() const {
    const auto* b = id_ != 0 ? AudioState::Current().FindBank(id_) : nullptr;
    return b ? b->Def->Name : std::string();
}

Result Bank::Unload() {
    // The handle keeps its id, so a second Unload finds no bank and answers InvalidHandle.
    return id_ != 0 ? AudioState::Current().UnloadBank(id_) : Result::InvalidHandle;
}

// Buses.

bool Bus::IsValid() const {
    return id_ != 0 && AudioState::Current().FindBus(id_) != nullptr;
}

std::string Bus::Path() const {
    std::string path;
    if (id_ != 0)
        AudioState::Current().FindBus(id_, &path);
    return path;
}

Result Bus::SetVolume(float volume) {
    std::string path;
    auto& state = AudioState::Current();
    auto* bus = id_ != 0 ? state.FindBus(id_, &path) : nullptr;
    if (!bus)
        return Result::InvalidHandle;
    // NaN has to be stopped here, because the std::max in AudioState::SetVolume would pass it
    // through. A negative volume is finite, so it is accepted and becomes 0.
    if (!std::isfinite(volume))
        return Result::InvalidParameter;
    state.SetVolume(path, *bus, volume);
    return Result::Ok;
}

Result Bus::GetVolume(float* volume) const {
    auto* bus = id_ != 0 ? AudioState::Current().FindBus(id_) : nullptr;
    if (!bus)
        return Result::InvalidHandle;
    // With a null pointer the call merely tells whether the handle is valid.
    if (volume)
        *volume = bus->Volume;
    return Result::Ok;
}

}  // namespace Platform::Audio
