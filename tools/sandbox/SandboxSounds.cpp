/*
 * Synthesizes the sandbox's sounds and describes them in JSON banks. Notes and noise are rendered
 * into tracks, each track is encoded as a WAV sample, and the events refer to samples by address.
 * One Sounds object collects the samples while the events are built, so each layer it makes has
 * its sample in the list that is served. Everything is made once, on the first call of either
 * public function, and kept for the rest of the run, so the references returned stay valid.
 */
#include "tools/sandbox/SandboxSounds.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/audio/Wav.h"
#include "tools/sandbox/SandboxSynth.h"

namespace Tools {

namespace {

using nlohmann::json;
using Synth::Track;

// Events name their bus by this text and the Master bank lists the same three, so both sides use
// the constants.
constexpr const char* kMusicBus = "bus:/MUSIC PUBLIC";
constexpr const char* kSfxBus = "bus:/SFX PUBLIC";
constexpr const char* kUiBus = "bus:/UI PUBLIC";

// Music: four bars of 120 beats a minute, each bar one chord.
constexpr double kBeat = 0.5;
// A bar lasts 2 seconds and the loop below 8.
constexpr double kBar = 4 * kBeat;
constexpr double kLoop = 4 * kBar;

using Chord = std::vector<int>;  // MIDI notes, root first

// A few notes played one after another: an interface sound or a pickup.
struct Motif {
    // The interface table fills these members by position, so their order matters; values left out
    // at the end take the defaults. With the default step and length, notes overlap.
    const char* path;
    std::vector<int> notes;
    double step = 0.06;    // between the notes' starts
    double length = 0.16;  // each note's
    float level = 0.35f;
    float timbre = 0.3f;
};

// "event:/SFX/UI/Generic Click" -> "sfx_ui_generic_click": one plain file name per event.
std::string NameOf(const std::string& path) {
    std::string name;
    // The path must contain ":/". Case and punctuation are lost, so two paths that differ only in
    // those would get the same file name.
    for (char c : path.substr(path.find(":/") + 2))
        name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
    return name;
}

// Builds events and, as a side effect, gathers the samples they use; Make therefore uses a single
// object for all banks.
class Sounds {
public:
    // The sample of a track, served under its name; the layer that plays it.
    json Layer(const std::string& name, const Track& track) {
        SandboxSample sample{"Audio/Samples/" + name + ".wav", "audio/samples/" + name + ".wav",
                             Platform::Audio::EncodeWav(track.Samples(), 1, Synth::kRate)};
        // The address is copied into the layer before the sample is moved away.
        json layer{{"sample", sample.Address}};
        samples.push_back(std::move(sample));
        return layer;
    }

    // An event that plays its track once, as long as the track.
    json OneShot(const std::string& path, const char* bus, const Track& track) {
        return {{"path", path},
                {"length", track.Seconds()},
                {"bus", bus},
                {"layers", json::array({Layer(NameOf(path), track)})}};
    }

    json Play(const Motif& m, const char* bus) {
        // The track ends with its last note: three notes at the defaults give 2 * 0.06 + 0.16 =
        // 0.28 seconds. The motif needs at least one note, since the unsigned count would wrap
        // below zero.
        Track track(m.step * static_cast<double>(m.notes.size() - 1) + m.length, false);
        for (std::size_t i = 0; i < m.notes.size(); ++i)
            track.Note(m.step * static_cast<double>(i), m.notes[i], m.length, m.level, m.timbre);
        return OneShot(m.path, bus, track);
    }

    // A looping event of kLoop seconds whose beats the client counts; its layers are given.
    static json Loop(const char* path, json layers) {
        // Writes the music's length, bus and tempo; an event that differs has to replace them
        // afterwards, as the typing loop does. 60 / 0.5 gives 120 beats a minute.
        return {{"path", path},
                {"length", kLoop},
                {"loop", true},
                {"fadeOut", 1.0},
                {"bus", kMusicBus},
                {"tempo", {{"bpm", 60.0 / kBeat}, {"beatsPerBar", 4}}},
                {"layers", std::move(layers)}};
    }

    std::vector<SandboxSample> samples;
};

// Bass on the first and third beats, the chord's notes an octave up in steps of `step` seconds.
Track Arpeggio(const std::vector<Chord>& bars, double step, float level, float timbre) {
    Track track(kLoop, true);
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        const double at = kBar * static_cast<double>(bar);
        const Chord& chord = bars[bar];
        track.Note(at, chord[0] - 12, 2 * kBeat, 0.3f, 0.2f);
        track.Note(at + 2 * kBeat, chord[0] - 12, 2 * kBeat, 0.25f, 0.2f);
        // Adding 0.5 rounds to the nearest count, so a quotient just under 8 is not cut to 7. The
        // step should divide a bar evenly: 0.25 seconds gives 8 notes.
        const auto steps = static_cast<std::size_t>(kBar / step + 0.5);
        for (std::size_t i = 0; i < steps; ++i) {
            // Walks up the chord and back: 60, 64, 67 plays as 72, 76, 79, 76. The remainder by
            // the chord's size keeps a shorter chord in range.
            const std::size_t up[] = {0, 1, 2, 1};
            const int note = chord[up[i % 4] % chord.size()] + 12;
            // Each note lasts three steps and so rings on under the next two.
            track.Note(at + step * static_cast<double>(i), note, 3 * step, level, timbre);
        }
    }
    return track;
}

// Two notes to a beat, eight to a bar.
Track TitleTheme() {
    return Arpeggio({{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, kBeat / 2, 0.2f, 0.3f);
}

// One note to a beat, half as many as the title theme.
Track WorldTheme() {
    return Arpeggio({{55, 59, 62}, {52, 55, 59}, {48, 52, 55}, {50, 54, 57}}, kBeat, 0.22f, 0.1f);
}

// Faster and darker, over a kick on every beat and a snare on the second and fourth.
Track BattleTheme() {
    // Four notes to a beat make this the busiest of the three themes, in the same 8 seconds as the
    // world theme it shares an event with.
    Track track = Arpeggio({{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59}}, kBeat / 4, 0.14f, 0.8f);
    for (int beat = 0; beat < 16; ++beat) {
        const double at = kBeat * beat;
        // Each hit gets its own seed: kicks use 7 to 22 and snares 102 to 116, so the two ranges
        // never meet.
        track.Noise(at, 0.12, 0.5f, 0.04f, 7u + static_cast<std::uint32_t>(beat));
        // Beats count from zero, so the odd ones are the second and fourth of each bar.
        if (beat % 2 == 1)
            track.Noise(at, 0.1, 0.25f, 0.8f, 101u + static_cast<std::uint32_t>(beat));
    }
    return track;
}

// The dialogue's typing: a soft tick every tenth of a second.
Track Typing() {
    // Twenty ticks 0.1 seconds apart fill the 2 seconds exactly, and the four notes go round five
    // times, so the rhythm carries on across the loop's seam.
    Track track(2.0, true);
    const int notes[] = {84, 88, 86, 91};
    for (int i = 0; i < 20; ++i)
        track.Note(0.1 * i, notes[i % 4], 0.04, 0.12f, 0.0f);
    return track;
}

// A step is two bursts of noise, the second softer, brighter and 35 milliseconds later; it ends at
// 0.135 seconds, inside the track. It uses seed and seed + 1, so callers should keep their seeds
// at least two apart.
Track Footstep(float brightness, std::uint32_t seed) {
    Track track(0.16, false);
    track.Noise(0.0, 0.09, 0.5f, brightness, seed);
    track.Noise(0.035, 0.1, 0.25f, brightness * 1.5f, seed + 1);
    return track;
}

struct Made {
    std::vector<SandboxBank> banks;
    std::vector<SandboxSample> samples;
};

json Bank(const char* name, json events, json buses = json::array()) {
    json bank{{"name", name}, {"events", std::move(events)}};
    // The key is left out when there are no buses, while "events" is written even when empty.
    if (!buses.empty())
        bank["buses"] = std::move(buses);
    return bank;
}

Made Make() {
    Sounds sounds;
    // The interface's one-shots by path; some roles share a sound, so each path is listed once.
    const std::initializer_list<Motif> interface = {
        {"event:/SFX/UI/Quests Open", {72, 76}},
        {"event:/SFX/UI/Quests Close", {76, 72}},
        {"event:/SFX/UI/Left Tabs Menu Toggle", {74}, 0.06, 0.1},
        {"event:/SFX/UI/Inventory Open", {67, 71, 74}},
        {"event:/SFX/UI/Inventory Close", {74, 71, 67}},
        {"event:/SFX/UI/Text Box Appear", {79}, 0.06, 0.12, 0.25f},
        {"event:/SFX/UI/Text Box Disappear", {74}, 0.06, 0.12, 0.25f},
        {"event:/SFX/UI/Shop Open", {72, 79}, 0.08},
        {"event:/SFX/UI/Exit Settings", {69, 65}},
        {"event:/SFX/UI/Gloamling Management", {65, 69, 72}},
        {"event:/SFX/UI/Click Squad", {76}, 0.06, 0.1},
        {"event:/SFX/UI/Play Button", {60, 67, 72, 79}, 0.07, 0.25, 0.4f},
        {"event:/SFX/UI/Cycle Season Pass Items", {81}, 0.06, 0.08},
        {"event:/SFX/UI/Generic Click", {84}, 0.06, 0.06, 0.3f, 0.0f},
        {"event:/SFX/UI/Checkbox Check", {79, 84}, 0.05, 0.1},
        {"event:/SFX/UI/Checkbox Uncheck", {84, 79}, 0.05, 0.1},
        {"event:/SFX/UI/Dropdown Menu Clicked", {77}, 0.06, 0.08},
        {"event:/SFX/UI/Settings Adjust Slider", {88}, 0.06, 0.03, 0.2f, 0.0f},
        {"event:/SFX/UI/Highlight Ability", {71, 78}, 0.05, 0.12},
        {"event:/SFX/UI/Shop Purchase", {72, 76, 79, 84}, 0.07, 0.2, 0.4f},
    };
    json ui = json::array();
    for (const Motif& m : interface)
        ui.push_back(sounds.Play(m, kUiBus));
    json typing =
        Sounds::Loop("event:/SFX/UI/Text Loop", json::array({sounds.Layer("sfx_ui_text_loop", Typing())}));
    // Typing lasts 2 seconds, belongs to the interface bus and has no beats to count, so what Loop
    // wrote for music is replaced or removed.
    typing["length"] = 2.0;
    typing["bus"] = kUiBus;
    typing.erase("tempo");
    ui.push_back(std::move(typing));

    json title = Sounds::Loop("event:/MUSIC/TITLE BETA THEME",
                              json::array({sounds.Layer("music_title_beta_theme", TitleTheme())}));
    // The two layers belong to one event, so their sample names are given by hand and must differ.
    json worldLayer = sounds.Layer("music_world_1", WorldTheme());
    // One parameter splits the event: the world layer has the range from 0.5 up, the battle layer
    // the range up to 0.5. The default of 1 lies in the world layer's range.
    worldLayer["parameter"] = "MusicControl";
    worldLayer["min"] = 0.5;
    json battleLayer = sounds.Layer("music_world_1_battle", BattleTheme());
    battleLayer["parameter"] = "MusicControl";
    battleLayer["max"] = 0.5;
    json world =
        Sounds::Loop("event:/MUSIC/WORLD 1", json::array({std::move(worldLayer), std::move(battleLayer)}));
    world["parameters"] = json::array({{{"name", "MusicControl"}, {"default", 1}, {"min", 0}, {"max", 1}}});

    // The two footsteps differ in brightness and seed only.
    json game = json::array(
        {sounds.OneShot("event:/SFX/PLAYER/Footstep Grass", kSfxBus, Footstep(0.12f, 11u)),
         sounds.OneShot("event:/SFX/PLAYER/Footstep Sand", kSfxBus, Footstep(0.55f, 23u)),
         sounds.Play({"event:/SFX/INTERACT/Pickup Coin Item", {83, 88}, 0.07, 0.25}, kSfxBus),
         sounds.Play({"event:/SFX/INTERACT/Pickup Flower Item", {72, 76, 79}}, kSfxBus),
         sounds.Play({"event:/SFX/INTERACT/Pickup Large Item", {60, 64, 67, 72}, 0.08, 0.3}, kSfxBus)});

    // Banks without events are still listed, so their addresses exist for a client that loads them
    // by name.
    const json banks[] = {
        Bank("Master", json::array(), json::array({kMusicBus, kSfxBus, kUiBus})),
        Bank("Master.strings", json::array()),
        Bank("TitleMusic", json::array({std::move(title)})),
        Bank("SFX UI", std::move(ui)),
        Bank("Music", json::array({std::move(world)})),
        Bank("SFX Game", std::move(game)),
        Bank("SFX Monster", json::array()),
    };
    // Matched to banks by position, so a bank added or moved above needs the same change here.
    // "SFX UI" is fourth and is served from audio/sfx_ui.bank.json.
    const char* files[] = {"master", "master_strings", "title_music", "sfx_ui",
                           "music",  "sfx_game",       "sfx_monster"};
    Made made;
    for (std::size_t i = 0; i < std::size(banks); ++i)
        made.banks.push_back({"Audio/Banks/" + banks[i]["name"].get<std::string>(),
                              std::string("audio/") + files[i] + ".bank.json", banks[i].dump(2) + "\n"});
    // Taken last, after every Layer call has added its sample.
    made.samples = std::move(sounds.samples);
    return made;
}

const Made& Everything() {
    // A local static is initialized once even when several threads arrive together; the others
    // wait for it.
    static const Made made = Make();
    return made;
}

}  // namespace

const std::vector<SandboxBank>& SandboxBanks() {
    return Everything().banks;
}

const std::vector<SandboxSample>& SandboxSamples() {
    return Everything().samples;
}

}  // namespace Tools
