/*
 * Feeds bank JSON, given as text, to the loader and checks what the rest of the audio system can
 * then see: the result code, the bank handle, the registered events and buses, and the log lines.
 * Most tests go through AudioSystem::LoadBankMemory, which needs an engine, so each of them puts
 * an EngineScope on its stack first. One calls ParseBank directly and reads the parsed
 * definitions. The rule behind the failure cases is that a load is all or nothing: a refused bank
 * leaves no name, event or bus behind and logs one error.
 */
#include "platform/audio/BankFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

using namespace Platform;
using namespace Platform::Audio;

namespace {

// Containers nested n deep: the bank object around n - 1 arrays in a member the format does not know.
std::string Nested(int n) {
    // The object itself is the first level, so n - 1 brackets follow: Nested(64) is one object
    // around 63 arrays. n has to be at least 2. With 1, nothing would follow "x": and the text
    // would not be JSON, and with less the cast would turn a negative count into a huge one.
    return R"({"name":"Deep","x":)" + std::string(static_cast<std::size_t>(n - 1), '[') +
           std::string(static_cast<std::size_t>(n - 1), ']') + "}";
}

TEST(BankFormatTest, AFullBankLoadsEveryEventAndBus) {
    EngineScope engine;
    LogCapture log;
    Bank bank;
    // The two events give their beats in the two ways the format has, a tempo and an explicit
    // list. One event may not use both, so it takes two to cover them in a valid bank.
    ASSERT_EQ(AudioSystem::LoadBankMemory(R"({
        "name": "Music",
        "buses": ["bus:/MUSIC", "bus:/SFX"],
        "events": [
          {"path": "event:/MUSIC/WORLD 1", "length": 96, "loop": true, "fadeOut": 1.5,
           "parameters": [{"name": "MusicControl", "default": 1, "min": 0, "max": 1}],
           "tempo": {"bpm": 120, "beatsPerBar": 4},
           "markers": [{"name": "Chorus", "time": 32}]},
          {"path": "event:/SFX/Click", "length": 0.2, "beats": [{"time": 0.1, "bar": 1}]}
        ]})",
                                          &bank),
              Result::Ok);
    EXPECT_TRUE(bank.IsValid());
    EXPECT_EQ(bank.Name(), "Music");
    EXPECT_EQ(AudioSystem::LoadedBanks(), std::vector<std::string>{"Music"});
    EXPECT_TRUE(AudioSystem::HasEvent("event:/MUSIC/WORLD 1"));
    EXPECT_TRUE(AudioSystem::HasEvent("event:/SFX/Click"));
    EXPECT_TRUE(AudioSystem::GetBus("bus:/SFX").IsValid());
    // Starts at a value other than the parameter's default of 1, so the check below passes only if
    // the call wrote to it.
    float control = 0.0f;
    EXPECT_EQ(
        AudioSystem::CreateInstance("event:/MUSIC/WORLD 1").GetParameterByName("MusicControl", &control),
        Result::Ok);
    EXPECT_EQ(control, 1.0f);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    // An unknown member would be reported as a warning, so an empty list also shows that the
    // format knows all the members used above.
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST(BankFormatTest, ABadBankLogsOneErrorAndLoadsNothing) {
    struct Case {
        std::string name, bytes, reason;  // reason: part of the error line
    };
    // The members of a valid event without its braces, so that a case can append a single bad
    // member and have that as its one fault. The length of 1 matters to the cases that build on
    // it: a marker at 2 lies past the end, and a marker at 1 is refused because the event loops.
    const std::string ok = R"("path":"event:/A","length":1)";
    // Limits are probed just beyond their edge where possible: 65 levels against 64, a volume of
    // 17 against 16, nine layers against 8. Several faults share a reason such as "listed twice",
    // so the case name in the trace tells them apart.
    const std::vector<Case> cases = {
        {"empty", "", "parse error"},
        {"truncated", R"({"name":"B","events":[{)", "parse error"},
        {"not an object", R"(["name"])", "not an object"},
        {"no name", R"({"events":[]})", "bank has no name"},
        {"name not a string", R"({"name":3})", "bank.name is not a non-empty string"},
        {"empty name", R"({"name":""})", "bank.name is not a non-empty string"},
        {"events not an array", R"({"name":"B","events":{}})", "events is not an array"},
        {"event not an object", R"({"name":"B","events":[1]})", "events[0] is not an object"},
        {"event without path", R"({"name":"B","events":[{"length":1}]})", "events[0] has no path"},
        {"path of another kind", R"({"name":"B","events":[{"path":"bus:/A","length":1}]})", "event:/"},
        {"event without length", R"({"name":"B","events":[{"path":"event:/A"}]})", "has no length"},
        {"negative length", R"({"name":"B","events":[{"path":"event:/A","length":-1}]})",
         "length is outside"},
        {"length as text", R"({"name":"B","events":[{"path":"event:/A","length":"1"}]})", "is not a number"},
        {"length too large for a double", R"({"name":"B","events":[{"path":"event:/A","length":1e400}]})",
         "number overflow"},
        {"loop without length", R"({"name":"B","events":[{"path":"event:/A","length":0,"loop":true}]})",
         "loops with a length of 0"},
        {"loop as number", R"({"name":"B","events":[{)" + ok + R"(,"loop":1}]})", "loop is not a boolean"},
        {"tempo and beats", R"({"name":"B","events":[{)" + ok + R"(,"tempo":{"bpm":60},"beats":[]}]})",
         "both tempo and beats"},
        {"tempo of 0", R"({"name":"B","events":[{)" + ok + R"(,"tempo":{"bpm":0}}]})", "bpm is 0"},
        {"bar of 0 beats", R"({"name":"B","events":[{)" + ok + R"(,"tempo":{"bpm":60,"beatsPerBar":0}}]})",
         "beatsPerBar is outside"},
        {"beat without bar", R"({"name":"B","events":[{)" + ok + R"(,"beats":[{"time":0}]}]})", "has no bar"},
        {"fractional bar", R"({"name":"B","events":[{)" + ok + R"(,"beats":[{"time":0,"bar":1.5}]}]})",
         "bar is not an integer"},
        {"marker past the end",
         R"({"name":"B","events":[{)" + ok + R"(,"markers":[{"name":"M","time":2}]}]})", "time is outside"},
        {"marker at a loop's end",
         R"({"name":"B","events":[{)" + ok + R"(,"loop":true,"markers":[{"name":"M","time":1}]}]})",
         "not below the loop's length"},
        {"default outside the range",
         R"({"name":"B","events":[{)" + ok + R"(,"parameters":[{"name":"P","default":2,"min":0,"max":1}]}]})",
         "default 2 is outside"},
        {"two parameters of one name",
         R"({"name":"B","events":[{)" + ok + R"(,"parameters":[{"name":"P"},{"name":"P"}]}]})",
         "two parameters named"},
        {"event listed twice", R"({"name":"B","events":[{)" + ok + "},{" + ok + "}]}", "listed twice"},
        {"bus listed twice", R"({"name":"B","buses":["bus:/X","bus:/X"]})", "listed twice"},
        {"bus not a path", R"({"name":"B","buses":["MUSIC"]})", "bus:/"},
        {"nested deeper than 64", Nested(65), "nested deeper than 64"},
        {"event bus not a path", R"({"name":"B","events":[{)" + ok + R"(,"bus":"MUSIC"}]})",
         "bus \"MUSIC\" does not start with bus:/"},
        {"layer without sample", R"({"name":"B","events":[{)" + ok + R"(,"layers":[{}]}]})",
         "events[0].layers[0] has no sample"},
        {"layer of an unknown parameter",
         R"({"name":"B","events":[{)" + ok + R"(,"layers":[{"sample":"s","parameter":"P"}]}]})",
         "\"P\" is not a parameter of the event"},
        {"layer range without parameter",
         R"({"name":"B","events":[{)" + ok + R"(,"layers":[{"sample":"s","max":1}]}]})",
         "a min or max but no parameter"},
        {"layer range upside down",
         R"({"name":"B","events":[{)" + ok +
             R"(,"parameters":[{"name":"P","max":1}],"layers":[{"sample":"s","parameter":"P","min":1,"max":0}]}]})",
         "min 1 is above max 0"},
        {"layer starting past the end",
         R"({"name":"B","events":[{)" + ok + R"(,"layers":[{"sample":"s","start":1.5}]}]})",
         "layers[0].start is outside"},
        {"layer louder than 16",
         R"({"name":"B","events":[{)" + ok + R"(,"layers":[{"sample":"s","volume":17}]}]})",
         "layers[0].volume is outside"},
        {"nine layers",
         R"({"name":"B","events":[{)" + ok + R"(,"layers":[)" +
             [] {
                 std::string layers;
                 // The comma goes before each layer but the first. A stray one would make the text
                 // invalid JSON, and the case would fail on a parse error instead of the layer
                 // count.
                 for (int i = 0; i < 9; ++i)
                     layers += std::string(i ? "," : "") + R"({"sample":"s"})";
                 return layers;
             }() +
             "]}]}",
         "has 9 layers (at most 8)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case, so nothing a previous case left registered can affect the
        // checks below.
        EngineScope engine;
        LogCapture log;
        // The handle holds a value before the load, as a variable already in use would. After the
        // failure it must not read as a valid bank.
        Bank bank(12345);
        EXPECT_EQ(AudioSystem::LoadBankMemory(c.bytes, &bank), Result::BadBank);
        EXPECT_FALSE(bank.IsValid());
        EXPECT_TRUE(AudioSystem::LoadedBanks().empty());
        // event:/A and bus:/X are the names the cases use for entries that are valid by
        // themselves. In "bus listed twice" the first bus:/X is fine, yet it must not stay
        // registered once the second is refused.
        EXPECT_FALSE(AudioSystem::HasEvent("event:/A"));
        EXPECT_FALSE(AudioSystem::GetBus("bus:/X").IsValid());
        const auto errors = log.Texts(LogLevel::Error);
        // An assertion that ends the test, because the lines below index errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].starts_with("Audio bank not loaded: ")) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    }
}

// What is heard: a layer's range defaults to its parameter's, and a layer without a parameter is heard
// whatever the parameters are.
TEST(BankFormatTest, LayersNameTheirSamplesAndTheParameterRangeTheyAreHeardIn) {
    // Parsing alone needs no engine: nothing is registered, and a failure comes back as text in
    // Error.
    const BankParse parse = ParseBank(R"({"name":"Music","events":[
        {"path":"event:/World","length":8,"loop":true,"bus":"bus:/MUSIC",
         "parameters":[{"name":"Control","default":1,"min":0,"max":1},{"name":"Danger","max":10}],
         "layers":[{"sample":"Audio/world.wav","parameter":"Control","min":0.5},
                   {"sample":"Audio/battle.wav","parameter":"Danger","max":5,"volume":0.5,"start":2},
                   {"sample":"Audio/bed.wav"}]}]})");
    ASSERT_TRUE(parse.Bank) << parse.Error;
    // A reference into parse, which has to stay alive as long as e is used.
    const EventDef& e = parse.Bank->Events.at(0);
    EXPECT_EQ(e.Bus, "bus:/MUSIC");
    ASSERT_EQ(e.Layers.size(), 3u);
    EXPECT_EQ(e.Layers[0].Sample, "Audio/world.wav");
    // A layer refers to its parameter by position in the event's list, here 0 for Control and 1
    // for Danger. HeardAt reads the values it is given in that same order.
    EXPECT_EQ(e.Layers[0].Parameter, 0);
    EXPECT_EQ(e.Layers[0].Min, 0.5f);
    EXPECT_EQ(e.Layers[0].Max, 1.0f);  // the parameter's max
    EXPECT_EQ(e.Layers[1].Parameter, 1);
    // Danger states no min either, so this 0 is the parameter's own default passed on to the
    // layer.
    EXPECT_EQ(e.Layers[1].Min, 0.0f);  // the parameter's min
    EXPECT_EQ(e.Layers[1].Volume, 0.5f);
    EXPECT_EQ(e.Layers[1].Start, 2.0);
    EXPECT_EQ(e.Layers[2].Volume, 1.0f);
    EXPECT_EQ(e.Layers[2].Start, 0.0);

    struct Case {
        std::vector<float> parameters;
        std::vector<bool> heard;
    };
    // The ranges are 0.5 to 1 on Control for layer 0 and 0 to 5 on Danger for layer 1. With 0.49
    // and 5.5 the first is just below its min and the second above its max, which leaves only
    // layer 2, the one without a parameter.
    const std::vector<Case> cases = {
        {{1.0f, 0.0f}, {true, true, true}},
        {{0.5f, 5.0f}, {true, true, true}},  // both ends of a range are in it
        {{0.49f, 5.5f}, {false, false, true}},
        {{}, {false, false, true}},  // no values: only what needs none
    };
    for (const auto& c : cases)
        for (std::size_t i = 0; i < e.Layers.size(); ++i)
            EXPECT_EQ(e.Layers[i].HeardAt(c.parameters), c.heard[i]) << "layer " << i;
}

// The accepted side of the depth limit, whose refused side is the Nested(65) case above. The
// arrays sit in an unknown member, so the bank still loads and only a warning mentions them.
TEST(BankFormatTest, SixtyFourLevelsOfNestingAreRead) {
    EngineScope engine;
    LogCapture log;
    EXPECT_EQ(AudioSystem::LoadBankMemory(Nested(64)), Result::Ok);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ignored unknown members x"));
}

TEST(BankFormatTest, UnknownMembersAreIgnoredAndNamedInOneWarning) {
    EngineScope engine;
    LogCapture log;
    ASSERT_EQ(AudioSystem::LoadBankMemory(R"({"name":"B","version":2,"events":[
        {"path":"event:/A","length":1,"volume":0.5,"tempo":{"bpm":60,"swing":0.1},
         "markers":[{"name":"M","time":0,"colour":"red"}]}]})"),
              Result::Ok);
    EXPECT_TRUE(AudioSystem::HasEvent("event:/A"));
    // Comparing the whole list proves there is a single warning for the bank, with each member
    // named by its full path. A volume is known on a layer but not on an event, so
    // events[0].volume is among them.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"Audio bank B: ignored unknown members version, events[0].volume, "
                                       "events[0].tempo.swing, events[0].markers[0].colour"});
}

TEST(BankFormatTest, ABankThatClashesWithALoadedOneLoadsNothing) {
    struct Case {
        std::string name, second;
    };
    // In the second case the new event comes before the clashing one. A loader that registered
    // entries as it read them would leave event:/New behind, which the checks below would catch.
    const std::vector<Case> cases = {
        {"same name", R"({"name":"First","buses":["bus:/NEW"],"events":[{"path":"event:/New","length":1}]})"},
        {"an event path already loaded",
         R"({"name":"Second","buses":["bus:/NEW"],"events":[{"path":"event:/New","length":1},
                                                            {"path":"event:/A","length":1}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScope engine;
        ASSERT_EQ(
            AudioSystem::LoadBankMemory(R"({"name":"First","events":[{"path":"event:/A","length":1}]})"),
            Result::Ok);
        // Created after the first load, so the count below covers only what the clashing load
        // logs.
        LogCapture log;
        // The second bank is well formed, so the result differs from the BadBank of a malformed
        // one.
        EXPECT_EQ(AudioSystem::LoadBankMemory(c.second), Result::AlreadyLoaded);
        EXPECT_EQ(AudioSystem::LoadedBanks(), std::vector<std::string>{"First"});
        EXPECT_FALSE(AudioSystem::HasEvent("event:/New"));
        EXPECT_FALSE(AudioSystem::GetBus("bus:/NEW").IsValid());
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    }
}

TEST(BankFormatTest, AnUnloadedBankTakesItsEventsAndBusesAndCanLoadAgain) {
    EngineScope engine;
    const std::string bytes = R"({"name":"B","buses":["bus:/X"],"events":[{"path":"event:/A","length":1}]})";
    Bank bank;
    ASSERT_EQ(AudioSystem::LoadBankMemory(bytes, &bank), Result::Ok);
    EXPECT_EQ(bank.Unload(), Result::Ok);
    EXPECT_FALSE(bank.IsValid());
    // The first Unload cleared the handle, so a repeated call reports that instead of succeeding
    // again.
    EXPECT_EQ(bank.Unload(), Result::InvalidHandle);
    EXPECT_FALSE(AudioSystem::HasEvent("event:/A"));
    EXPECT_TRUE(AudioSystem::LoadedBanks().empty());
    // The same bytes give Ok and not AlreadyLoaded, which shows that the unload released both the
    // bank's name and its event path. The cleared handle is filled again.
    EXPECT_EQ(AudioSystem::LoadBankMemory(bytes, &bank), Result::Ok);
    EXPECT_TRUE(AudioSystem::HasEvent("event:/A"));
}

}  // namespace
