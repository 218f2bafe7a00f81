/*
 * Shares one list of entries with the current audio state, which is handed it on construction, and
 * turns the entries into text lines on request.
 */
#include "platform/audio/AudioRecorder.h"

#include <fmt/format.h>

#include "platform/audio/AudioState.h"

namespace Platform::Audio {

std::string AudioRecord::Line() const {
    switch (What) {
        case Kind::LoadBank:
            return "load bank " + Path;
        case Kind::UnloadBank:
            return "unload bank " + Path;
        case Kind::Start:
            return "start " + Path;
        case Kind::StopFade:
            return "stop fade " + Path;
        case Kind::StopImmediate:
            return "stop immediate " + Path;
        case Kind::Release:
            return "release " + Path;
        case Kind::Parameter:
            // Floats print in their shortest form, so 1.0 reads "1" and 0.5 reads "0.5"; expected
            // lines in tests depend on this.
            return fmt::format("set {} {}={}", Path, Name, Value);
        case Kind::BusVolume:
            return fmt::format("volume {}={}", Path, Value);
        case Kind::OneShot:
            return fmt::format("one-shot {} at ({}, {}, {})", Path, Position.x, Position.y, Position.z);
    }
    // Reached only by a value outside the enum, as every kind returns above.
    return Path;
}

AudioRecorder::AudioRecorder() : records_(std::make_shared<std::vector<AudioRecord>>()) {
    AudioState::Current().AddRecorder(records_);
}

AudioRecorder::~AudioRecorder() = default;

std::vector<std::string> AudioRecorder::Lines() const {
    std::vector<std::string> out;
    out.reserve(records_->size());
    for (const auto& r : *records_)
        out.push_back(r.Line());
    return out;
}

// The texts are built before the list is emptied. Clearing keeps the same shared vector, so later
// entries still arrive in it.
std::vector<std::string> AudioRecorder::Take() {
    auto out = Lines();
    records_->clear();
    return out;
}

}  // namespace Platform::Audio
