// The record codec against libprotobuf's generated code on identical bytes: a full player state (50
// monsters with abilities and stat dictionaries, 200 item stacks, 20 quests), a battle snapshot (four
// slots, eight round results) and a position update. Setup checks that both sides read the same bytes
// to the same records and that our bytes are what libprotobuf writes; the run ends with a ratio per
// pair (below 1 means our codec is faster).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/data/BattleData.h"
#include "backend/data/PlayerPos.h"
#include "backend/data/PlayerStateUpdate.h"
#include "backend/net/Proto.h"
#include "bench_records.pb.h"

namespace {

namespace Data = Backend::Gloamkin::Data;
using Backend::Common::DateTime;
using Backend::Common::Data::Vec3;
using Backend::Net::Proto;

// ---- sample records, the same on every run ----

// A small deterministic generator, so each run measures the same bytes.
struct Sequence {
    // Every maker below starts its own Sequence from this seed, so changing how many values one
    // record draws leaves the bytes of the others alone.
    std::uint32_t State = 12345;
    // Returns 0 to bound - 1, so callers write 1 + Next(n) when they want 1 to n. The bound must
    // be positive, since zero would divide by zero.
    std::int32_t Next(std::int32_t bound) {
        // Unsigned arithmetic wraps modulo 2^32 by definition, which the generator relies on; the
        // same step on a signed type would be undefined on overflow.
        State = State * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before the remainder. What is left is below 2^24, far above the largest bound
        // used here, 525600.
        return static_cast<std::int32_t>((State >> 8) % static_cast<std::uint32_t>(bound));
    }
};

// The part after the kind has a fixed 31 characters, so "item" ids come to exactly 36, "mon" ids
// to 35, "quest" to 37 and "battle" to 38. Both multipliers are odd, so different indices of one
// kind give different ids, even where the 32-bit product wraps.
std::string StackId(const char* kind, int i) {
    // Server ids are 36-character GUIDs; the length matters for the cost of strings.
    return fmt::format("{}-{:08x}-4c1e-9a2b-{:012x}", kind, 0x9e3779b9u * static_cast<std::uint32_t>(i + 1),
                       0x51ed27u * static_cast<std::uint64_t>(i + 7));
}

// Fills every key from 0 up to and including Resistance, so the enum has to stay contiguous with
// Resistance last for the maps to be complete. Values run from 1 to scale and are never zero.
Data::StatMap Stats(Sequence& seq, std::int32_t scale) {
    Data::StatMap stats;
    for (int s = 0; s <= static_cast<int>(Data::Stat::Resistance); ++s)
        stats[static_cast<Data::Stat>(s)] = 1 + seq.Next(scale);
    return stats;
}

// The index only shapes the id; all other values come from the shared sequence. Adding or moving a
// draw here therefore shifts everything drawn after it, in this monster and in the rest of the
// record.
std::shared_ptr<Data::MonsterData> Monster(Sequence& seq, int i) {
    auto monster = std::make_shared<Data::MonsterData>();
    monster->Id = StackId("mon", i);
    monster->Type = 1 + seq.Next(150);
    monster->Xp = 1 + seq.Next(250000);
    monster->Rank = 1 + seq.Next(5);
    monster->IVs = Stats(seq, 31);
    monster->Stats = Stats(seq, 3000);
    monster->CurrentStats = Stats(seq, 3000);
    for (int a = 0; a < 4; ++a) {
        auto ability = std::make_shared<Data::AbilityData>();
        ability->Id = fmt::format("ability_{}", seq.Next(400));
        ability->Level = 1 + seq.Next(10);
        ability->Load = 1 + seq.Next(4);
        monster->Abilities.push_back(std::move(ability));
    }
    return monster;
}

DateTime Created(Sequence& seq) {
    // Whole seconds in 2023 (never whole minutes, so every stamp travels in seconds), as the server
    // stamps them.
    const std::int64_t seconds = 1672531200ll + 60ll * seq.Next(525600) + 1 + seq.Next(59);
    // The minute offset is at most 60 * 525599 and the second 1 to 59, so the latest possible
    // stamp lies 31535999 seconds after the start of the year, its very last second.
    return *DateTime::FromUnixTicks(seconds * DateTime::TicksPerSecond);
}

Data::PlayerStateUpdate MakePlayerState() {
    Sequence seq;
    Data::PlayerStateUpdate state;
    state.Player = std::make_shared<Data::PlayerData>();
    state.Player->Level = 42;
    state.Player->Xp = 183220;
    state.Player->Coins = 99120;
    state.Player->RoomId = "Level_3";
    // These coordinates are exact in binary floating point.
    state.Player->Pos = Vec3(104.25f, 2.5f, -33.75f);
    state.Player->Version = 17;
    state.Player->Diamonds = 310;
    for (int i = 0; i < 50; ++i)
        state.Mons.push_back(Monster(seq, i));
    for (int i = 0; i < 200; ++i) {
        auto item = std::make_shared<Data::ItemData>();
        item->Id = StackId("item", i);
        item->ItemId = 1 + seq.Next(300);
        item->Amount = 1 + seq.Next(999);
        // Every tenth stack gets a serial number, 20 of the 200, and the others keep zero, so both
        // cases are part of the measured mix.
        item->SerialNumber = i % 10 == 0 ? 1 + seq.Next(100000) : 0;
        item->Created = Created(seq);
        state.Items.push_back(std::move(item));
    }
    for (int i = 0; i < 20; ++i) {
        auto quest = std::make_shared<Data::QuestData>();
        quest->Id = StackId("quest", i);
        quest->StoryId = fmt::format("story_{}", i);
        quest->StoryVars =
            fmt::format(R"({{"step":{},"found":true,"npc":"npc_{}"}})", seq.Next(6), seq.Next(40));
        quest->Created = Created(seq);
        state.Quests.push_back(std::move(quest));
    }
    state.Pass = std::make_shared<Data::SeasonPassData>();
    state.Pass->SeasonId = 3;
    state.Pass->IsPremium = true;
    state.Pass->Xp = 5400;
    for (int t = 1; t <= 12; ++t)
        state.Pass->Claimed.push_back(t);
    state.Features = std::make_shared<Data::FeatureData>();
    state.Features->Features.push_back(Data::Feature::DailyQuests);
    return state;
}

Data::BattleData MakeBattle() {
    Sequence seq;
    Data::BattleData battle;
    battle.Id = StackId("battle", 1);
    for (int f = 0; f < 2; ++f) {
        auto fighter = std::make_shared<Data::FighterData>();
        fighter->Id = 1000 + f;
        // Fighter 0 gets the monster ids for 0 to 2 and fighter 1 those for 3 to 5; the monsters
        // standing in the battle slots use 100 to 103, so no id occurs twice.
        for (int m = 0; m < 3; ++m)
            fighter->Monsters.push_back(std::make_shared<Data::SlotData>(Monster(seq, f * 3 + m)));
        // Fighter 0 controls slots 0 and 2, fighter 1 slots 1 and 3. The actions below follow the
        // same split through 1000 + s % 2.
        fighter->ControlSlots = {f, f + 2};
        for (int i = 0; i < 3; ++i) {
            auto item = std::make_shared<Data::ItemData>();
            item->Id = StackId("item", 50 + f * 3 + i);
            item->ItemId = 1 + seq.Next(300);
            item->Amount = 1 + seq.Next(20);
            item->Created = Created(seq);
            fighter->Items.push_back(std::move(item));
        }
        fighter->IsTeamA = f == 0;
        fighter->Name = f == 0 ? "Wren" : "Ashgrove";
        battle.Fighters.push_back(std::move(fighter));
    }
    for (int s = 0; s < 4; ++s) {
        auto slot = std::make_shared<Data::SlotData>(Monster(seq, 100 + s));
        slot->LastElement = static_cast<Data::Element>(1 + s);
        auto buff = std::make_shared<Data::Buff>();
        buff->FromRound = 2;
        buff->ToRound = 4;
        // Each buff carries exactly one kind of payload: damage in slots 0 and 2, a shield in
        // slots 1 and 3. That way both nested messages are encoded and decoded.
        if (s % 2 == 0) {
            buff->Damage = std::make_shared<Data::DamageBuff>();
            buff->Damage->Dmg = 35;
            buff->Damage->Element = Data::Element::Pyro;
            buff->Damage->Level = 2;
            buff->Damage->Reaction = "Burning";
        } else {
            buff->Shield = std::make_shared<Data::ShieldBuff>();
            buff->Shield->Points = 120;
            buff->Shield->Element = Data::Element::Geo;
        }
        slot->Buffs.push_back(std::move(buff));
        battle.Slots.push_back(std::move(slot));
    }
    battle.Round = std::make_shared<Data::BattleRound>();
    battle.Round->Number = 5;
    for (int s = 0; s < 4; ++s) {
        auto action = std::make_shared<Data::BaseAction>();
        action->PlayerId = 1000 + s % 2;
        action->Slot = s;
        action->Ability = std::make_shared<Data::AbilityAction>();
        action->Ability->AbilityId = fmt::format("ability_{}", seq.Next(400));
        // The next slot belongs to the other fighter, as ownership alternates: slot 3 targets slot
        // 0.
        action->Ability->TargetSlots = {(s + 1) % 4};
        battle.Round->Actions.push_back(std::move(action));
    }
    for (int r = 0; r < 8; ++r) {
        auto result = std::make_shared<Data::BaseResult>();
        result->Slot = r % 4;
        // Eight results go twice round the four cases, giving four ability results, two swaps and
        // two buff damages. The Samples constructor reads result 2 as a swap, so that position
        // must keep its kind.
        switch (r % 4) {
            case 0:
            case 1:
                result->Ability = std::make_shared<Data::AbilityResult>();
                result->Ability->AbilityId = fmt::format("ability_{}", seq.Next(400));
                for (int d = 0; d < 2; ++d) {
                    auto damage = std::make_shared<Data::AbilityDamage>();
                    // With d at 0 and 1 this hits the next two slots and never the acting one: for
                    // r = 5, which acts from slot 1, the targets are slots 2 and 3.
                    damage->TargetSlot = (r + d + 1) % 4;
                    damage->Dmg = 1 + seq.Next(900);
                    damage->IsCrit = d == 1;
                    result->Ability->Damages.push_back(std::move(damage));
                }
                result->Ability->SpUsed = 2;
                result->Reaction = "Vaporize";
                break;
            case 2:
                result->Swap = std::make_shared<Data::SwapResult>();
                // The same index as the monster placed in that slot above, so the outgoing id is
                // that of the slot's own monster: 102 for r = 2.
                result->Swap->OutId = StackId("mon", 100 + r % 4);
                result->Swap->InId = StackId("mon", r);
                result->Swap->Hp = 1 + seq.Next(3000);
                result->Swap->Sp = 1 + seq.Next(100);
                break;
            // This label has to stay last, or its body needs braces: it declares a variable, and
            // C++ does not let a later case label jump past that initialisation.
            default:
                result->BuffDamage = std::make_shared<Data::BuffDamageResult>();
                result->BuffDamage->Reaction = "Burning";
                auto damage = std::make_shared<Data::AbilityDamage>();
                damage->TargetSlot = r % 4;
                damage->Dmg = 35;
                result->BuffDamage->Damages.push_back(std::move(damage));
                result->BuffDamage->HasFinished = true;
                break;
        }
        battle.Round->Results.push_back(std::move(result));
    }
    battle.WinnerTeam = 0;
    return battle;
}

Data::PlayerPos MakePosition() {
    Data::PlayerPos pos;
    pos.PlayerId = 48213;
    pos.Pos = Vec3(104.25f, 2.5f, -33.75f);
    pos.Rot = 271.5f;
    return pos;
}

// ---- checks made once before measuring ----

[[noreturn]] void SetupFailed(const std::string& what) {
    // Because this never returns, callers may dereference the value they have just tested without
    // an else branch.
    std::fprintf(stderr, "codec benchmark setup failed: %s\n", what.c_str());
    std::exit(1);
}

// A field libprotobuf did not recognise would mean the mirror and the record disagree on a number.
bool HasUnknownFields(const google::protobuf::Message& message) {
    // Unknown fields are kept separately in each message, so looking at the top level alone would
    // miss a mismatch inside, say, an ability of a monster. The walk goes down into every
    // submessage and stops at the first hit.
    const auto* reflection = message.GetReflection();
    if (!reflection->GetUnknownFields(message).empty())
        return true;
    std::vector<const google::protobuf::FieldDescriptor*> fields;
    // ListFields returns only the fields that are present, so unset submessages are not visited
    // and the recursion ends with the data.
    reflection->ListFields(message, &fields);
    for (const auto* field : fields) {
        if (field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE)
            continue;
        if (field->is_repeated()) {
            for (int i = 0; i < reflection->FieldSize(message, field); ++i)
                if (HasUnknownFields(reflection->GetRepeatedMessage(message, field, i)))
                    return true;
        } else if (HasUnknownFields(reflection->GetMessage(message, field))) {
            return true;
        }
    }
    return false;
}

// R is our record type and P its libprotobuf mirror. Returns the encoded bytes once every check
// has passed and ends the process otherwise, so later code can use them without testing for parse
// errors again.
template <class R, class P>
std::vector<std::uint8_t> CheckedBytes(const R& record, const char* name) {
    const auto ours = Proto::Serialize(record);
    if (!ours)
        SetupFailed(fmt::format("{} does not encode", name));
    const std::vector<std::uint8_t>& bytes = *ours;

    // libprotobuf reads our bytes completely and writes the very same bytes back.
    P mirror;
    if (!mirror.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
        SetupFailed(fmt::format("libprotobuf cannot read the {} bytes", name));
    // This has to be tested separately, because parsing accepts fields it does not know and
    // serializing writes them back. A wrong field number could otherwise slip through both the
    // parse and the byte comparison.
    if (HasUnknownFields(mirror))
        SetupFailed(fmt::format("libprotobuf does not know some {} fields", name));
    std::string theirs;
    if (!mirror.SerializeToString(&theirs))
        SetupFailed(fmt::format("libprotobuf cannot write {}", name));
    if (theirs != std::string(bytes.begin(), bytes.end()))
        SetupFailed(
            fmt::format("{}: our {} bytes differ from libprotobuf's {}", name, bytes.size(), theirs.size()));

    // We read them back to a record that encodes to the same bytes again.
    const auto decoded = Proto::Deserialize<R>(bytes);
    if (!decoded)
        SetupFailed(fmt::format("{} does not decode", name));
    // Comparing the two encodings instead of the two records needs no equality operator on the
    // record types.
    const auto again = Proto::Serialize(*decoded);
    if (!again || *again != bytes)
        SetupFailed(fmt::format("{} does not survive a round trip", name));
    return bytes;
}

// Member order matters here: members are initialised in the order of declaration, and each byte
// vector is made from the record above it. The constructor body runs last, when all bytes have
// passed CheckedBytes.
struct Samples {
    Data::PlayerStateUpdate State = MakePlayerState();
    Data::BattleData Battle = MakeBattle();
    Data::PlayerPos Position = MakePosition();
    std::vector<std::uint8_t> StateBytes =
        CheckedBytes<Data::PlayerStateUpdate, benchrecords::PlayerStateUpdate>(State, "PlayerStateUpdate");
    std::vector<std::uint8_t> BattleBytes =
        CheckedBytes<Data::BattleData, benchrecords::BattleData>(Battle, "BattleData");
    std::vector<std::uint8_t> PositionBytes =
        CheckedBytes<Data::PlayerPos, benchrecords::PlayerPos>(Position, "PlayerPos");

    Samples() {
        // Spot checks that both sides read the same values, not merely the same number of bytes.
        benchrecords::PlayerStateUpdate state;
        // Neither this result nor the optional below is tested, because CheckedBytes has already
        // read these same bytes with both libraries.
        state.ParseFromArray(StateBytes.data(), static_cast<int>(StateBytes.size()));
        const auto ours = Proto::Deserialize<Data::PlayerStateUpdate>(StateBytes);
        // The sizes are settled first, so that the fixed indices 49, 7 and 199 used next are
        // within range.
        if (state.mons_size() != 50 || ours->Mons.size() != 50 || state.items_size() != 200 ||
            ours->Items.size() != 200 || state.quests_size() != 20 || ours->Quests.size() != 20)
            SetupFailed("PlayerStateUpdate lists differ");
        // The mirror's stats are a list read by position while ours are looked up by key, so this
        // expects HP as the third entry written. The created value is in whole seconds on the wire
        // and is scaled to ticks before comparing. The float may be compared exactly, since both
        // sides decode the same four bytes.
        if (state.mons(49).abilities(3).id() != *ours->Mons[49]->Abilities[3]->Id ||
            state.mons(7).stats(2).value() != ours->Mons[7]->Stats.at(Data::Stat::HP) ||
            state.items(199).created().value() * DateTime::TicksPerSecond !=
                ours->Items[199]->Created.UnixTicks() ||
            state.player().pos().z() != ours->Player->Pos.Z)
            SetupFailed("PlayerStateUpdate values differ");

        benchrecords::BattleData battle;
        battle.ParseFromArray(BattleBytes.data(), static_cast<int>(BattleBytes.size()));
        const auto ourBattle = Proto::Deserialize<Data::BattleData>(BattleBytes);
        // The operands are evaluated from left to right, so result 2 is only reached once both
        // sides are known to hold eight results.
        if (battle.slots_size() != 4 || ourBattle->Slots.size() != 4 || battle.round().results_size() != 8 ||
            ourBattle->Round->Results.size() != 8 ||
            battle.round().results(2).swap().hp() != ourBattle->Round->Results[2]->Swap->Hp)
            SetupFailed("BattleData values differ");
    }
};

// The samples are built and checked on the first call, and later calls return the same object. It
// stays const because all benchmarks share it.
const Samples& Sample() {
    static const Samples samples;
    return samples;
}

// ---- measurements ----
// Encoding writes into a buffer kept between iterations on both sides; decoding builds a fresh record
// each time, as a received frame does.

template <class R>
void OursEncode(benchmark::State& st, const R& record) {
    std::vector<std::uint8_t> out;
    std::string error;
    for (auto _ : st) {
        // Clearing a vector keeps its capacity, so after the first pass the buffer has room and
        // its growth drops out of the measurement.
        out.clear();
        if (!Proto::EncodeTo(record, out, error))
            st.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(out.data());
    }
    // Each pass writes the same record, so the last size stands for all of them. It also equals
    // libprotobuf's size, as setup compared the bytes, which makes the two throughputs directly
    // comparable.
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * out.size()));
}

template <class P>
void TheirsEncode(benchmark::State& st, const std::vector<std::uint8_t>& bytes) {
    P mirror;
    // The message is filled from the checked bytes outside the loop, so only serializing is timed
    // and both sides encode the same values.
    mirror.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
    std::string out;
    for (auto _ : st) {
        out.clear();
        if (!mirror.SerializeToString(&out))
            st.SkipWithError("serialize failed");
        benchmark::DoNotOptimize(out.data());
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * out.size()));
}

template <class R>
void OursDecode(benchmark::State& st, const std::vector<std::uint8_t>& bytes) {
    std::string error;
    for (auto _ : st) {
        // The record lives inside the loop, so the time includes allocating its parts and
        // destroying them again, just as for the mirror in TheirsDecode.
        R record;
        if (!Proto::DecodeInto(bytes, record, error))
            st.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(&record);
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * bytes.size()));
}

template <class P>
void TheirsDecode(benchmark::State& st, const std::vector<std::uint8_t>& bytes) {
    for (auto _ : st) {
        P mirror;
        if (!mirror.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
            st.SkipWithError("parse failed");
        benchmark::DoNotOptimize(&mirror);
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * bytes.size()));
}

// PrintRatios pairs benchmarks purely by name. A new pair needs the BM_ prefix, the same middle
// part and the endings _Ours and _Protobuf, or it gets no ratio.
void BM_PlayerStateUpdate_Encode_Ours(benchmark::State& st) {
    OursEncode(st, Sample().State);
}
void BM_PlayerStateUpdate_Encode_Protobuf(benchmark::State& st) {
    TheirsEncode<benchrecords::PlayerStateUpdate>(st, Sample().StateBytes);
}
void BM_PlayerStateUpdate_Decode_Ours(benchmark::State& st) {
    // The record type is spelled out because the byte vector gives the compiler nothing to deduce
    // it from; OursEncode gets it from its argument.
    OursDecode<Data::PlayerStateUpdate>(st, Sample().StateBytes);
}
void BM_PlayerStateUpdate_Decode_Protobuf(benchmark::State& st) {
    TheirsDecode<benchrecords::PlayerStateUpdate>(st, Sample().StateBytes);
}
void BM_BattleData_Encode_Ours(benchmark::State& st) {
    OursEncode(st, Sample().Battle);
}
void BM_BattleData_Encode_Protobuf(benchmark::State& st) {
    TheirsEncode<benchrecords::BattleData>(st, Sample().BattleBytes);
}
void BM_BattleData_Decode_Ours(benchmark::State& st) {
    OursDecode<Data::BattleData>(st, Sample().BattleBytes);
}
void BM_BattleData_Decode_Protobuf(benchmark::State& st) {
    TheirsDecode<benchrecords::BattleData>(st, Sample().BattleBytes);
}
void BM_PlayerPos_Encode_Ours(benchmark::State& st) {
    OursEncode(st, Sample().Position);
}
void BM_PlayerPos_Encode_Protobuf(benchmark::State& st) {
    TheirsEncode<benchrecords::PlayerPos>(st, Sample().PositionBytes);
}
void BM_PlayerPos_Decode_Ours(benchmark::State& st) {
    OursDecode<Data::PlayerPos>(st, Sample().PositionBytes);
}
void BM_PlayerPos_Decode_Protobuf(benchmark::State& st) {
    TheirsDecode<benchrecords::PlayerPos>(st, Sample().PositionBytes);
}

// Options that the library adds to the name, such as Iterations(5), would put a suffix after _Ours
// and drop the pair from the ratios. A different Unit on one half would scale its time and falsify
// the ratio.
BENCHMARK(BM_PlayerStateUpdate_Encode_Ours);
BENCHMARK(BM_PlayerStateUpdate_Encode_Protobuf);
BENCHMARK(BM_PlayerStateUpdate_Decode_Ours);
BENCHMARK(BM_PlayerStateUpdate_Decode_Protobuf);
BENCHMARK(BM_BattleData_Encode_Ours);
BENCHMARK(BM_BattleData_Encode_Protobuf);
BENCHMARK(BM_BattleData_Decode_Ours);
BENCHMARK(BM_BattleData_Decode_Protobuf);
BENCHMARK(BM_PlayerPos_Encode_Ours);
BENCHMARK(BM_PlayerPos_Encode_Protobuf);
BENCHMARK(BM_PlayerPos_Decode_Ours);
BENCHMARK(BM_PlayerPos_Decode_Protobuf);

// Prints as usual and remembers each run's time, for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The library calls this repeatedly during a run, so the results gather in the two maps until
    // PrintRatios reads them.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark; otherwise its single run does.
        for (const auto& run : runs) {
            if (run.error_occurred)
                continue;
            // The run name carries no aggregate suffix, so a median is filed under the same key as
            // the single runs it sums up.
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = run.GetAdjustedCPUTime();
            else if (run.run_type == Run::RT_Iteration)
                times_[name] = run.GetAdjustedCPUTime();
        }
        // Medians are kept apart and copied over at the end, so they win whatever order the runs
        // arrive in. Without repetitions medians_ stays empty and nothing changes.
        for (const auto& [name, time] : medians_)
            times_[name] = time;
    }
    void PrintRatios() const {
        std::printf("\nour time / libprotobuf's time (below 1: ours is faster)\n");
        for (const auto& [name, ours] : times_) {
            const std::string suffix = "_Ours";
            // The length test must come first: the sizes are unsigned, so for a shorter name the
            // subtraction would wrap to a huge position and compare would throw.
            if (name.size() < suffix.size() ||
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::string base = name.substr(0, name.size() - suffix.size());
            // The partner may be absent, for instance when a filter selected only our half or its
            // run failed. Such a pair is left out, as is one whose time is zero, which would
            // divide by zero.
            const auto theirs = times_.find(base + "_Protobuf");
            if (theirs == times_.end() || theirs->second <= 0)
                continue;
            // Dropping three characters removes "BM_". For example, BM_PlayerPos_Encode_Ours at 30
            // ns against BM_PlayerPos_Encode_Protobuf at 60 ns prints PlayerPos_Encode with 0.50.
            std::printf("  %-32s %6.2f\n", base.substr(3).c_str(), ours / theirs->second);
        }
    }

private:
    // Being ordered by name, the map makes the ratios print alphabetically, not in the order of
    // registration.
    std::map<std::string, double> times_;
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    GOOGLE_PROTOBUF_VERIFY_VERSION;
    // Initialize takes the flags it knows out of argv, so whatever is left for the next check is a
    // mistyped or unsupported option.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Sample();  // checks first, so a mismatch stops the run before anything is measured
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    // This frees libprotobuf's global data, so no message may be used afterwards. The static
    // samples outlive it without harm, as they hold only our records and plain bytes.
    google::protobuf::ShutdownProtobufLibrary();
    return 0;
}
