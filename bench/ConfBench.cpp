// Reading and indexing a configuration document of about 2 MB, the size of a full content release,
// beside a bare simdjson DOM parse of the same text (the floor for any reader that checks the whole
// text); the run ends with the ratio of the two.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "backend/data/MonsterData.h"
#include "backend/data/config/Conf.h"
#include "platform/engine/Log.h"

namespace {

using Backend::Gloamkin::Data::Config::Conf;

// Makes a valid document by appending one entry to each of six arrays per round, all numbered
// alike, until the size is reached. The same size always gives the same text, so runs can be
// compared.
std::string MakeDocument(std::size_t targetBytes) {
    static const char* elements[] = {"Pyro", "Hydro", "Dendro", "Electro", "Anemo", "Cryo", "Geo", "Crystal"};
    std::string json =
        R"({"Main": {"GameVersion": "1.0.0", "StartRoom": "Level_1", "StartPos": {"X": 1, "Y": 0, "Z": 2},)"
        R"("SeasonClaimDiamonds": 25, "ItemXp": {"1": 100, "2": 500, "3": 2000}},)"
        R"("AbilityDamage": {"Normal": [1.0, 1.1, 1.2, 1.3, 1.4], "Ultimate": [2.0, 2.5, 3.0]},)"
        R"("Elements": {"Pyro": {"Dendro": 2.0, "Hydro": 0.5}, "Hydro": {"Pyro": 2.0}},)";
    std::string monsters = "\"Monsters\": [", abilities = "\"Abilities\": [", items = "\"Items\": [";
    std::string npcs = "\"Npcs\": [", quests = "\"Quests\": [", zones = "\"Zones\": [";
    // The length is checked before a round, so the result ends somewhat above targetBytes, by no
    // more than the last round and the closing brackets.
    for (int i = 0; json.size() + monsters.size() + abilities.size() + items.size() + npcs.size() +
                        quests.size() + zones.size() <
                    targetBytes;
         ++i) {
        const std::string n = std::to_string(i);
        const char* element = elements[i % 8];
        // The comma goes before each entry but the first, so no array ends with one, which JSON
        // forbids.
        const char* sep = i == 0 ? "" : ",";
        // The monster in round i names the ability "a" + i, which the same round adds below, so
        // looking it up finds an entry.
        monsters += sep + std::string(R"({"Type": )") + n + R"(, "Name": "Species )" + n +
                    R"(", "Element": ")" + element + R"(", "AbilityIds": ["a)" + n +
                    R"(", "rest"], "BaseStats": {"ATK": 50, "DEF": 48,)"
                    R"( "HP": 60, "EM": 10, "STA": 20, "CritRate": 5, "CritDMG": 50, "Heal": 0, "Shield": 0,)"
                    R"( "Resistance": 3}, "Bonuses": {"ATK": 1.1, "HP": 0.9}})";
        abilities += sep + std::string(R"({"Id": "a)") + n + R"(", "Name": "Ability )" + n +
                     R"(", "Type": "Normal", "Dmg": 12, "Sp": 2, "Lp": 0, "Element": ")" + element +
                     R"(", "EffectId": "fx_)" + n + R"(", "Priority": 1})";
        items +=
            sep + std::string(R"({"Id": )") + n + R"(, "Name": "Item )" + n +
            R"(", "ItemType": "EXP", "Rarity": "Rare", "IsNft": false, "MaxStack": 99, "IsConvertable": true})";
        npcs += sep + std::string(R"({"Id": "npc)") + n + R"(", "Level": "Level_)" + std::to_string(i % 20) +
                R"(", "Name": "Npc )" + n + R"(", "Pos": {"X": 1.5, "Y": 0, "Z": -3.25}})";
        // StoryVars is JSON inside a JSON string. The raw literal keeps the backslashes, so the
        // reader also has escaped quotes to resolve.
        quests += sep + std::string(R"({"Id": "q)") + n +
                  R"(", "StoryVars": "{\"step\": 0, \"type\": \"^Story\"}"})";
        zones += sep + std::string(R"({"Id": )") + std::to_string(i % 60000) + R"(, "Level": "Level_)" +
                 std::to_string(i % 20) + R"(", "Setting": "Forest", "Encounters": {"1": 0.5, "2": 0.5}})";
    }
    // The six arrays were opened with their names and are closed here; the last one also closes
    // the document's outer brace.
    json += monsters + "]," + abilities + "]," + items + "]," + npcs + "]," + quests + "]," + zones + "]}";
    return json;
}

// Built on the first call and then shared, so the benchmarks read the same text. They call it
// before their loops, which keeps the building out of the measured time.
const std::string& Document() {
    static const std::string document = MakeDocument(2 * 1024 * 1024);
    return document;
}

void BM_ConfReadAndIndex(benchmark::State& state) {
    const auto& document = Document();
    for (auto _ : state) {
        std::string error;
        // conf lives inside the loop, so giving up the result is timed along with reading it.
        auto conf = Conf::Read(document, &error);
        if (!conf)
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(conf);
    }
    // Total bytes over all iterations, from which the library works out the throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(document.size()));
    state.counters["bytes"] = static_cast<double>(document.size());
}
BENCHMARK(BM_ConfReadAndIndex)->Unit(benchmark::kMillisecond);

// The parser and the padded text are made once, as simdjson's users do: only the parse is timed.
void BM_SimdjsonDomParse(benchmark::State& state) {
    // simdjson reads past the end of the text, so it needs a copy with padding. The size reported
    // below leaves the padding out and so matches the document's.
    const simdjson::padded_string text(Document());
    simdjson::dom::parser parser;
    for (auto _ : state) {
        // The element points into the parser's memory and holds only until the next parse, so it
        // is not kept beyond the iteration.
        simdjson::dom::element root;
        if (parser.parse(text).get(root) != simdjson::SUCCESS)
            state.SkipWithError("simdjson refused the document");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SimdjsonDomParse)->Unit(benchmark::kMillisecond);

void BM_ConfIndexOnly(benchmark::State& state) {
    // Read once, outside the timing. Each iteration then calls Init on the same conf, so Init has
    // to cope with the results of the call before.
    auto conf = Conf::Read(Document());
    if (!conf) {
        state.SkipWithError("document did not read");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(conf->Init());
}
BENCHMARK(BM_ConfIndexOnly)->Unit(benchmark::kMillisecond);

void BM_MonsterResetState(benchmark::State& state) {
    // Lower log levels are silenced so that writing messages is not measured. The level stays in
    // force for whatever runs afterwards.
    Platform::Log::SetLevel(Platform::LogLevel::Error);
    auto conf = Conf::Read(Document());
    // ResetState takes no configuration, so it is installed globally for the loop and removed
    // after it, leaving none behind for later benchmarks.
    Conf::SetData(conf);
    Backend::Gloamkin::Data::MonsterData monster;
    // Species 7 is in the document, as its numbers start at 0 and run into the thousands. The same
    // monster is reset over and over, so from the second pass on it starts from an already reset
    // state.
    monster.Type = 7;
    monster.Xp = 50000;
    monster.Rank = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(monster.ResetState());
    Conf::SetData(nullptr);
}
BENCHMARK(BM_MonsterResetState);

// Prints as usual and remembers each run's time (the median with repetitions), for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            // A failed run has no usable time; leaving it out makes PrintRatio stay silent rather
            // than divide by a false value.
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            // With repetitions a single run overwrites the one before it in times_, while the
            // median has a map of its own. run_name lacks the aggregate's suffix, so both use the
            // same key.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = run.GetAdjustedCPUTime();
            else if (run.run_type == Run::RT_Iteration)
                times_[name] = run.GetAdjustedCPUTime();
        }
        // Medians are copied last so that they win over single runs of the same name, in whatever
        // order the runs arrived.
        for (const auto& [name, time] : medians_)
            times_[name] = time;
    }
    void PrintRatio() const {
        const auto ours = times_.find("BM_ConfReadAndIndex");
        const auto dom = times_.find("BM_SimdjsonDomParse");
        // Either benchmark may be missing, for example through a filter on the command line; then
        // no ratio is printed.
        if (ours == times_.end() || dom == times_.end() || dom->second <= 0)
            return;
        // Both benchmarks report in milliseconds, so the units cancel out: 6 ms against 4 ms
        // prints 1.50.
        std::printf("\nreading and indexing / a simdjson DOM parse of the same text: %.2f (aim: at most 2)\n",
                    ours->second / dom->second);
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, so whatever remains is unknown and ends the
    // program with 1 before anything runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
