#include "backend/data/config/JsonReader.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "backend/common/DateTime.h"
#include "backend/common/Vec3.h"
#include "backend/data/config/Conf.h"
#include "backend/data/config/Enums.h"
#include "backend/data/config/JsonMember.h"
#include "platform/engine/Json.h"

// Sanitizer builds instrument every inlined call: flattening there makes one function so large that the
// compiler takes many minutes over it, for speed nobody measures.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HL_FLATTEN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define HL_FLATTEN
#endif
#endif
#ifndef HL_FLATTEN
#define HL_FLATTEN [[gnu::flatten]]
#endif

namespace Backend::Gloamkin::Data::Config::Json {

namespace {

// The document is parsed whole into simdjson's tape (the parse also checks it), then the reader walks
// the tape. The tape's values are small handles into the parser's buffers, valid until the next parse.
using Value = simdjson::dom::element;
using Kind = simdjson::dom::element_type;

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

template <class K, class V>
struct IsMap<FlatMap<K, V>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class R>
struct IsSharedPtr<std::shared_ptr<R>> : std::true_type {};

// ASCII folding only: member and enumeration names are ASCII, and the locale must not matter.
bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i]))
            return false;
    return true;
}

// The JSON type names that errors have always used ("got array").
const char* TypeName(Value value) {
    switch (value.type()) {
        case Kind::ARRAY:
            return "array";
        case Kind::OBJECT:
            return "object";
        case Kind::INT64:
        case Kind::UINT64:
        case Kind::DOUBLE:
            return "number";
        case Kind::STRING:
            return "string";
        case Kind::BOOL:
            return "boolean";
        case Kind::NULL_VALUE:
            return "null";
    }
    return "value";
}

// The tape's own types are checked before each of these, so the getters cannot fail. They return by
// value: a range-for over a getter's result would iterate a temporary that is already gone.
std::string_view TextOf(Value value) {
    return value.get_string().value_unsafe();
}
simdjson::dom::object ObjectOf(Value value) {
    return value.get_object().value_unsafe();
}
simdjson::dom::array ListOf(Value value) {
    return value.get_array().value_unsafe();
}

// The tape keeps a list's length up to 0xFFFFFF; a longer list is counted.
std::size_t CountOf(simdjson::dom::array list) {
    constexpr std::size_t saturated = 0xFFFFFF;
    std::size_t count = list.size();
    if (count < saturated)
        return count;
    count = 0;
    for ([[maybe_unused]] const Value element : list)
        ++count;
    return count;
}

class Reader {
public:
    template <class T>
    void Read(Value value, T& out) {
        using Common::DateTime;
        using Common::Data::Vec3;
        if constexpr (std::is_same_v<T, bool>) {
            if (value.type() != Kind::BOOL)
                Fail("expected true or false", value);
            out = value.get_bool().value_unsafe();
        } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint16_t>) {
            out = ReadInteger<T>(value);
        } else if constexpr (std::is_same_v<T, double>) {
            if (value.get_double().get(out) != simdjson::SUCCESS)
                Fail("expected a number", value);
        } else if constexpr (std::is_same_v<T, float>) {
            out = ReadFloat(value);
        } else if constexpr (Common::NamedEnum<T>) {
            out = ReadEnum<T>(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (value.is_null()) {
                out.clear();
                return;
            }
            if (value.type() != Kind::STRING)
                Fail("expected a text", value);
            out.assign(TextOf(value));
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            if (value.is_null()) {
                out.reset();
                return;
            }
            if (value.type() != Kind::STRING)
                Fail("expected a text", value);
            out.emplace(TextOf(value));
        } else if constexpr (std::is_same_v<T, Vec3>) {
            ReadVec3(value, out);
        } else if constexpr (std::is_same_v<T, DateTime>) {
            if (value.type() != Kind::STRING)
                Fail("expected an ISO 8601 date-time text", value);
            auto parsed = DateTime::Parse(TextOf(value));
            if (!parsed)
                Fail("not an ISO 8601 date-time: \"" + std::string(TextOf(value)) + "\"");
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

    // Reads the members of an entry from a JSON object, in the document's order.
    template <Entry T>
    void ReadEntry(Value value, T& out) {
        if (value.type() != Kind::OBJECT)
            Fail("expected an object", value);
        constexpr auto members = std::make_index_sequence<std::tuple_size_v<decltype(T::Members())>>{};
        for (const auto field : ObjectOf(value))
            if (!ReadExactly(field.key, field.value, out, members))
                ReadIgnoringCase(field.key, field.value, out, members);
    }

private:
    // The member names and list positions down to the value being read, for errors. A fixed array: the
    // path changes on every value read, and the parse bounds its length by the depth limit.
    struct PathPart {
        std::string_view Name;  // a member; else a list position
        std::size_t Index = 0;
        bool IsIndex = false;
    };
    std::array<PathPart, Platform::Json::MaxDepth> path_{};
    std::size_t depth_ = 0;

    struct PathScope {
        Reader& reader;
        PathScope(Reader& r, std::string_view name) : reader(r) { reader.path_[reader.depth_++] = {name}; }
        PathScope(Reader& r, std::size_t index) : reader(r) {
            reader.path_[reader.depth_++] = {{}, index, true};
        }
        ~PathScope() { --reader.depth_; }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;
    };

    std::string Path() const {
        std::string text;
        for (std::size_t i = 0; i < depth_; ++i) {
            const PathPart& part = path_[i];
            if (!part.IsIndex) {
                if (!text.empty())
                    text += '.';
                text += part.Name;
            } else {
                text += '[';
                text += std::to_string(part.Index);
                text += ']';
            }
        }
        return text.empty() ? std::string("(document)") : text;
    }

    // Failing is rare and long: kept out of line, so that the inlined reading of entries stays small.
    [[noreturn, gnu::noinline, gnu::cold]] void Fail(const std::string& what) const {
        throw ReadError(Path() + ": " + what);
    }
    [[noreturn, gnu::noinline, gnu::cold]] void Fail(const std::string& what, Value got) const {
        throw ReadError(Path() + ": " + what + ", got " + TypeName(got));
    }

    // The member tables are constant, so each comparison below is with a name of known length: mostly
    // one length check, and a few word compares where the lengths agree.
    template <Entry T, std::size_t I>
    static constexpr auto kMember = std::get<I>(T::Members());

    template <Entry T, std::size_t... I>
    bool ReadExactly(std::string_view key, Value value, T& out, std::index_sequence<I...>) {
        return ((key == kMember<T, I>.Name && (ReadMember<T, I>(value, out), true)) || ...);
    }

    template <Entry T, std::size_t... I>
    [[gnu::noinline]] bool ReadIgnoringCase(std::string_view key, Value value, T& out,
                                            std::index_sequence<I...>) {
        return ((SameTextIgnoringCase(key, kMember<T, I>.Name) && (ReadMember<T, I>(value, out), true)) ||
                ...);
    }

    template <Entry T, std::size_t I>
    void ReadMember(Value value, T& out) {
        PathScope scope(*this, kMember<T, I>.Name);
        Read(value, out.*(kMember<T, I>.Pointer));
    }

    template <class T>
    T ReadInteger(Value value) {
        std::int64_t number = 0;
        switch (value.type()) {
            case Kind::INT64:
                number = value.get_int64().value_unsafe();
                break;
            case Kind::UINT64:
                // The tape holds only whole numbers above the 64-bit signed range as unsigned.
                Fail("number out of range", value);
            case Kind::DOUBLE: {
                // Whole numbers written with a fraction ("3.0") are accepted; anything else would be a guess.
                const double d = value.get_double().value_unsafe();
                if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                      d <= static_cast<double>(std::numeric_limits<T>::max())) ||
                    std::floor(d) != d)
                    Fail("expected a whole number of the member's range", value);
                return static_cast<T>(d);
            }
            default:
                Fail("expected a whole number", value);
        }
        if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max())
            Fail("number out of range", value);
        return static_cast<T>(number);
    }

    float ReadFloat(Value value) {
        double d = 0;
        if (value.get_double().get(d) != simdjson::SUCCESS)
            Fail("expected a number", value);
        // Beyond the float range the conversion is undefined; such a position is no position anyway.
        if (!(d >= -static_cast<double>(FLT_MAX) && d <= static_cast<double>(FLT_MAX)))
            Fail("number out of the single-precision range", value);
        return static_cast<float>(d);
    }

    void ReadVec3(Value value, Common::Data::Vec3& out) {
        if (value.type() != Kind::OBJECT)
            Fail("expected an object with X, Y and Z", value);
        for (const auto field : ObjectOf(value)) {
            float* target = nullptr;
            if (SameTextIgnoringCase(field.key, "X"))
                target = &out.X;
            else if (SameTextIgnoringCase(field.key, "Y"))
                target = &out.Y;
            else if (SameTextIgnoringCase(field.key, "Z"))
                target = &out.Z;
            if (target == nullptr)
                continue;
            PathScope scope(*this, field.key);
            *target = ReadFloat(field.value);
        }
    }

    static std::optional<std::int64_t> ParseDecimal(std::string_view text) {
        if (text.empty())
            return std::nullopt;
        const char* begin = text.data();
        const char* end = text.data() + text.size();
        if (*begin == '+') {
            ++begin;
            if (begin != end && *begin == '-')
                return std::nullopt;
        }
        std::int64_t number = 0;
        auto [ptr, ec] = std::from_chars(begin, end, number);
        if (ec != std::errc() || ptr != end || begin == end)
            return std::nullopt;
        return number;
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

    template <class E>
    E EnumFromText(std::string_view text) {
        // Documents mostly spell names as the enumeration does, so the exact pass, against names of
        // known length, usually ends it.
        using Names = Common::EnumNames<E>;
        E exact{};
        if (ExactEnum(text, exact, std::make_index_sequence<Names::Names.size()>{}))
            return exact;
        return EnumFromOtherText<E>(text);
    }

    template <class E>
    [[gnu::noinline]] E EnumFromOtherText(std::string_view text) {
        using Names = Common::EnumNames<E>;
        for (const auto& [number, name] : Names::Names)
            if (SameTextIgnoringCase(name, text))
                return static_cast<E>(number);
        auto number = ParseDecimal(text);
        using U = std::underlying_type_t<E>;
        if (number && *number >= std::numeric_limits<U>::min() && *number <= std::numeric_limits<U>::max())
            return static_cast<E>(static_cast<U>(*number));
        Fail("\"" + std::string(text) + "\" is not a value of the enumeration");
    }

    // A plain flag and an out value rather than std::optional: the optional's two narrow stores, read
    // back as one word, stalled the hottest loop of a read.
    template <class E, std::size_t... I>
    static bool ExactEnum(std::string_view text, E& out, std::index_sequence<I...>) {
        using Names = Common::EnumNames<E>;
        return ((text == std::get<I>(Names::Names).second &&
                 (out = static_cast<E>(std::get<I>(Names::Names).first), true)) ||
                ...);
    }

    template <class E>
    E ReadEnum(Value value) {
        if (value.type() == Kind::STRING)
            return EnumFromText<E>(TextOf(value));
        // Numbers the client does not name are kept as they are: the server may know more values.
        if (value.is_number())
            return static_cast<E>(ReadInteger<std::underlying_type_t<E>>(value));
        Fail("expected an enumeration name or number", value);
    }

    template <class E, class A>
    void ReadList(Value value, std::vector<E, A>& out) {
        out.clear();
        if (value.is_null())
            return;
        if (value.type() != Kind::ARRAY)
            Fail("expected a list", value);
        const auto list = ListOf(value);
        if constexpr (IsSharedPtr<E>::value) {
            ReadEntries(list, out);
        } else {
            out.reserve(CountOf(list));
            std::size_t index = 0;
            for (const Value element : list) {
                PathScope scope(*this, index++);
                E item{};
                Read(element, item);
                out.push_back(std::move(item));
            }
        }
    }

    // A list of shared entries is one block: each entry's pointer shares the block's count, so the list
    // costs one allocation instead of one per entry (a document has thousands), and an entry someone
    // still holds keeps its list's block. The reading of the entry type is inlined into this loop
    // (flatten): left to itself the compiler kept dozens of small calls per entry (simdjson's getters
    // among them), which took a third of the time of a read. Failing and the rarer spellings stay out of
    // line, which keeps the inlined code to some fifteen kilobytes per entry type.
    template <class R, class A>
    HL_FLATTEN void ReadEntries(simdjson::dom::array list, std::vector<std::shared_ptr<R>, A>& out) {
        using Mutable = std::remove_const_t<R>;
        const std::size_t count = CountOf(list);
        // Reserved once, so entries never move: their pointers stay valid as the block fills.
        auto block = std::make_shared<std::vector<Mutable>>();
        block->reserve(count);
        out.reserve(count);
        std::size_t index = 0;
        for (const Value element : list) {
            PathScope scope(*this, index++);
            if (element.is_null())
                Fail("a list entry is null");
            Mutable& entry = block->emplace_back();
            Read(element, entry);
            out.emplace_back(block, &entry);
        }
    }

    template <class M>
    void ReadMap(Value value, M& out) {
        using K = typename M::key_type;
        using V = typename M::mapped_type;
        out.clear();
        if (value.is_null())
            return;
        if (value.type() != Kind::OBJECT)
            Fail("expected an object of keys", value);
        const auto object = ObjectOf(value);
        if constexpr (requires { out.append_unordered(K{}, V{}); }) {
            // Put in order once at the end: keys may come in any order, however many there are.
            out.reserve(object.size());
            try {
                for (const auto field : object) {
                    PathScope scope(*this, field.key);
                    K key = ReadKey<K>(field.key);
                    V item{};
                    Read(field.value, item);
                    out.append_unordered(std::move(key), std::move(item));
                }
            } catch (...) {
                out.clear();  // never left out of order
                throw;
            }
            out.restore_order();
        } else {
            for (const auto field : object) {
                PathScope scope(*this, field.key);
                K key = ReadKey<K>(field.key);
                V item{};
                Read(field.value, item);
                // Keys mostly come in rising order, where the hint saves the search.
                out.insert_or_assign(out.end(), std::move(key), std::move(item));
            }
        }
    }

    template <class R>
    void ReadShared(Value value, std::shared_ptr<R>& out) {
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

// One parser per thread, kept from one document to the next with the copy of the text it reads: its
// buffers (about 15 bytes per byte of the largest text it has read, of which a text touches what it
// fills) cost about as much to set up again as a parse does. The depth limit is Platform::Json's, so
// every JSON text the client reads has the same bound.
class ThreadParser {
public:
    static ThreadParser& Get() {
        thread_local ThreadParser parser;
        return parser;
    }

    // The document's root, valid until the next Parse on this thread.
    Value Parse(std::string_view text) {
        if (parser_.max_depth() != kDepth) {
            if (const auto error = parser_.allocate(text.size(), kDepth); error != simdjson::SUCCESS)
                Refuse(error);
        }
        // The parser reads past the end of the text in blocks, so the text goes into a padded copy.
        if (text_.size() < text.size() + simdjson::SIMDJSON_PADDING)
            text_.assign(text.size() + simdjson::SIMDJSON_PADDING, '\0');
        std::copy(text.begin(), text.end(), text_.begin());
        std::fill_n(text_.begin() + static_cast<std::ptrdiff_t>(text.size()), simdjson::SIMDJSON_PADDING,
                    '\0');

        Value root;
        const auto error = parser_.parse(text_.data(), text.size(), false).get(root);
        if (error != simdjson::SUCCESS)
            Refuse(error, text);
        return root;
    }

private:
    static constexpr std::size_t kDepth = static_cast<std::size_t>(Platform::Json::MaxDepth);

    [[noreturn]] static void Refuse(simdjson::error_code error) {
        throw ReadError(std::string("configuration not read: ") + simdjson::error_message(error));
    }

    [[noreturn]] static void Refuse(simdjson::error_code error, std::string_view text) {
        if (error == simdjson::MEMALLOC)
            Refuse(error);
        // Only a text that fails comes here: the general reader says where it goes wrong, in the words
        // every other JSON fault of the client uses (line and column, or the depth limit).
        std::string reason;
        if (!Platform::Json::Parse(text, reason))
            throw ReadError("not valid JSON: " + reason);
        // Valid JSON all the same: a number beyond what the tape holds (a whole number past 64 bits, or
        // one beyond the double range).
        throw ReadError(std::string("not valid JSON: not JSON (") + simdjson::error_message(error) + ")");
    }

    simdjson::dom::parser parser_;
    std::string text_;
};

std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    return text.substr(0, mark.size()) == mark ? text.substr(mark.size()) : text;
}

}  // namespace

void ReadText(std::string_view text, Conf& out) {
    const Value root = ThreadParser::Get().Parse(WithoutByteOrderMark(text));
    Reader reader;
    reader.ReadEntry(root, out);
}

}  // namespace Backend::Gloamkin::Data::Config::Json
