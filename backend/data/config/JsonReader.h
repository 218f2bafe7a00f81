#pragma once
// The configuration document's JSON reader. One generic reader fills any entry class from its member
// table (JsonMember.h). It stays apart from Platform::Json's member readers because the document's
// names match regardless of case and its members have many more kinds (enumerations, maps, vectors,
// date-times, nested entries); the document is parsed with the same depth limit.
// - member names match exactly, else regardless of case; members without a table entry are ignored;
// - a member the document lacks keeps the constructor's value;
// - enumerations as names (any case) or numbers; map keys from member names (enumeration names or
//   numbers, decimal integers, any text);
// - a Vec3 from an object with X, Y and Z; a date-time from ISO 8601 text;
// - null empties a text, list, map or entry member; anything else of the wrong JSON type fails the
//   whole document with a ReadError that names the member's path.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/common/DateTime.h"
#include "backend/common/Vec3.h"
#include "backend/data/config/Enums.h"
#include "backend/data/config/JsonMember.h"
#include "platform/engine/Json.h"

namespace Backend::Gloamkin::Data::Config::Json {

struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class R>
struct IsSharedPtr<std::shared_ptr<R>> : std::true_type {};

class Reader {
public:
    template <class T>
    void Read(const nlohmann::json& value, T& out) {
        using Common::DateTime;
        using Common::Data::Vec3;
        if constexpr (std::is_same_v<T, bool>) {
            if (!value.is_boolean())
                Fail("expected true or false", value);
            out = value.get<bool>();
        } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint16_t>) {
            out = ReadInteger<T>(value);
        } else if constexpr (std::is_same_v<T, double>) {
            if (!value.is_number())
                Fail("expected a number", value);
            out = value.get<double>();
        } else if constexpr (std::is_same_v<T, float>) {
            out = ReadFloat(value);
        } else if constexpr (Common::NamedEnum<T>) {
            out = ReadEnum<T>(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (value.is_null()) {
                out.clear();
                return;
            }
            if (!value.is_string())
                Fail("expected a text", value);
            out = value.get_ref<const std::string&>();
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            if (value.is_null()) {
                out.reset();
                return;
            }
            if (!value.is_string())
                Fail("expected a text", value);
            out = value.get_ref<const std::string&>();
        } else if constexpr (std::is_same_v<T, Vec3>) {
            ReadVec3(value, out);
        } else if constexpr (std::is_same_v<T, DateTime>) {
            if (!value.is_string())
                Fail("expected an ISO 8601 date-time text", value);
            auto parsed = DateTime::Parse(value.get_ref<const std::string&>());
            if (!parsed)
                Fail("not an ISO 8601 date-time: \"" + value.get_ref<const std::string&>() + "\"");
            out = *parsed;
        } else if constexpr (IsVector<T>::value) {
            ReadList(value, out);
        } else if constexpr (IsMap<T>::value) {
            ReadMap(value, out);
        } else if constexpr (IsSharedPtr<T>::value) {
            ReadShared(value, out);
        } else if constexpr (Entry<T>) {
            ReadEntry(value, out);
        } else {
            static_assert(sizeof(T) == 0, "no JSON reading for this member type");
        }
    }

    // Reads the members of an entry from a JSON object.
    template <Entry T>
    void ReadEntry(const nlohmann::json& value, T& out) {
        if (!value.is_object())
            Fail("expected an object", value);
        for (auto it = value.begin(); it != value.end(); ++it)
            ReadMember(it.key(), it.value(), out);
    }

    template <class K>
    K ReadKey(std::string_view key) {
        if constexpr (std::is_same_v<K, std::string>) {
            return std::string(key);
        } else if constexpr (Common::NamedEnum<K>) {
            return EnumFromText<K>(key);
        } else if constexpr (std::is_integral_v<K>) {
            auto number = ParseDecimal(key);
            if (!number || *number < std::numeric_limits<K>::min() || *number > std::numeric_limits<K>::max())
                Fail("map key \"" + std::string(key) + "\" is not a number of the key's range");
            return static_cast<K>(*number);
        } else {
            static_assert(sizeof(K) == 0, "no JSON reading for this map key type");
        }
    }

    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void Fail(const std::string& what, const nlohmann::json& got) const;

private:
    using PathPart = std::variant<std::string_view, std::size_t>;
    std::vector<PathPart> path_;

    struct PathScope {
        Reader& reader;
        PathScope(Reader& r, PathPart part) : reader(r) { reader.path_.push_back(part); }
        ~PathScope() { reader.path_.pop_back(); }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;
    };

    std::string Path() const;

    template <Entry T>
    void ReadMember(const std::string& key, const nlohmann::json& value, T& out) {
        const auto table = T::Members();
        bool matched = std::apply(
            [&](const auto&... member) {
                return ((member.Name == key && (ReadInto(member, value, out), true)) || ...);
            },
            table);
        if (matched)
            return;
        std::apply(
            [&](const auto&... member) {
                return ((EqualsIgnoreCase(member.Name, key) && (ReadInto(member, value, out), true)) || ...);
            },
            table);
    }

    template <class Info, class T>
    void ReadInto(const Info& member, const nlohmann::json& value, T& out) {
        PathScope scope(*this, member.Name);
        Read(value, out.*(member.Pointer));
    }

    template <class T>
    T ReadInteger(const nlohmann::json& value) {
        std::int64_t number = 0;
        if (value.is_number_unsigned()) {
            auto u = value.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                Fail("number out of range", value);
            number = static_cast<std::int64_t>(u);
        } else if (value.is_number_integer()) {
            number = value.get<std::int64_t>();
        } else if (value.is_number_float()) {
            // Whole numbers written with a fraction ("3.0") are accepted; anything else would be a guess.
            double d = value.get<double>();
            if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                  d <= static_cast<double>(std::numeric_limits<T>::max())) ||
                std::floor(d) != d)
                Fail("expected a whole number of the member's range", value);
            return static_cast<T>(d);
        } else {
            Fail("expected a whole number", value);
        }
        if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max())
            Fail("number out of range", value);
        return static_cast<T>(number);
    }

    float ReadFloat(const nlohmann::json& value);
    void ReadVec3(const nlohmann::json& value, Common::Data::Vec3& out);
    static std::optional<std::int64_t> ParseDecimal(std::string_view text);

    template <class E>
    E EnumFromText(std::string_view text) {
        for (const auto& [number, name] : Common::EnumNames<E>::Names)
            if (EqualsIgnoreCase(name, text))
                return static_cast<E>(number);
        auto number = ParseDecimal(text);
        using U = std::underlying_type_t<E>;
        if (number && *number >= std::numeric_limits<U>::min() && *number <= std::numeric_limits<U>::max())
            return static_cast<E>(static_cast<U>(*number));
        Fail("\"" + std::string(text) + "\" is not a value of the enumeration");
    }

    template <class E>
    E ReadEnum(const nlohmann::json& value) {
        if (value.is_string())
            return EnumFromText<E>(value.get_ref<const std::string&>());
        // Numbers the client does not name are kept as they are: the server may know more values.
        if (value.is_number())
            return static_cast<E>(ReadInteger<std::underlying_type_t<E>>(value));
        Fail("expected an enumeration name or number", value);
    }

    template <class E, class A>
    void ReadList(const nlohmann::json& value, std::vector<E, A>& out) {
        out.clear();
        if (value.is_null())
            return;
        if (!value.is_array())
            Fail("expected a list", value);
        out.reserve(value.size());
        std::size_t index = 0;
        for (const auto& element : value) {
            PathScope scope(*this, index++);
            if constexpr (IsSharedPtr<E>::value) {
                if (element.is_null())
                    Fail("a list entry is null");
            }
            E item{};
            Read(element, item);
            out.push_back(std::move(item));
        }
    }

    template <class K, class V, class C, class A>
    void ReadMap(const nlohmann::json& value, std::map<K, V, C, A>& out) {
        out.clear();
        if (value.is_null())
            return;
        if (!value.is_object())
            Fail("expected an object of keys", value);
        for (auto it = value.begin(); it != value.end(); ++it) {
            PathScope scope(*this, std::string_view(it.key()));
            K key = ReadKey<K>(it.key());
            V item{};
            Read(it.value(), item);
            out.insert_or_assign(std::move(key), std::move(item));
        }
    }

    template <class R>
    void ReadShared(const nlohmann::json& value, std::shared_ptr<R>& out) {
        if (value.is_null()) {
            out.reset();
            return;
        }
        using Mutable = std::remove_const_t<R>;
        auto entry = std::make_shared<Mutable>();
        Read(value, *entry);
        out = std::move(entry);
    }
};

// Reads a whole entry (the document root) from JSON text; throws ReadError on malformed or too deeply
// nested JSON or a member of the wrong type.
template <Entry T>
void ReadText(std::string_view text, T& out) {
    std::string error;
    const std::optional<nlohmann::json> document = Platform::Json::Parse(text, error);
    if (!document)
        throw ReadError("not valid JSON: " + error);
    Reader reader;
    reader.ReadEntry(*document, out);
}

}  // namespace Backend::Gloamkin::Data::Config::Json
