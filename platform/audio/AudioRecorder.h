#pragma once
// What the game asked of the audio system while a recorder lives, in order: banks loaded and unloaded,
// instances started, stopped (with fade-out or at once) and released, parameters set, bus volumes set,
// one-shots played. Only calls that reach a valid handle or a known path are kept: an unknown event
// plays nothing and so records nothing. A one-shot is one entry, not a start and a release.
//
//   AudioRecorder rec;
//   manager.StartGameMusic();
//   EXPECT_EQ(rec.Take(), (std::vector<std::string>{"stop fade event:/MUSIC/TITLE",
//                                                   "set event:/MUSIC/WORLD 1 MusicControl=1",
//                                                   "start event:/MUSIC/WORLD 1"}));
//
// Recorders attach to the current engine's audio system and nest: each sees every entry. Main thread.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Platform::Audio {

struct AudioRecord {
    enum class Kind {
        LoadBank,
        UnloadBank,
        Start,
        StopFade,
        StopImmediate,
        Release,
        Parameter,
        BusVolume,
        OneShot
    };
    Kind What = Kind::Start;
    std::string Path;          // event path, bus path or bank name
    std::string Name;          // the parameter's name
    float Value = 0.0f;        // the parameter's value (after clamping) or the bus's volume
    glm::vec3 Position{0.0f};  // where a one-shot played

    // "load bank Music", "unload bank Music", "start event:/A", "stop fade event:/A",
    // "stop immediate event:/A", "release event:/A", "set event:/A Speed=0.5", "volume bus:/MUSIC=0.8",
    // "one-shot event:/B at (1, 0, 2.5)".
    std::string Line() const;
};

class AudioRecorder {
public:
    AudioRecorder();
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    const std::vector<AudioRecord>& Records() const { return *records_; }
    std::vector<std::string> Lines() const;
    // The lines so far, and a fresh start.
    std::vector<std::string> Take();
    void Clear() { records_->clear(); }

private:
    std::shared_ptr<std::vector<AudioRecord>> records_;
};

}  // namespace Platform::Audio
