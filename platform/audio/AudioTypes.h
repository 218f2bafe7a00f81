#pragma once
// Small values shared by the audio handles: call results, stop modes, playback states and the timeline
// notifications (beats and markers) an event instance reports to its callback.
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Audio {

// What a call on the audio system answers. Game code mostly ignores it; the timeline callback logs its
// name when reading the user data fails.
enum class Result {
    Ok,
    InvalidHandle,      // the handle was never valid, was released, or its bank was unloaded
    ParameterNotFound,  // the event defines no parameter of that name
    InvalidParameter,   // a value the call cannot take (NaN, infinite)
    AlreadyLoaded,      // a bank of that name, or one of its event paths, is already loaded
    BadBank,            // the bytes are not a bank (malformed, too deeply nested, missing members)
};

// "Ok", "InvalidHandle", "ParameterNotFound", "InvalidParameter", "AlreadyLoaded", "BadBank".
std::string_view ResultName(Result result);

enum class StopMode {
    AllowFadeOut,  // keeps playing (and reporting its timeline) for the event's fade-out time
    Immediate,     // stopped before the call returns
};

enum class PlaybackState { Stopped, Playing, Stopping };

// The notifications a timeline callback can ask for; a mask of them selects which it gets.
enum class TimelineKind : std::uint32_t {
    Marker = 1u << 0,
    Beat = 1u << 1,
    All = Marker | Beat,
};
constexpr TimelineKind operator|(TimelineKind a, TimelineKind b) {
    return static_cast<TimelineKind>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool Has(TimelineKind mask, TimelineKind kind) {
    return (static_cast<std::uint32_t>(mask) & static_cast<std::uint32_t>(kind)) != 0;
}

// A named marker the playback passed.
struct TimelineMarker {
    std::string Name;
    double Position = 0.0;  // seconds into the event's timeline
};

// A beat the playback passed. Bars and beats count from 1 and start again on every pass of a loop.
struct TimelineBeat {
    int Bar = 0;
    int Beat = 0;
    double Position = 0.0;  // seconds into the event's timeline
    float Tempo = 0.0f;     // beats per minute; 0 when the bank lists the beats by time
    int BeatsPerBar = 0;    // 0 when the bank lists the beats by time
};

// One notification; Marker is filled for TimelineKind::Marker, Beat for TimelineKind::Beat.
struct TimelineNotice {
    TimelineKind Kind = TimelineKind::Marker;
    TimelineMarker Marker;
    TimelineBeat Beat;
};

}  // namespace Platform::Audio
