// Reading and indexing a configuration document of about 2 MB, the size of a full content release.
#include <benchmark/benchmark.h>

#include <string>

#include "backend/data/MonsterData.h"
#include "backend/data/config/Conf.h"
#include "platform/engine/Log.h"

namespace {

using Backend::Gloamkin::Data::Config::Conf;

// Each pass adds one entry to all six lists, so they grow together and have equal length. The size
// is tested before a pass, so the result overshoots the target by at most about one entry per list
// plus the closing brackets.
std::string MakeDocument(std::size_t targetBytes) {
    static const char* elements[] = {"Pyro", "Hydro", "Dendro", "Electro", "Anemo", "Cryo", "Geo", "Crystal"};
    std::string json =
        R"({"Main": {"GameVersion": "1.0.0", "StartRoom": "Level_1", "StartPos": {"X": 1, "Y": 0, "Z": 2},)"
        R"("SeasonClaimDiamonds": 25, "ItemXp": {"1": 100, "2": 500, "3": 2000}},)"
        R"("AbilityDamage": {"Normal": [1.0, 1.1, 1.2, 1.3, 1.4], "Ultimate": [2.0, 2.5, 3.0]},)"
        R"("Elements": {"Pyro": {"Dendro": 2.0, "Hydro": 0.5}, "Hydro": {"Pyro": 2.0}},)";
    std::string monsters = "\"Monsters\": [", abilities = "\"Abilities\": [", items = "\"Items\": [";
    std::string npcs = "\"Npcs\": [", quests = "\"Quests\": [", zones = "\"Zones\": [";
    for (int i = 0; json.size() + monsters.size() + abilities.size() + items.size() + npcs.size() +
                        quests.size() + zones.size() <
                    targetBytes;
         ++i) {
        const std::string n = std::to_string(i);
        const char* element = elements[i % 8];
        // Only the first entry goes without a leading comma, which keeps the lists valid JSON with
        // no trailing comma to remove.
        const char* sep = i == 0 ? "" : ",";
        // The monster refers to ability "a" plus its own number, which the same pass adds to the
        // abilities below.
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
        // StoryVars is a JSON document inside a JSON string; the raw literal passes the
        // backslashes through, so the inner quotes arrive escaped.
        quests += sep + std::string(R"({"Id": "q)") + n +
                  R"(", "StoryVars": "{\"step\": 0, \"type\": \"^Story\"}"})";
        // Ids would repeat from entry 60000 on. At 2 MB that is out of reach, as it would take
        // passes of only about 35 bytes.
        zones += sep + std::string(R"({"Id": )") + std::to_string(i % 60000) + R"(, "Level": "Level_)" +
                 std::to_string(i % 20) + R"(", "Setting": "Forest", "Encounters": {"1": 0.5, "2": 0.5}})";
    }
    json += monsters + "]," + abilities + "]," + items + "]," + npcs + "]," + quests + "]," + zones + "]}";
    return json;
}

const std::string& Document() {
    static const std::string document = MakeDocument(2 * 1024 * 1024);
    return document;
}

void BM_ConfReadAndIndex(benchmark::State& state) {
    // Fetching the document before the loop keeps its construction out of the measured time.
    const auto& document = Document();
    for (auto _ : state) {
        std::string error;
        // The result is local to the iteration, so releasing it is timed along with reading.
        auto conf = Conf::Read(document, &error);
        if (!conf)
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(conf);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(document.size()));
    state.counters["bytes"] = static_cast<double>(document.size());
}
BENCHMARK(BM_ConfReadAndIndex)->Unit(benchmark::kMillisecond);

void BM_ConfIndexOnly(benchmark::State& state) {
    // Reading happens once before the loop, so the parse is not measured; each iteration then
    // calls Init again on the same object.
    auto conf = Conf::Read(Document());
    if (!conf) {
        state.SkipWithError("document did not read");
        // Without this return the loop would dereference an empty result.
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(conf->Init());
}
BENCHMARK(BM_ConfIndexOnly)->Unit(benchmark::kMillisecond);

void BM_MonsterResetState(benchmark::State& state) {
    Platform::Log::SetLevel(Platform::LogLevel::Error);
    auto conf = Conf::Read(Document());
    Conf::SetData(conf);
    Backend::Gloamkin::Data::MonsterData monster;
    // This matches a generated entry, since Type counts up from 0 in the document.
    monster.Type = 7;
    monster.Xp = 50000;
    monster.Rank = 1;
    // The monster is not rebuilt between iterations, so each call starts from the state the
    // previous one left.
    for (auto _ : state)
        benchmark::DoNotOptimize(monster.ResetState());
    // Takes the shared configuration away again, so benchmarks that run later do not depend on
    // this one.
    Conf::SetData(nullptr);
}
BENCHMARK(BM_MonsterResetState);

}  // namespace
