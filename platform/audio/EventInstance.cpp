/*
 * Resolves the handle's id in the current AudioState on each call and then reads or changes the
 * instance found there; the handle itself holds nothing but the id. Start, Stop, Release and
 * parameter changes are passed on to AudioState, while user data, callback, mask and 3D position
 * are written straight into the instance. A lookup that finds nothing ends the call before its
 * arguments are looked at.
 */
#include "platform/audio/EventInstance.h"

#include <cmath>

#include "platform/audio/AudioState.h"

namespace Platform::Audio {
namespace {

// Id 0 is what a default-made handle carries, so it is answered without asking AudioState. Callers
// look the pointer up afresh and do not keep it, as the instance may be gone by the next call.
AudioState::Instance* Find(std::uint64_t id) {
    return id != 0 ? AudioState::Current().FindInstance(id) : nullptr;
}

}  // namespace

bool EventInstance::IsValid() const {
    return Find(id_) != nullptr;
}

std::string EventInstance::Path() const {
    auto* i = Find(id_);
    return i ? i->Def->Path : std::string();
}

Result EventInstance::Start() {
    auto* i = Find(id_);
    if (!i)
        return Result::InvalidHandle;
    AudioState::Current().Start(*i);
    return Result::Ok;
}

Result EventInstance::Stop(StopMode mode) {
    auto* i = Find(id_);
    if (!i)
        return Result::InvalidHandle;
    AudioState::Current().Stop(*i, mode);
    return Result::Ok;
}

Result EventInstance::Release() {
    auto* i = Find(id_);
    if (!i)
        return Result::InvalidHandle;
    AudioState::Current().Release(*i);
    return Result::Ok;
}

Result EventInstance::SetParameterByName(std::string_view name, float value) {
    auto* i = Find(id_);
    if (!i)
        return Result::InvalidHandle;
    // The name is checked before the value, so an unknown name given with a NaN answers
    // ParameterNotFound and warns. GetParameterByName gives the same answer without the warning.
    const ParameterDef* def = i->Def->FindParameter(name);
    if (!def) {
        AudioState::Current().WarnUnknown("parameter", i->Def->Path + " " + std::string(name));
        return Result::ParameterNotFound;
    }
    if (std::isnan(value))
        return Result::InvalidParameter;
    AudioState::Current().SetParameter(*i, *def, value);
    return Result::Ok;
}

Result EventInstance::GetParameterByName(std::string_view name, float* value) const {
    auto* i = Find(id_);
    if (!i)
        return Result::InvalidHandle;
    const ParameterDef* def = i->Def->FindParameter(name);
    if (!def)
        return Result::ParameterNotFound;
    // The definition's distance from the first one is the index of its current value: the third
    // parameter reads i->Parameters[2]. Both vectors must therefore keep the same order and
    // length. With a null value pointer the call only checks that the name exists.
    if (value)
        *value = i->Parameters[static_cast<std::size_t>(def - i->Def->Parameters.data())];
    return Result::Ok;
}

Result EventInstance::SetUserData(std::any data) {
    auto* i = Find(id_);
    if (!i)
        return Result::InvalidHandle;
    i->UserData = std::move(data);
    return Result::Ok;
}

Result EventInstance::GetUserData(std::any* data) const {
    auto* i = Find(id_);
    if (!i)
        return Result::InvalidHandle;
    if (data)
        *data = i->UserData;
    return Result::Ok;
}

Result EventInstance::SetCallback(TimelineCallback callback, TimelineKind mask) {
    auto* i = Find(id_);
    if (!i)
        return Result::InvalidHandle;
    // Callback and mask are replaced together: a call that leaves the mask out goes back to
    // TimelineKind::All and does not keep the earlier one.
    i->Callback = std::move(callback);
    i->Mask = mask;
    return Result::Ok;
}

Result EventInstance::Set3DPosition(const glm::vec3& position) {
    auto* i = Find(id_);
    if (!i)
        return Result::InvalidHandle;
    i->Position3D = position;
    return Result::Ok;
}

Result EventInstance::GetPlaybackState(PlaybackState* state) const {
    auto* i = Find(id_);
    if (!i)
        return Result::InvalidHandle;
    if (state)
        *state = i->State;
    return Result::Ok;
}

Result EventInstance::GetTimelinePosition(double* seconds) const {
    auto* i = Find(id_);
    if (!i)
        return Result::InvalidHandle;
    if (seconds)
        *seconds = i->Position;
    return Result::Ok;
}

PlaybackState EventInstance::State() const {
    auto* i = Find(id_);
    return i ? i->State : PlaybackState::Stopped;
}

}  // namespace Platform::Audio
