/*
 * Writes the settings record as JSON text and reads it back, both driven by the table kFields.
 * ToJson visits each entry with Writer and FromJson with Reader, and the variant alternative in
 * the entry picks the conversion. Text that does not parse or is not an object gives an Error and
 * no record. A single bad member is only noted in Problems, and the other members still load.
 */
#include "shell/data/SettingsData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Json.h"

namespace Harrowlane::Core::Data {

namespace {

namespace Json = Platform::Json;

// A float as the shortest text that reads back as the same float, always with a decimal point or an
// exponent, so the file says "1.0" where a person expects a fraction.
std::string FloatText(float value) {
    std::string text = fmt::format("{}", value);
    // 1.0f formats as "1" and gains ".0"; 0.5f and 1e+20f already hold a '.' or an 'e' and stay as
    // they are.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

// Going through the JSON library escapes quotes, backslashes and control characters, which a text
// setting may contain.
std::string Quoted(std::string_view name) {
    return nlohmann::json(std::string(name)).dump();
}

// A JSON number that fits a 32-bit float, checked like the readers of Json.h.
Json::Member<float> Float(const nlohmann::json& object, std::string_view name) {
    Json::Member<float> member;
    const nlohmann::json* value = Json::Find(object, name);
    // Missing or null leaves both Value and Problem empty, so the default stays without a note.
    if (!value || value->is_null())
        return member;
    if (!value->is_number()) {
        member.Problem = fmt::format("member \"{}\" is not a number", name);
        return member;
    }
    const double number = value->get<double>();
    // Tested as a double, before the cast: converting a number beyond the float range is
    // undefined. 1e39 is refused, as the largest float is about 3.4e38.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        member.Problem = fmt::format("member \"{}\" is out of range", name);
        return member;
    }
    member.Value = static_cast<float>(number);
    return member;
}

// Collects into a list owned by the caller, which must outlive this object.
struct Problems {
    std::vector<std::string>& list;

    template <class T>
    void Take(const Json::Member<T>& member, T& into) {
        if (member.Value)
            into = *member.Value;
        else if (!member.Problem.empty())
            list.push_back(member.Problem + "; the default is kept");
    }
};

// Starts from the default resolution, so a bad width keeps the default width while height and
// refresh rate are still read.
Resolution ReadResolution(const nlohmann::json& object, Problems& problems) {
    Resolution resolution;
    problems.Take(Json::Int32(object, "width"), resolution.width);
    problems.Take(Json::Int32(object, "height"), resolution.height);
    problems.Take(Json::Int32(object, "refreshRate"), resolution.refreshRate);
    return resolution;
}

// Doubled braces are fmt's escape for literal ones.
std::string ResolutionText(const Resolution& r) {
    return fmt::format("{{\"width\":{},\"height\":{},\"refreshRate\":{}}}", r.width, r.height, r.refreshRate);
}

// One entry per member, in file order; the same table writes and reads, so a member cannot be written
// under one name and read under another. A volume is clamped to 0..1 on the way in.
struct Volume {
    // A type of its own lets std::visit tell a clamped volume from a plain float, whose member
    // pointer has the same type.
    float SettingsData::*member;
};
using Slot = std::variant<bool SettingsData::*, std::int32_t SettingsData::*, float SettingsData::*, Volume,
                          std::string SettingsData::*, Resolution SettingsData::*>;
struct Field {
    std::string_view name;
    Slot slot;
};

// A setting without an entry here is neither written nor read. Renaming an entry makes existing
// files lose that setting without a note, since a missing member is no problem.
const Field kFields[] = {
    {"IsFullScreen", &SettingsData::IsFullScreen},
    {"Resolution", &SettingsData::Resolution},
    {"Language", &SettingsData::Language},
    {"VSyncCount", &SettingsData::VSyncCount},
    {"IsJoystickLeft", &SettingsData::IsJoystickLeft},
    {"TextSpeed", &SettingsData::TextSpeed},
    {"MusicVolume", Volume{&SettingsData::MusicVolume}},
    {"SFXVolume", Volume{&SettingsData::SFXVolume}},
    {"UIVolume", Volume{&SettingsData::UIVolume}},
    {"CameraSensitivity", &SettingsData::CameraSensitivity},
    {"isFTUEDone", &SettingsData::isFTUEDone},
};

// One overload per alternative of Slot. std::visit does not compile while one is uncovered, so a
// new kind of field needs an overload both here and in Reader.
struct Writer {
    const SettingsData& record;
    std::string operator()(bool SettingsData::*m) const { return record.*m ? "true" : "false"; }
    std::string operator()(std::int32_t SettingsData::*m) const { return std::to_string(record.*m); }
    std::string operator()(float SettingsData::*m) const { return FloatText(record.*m); }
    std::string operator()(Volume v) const { return FloatText(record.*v.member); }
    std::string operator()(std::string SettingsData::*m) const { return Quoted(record.*m); }
    std::string operator()(Resolution SettingsData::*m) const { return ResolutionText(record.*m); }
};

struct Reader {
    const nlohmann::json& object;
    std::string_view name;
    SettingsData& record;
    Problems& problems;

    void operator()(bool SettingsData::*m) const { problems.Take(Json::Bool(object, name), record.*m); }
    void operator()(std::int32_t SettingsData::*m) const {
        problems.Take(Json::Int32(object, name), record.*m);
    }
    void operator()(float SettingsData::*m) const { problems.Take(Float(object, name), record.*m); }
    // The number is stored first and then overwritten if it lies outside the range: 1.5 becomes
    // 1.0 with a note, while 0.0 and 1.0 pass unchanged. Float has already refused non-finite
    // numbers.
    void operator()(Volume v) const {
        const Json::Member<float> member = Float(object, name);
        problems.Take(member, record.*v.member);
        if (member.Value && (*member.Value < 0.0f || *member.Value > 1.0f)) {
            record.*v.member = std::clamp(*member.Value, 0.0f, 1.0f);
            problems.list.push_back(fmt::format("member \"{}\" is {}; clamped to {}", name, *member.Value,
                                                FloatText(record.*v.member)));
        }
    }
    void operator()(std::string SettingsData::*m) const {
        problems.Take(Json::Text(object, name), record.*m);
    }
    void operator()(Resolution SettingsData::*m) const {
        const Json::Member<const nlohmann::json*> member = Json::Object(object, name);
        if (member.Value) {
            // Marks where this field's problems begin, so that only those added by ReadResolution
            // get the "Resolution: " prefix and earlier notes stay as they are.
            const std::size_t before = problems.list.size();
            record.*m = ReadResolution(**member.Value, problems);
            for (std::size_t i = before; i < problems.list.size(); ++i)
                problems.list[i] = fmt::format("{}: {}", name, problems.list[i]);
        } else if (!member.Problem.empty())
            problems.list.push_back(member.Problem + "; the default is kept");
    }
};

}  // namespace

std::string SettingsData::ToJson() const {
    std::string text = "{";
    for (const Field& field : kFields) {
        // A length above 1 means a field already follows the brace, so the first one gets no
        // leading comma.
        if (text.size() > 1)
            text += ',';
        text += Quoted(field.name);
        text += ':';
        text += std::visit(Writer{*this}, field.slot);
    }
    text += '}';
    return text;
}

SettingsData::Parsed SettingsData::FromJson(std::string_view text) {
    Parsed parsed;
    std::optional<nlohmann::json> value = Json::Parse(text, parsed.Error);
    if (!value)
        return parsed;
    if (!value->is_object()) {
        parsed.Error = "not a JSON object";
        return parsed;
    }
    // Reader overwrites only what the text supplies: {"MusicVolume":0.5} changes that one volume
    // and leaves the defaults elsewhere.
    SettingsData record;
    Problems problems{parsed.Problems};
    for (const Field& field : kFields)
        std::visit(Reader{*value, field.name, record, problems}, field.slot);
    parsed.Record = std::move(record);
    return parsed;
}

}  // namespace Harrowlane::Core::Data
