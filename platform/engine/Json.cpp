/*
 * Parses JSON text under a nesting limit and reads typed members out of the result. Both Parse
 * overloads go through ParseRange, which drives nlohmann's event parser with a builder that counts
 * open containers and stops the parse by returning false. The member readers share one pattern:
 * Find locates the member, a missing or null one becomes Absent, a wrong type becomes Wrong with a
 * message naming it, and anything else is returned as the value. Pointers from Find and Object
 * point into the caller's JSON value, so they last only as long as it stays alive and unchanged.
 */
#include "platform/engine/Json.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace Platform::Json {
namespace {

using nlohmann::json;

// nlohmann's own value builder with a count of open containers in front. Not the parser callback: for
// every object that closes, the callback parser walks the enclosing container's members looking for a
// discarded one, so a list of many small objects takes quadratic time. Stopping at the first level too
// many also means the rest of a hostile text is never read.
class DepthLimitedBuilder {
public:
    DepthLimitedBuilder(json& out, int maxDepth) : dom_(out, false), maxDepth_(maxDepth) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& text) {
        return dom_.number_float(v, text);
    }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool key(json::string_t& v) { return dom_.key(v); }
    bool start_object(std::size_t size) { return Open() && dom_.start_object(size); }
    bool start_array(std::size_t size) { return Open() && dom_.start_array(size); }
    // Closing a container gives its level back, so siblings do not add up: [[],[]] reaches depth
    // 2, not 3.
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    // Keeps the parser's reason for ParseRange and returns false to end the parse; the error is
    // not passed on to dom_.
    bool parse_error(std::size_t, const std::string&, const json::exception& e) {
        error_ = fmt::format("not JSON ({})", e.what());
        return false;
    }

    const std::string& Error() const { return error_; }

private:
    // Runs before dom_ sees the new container, so nothing is built for a refused level. With a
    // limit of 2, [[1]] passes, while the third bracket of [[[1]]] raises depth_ to 3 and ends the
    // parse. Plain values do not count.
    bool Open() {
        if (++depth_ <= maxDepth_)
            return true;
        error_ = fmt::format("JSON nested deeper than {} levels", maxDepth_);
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    int maxDepth_;
    int depth_ = 0;
    std::string error_;
};

// Sets error only on failure; on success it keeps whatever the caller had in it, so test the
// returned optional, not the text.
template <class Iterator>
std::optional<json> ParseRange(Iterator first, Iterator last, std::string& error, int maxDepth) {
    json value;
    DepthLimitedBuilder builder(value, maxDepth);
    try {
        // Returns false both for malformed text and when Open refuses a level; builder.Error()
        // tells which. Text left over after the first value also counts as malformed.
        if (json::sax_parse(first, last, &builder))
            return value;
        error = builder.Error();
    } catch (const json::exception& e) {
        // The builder's own refusals (a container too large to allocate).
        error = fmt::format("not JSON ({})", e.what());
    }
    if (error.empty())
        error = "not JSON";
    return std::nullopt;
}

// Folds only A to Z, independent of the locale; bytes of non-ASCII characters must match exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::string Problem(std::string_view name, std::string_view why) {
    return fmt::format("member \"{}\" {}", name, why);
}

// Both fields empty is what marks a member as absent: Present() is false and Checked() returns
// nullopt without throwing.
template <class T>
Member<T> Absent() {
    return {};
}

template <class T>
Member<T> Wrong(std::string_view name, std::string_view why) {
    return {std::nullopt, Problem(name, why)};
}

}  // namespace

std::optional<json> Parse(std::string_view text, std::string& error, int maxDepth) {
    return ParseRange(text.begin(), text.end(), error, maxDepth);
}

std::optional<json> Parse(std::span<const std::uint8_t> bytes, std::string& error, int maxDepth) {
    return ParseRange(bytes.begin(), bytes.end(), error, maxDepth);
}

const json* Find(const json& object, std::string_view name, Names names) {
    if (!object.is_object())
        return nullptr;
    if (const auto it = object.find(name); it != object.end())
        return &*it;
    if (names == Names::AnyCase) {
        // Walks members in the map's key order, not the order of the text. With "url" and "URL"
        // present and "Url" asked for, "URL" is found, because upper case sorts first.
        for (auto it = object.begin(); it != object.end(); ++it)
            if (SameIgnoringCase(it.key(), name))
                return &it.value();
    }
    return nullptr;
}

Member<std::string> Text(const json& object, std::string_view name, Names names) {
    const json* value = Find(object, name, names);
    if (!value || value->is_null())
        return Absent<std::string>();
    if (!value->is_string())
        return Wrong<std::string>(name, "is not a text");
    return {value->get<std::string>(), {}};
}

Member<std::int32_t> Int32(const json& object, std::string_view name, Names names) {
    const json* value = Find(object, name, names);
    if (!value || value->is_null())
        return Absent<std::int32_t>();
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // Must precede the is_number_integer test, which is also true for unsigned values. Read as a
    // signed 64-bit number, 18446744073709551615 would turn into -1 and pass the range check.
    if (value->is_number_unsigned()) {
        const auto v = value->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(hi))
            return Wrong<std::int32_t>(name, "is out of range");
        return {static_cast<std::int32_t>(v), {}};
    }
    if (value->is_number_integer()) {
        const auto v = value->get<std::int64_t>();
        if (v < lo || v > hi)
            return Wrong<std::int32_t>(name, "is out of range");
        return {static_cast<std::int32_t>(v), {}};
    }
    if (value->is_number_float()) {
        // Checked before the conversion: a double outside the range does not convert to an int.
        const double v = value->get<double>();
        // Infinity equals its own truncation, so the finite test is needed as well. 1.5 truncates
        // to 1 and is refused here; 3e9 is whole and goes on to the range check.
        if (!std::isfinite(v) || std::trunc(v) != v)
            return Wrong<std::int32_t>(name, "is not a whole number");
        // Both 32-bit limits are exact as doubles, so these comparisons involve no rounding.
        if (v < static_cast<double>(lo) || v > static_cast<double>(hi))
            return Wrong<std::int32_t>(name, "is out of range");
        return {static_cast<std::int32_t>(v), {}};
    }
    return Wrong<std::int32_t>(name, "is not a number");
}

Member<bool> Bool(const json& object, std::string_view name, Names names) {
    const json* value = Find(object, name, names);
    if (!value || value->is_null())
        return Absent<bool>();
    if (!value->is_boolean())
        return Wrong<bool>(name, "is not true or false");
    return {value->get<bool>(), {}};
}

Member<const json*> Object(const json& object, std::string_view name, Names names) {
    const json* value = Find(object, name, names);
    if (!value || value->is_null())
        return Absent<const json*>();
    if (!value->is_object())
        return Wrong<const json*>(name, "is not an object");
    return {value, {}};
}

}  // namespace Platform::Json
