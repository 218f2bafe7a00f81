#pragma once
// The bank format: one JSON object, written by our content tools.
//
//   {
//     "name": "Music",                              // required, unique among loaded banks
//     "buses": ["bus:/MUSIC", "bus:/SFX"],         // optional
//     "events": [{                                  // optional
//       "path": "event:/MUSIC/WORLD 1",             // required, unique among loaded banks
//       "length": 96.0,                             // required, seconds (> 0 for a loop)
//       "loop": true,                               // optional, false
//       "fadeOut": 1.5,                             // optional, seconds a fading stop lasts, 0
//       "parameters": [{"name": "MusicControl", "default": 1, "min": 0, "max": 1}],
//       "tempo": {"bpm": 120, "beatsPerBar": 4, "start": 0.0},   // or "beats", not both
//       "beats": [{"time": 0.5, "bar": 1, "beat": 1}],
//       "markers": [{"name": "Chorus", "time": 32.0}],
//       "bus": "bus:/MUSIC",                        // optional: the bus whose volume it plays at
//       "layers": [{                                // optional, at most kMaxLayers: what is heard
//         "sample": "Audio/Samples/world.wav",      // required: the content address of a WAV file
//         "start": 0.0,                             // optional, seconds into the timeline it begins at
//         "volume": 1.0,                            // optional, 0..16
//         "parameter": "MusicControl", "min": 0.5, "max": 1   // optional: heard only while the
//       }]                                          // parameter is within min..max (its range if absent)
//     }]
//   }
//
// Numbers are JSON numbers; a parameter's min and max default to its default. A layer's sample follows
// the event's timeline: it begins at its start and is cut at the event's length, and a looping event
// starts it again on every pass. An event without layers is silent. The bus need not be listed by the
// same bank; while no loaded bank lists it, the event plays at volume 1. Members we do not know are
// ignored (a newer tool may write more) and named in a warning, so a misspelt one is seen. Anything else
// wrong rejects the whole bank with one reason.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Audio {

struct ParameterDef {
    std::string Name;
    float Default = 0.0f, Min = 0.0f, Max = 0.0f;
};

struct TempoDef {
    double Bpm = 0.0;
    int BeatsPerBar = 4;
    double Start = 0.0;  // seconds of the first beat
};

struct BeatDef {
    double Time = 0.0;
    int Bar = 0, Beat = 0;
};

struct MarkerDef {
    std::string Name;
    double Time = 0.0;
};

// Layers an event may have: what the mixer keeps per voice without allocating.
inline constexpr std::size_t kMaxLayers = 8;

struct LayerDef {
    std::string Sample;  // content address
    double Start = 0.0;
    float Volume = 1.0f;
    int Parameter = -1;  // index into the event's parameters; -1: always heard
    float Min = 0.0f, Max = 0.0f;

    // Whether the layer is heard with these parameter values (the event's, in its order).
    bool HeardAt(const std::vector<float>& parameters) const;
};

struct EventDef {
    std::string Path;
    double Length = 0.0;
    bool Loop = false;
    double FadeOut = 0.0;
    std::vector<ParameterDef> Parameters;
    std::optional<TempoDef> Tempo;
    std::vector<BeatDef> Beats;      // sorted by time
    std::vector<MarkerDef> Markers;  // sorted by time, stable
    std::string Bus;                 // empty: none
    std::vector<LayerDef> Layers;

    const ParameterDef* FindParameter(std::string_view name) const;
};

struct BankDef {
    std::string Name;
    std::vector<std::string> Buses;
    std::vector<EventDef> Events;
};

struct BankParse {
    std::optional<BankDef> Bank;              // nothing when rejected
    std::string Error;                        // why it was rejected
    std::vector<std::string> UnknownMembers;  // "events[2].lenght", for the warning
};

// Containers nested deeper than this reject the bank before the rest is read.
inline constexpr int kMaxBankNesting = 64;

BankParse ParseBank(std::string_view bytes);

}  // namespace Platform::Audio
