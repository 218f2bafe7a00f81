/*
 * Turns JSON text into a read-only object and answers typed questions about its members. Parse
 * builds the object, the getters look a member up through Find and convert it by its JSON kind,
 * and an empty optional stands for a missing or unsuitable value. Copies and nested objects share
 * one parsed tree through object_, which works because nothing changes the tree after parsing.
 */
#include "backend/data/StoryVariables.h"
#include "platform/engine/Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

namespace Backend::Gloamkin::Data {
namespace {

using Json = nlohmann::json;

// One shared instance serves every empty StoryVariables, so object_ is not null even when there
// was nothing to parse.
std::shared_ptr<const Json> EmptyObject() {
    static const auto empty = std::make_shared<const Json>(Json::object());
    return empty;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, so the result does not depend on the locale.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// A double holds both limits exactly, so the range check below loses nothing to rounding.
constexpr double MinInt = static_cast<double>(std::numeric_limits<std::int32_t>::min());
constexpr double MaxInt = static_cast<double>(std::numeric_limits<std::int32_t>::max());

std::optional<std::int32_t> IntFromDouble(double value) {
    // NaN must go here: it compares false with both limits and would reach the cast, which is
    // undefined for it.
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);  // the default rounding mode: halves to even
    // The check follows the rounding: 2147483647.4 becomes 2147483647 and passes, while
    // 2147483647.5 becomes 2147483648 and is refused.
    if (rounded < MinInt || rounded > MaxInt)
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

std::optional<std::int32_t> IntFromText(std::string_view text) {
    // std::from_chars accepts a leading minus but not a plus.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int32_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Requiring ptr to reach the end refuses "12a" and "2.5"; ec covers overflow and text without
    // digits.
    if (ec != std::errc{} || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

}  // namespace

StoryVariables::StoryVariables() : object_(EmptyObject()) {}

StoryVariables::StoryVariables(std::shared_ptr<const Json> object) : object_(std::move(object)) {}

StoryVariables StoryVariables::Parse(std::string_view text) {
    std::string unreadable;
    std::optional<Json> parsed = Platform::Json::Parse(text, unreadable);
    // Valid JSON such as a list or a number is dropped too, since Find and the getters rely on an
    // object.
    if (!parsed || !parsed->is_object())
        return StoryVariables();
    return StoryVariables(std::make_shared<const Json>(std::move(*parsed)));
}

StoryVariables StoryVariables::ParseOrEmpty(const std::optional<std::string>& text) {
    return text ? Parse(std::string_view(*text)) : StoryVariables();
}

bool StoryVariables::Empty() const {
    return object_->empty();
}

std::size_t StoryVariables::Size() const {
    return object_->size();
}

bool StoryVariables::Has(std::string_view name) const {
    return Find(name) != nullptr;
}

// The pointer refers into the shared tree and is good only while something keeps that tree alive.
const Json* StoryVariables::Find(std::string_view name) const {
    const auto it = object_->find(std::string(name));
    return it == object_->end() ? nullptr : &*it;
}

std::optional<bool> StoryVariables::GetBool(std::string_view name) const {
    const Json* value = Find(name);
    if (!value)
        return std::nullopt;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_number_integer())
        return value->get<std::int64_t>() != 0;
    if (value->is_number_unsigned())
        return value->get<std::uint64_t>() != 0;
    if (value->is_number_float())
        return value->get<double>() != 0.0;
    if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        if (EqualsIgnoringCase(text, "true"))
            return true;
        if (EqualsIgnoringCase(text, "false"))
            return false;
    }
    return std::nullopt;
}

std::optional<std::int32_t> StoryVariables::GetInt(std::string_view name) const {
    const Json* value = Find(name);
    if (!value)
        return std::nullopt;
    if (value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        if (number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(number);
    }
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
        return static_cast<std::int32_t>(number);
    }
    if (value->is_number_float())
        return IntFromDouble(value->get<double>());
    if (value->is_boolean())
        return value->get<bool>() ? 1 : 0;
    if (value->is_string())
        return IntFromText(value->get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<std::string> StoryVariables::GetText(std::string_view name) const {
    const Json* value = Find(name);
    if (!value)
        return std::nullopt;
    if (value->is_string())
        return value->get<std::string>();
    // Here dump gives plain text such as 12 or true; a string is returned earlier because dump
    // would add quotes and escapes.
    if (value->is_number() || value->is_boolean())
        return value->dump();
    return std::nullopt;
}

std::optional<StoryVariables> StoryVariables::GetObject(std::string_view name) const {
    const Json* value = Find(name);
    if (!value || !value->is_object())
        return std::nullopt;
    // Points at the nested object but shares ownership of the whole tree, so nothing is copied and
    // the result outlives its parent.
    return StoryVariables(std::shared_ptr<const Json>(object_, value));
}

}  // namespace Backend::Gloamkin::Data
