#pragma once
// A handle to one playing (or ready) copy of an event. Copies of a handle name the same instance; a
// handle reads as invalid once the instance is gone (released and stopped, or its bank unloaded), and
// every call on it then answers Result::InvalidHandle and does nothing. See AudioSystem.h for the
// lifecycle and for when the timeline callback runs.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/audio/AudioTypes.h"

namespace Platform::Audio {

class EventInstance;

// Called for each beat or marker the playback passes, on the main thread (see AudioSystem.h). Its answer
// is not acted on; anything but Ok is logged as a warning. An exception escaping it is logged at error
// level and the playback goes on.
using TimelineCallback =
    std::function<Result(TimelineKind kind, EventInstance instance, const TimelineNotice&)>;

class EventInstance {
public:
    EventInstance() = default;
    explicit EventInstance(std::uint64_t id) : id_(id) {}

    bool IsValid() const;
    // The event's path; empty for an invalid handle.
    std::string Path() const;

    // Plays from the start of the timeline; on an instance that is playing or fading out, starts again
    // from the start.
    Result Start();
    Result Stop(StopMode mode);
    // Frees the instance once it has stopped: at once when it is stopped, else when its playback ends or
    // it is stopped. Until then the handle stays valid and the callback keeps being called.
    Result Release();

    // The value is clamped to the parameter's range and takes effect at once.
    Result SetParameterByName(std::string_view name, float value);
    Result GetParameterByName(std::string_view name, float* value) const;

    // Any value the game wants back in its callback (a pointer to its own record, typically).
    Result SetUserData(std::any data);
    Result GetUserData(std::any* data) const;

    // Replaces the callback (an empty one clears it); mask says which notifications it gets.
    Result SetCallback(TimelineCallback callback, TimelineKind mask = TimelineKind::All);

    Result Set3DPosition(const glm::vec3& position);
    Result GetPlaybackState(PlaybackState* state) const;
    // Seconds into the timeline (within the loop for a looping event).
    Result GetTimelinePosition(double* seconds) const;
    // Stopped for an invalid handle.
    PlaybackState State() const;

    std::uint64_t Id() const { return id_; }
    friend bool operator==(const EventInstance& a, const EventInstance& b) { return a.id_ == b.id_; }

private:
    std::uint64_t id_ = 0;
};

}  // namespace Platform::Audio
