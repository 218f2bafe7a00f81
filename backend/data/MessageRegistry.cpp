/*
 * Builds one table with an entry for each class in MessageRecords and answers look-ups from it; an
 * entry holds function pointers that create a record or convert it to and from JSON. Writing goes
 * from ToJsonOf to RecordToJson, which visits the fields and hands them to ValueToJson, which in
 * turn calls RecordToJson for nested records. Reading mirrors this through FromJsonOf,
 * RecordFromJson and ValueFromJson, passing the member's path down for error texts. A value that
 * does not fit throws, and FromJsonOf turns the exception into a null result with a reason.
 */
#include "backend/data/MessageRegistry.h"
#include "backend/common/MemberKinds.h"
#include "platform/engine/Json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

namespace Backend::Gloamkin::Data {
namespace {

using Json = nlohmann::ordered_json;

// ---- direction of every number

constexpr std::array<std::uint16_t, 22> SentNumbers{100,  200,  210,  322,  511,  520, 521, 522,
                                                    720,  750,  905,  906,  909,  910, 940, 1010,
                                                    1020, 1030, 1031, 1110, 1111, 1210};
// A number may stand in both lists, as 200, 909 and 910 do. One that is in neither, such as 800,
// makes MessageInfo::Nested() true, and RegisterAll then skips its record.
constexpr std::array<std::uint16_t, 31> HandledNumbers{
    110, 200, 201, 220, 230, 240, 250, 260, 270, 280, 310, 320,  321,  400,  401, 500,
    523, 600, 602, 603, 730, 901, 904, 908, 909, 910, 911, 1000, 1100, 1200, 1300};

constexpr bool Contains(const auto& numbers, std::uint16_t number) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// Strict order also rules out duplicates. The binary search in MessageRegistry::Find(number)
// relies on it, so a record put in the wrong place stops the build instead of becoming impossible
// to find.
template <class... T>
constexpr bool Ascending(std::type_identity<std::tuple<T...>>) {
    const std::array<std::uint16_t, sizeof...(T)> numbers{MessageNumberOf<T>()...};
    for (std::size_t i = 1; i < numbers.size(); ++i)
        if (numbers[i - 1] >= numbers[i])
            return false;
    return true;
}
static_assert(std::tuple_size_v<MessageRecords> == 60, "sixty message numbers");
static_assert(Ascending(std::type_identity<MessageRecords>{}),
              "records listed once each, in ascending number");

// ---- JSON form

struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Common::Wire::IsMap;
using Common::Wire::IsOptional;
using Common::Wire::IsSharedPtr;
using Common::Wire::IsVector;

// Without a precision, to_chars writes the shortest text that restores the float, which fits
// easily in 32 characters, so the result's error code needs no check.
std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

Json FloatToJson(float value) {
    // JSON has no number for NaN or the infinities, and the library would write them as null.
    // FloatFromJson accepts these same three texts.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // The shortest text that reads back to the same float, so 0.1f shows as 0.1.
    return std::stod(FloatText(value));
}

// A value without a name stays a number, so it is not lost: a TileType of 7 is written as 7, and
// EnumFromJson turns it back into the same value.
template <class E>
Json EnumToJson(E value) {
    if constexpr (Common::NamedEnum<E>) {
        if (const auto name = Common::EnumName(value))
            return std::string(*name);
    }
    return static_cast<std::int64_t>(value);
}

template <class R>
Json RecordToJson(const R& record);

// Optionals and pointers are dereferenced unchecked, so they must not be empty here: RecordToJson
// leaves out empty members, and the list branch handles null pointers itself. The test for bool
// must come before the one for integers, because bool is an integral type too and would be written
// as 0 or 1.
template <class M>
Json ValueToJson(const M& v) {
    if constexpr (std::is_same_v<M, bool>)
        return v;
    else if constexpr (std::is_enum_v<M>)
        return EnumToJson(v);
    else if constexpr (std::is_integral_v<M>)
        return static_cast<std::int64_t>(v);
    else if constexpr (std::is_same_v<M, float>)
        return FloatToJson(v);
    else if constexpr (std::is_same_v<M, std::string>)
        return v;
    else if constexpr (std::is_same_v<M, Common::DateTime>)
        return v.ToString();
    else if constexpr (IsOptional<M>::value || IsSharedPtr<M>::value)
        return ValueToJson(*v);
    else if constexpr (IsVector<M>::value) {
        Json array = Json::array();
        for (const auto& element : v) {
            if constexpr (IsSharedPtr<typename M::value_type>::value) {
                // A null pointer is written as null to keep the later elements at their indexes;
                // ValueFromJson refuses a list that contains one.
                if (!element) {
                    array.push_back(nullptr);
                    continue;
                }
            }
            array.push_back(ValueToJson(element));
        }
        return array;
    } else if constexpr (IsMap<M>::value) {
        Json object = Json::object();
        for (const auto& [key, value] : v) {
            // JSON keys must be text, so a key without a name is written as its decimal number: 9
            // becomes "9", which EnumFromText can read back.
            const Json name = EnumToJson(key);
            object[name.is_string() ? name.get<std::string>() : std::to_string(name.get<std::int64_t>())] =
                value;
        }
        return object;
    } else {
        static_assert(Common::Wire::Record<M>, "unsupported member kind");
        return RecordToJson(v);
    }
}

template <class R>
Json RecordToJson(const R& record) {
    Json object = Json::object();
    ForEachField(record, [&](std::string_view name, std::uint32_t, const auto& member) {
        using M = std::decay_t<decltype(member)>;
        // The return inside leaves only this visit, so an empty member is left out and the next
        // field follows.
        if constexpr (IsOptional<M>::value || IsSharedPtr<M>::value) {
            if (!member)
                return;
        }
        object[std::string(name)] = ValueToJson(member);
    });
    return object;
}

[[noreturn]] void Fail(const std::string& path, std::string_view what) {
    throw JsonError(path + ": " + std::string(what));
}

// The unsigned case must come first, because is_number_integer() is also true for unsigned
// numbers, and reading a very large one as int64 would change its value. Both branches check the
// range before the cast: for an int32 member 3000000000 is refused, and so is -1 for a uint16. A
// number with a fraction part, even 2.0, is not an integer here.
template <class I>
I IntegerFromJson(const Json& j, const std::string& path) {
    if (j.is_number_unsigned()) {
        const auto value = j.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))
            Fail(path, "number out of range");
        return static_cast<I>(value);
    }
    if (j.is_number_integer()) {
        const auto value = j.get<std::int64_t>();
        if (value < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
            value > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
            Fail(path, "number out of range");
        return static_cast<I>(value);
    }
    Fail(path, "expected an integer");
}

// Tries the name first and then a decimal number, the two forms that EnumToJson produces for map
// keys. The number must use up the whole text and fit the underlying type: for TileType, stored in
// one byte, "2" gives Water, while "2x" and "300" fail. A number that fits is accepted even if no
// name belongs to it.
template <class E>
E EnumFromText(std::string_view text, const std::string& path) {
    if constexpr (Common::NamedEnum<E>) {
        if (const auto value = Common::EnumFromName<E>(text))
            return *value;
    }
    using U = std::underlying_type_t<E>;
    U number{};
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, number);
    if (text.empty() || ec != std::errc{} || ptr != end)
        Fail(path, "unknown name \"" + std::string(text) + "\"");
    return static_cast<E>(number);
}

template <class E>
E EnumFromJson(const Json& j, const std::string& path) {
    if (j.is_string())
        return EnumFromText<E>(j.get_ref<const std::string&>(), path);
    return static_cast<E>(IntegerFromJson<std::underlying_type_t<E>>(j, path));
}

float FloatFromJson(const Json& j, const std::string& path) {
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        if (text == "NaN")
            return std::numeric_limits<float>::quiet_NaN();
        if (text == "Infinity")
            return std::numeric_limits<float>::infinity();
        if (text == "-Infinity")
            return -std::numeric_limits<float>::infinity();
        Fail(path, "expected a number");
    }
    if (!j.is_number())
        Fail(path, "expected a number");
    const double value = j.get<double>();
    // Checked before the cast, because converting a double beyond the float range is undefined;
    // 1e39 is refused here.
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        Fail(path, "number out of range");
    return static_cast<float>(value);
}

template <class R>
void RecordFromJson(const Json& j, R& record, const std::string& path);

// Lists, maps, optionals and pointers are built aside and assigned when complete, so a failure
// inside one leaves the old value of that member. Nested records are filled in place instead.
template <class M>
void ValueFromJson(const Json& j, M& v, const std::string& path) {
    if constexpr (std::is_same_v<M, bool>) {
        if (!j.is_boolean())
            Fail(path, "expected true or false");
        v = j.get<bool>();
    } else if constexpr (std::is_enum_v<M>) {
        v = EnumFromJson<M>(j, path);
    } else if constexpr (std::is_integral_v<M>) {
        v = IntegerFromJson<M>(j, path);
    } else if constexpr (std::is_same_v<M, float>) {
        v = FloatFromJson(j, path);
    } else if constexpr (std::is_same_v<M, std::string>) {
        if (!j.is_string())
            Fail(path, "expected a text");
        v = j.get<std::string>();
    } else if constexpr (std::is_same_v<M, Common::DateTime>) {
        if (!j.is_string())
            Fail(path, "expected an ISO 8601 date-time");
        const auto parsed = Common::DateTime::Parse(j.get_ref<const std::string&>());
        if (!parsed)
            Fail(path, "expected an ISO 8601 date-time");
        v = *parsed;
    } else if constexpr (IsOptional<M>::value) {
        // An explicit null and a missing member both mean absent, but only null clears a value
        // that is already there.
        if (j.is_null()) {
            v.reset();
            return;
        }
        typename M::value_type value{};
        ValueFromJson(j, value, path);
        v = std::move(value);
    } else if constexpr (IsSharedPtr<M>::value) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        // Reads into a new object, so one that v already shares with other owners is not changed.
        auto value = std::make_shared<typename M::element_type>();
        ValueFromJson(j, *value, path);
        v = std::move(value);
    } else if constexpr (IsVector<M>::value) {
        if (!j.is_array())
            Fail(path, "expected a list");
        M list;
        list.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            const std::string at = path + "[" + std::to_string(i) + "]";
            // A list element cannot be absent on the wire.
            if (j[i].is_null())
                Fail(at, "a list element cannot be null");
            typename M::value_type element{};
            ValueFromJson(j[i], element, at);
            list.push_back(std::move(element));
        }
        v = std::move(list);
    } else if constexpr (IsMap<M>::value) {
        if (!j.is_object())
            Fail(path, "expected an object");
        M map;
        for (const auto& [key, value] : j.items()) {
            const std::string at = path + "." + key;
            typename M::mapped_type mapped{};
            ValueFromJson(value, mapped, at);
            // Two spellings can mean the same key, for example "Water" and "2" for a TileType; the
            // later one then replaces the earlier.
            map.insert_or_assign(EnumFromText<typename M::key_type>(key, at), mapped);
        }
        v = std::move(map);
    } else {
        static_assert(Common::Wire::Record<M>, "unsupported member kind");
        RecordFromJson(j, v, path);
    }
}

// Goes through the members of the JSON object, not the fields of the record, so a misspelt name is
// reported and a field that is not mentioned keeps its value.
template <class R>
void RecordFromJson(const Json& j, R& record, const std::string& path) {
    if (!j.is_object())
        Fail(path, "expected an object");
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        const Json& value = item.value();
        bool known = false;
        // ForEachField cannot be stopped early, so once the name has matched, the flag makes the
        // remaining visits do nothing.
        ForEachField(record, [&](std::string_view name, std::uint32_t, auto& member) {
            if (known || name != key)
                return;
            known = true;
            ValueFromJson(value, member, path + "." + key);
        });
        if (!known)
            Fail(path, "unknown member \"" + key + "\"");
    }
}

template <class T>
std::string ToJsonOf(const Common::Data::IMessage& record) {
    const auto* typed = dynamic_cast<const T*>(&record);
    if (!typed)
        return {};
    return RecordToJson(*typed).dump();
}

template <class T>
std::shared_ptr<Common::Data::IMessage> FromJsonOf(std::string_view text, std::string& error) {
    std::string unreadable;
    const std::optional<Json> parsed = Platform::Json::Parse(text, unreadable);
    if (!parsed) {
        // Parse messages that start with "not JSON" are replaced by one fixed text; other reasons
        // are passed on unchanged.
        error = unreadable.starts_with("not JSON") ? "malformed JSON" : unreadable;
        return nullptr;
    }
    const Json& j = *parsed;
    try {
        auto record = std::make_shared<T>();
        // The path starts with the short class name, so an error reads like "ItemData.Amount:
        // number out of range".
        RecordFromJson(j, *record, std::string(T::FullName.substr(T::FullName.rfind('.') + 1)));
        return record;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

template <class T>
std::shared_ptr<Common::Data::IMessage> CreateOf() {
    return std::make_shared<T>();
}

// Expands the pack in the order of MessageRecords, so the table inherits the ascending order
// checked above. Taking the address of each function template creates the conversions for that
// class.
template <class... T>
std::array<MessageInfo, sizeof...(T)> BuildTable(std::type_identity<std::tuple<T...>>) {
    auto info = []<class R>(std::type_identity<R>) {
        MessageInfo entry;
        entry.Number = MessageNumberOf<R>();
        entry.FullName = R::FullName;
        entry.Name = R::FullName.substr(R::FullName.rfind('.') + 1);
        entry.Sent = Contains(SentNumbers, entry.Number);
        entry.Handled = Contains(HandledNumbers, entry.Number);
        entry.Create = &CreateOf<R>;
        entry.ToJson = &ToJsonOf<R>;
        entry.FromJson = &FromJsonOf<R>;
        return entry;
    };
    return {info(std::type_identity<T>{})...};
}

// Built once, on the first call. The array never moves, so the pointers and spans that
// MessageRegistry gives out stay usable.
const auto& Table() {
    static const auto table = BuildTable(std::type_identity<MessageRecords>{});
    return table;
}

}  // namespace

std::span<const MessageInfo> MessageRegistry::Messages() {
    return Table();
}

const MessageInfo* MessageRegistry::Find(std::uint16_t number) {
    const auto& table = Table();
    // Finds the first entry that is not below the number. For a gap between two entries that is
    // the larger neighbour, hence the equality test. ForEach dereferences the result unchecked,
    // which holds because its numbers come from the same MessageRecords.
    const auto it =
        std::lower_bound(table.begin(), table.end(), number,
                         [](const MessageInfo& info, std::uint16_t n) { return info.Number < n; });
    return it != table.end() && it->Number == number ? &*it : nullptr;
}

const MessageInfo* MessageRegistry::Find(std::string_view name) {
    for (const auto& info : Table())
        if (info.Name == name || info.FullName == name)
            return &info;
    return nullptr;
}

}  // namespace Backend::Gloamkin::Data
