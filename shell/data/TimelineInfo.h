#pragma once
// Where the world music is: the bar of the last beat and the name of the last marker it passed. The
// music's timeline callback writes it; nothing in the game reads it yet (music-synced effects would).
//
// Threads: a real mixer calls the timeline callback on its own thread. The callback is the only writer
// and nothing reads the record while the music plays, so it carries no lock; code that starts reading it
// must add one.
#include <cstdint>
#include <string>

namespace Harrowlane::Core::Managers {

struct TimelineInfo {
    std::int32_t currentMusicBar = 0;
    std::string lastMarker;
};

}  // namespace Harrowlane::Core::Managers
