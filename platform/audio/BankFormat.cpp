/*
 * Turns the bytes of a bank into a checked BankDef, or into one reason why they were refused.
 * ParseBank parses the JSON under a nesting limit and hands the document to ReadBank, which goes
 * down through ReadEvent to ReadParameter and ReadLayer. These take their members through Reader,
 * whose checks throw BankError at the first problem, so a bank is accepted whole or not at all.
 * Members nobody knows do not stop the reading; they are collected by path for a warning.
 * FindParameter and HeardAt are lookups on the finished definitions.
 */
#include "platform/audio/BankFormat.h"
#include "platform/engine/Json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Platform::Audio {
namespace {

using json = nlohmann::json;

// A day: longer than any music, short enough that times stay exact in doubles.
constexpr double kMaxSeconds = 86400.0;
// At this tempo beats are 60 / 1000 = 0.06 s apart.
constexpr double kMaxBpm = 1000.0;
constexpr int kMaxBeatsPerBar = 64;

// Carries the reason from whichever reader finds a problem up to ParseBank, where its text becomes
// BankParse::Error.
struct BankError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Typed access to JSON members, with errors that name the place. Only CheckMembers needs an
// object: it appends to the caller's vector, held by reference, so that vector must outlive the
// Reader.
class Reader {
public:
    explicit Reader(std::vector<std::string>& unknown) : unknown_(unknown) {}

    // Notes the members of obj that are not in known, as where.member.
    void CheckMembers(const json& obj, const std::string& where,
                      std::initializer_list<std::string_view> known) {
        // The document itself is read with an empty where, so its members are noted bare; one
        // inside an event comes out as "events[2].lenght".
        for (const auto& [key, value] : obj.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end())
                unknown_.push_back(where.empty() ? key : where + "." + key);
        }
    }

    static const json& Object(const json& v, const std::string& where) {
        if (!v.is_object())
            throw BankError(fmt::format("{} is not an object", where));
        return v;
    }
    // An absent member gives nullptr, which callers take as "none"; an explicit null is present
    // and throws. The pointer refers into the document and lives no longer than it.
    static const json* Array(const json& obj, std::string_view key, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end())
            return nullptr;
        if (!it->is_array())
            throw BankError(fmt::format("{}.{} is not an array", where, key));
        return &*it;
    }
    static std::string String(const json& obj, std::string_view key, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end())
            throw BankError(fmt::format("{} has no {}", where, key));
        if (!it->is_string() || it->get_ref<const std::string&>().empty())
            throw BankError(fmt::format("{}.{} is not a non-empty string", where, key));
        return it->get<std::string>();
    }
    // Both bounds are included, so a caller that must exclude one tests it again, as ReadEvent
    // does for bpm. An absent member gives nullopt rather than a default, which lets ReadLayer
    // tell "not given" from 0.
    static std::optional<double> Number(const json& obj, std::string_view key, const std::string& where,
                                        double min, double max) {
        auto it = obj.find(key);
        if (it == obj.end())
            return std::nullopt;
        if (!it->is_number())
            throw BankError(fmt::format("{}.{} is not a number", where, key));
        const double v = it->get<double>();
        // The isfinite test is needed besides the bounds, because NaN compares false with both and
        // would pass them.
        if (!std::isfinite(v) || v < min || v > max)
            throw BankError(fmt::format("{}.{} is outside {}..{}", where, key, min, max));
        return v;
    }
    static double RequiredNumber(const json& obj, std::string_view key, const std::string& where, double min,
                                 double max) {
        auto v = Number(obj, key, where, min, max);
        if (!v)
            throw BankError(fmt::format("{} has no {}", where, key));
        return *v;
    }
    // A fallback of nullopt makes the member required.
    static int Integer(const json& obj, std::string_view key, const std::string& where, int min, int max,
                       std::optional<int> fallback) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (!fallback)
                throw BankError(fmt::format("{} has no {}", where, key));
            return *fallback;
        }
        // The JSON library keeps 4 and 4.0 as different types, so 4.0 is refused here.
        if (!it->is_number_integer())
            throw BankError(fmt::format("{}.{} is not an integer", where, key));
        // Read at 64 bits and checked before narrowing, so 4294967297 is refused instead of
        // turning into 1.
        const auto v = it->get<std::int64_t>();
        if (v < min || v > max)
            throw BankError(fmt::format("{}.{} is outside {}..{}", where, key, min, max));
        return static_cast<int>(v);
    }
    static bool Bool(const json& obj, std::string_view key, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end())
            return false;
        if (!it->is_boolean())
            throw BankError(fmt::format("{}.{} is not a boolean", where, key));
        return it->get<bool>();
    }

private:
    std::vector<std::string>& unknown_;
};

ParameterDef ReadParameter(Reader& r, const json& v, const std::string& where) {
    Reader::Object(v, where);
    r.CheckMembers(v, where, {"name", "default", "min", "max"});
    // Limits the doubles to what a float can hold, so the casts below stay finite.
    constexpr double big = std::numeric_limits<float>::max();
    ParameterDef p;
    p.Name = Reader::String(v, "name", where);
    p.Default = static_cast<float>(Reader::Number(v, "default", where, -big, big).value_or(0.0));
    // With only "default": 1 the range is 1..1, and with only "max": 1 it is 0..1. With "min": 0.5
    // and "max": 1 but no default, the default is 0, outside the range, and the bank is refused
    // below.
    p.Min = static_cast<float>(Reader::Number(v, "min", where, -big, big).value_or(p.Default));
    p.Max = static_cast<float>(Reader::Number(v, "max", where, -big, big).value_or(p.Default));
    if (!(p.Min <= p.Default && p.Default <= p.Max))
        throw BankError(fmt::format("{}: default {} is outside {}..{}", where, p.Default, p.Min, p.Max));
    return p;
}

constexpr double kMaxLayerVolume = 16.0;

// Needs the event's Length and Parameters already read: the start is limited by the one and the
// parameter name looked up in the other.
LayerDef ReadLayer(Reader& r, const json& v, const EventDef& e, const std::string& where) {
    Reader::Object(v, where);
    r.CheckMembers(v, where, {"sample", "start", "volume", "parameter", "min", "max"});
    LayerDef layer;
    layer.Sample = Reader::String(v, "sample", where);
    layer.Start = Reader::Number(v, "start", where, 0.0, e.Length).value_or(0.0);
    layer.Volume = static_cast<float>(Reader::Number(v, "volume", where, 0.0, kMaxLayerVolume).value_or(1.0));
    constexpr double big = std::numeric_limits<float>::max();
    const auto min = Reader::Number(v, "min", where, -big, big);
    const auto max = Reader::Number(v, "max", where, -big, big);
    // Without a parameter, layer.Parameter keeps its -1 and the layer is heard at all times, so a
    // range would have nothing to apply to.
    if (!v.contains("parameter")) {
        if (min || max)
            throw BankError(fmt::format("{} has a min or max but no parameter", where));
        return layer;
    }
    const std::string name = Reader::String(v, "parameter", where);
    const ParameterDef* p = e.FindParameter(name);
    if (!p)
        throw BankError(fmt::format("{}.parameter \"{}\" is not a parameter of the event", where, name));
    // FindParameter points into the vector's contiguous storage, so the difference is the index.
    // An index stays right when the EventDef is moved into the bank or copied, where a pointer
    // might not.
    layer.Parameter = static_cast<int>(p - e.Parameters.data());
    // Each end falls back by itself: "min": 0.5 on a parameter of 0..1 gives 0.5..1.
    layer.Min = min ? static_cast<float>(*min) : p->Min;
    layer.Max = max ? static_cast<float>(*max) : p->Max;
    if (layer.Min > layer.Max)
        throw BankError(fmt::format("{}: min {} is above max {}", where, layer.Min, layer.Max));
    return layer;
}

// The order of the steps matters: length and loop bound the times that follow, tempo is read
// before beats so the two can exclude each other, and layers come after the parameters they name.
EventDef ReadEvent(Reader& r, const json& v, const std::string& where) {
    Reader::Object(v, where);
    r.CheckMembers(
        v, where,
        {"path", "length", "loop", "fadeOut", "parameters", "tempo", "beats", "markers", "bus", "layers"});
    EventDef e;
    e.Path = Reader::String(v, "path", where);
    if (!e.Path.starts_with("event:/"))
        throw BankError(fmt::format("{}.path \"{}\" does not start with event:/", where, e.Path));
    e.Length = Reader::RequiredNumber(v, "length", where, 0.0, kMaxSeconds);
    e.Loop = Reader::Bool(v, "loop", where);
    // A length of 0 is accepted for an event that plays once, but a pass of a loop has to take
    // some time.
    if (e.Loop && e.Length <= 0.0)
        throw BankError(fmt::format("{} loops with a length of 0", where));
    e.FadeOut = Reader::Number(v, "fadeOut", where, 0.0, kMaxSeconds).value_or(0.0);

    if (const json* params = Reader::Array(v, "parameters", where)) {
        for (std::size_t i = 0; i < params->size(); ++i) {
            auto p = ReadParameter(r, (*params)[i], fmt::format("{}.parameters[{}]", where, i));
            // Lookup by name returns the first match, so a second parameter of the same name could
            // never be reached.
            if (e.FindParameter(p.Name))
                throw BankError(fmt::format("{} has two parameters named \"{}\"", where, p.Name));
            e.Parameters.push_back(std::move(p));
        }
    }
    if (auto it = v.find("tempo"); it != v.end()) {
        const std::string at = where + ".tempo";
        Reader::Object(*it, at);
        r.CheckMembers(*it, at, {"bpm", "beatsPerBar", "start"});
        TempoDef t;
        t.Bpm = Reader::RequiredNumber(*it, "bpm", at, 0.0, kMaxBpm);
        // Number's lower bound lets 0 through, and a beat interval of 60 / bpm needs more than
        // that.
        if (t.Bpm <= 0.0)
            throw BankError(fmt::format("{}.bpm is 0", at));
        t.BeatsPerBar = Reader::Integer(*it, "beatsPerBar", at, 1, kMaxBeatsPerBar, 4);
        t.Start = Reader::Number(*it, "start", at, 0.0, e.Length).value_or(0.0);
        e.Tempo = t;
    }
    // A loop's end is the next pass's start, so nothing of a loop sits at its length.
    auto timeOf = [&e](const json& obj, const std::string& at) {
        // In a loop of 96 s a time of 96 is refused and 95.9 accepted; an event that plays once
        // may have a marker exactly at 96.
        const double t = Reader::RequiredNumber(obj, "time", at, 0.0, e.Length);
        if (e.Loop && t >= e.Length)
            throw BankError(fmt::format("{}.time {} is not below the loop's length", at, t));
        return t;
    };
    if (const json* beats = Reader::Array(v, "beats", where)) {
        // Tested once the member exists, so even an empty beats array beside a tempo is refused.
        if (e.Tempo)
            throw BankError(fmt::format("{} has both tempo and beats", where));
        for (std::size_t i = 0; i < beats->size(); ++i) {
            const std::string at = fmt::format("{}.beats[{}]", where, i);
            const json& b = Reader::Object((*beats)[i], at);
            r.CheckMembers(b, at, {"time", "bar", "beat"});
            // The bar is required, while the beat defaults to 1, the first of its bar.
            e.Beats.push_back(
                {timeOf(b, at),
                 Reader::Integer(b, "bar", at, 1, std::numeric_limits<int>::max(), std::nullopt),
                 Reader::Integer(b, "beat", at, 1, std::numeric_limits<int>::max(), 1)});
        }
        // The bank may list beats in any order; those at the same time keep the order they were
        // listed in.
        std::stable_sort(e.Beats.begin(), e.Beats.end(),
                         [](const BeatDef& a, const BeatDef& b) { return a.Time < b.Time; });
    }
    if (const json* markers = Reader::Array(v, "markers", where)) {
        for (std::size_t i = 0; i < markers->size(); ++i) {
            const std::string at = fmt::format("{}.markers[{}]", where, i);
            const json& m = Reader::Object((*markers)[i], at);
            r.CheckMembers(m, at, {"name", "time"});
            e.Markers.push_back({Reader::String(m, "name", at), timeOf(m, at)});
        }
        std::stable_sort(e.Markers.begin(), e.Markers.end(),
                         [](const MarkerDef& a, const MarkerDef& b) { return a.Time < b.Time; });
    }
    // Absence leaves Bus empty, which means none. An empty string in the bank is refused by
    // String, so it cannot stand for that.
    if (v.contains("bus")) {
        e.Bus = Reader::String(v, "bus", where);
        if (!e.Bus.starts_with("bus:/"))
            throw BankError(fmt::format("{}.bus \"{}\" does not start with bus:/", where, e.Bus));
    }
    if (const json* layers = Reader::Array(v, "layers", where)) {
        // Counted before any layer is read, so no event leaves here with more than kMaxLayers.
        if (layers->size() > kMaxLayers)
            throw BankError(fmt::format("{} has {} layers (at most {})", where, layers->size(), kMaxLayers));
        for (std::size_t i = 0; i < layers->size(); ++i)
            e.Layers.push_back(ReadLayer(r, (*layers)[i], e, fmt::format("{}.layers[{}]", where, i)));
    }
    return e;
}

BankDef ReadBank(Reader& r, const json& doc) {
    Reader::Object(doc, "bank");
    r.CheckMembers(doc, "", {"name", "buses", "events"});
    BankDef bank;
    bank.Name = Reader::String(doc, "name", "bank");
    // One set serves buses and events: their required prefixes differ, so a bus path never
    // collides with an event path.
    std::set<std::string, std::less<>> seen;
    if (const json* buses = Reader::Array(doc, "buses", "bank")) {
        for (std::size_t i = 0; i < buses->size(); ++i) {
            const json& b = (*buses)[i];
            if (!b.is_string() || !b.get_ref<const std::string&>().starts_with("bus:/"))
                throw BankError(fmt::format("buses[{}] is not a path starting with bus:/", i));
            if (!seen.insert(b.get<std::string>()).second)
                throw BankError(fmt::format("buses[{}] \"{}\" is listed twice", i, b.get<std::string>()));
            bank.Buses.push_back(b.get<std::string>());
        }
    }
    if (const json* events = Reader::Array(doc, "events", "bank")) {
        for (std::size_t i = 0; i < events->size(); ++i) {
            auto e = ReadEvent(r, (*events)[i], fmt::format("events[{}]", i));
            // The set takes a copy of the path, so this has to come before e is moved into the
            // bank.
            if (!seen.insert(e.Path).second)
                throw BankError(fmt::format("events[{}] \"{}\" is listed twice", i, e.Path));
            bank.Events.push_back(std::move(e));
        }
    }
    return bank;
}

}  // namespace

// Compares names exactly, case included. The result points into Parameters and is invalidated when
// that vector grows.
const ParameterDef* EventDef::FindParameter(std::string_view name) const {
    for (const auto& p : Parameters)
        if (p.Name == name)
            return &p;
    return nullptr;
}

// Both ends are included, so at 0.5 a layer of 0..0.5 and one of 0.5..1 are both heard.
bool LayerDef::HeardAt(const std::vector<float>& parameters) const {
    if (Parameter < 0)
        return true;
    const auto index = static_cast<std::size_t>(Parameter);
    // A list too short for the index silences the layer instead of being read past its end.
    if (index >= parameters.size())
        return false;
    return parameters[index] >= Min && parameters[index] <= Max;
}

// Reports a bad bank through Error and leaves Bank empty instead of throwing. On success Bank is
// set, and UnknownMembers may still hold names.
BankParse ParseBank(std::string_view bytes) {
    BankParse out;
    try {
        // Bytes we did not write: refused past a small nesting depth while they are read.
        std::string unreadable;
        const std::optional<json> parsed = Json::Parse(bytes, unreadable, kMaxBankNesting);
        if (!parsed)
            throw BankError(unreadable);
        const json& doc = *parsed;
        // The reader writes straight into the result, so names noted before a failure are already
        // there; both handlers clear them to leave the error alone.
        Reader reader(out.UnknownMembers);
        out.Bank = ReadBank(reader, doc);
    } catch (const BankError& e) {
        out.Error = e.what();
        out.UnknownMembers.clear();
    } catch (const json::exception& e) {
        // Covers what the JSON library itself throws while values are read, so a caller sees one
        // kind of failure.
        out.Error = e.what();
        out.UnknownMembers.clear();
    }
    return out;
}

}  // namespace Platform::Audio
