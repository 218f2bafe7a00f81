#pragma once
// Reading JSON that came from outside: service answers, lists and settings kept by operators, files.
//
//   std::string error;
//   auto value = Platform::Json::Parse(body, error);          // nullopt and a reason when unusable
//   if (!value) return Fail("unreadable answer: " + error);
//   auto url = Platform::Json::Text(*value, "Url");            // checked: absent, a text, or a problem
//   if (!url.Problem.empty()) return Fail(url.Problem);        // "member \"Url\" is not a text"
//
// Parse refuses a value nested deeper than MaxDepth while it reads, stopping at the first level too many:
// copying, comparing or printing a JSON value recurses once per level, so a hostile answer of a few
// hundred kilobytes of brackets would otherwise overflow the stack wherever the value goes next. No real
// answer comes near the limit. Parsing stays linear in the text's length, however wide the value.
//
// The member readers tell three outcomes apart: the member is absent (missing or null), it holds a value
// of the asked type, or it holds something else (a Problem that names the member). A strict caller
// fails on a Problem (Checked() throws it); a lenient one reads Value, which is empty in both other
// cases. Names match exactly, or with Names::AnyCase the exact spelling first and else the first member
// that differs only in ASCII letter case. Main thread or any thread: these are plain functions.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform::Json {

// The deepest nesting of objects and arrays that Parse accepts (the top-level value counts as 1).
inline constexpr int MaxDepth = 64;

// The value of the text, or nullopt with `error` set: "not JSON (<the parser's reason>)" or "JSON
// nested deeper than 64 levels". Never throws.
std::optional<nlohmann::json> Parse(std::string_view text, std::string& error, int maxDepth = MaxDepth);
std::optional<nlohmann::json> Parse(std::span<const std::uint8_t> bytes, std::string& error,
                                    int maxDepth = MaxDepth);

// A member of the wrong type, for readers that fail by exception.
struct MemberError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Names { Exact, AnyCase };

// One member read with its type checked.
template <class T>
struct Member {
    std::optional<T> Value;  // empty when absent or of the wrong type
    std::string Problem;     // why the member is unusable, naming it; empty when absent or read

    bool Present() const { return Value.has_value() || !Problem.empty(); }
    // The value (nullopt when absent); throws MemberError with the problem.
    std::optional<T> Checked() const {
        if (!Problem.empty())
            throw MemberError(Problem);
        return Value;
    }
};

// The member of that name, null when missing (a member set to null is returned: it is not missing). Not
// an object: null.
const nlohmann::json* Find(const nlohmann::json& object, std::string_view name, Names names = Names::Exact);

// A text.
Member<std::string> Text(const nlohmann::json& object, std::string_view name, Names names = Names::Exact);
// A whole number within 32 bits; 12.0 is 12, while 1.5, 3e9 and "7" are problems (never truncated).
Member<std::int32_t> Int32(const nlohmann::json& object, std::string_view name, Names names = Names::Exact);
// true or false.
Member<bool> Bool(const nlohmann::json& object, std::string_view name, Names names = Names::Exact);
// An object, handed out as a pointer into `object`.
Member<const nlohmann::json*> Object(const nlohmann::json& object, std::string_view name,
                                     Names names = Names::Exact);

}  // namespace Platform::Json
