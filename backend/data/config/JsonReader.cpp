/*
 * Implements the reader's parts that need no templates: error paths, name comparison, and the
 * conversion of numbers and vectors. The reader keeps the current position in path_, and Fail puts
 * it in front of the message it throws, so an error names the offending member.
 */
#include "backend/data/config/JsonReader.h"

#include <cfloat>

namespace Backend::Gloamkin::Data::Config::Json {

namespace {

const char* TypeName(const nlohmann::json& value) {
    return value.type_name();
}

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // ASCII folding only: member and enumeration names are ASCII, and the locale must not matter.
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

// Names are joined with dots and indices put in brackets, giving for example Monsters[3].Type.
std::string Reader::Path() const {
    std::string text;
    for (const auto& part : path_) {
        if (const auto* name = std::get_if<std::string_view>(&part)) {
            if (!text.empty())
                text += '.';
            text += *name;
        } else {
            text += '[';
            text += std::to_string(std::get<std::size_t>(part));
            text += ']';
        }
    }
    return text.empty() ? std::string("(document)") : text;
}

void Reader::Fail(const std::string& what) const {
    throw ReadError(Path() + ": " + what);
}

void Reader::Fail(const std::string& what, const nlohmann::json& got) const {
    throw ReadError(Path() + ": " + what + ", got " + TypeName(got));
}

float Reader::ReadFloat(const nlohmann::json& value) {
    if (!value.is_number())
        Fail("expected a number", value);
    // Read as double first so that the range can be tested before narrowing. The negated test also
    // rejects NaN, for which both comparisons are false.
    double d = value.get<double>();
    // Beyond the float range the conversion is undefined; such a position is no position anyway.
    if (!(d >= -static_cast<double>(FLT_MAX) && d <= static_cast<double>(FLT_MAX)))
        Fail("number out of the single-precision range", value);
    return static_cast<float>(d);
}

void Reader::ReadVec3(const nlohmann::json& value, Common::Data::Vec3& out) {
    if (!value.is_object())
        Fail("expected an object with X, Y and Z", value);
    // Unknown keys are skipped, and a coordinate that is absent keeps the value out already had.
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        float* target = nullptr;
        if (EqualsIgnoreCase(key, "X"))
            target = &out.X;
        else if (EqualsIgnoreCase(key, "Y"))
            target = &out.Y;
        else if (EqualsIgnoreCase(key, "Z"))
            target = &out.Z;
        if (target == nullptr)
            continue;
        PathScope scope(*this, std::string_view(key));
        *target = ReadFloat(it.value());
    }
}

std::optional<std::int64_t> Reader::ParseDecimal(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars accepts a minus but no plus, so the plus is skipped by hand: +5 gives 5, while
    // +-5 is refused.
    if (*begin == '+') {
        ++begin;
        if (begin != end && *begin == '-')
            return std::nullopt;
    }
    std::int64_t number = 0;
    auto [ptr, ec] = std::from_chars(begin, end, number);
    // The whole text must be consumed: 12a stops early, a lone plus has no digits, and a number
    // beyond 64 bits sets ec.
    if (ec != std::errc() || ptr != end || begin == end)
        return std::nullopt;
    return number;
}

}  // namespace Backend::Gloamkin::Data::Config::Json
