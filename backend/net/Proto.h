#pragma once
// The record codec: the binary record format, derived at compile time from each record's field table
// (backend/common/Wire.h). Encoding walks the table in field order; decoding reads fields as they come
// and dispatches on the field number, reading the elements of a list or dictionary that follow one
// another as one run (BeginRun). Unknown fields are skipped; anything malformed fails the record, and so
// does a body whose records would take more than its decode budget (DecodeBudget in ProtoReader.h).
#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "backend/common/DateTime.h"
#include "backend/common/IMessage.h"
#include "backend/common/MemberKinds.h"
#include "backend/common/Wire.h"
#include "backend/net/IMessageSerializer.h"
#include "backend/net/ProtoReader.h"
#include "backend/net/ProtoWriter.h"

namespace Backend::Net {

namespace ProtoDetail {

namespace Wire = Common::Wire;
using Common::DateTime;

using Wire::IsMap;
using Wire::IsOptional;
using Wire::IsSharedPtr;
using Wire::IsVector;

// Numbers that travel as varints.
template <class T>
concept VarintScalar = std::is_integral_v<T> || std::is_enum_v<T>;
// A dictionary from number to number (the stat dictionaries).
template <class T>
concept NumberMap =
    IsMap<T>::value && VarintScalar<typename T::key_type> && VarintScalar<typename T::mapped_type>;
// Elements that a list may also receive packed (a standard encoder may pack them; we never do).
template <class T>
concept PackableScalar = VarintScalar<T> || std::is_same_v<T, float> || std::is_same_v<T, double>;
// A list whose elements are length-delimited: records, strings, date-times.
template <class T>
concept DelimitedList = IsVector<T>::value && !PackableScalar<typename T::value_type>;

template <class R>
inline constexpr auto FieldsOf = R::Fields();

template <class R>
consteval bool FieldsAscending() {
    bool ok = true;
    std::uint32_t previous = 0;
    std::apply(
        [&](const auto&... f) {
            ((ok = ok && f.Number > previous && f.Number < (1u << 29), previous = f.Number), ...);
        },
        R::Fields());
    return ok;
}

// ---- date-time shape: field 1 count (zig-zag), field 2 unit ----

enum class TimeUnit : std::uint32_t {
    Days = 0,
    Hours = 1,
    Minutes = 2,
    Seconds = 3,
    Milliseconds = 4,
    Ticks = 5,
    MinMax = 15
};

constexpr std::uint64_t ZigZag(std::int64_t n) {
    return (static_cast<std::uint64_t>(n) << 1) ^ static_cast<std::uint64_t>(n >> 63);
}
constexpr std::int64_t UnZigZag(std::uint64_t n) {
    return static_cast<std::int64_t>((n >> 1) ^ (~(n & 1) + 1));
}

void EncodeDateTime(ProtoWriter& w, const DateTime& value);
DateTime DecodeDateTime(ProtoReader& r);

[[noreturn]] void WireTypeMismatch(std::uint32_t number, std::string_view name, std::uint32_t got,
                                   WireType expected);
[[noreturn]] void NullListElement(std::string_view name);
[[noreturn]] void TooDeep();

// ---- encoding ----

template <class R>
void EncodeRecord(ProtoWriter& w, const R& record, int depth);

template <class R>
void EncodeEmbedded(ProtoWriter& w, std::uint32_t number, const R& record, int depth) {
    if (depth >= ProtoReader::MaxDepth)
        TooDeep();
    w.WriteTag(number, WireType::LengthDelimited);
    const std::size_t at = w.BeginEmbedded();
    EncodeRecord(w, record, depth + 1);
    w.EndEmbedded(at);
}

// The varint a number travels as. Negative numbers are sign-extended to 64 bits (ten bytes), as every
// decoder expects.
template <VarintScalar M>
[[gnu::always_inline]] inline std::uint64_t VarintOf(M v) {
    if constexpr (std::is_same_v<M, bool>) {
        return v ? 1 : 0;
    } else if constexpr (std::is_enum_v<M>) {
        return VarintOf(static_cast<std::underlying_type_t<M>>(v));
    } else if constexpr (std::is_signed_v<M>) {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
    } else {
        return static_cast<std::uint64_t>(v);
    }
}

// Writes one value unconditionally (list elements, present optionals, and members that are not zero).
// Inline everywhere: for numbers and strings it is a bounds check and a few stores.
template <class M>
[[gnu::always_inline]] inline void EncodeValue(ProtoWriter& w, std::uint32_t number, const M& v,
                                               std::string_view name, int depth) {
    if constexpr (VarintScalar<M>) {
        w.WriteTagVarint(number, VarintOf(v));
    } else if constexpr (std::is_same_v<M, float>) {
        w.WriteTagFixed32(number, std::bit_cast<std::uint32_t>(v));
    } else if constexpr (std::is_same_v<M, double>) {
        w.WriteTag(number, WireType::Fixed64);
        w.WriteFixed64(std::bit_cast<std::uint64_t>(v));
    } else if constexpr (std::is_same_v<M, std::string>) {
        w.WriteTag(number, WireType::LengthDelimited);
        w.WriteBytes(v);
    } else if constexpr (std::is_same_v<M, DateTime>) {
        w.WriteTag(number, WireType::LengthDelimited);
        const std::size_t at = w.BeginEmbedded();
        EncodeDateTime(w, v);
        w.EndEmbedded(at);
    } else if constexpr (IsSharedPtr<M>::value) {
        if (!v)
            NullListElement(name);
        EncodeEmbedded(w, number, *v, depth);
    } else if constexpr (Wire::Record<M>) {
        EncodeEmbedded(w, number, v, depth);
    } else {
        static_assert(sizeof(M) == 0, "member kind not supported by the record codec");
    }
}

// Writes one member by the omission rules: zero, false, absent and empty are left out. Inline into the
// record's encoder, which then reads as a list of checks and stores.
template <class M>
[[gnu::always_inline]] inline void EncodeMember(ProtoWriter& w, std::uint32_t number, const M& v,
                                                std::string_view name, int depth) {
    if constexpr (IsOptional<M>::value) {
        if (v)
            EncodeValue(w, number, *v, name, depth);
    } else if constexpr (IsSharedPtr<M>::value) {
        if (v)
            EncodeEmbedded(w, number, *v, depth);
    } else if constexpr (IsVector<M>::value) {
        for (const auto& e : v)
            EncodeValue(w, number, static_cast<const typename M::value_type&>(e), name, depth);
    } else if constexpr (NumberMap<M>) {
        if (depth >= ProtoReader::MaxDepth)
            TooDeep();
        // Number to number (the stat dictionaries): an entry takes at most its key, one byte of length
        // (a key and a value field are 22 bytes at most) and the two fields, so the whole dictionary is
        // written through one claim, each entry's length filled in behind it.
        constexpr std::size_t entryMost = 5 + 1 + 2 * (1 + 10);
        const std::uint64_t entryKey =
            (static_cast<std::uint64_t>(number) << 3) | static_cast<std::uint32_t>(WireType::LengthDelimited);
        std::uint8_t* p = w.Claim(entryMost * v.size());
        for (const auto& [key, value] : v) {
            const std::uint64_t k = VarintOf(key), x = VarintOf(value);
            p = ProtoWriter::PutVarint(p, entryKey);
            std::uint8_t* length = p++;
            if (k != 0) {
                *p++ = 1 << 3 | static_cast<std::uint8_t>(WireType::Varint);
                p = ProtoWriter::PutVarint(p, k);
            }
            if (x != 0) {
                *p++ = 2 << 3 | static_cast<std::uint8_t>(WireType::Varint);
                p = ProtoWriter::PutVarint(p, x);
            }
            *length = static_cast<std::uint8_t>(p - length - 1);
        }
        w.Commit(p);
    } else if constexpr (IsMap<M>::value) {
        if (depth >= ProtoReader::MaxDepth)
            TooDeep();
        for (const auto& [key, value] : v) {
            w.WriteTag(number, WireType::LengthDelimited);
            const std::size_t at = w.BeginEmbedded();
            EncodeMember(w, 1, key, name, depth + 1);
            EncodeMember(w, 2, value, name, depth + 1);
            w.EndEmbedded(at);
        }
    } else if constexpr (std::is_same_v<M, float> || std::is_same_v<M, double>) {
        // A value equal to zero is left out, and -0 compares equal to zero: the server reads both as 0.
        // NaN compares unequal to everything, so it is written.
        if (v != M{})
            EncodeValue(w, number, v, name, depth);
    } else if constexpr (VarintScalar<M>) {
        if (v != M{})
            EncodeValue(w, number, v, name, depth);
    } else if constexpr (std::is_same_v<M, std::string>) {
        if (!v.empty())
            EncodeValue(w, number, v, name, depth);
    } else {
        // Date-times and records held by value are always written.
        EncodeValue(w, number, v, name, depth);
    }
}

template <class R>
void EncodeRecord(ProtoWriter& w, const R& record, int depth) {
    static_assert(FieldsAscending<R>(), "field table must list field numbers 1..2^29-1 in ascending order");
    std::apply(
        [&](const auto&... f) { (EncodeMember(w, f.Number, record.*(f.Pointer), f.Name, depth), ...); },
        FieldsOf<R>);
}

// ---- decoding ----

template <class R>
void DecodeRecord(ProtoReader& r, R& record);

// What the decoder charges to the body's budget (ProtoReader.h) for a record it makes on the heap and
// for one dictionary entry: the object and what the allocator keeps beside it. Estimates, kept to a few
// compile-time sizes so that charging costs a subtraction.
template <class T>
inline constexpr bool IsStdMap = false;
template <class K, class V, class C, class A>
inline constexpr bool IsStdMap<std::map<K, V, C, A>> = true;  // a tree node per entry

template <class R>
inline constexpr std::size_t HeapRecordCost = sizeof(R) + 2 * sizeof(void*);  // make_shared's counts
template <class M>
inline constexpr std::size_t EntryCost = sizeof(typename M::value_type) +
                                         (IsStdMap<M> ? 4 * sizeof(void*) : 0);

inline void Expect(std::uint32_t wireType, WireType expected, std::uint32_t number, std::string_view name) {
    if (wireType != static_cast<std::uint32_t>(expected))
        WireTypeMismatch(number, name, wireType, expected);
}

template <class M>
M FromVarint(std::uint64_t raw) {
    if constexpr (std::is_same_v<M, bool>) {
        return raw != 0;
    } else if constexpr (std::is_enum_v<M>) {
        // A number the enumeration does not name is kept as it is (the server may know more members).
        using U = std::underlying_type_t<M>;
        if constexpr (std::is_signed_v<U>)
            return static_cast<M>(static_cast<U>(static_cast<std::int32_t>(static_cast<std::uint32_t>(raw))));
        else
            return static_cast<M>(static_cast<U>(raw));
    } else {
        // Wider values keep their low bits, as for any 32-bit field.
        return static_cast<M>(raw);
    }
}

// Inline everywhere: for numbers it is a compare and a read, and the callers are few per record.
template <class M>
[[gnu::always_inline]] inline void DecodeValue(ProtoReader& r, std::uint32_t wireType, M& v,
                                               std::uint32_t number, std::string_view name) {
    if constexpr (VarintScalar<M>) {
        Expect(wireType, WireType::Varint, number, name);
        v = FromVarint<M>(r.ReadVarint());
    } else if constexpr (std::is_same_v<M, float>) {
        Expect(wireType, WireType::Fixed32, number, name);
        v = std::bit_cast<float>(r.ReadFixed32());
    } else if constexpr (std::is_same_v<M, double>) {
        Expect(wireType, WireType::Fixed64, number, name);
        v = std::bit_cast<double>(r.ReadFixed64());
    } else if constexpr (std::is_same_v<M, std::string>) {
        Expect(wireType, WireType::LengthDelimited, number, name);
        const auto bytes = r.ReadLengthDelimited();
        r.Charge(bytes.size());
        v.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    } else if constexpr (std::is_same_v<M, DateTime>) {
        Expect(wireType, WireType::LengthDelimited, number, name);
        ProtoReader sub = r.Embedded();
        v = DecodeDateTime(sub);
    } else if constexpr (IsSharedPtr<M>::value) {
        using R = typename M::element_type;
        Expect(wireType, WireType::LengthDelimited, number, name);
        ProtoReader sub = r.Embedded();
        r.Charge(HeapRecordCost<R>);
        auto record = std::make_shared<R>();
        DecodeRecord(sub, *record);
        v = std::move(record);
    } else if constexpr (Wire::Record<M>) {
        Expect(wireType, WireType::LengthDelimited, number, name);
        ProtoReader sub = r.Embedded();
        M record{};
        DecodeRecord(sub, record);
        v = std::move(record);
    } else {
        static_assert(sizeof(M) == 0, "member kind not supported by the record codec");
    }
}

// The one-byte key of a length-delimited field, or 0 when its number needs a longer key.
constexpr std::uint8_t RunKey(std::uint32_t number) {
    return number < 16 ? static_cast<std::uint8_t>(number << 3 |
                                                   static_cast<std::uint32_t>(WireType::LengthDelimited))
                       : 0;
}

// The elements of a list of records or strings, and the entries of a dictionary, arrive as runs under
// one key: an encoder writes them one after another. A run is counted before it is read, so that the
// budget is charged and the container grown once for all of it, and each next element's key is taken
// directly instead of going back to the record's dispatch. A key longer than a byte makes runs of one.
// Returns the run's length; the caller reads that many elements, taking `key` between them.
template <class C>
[[gnu::always_inline]] inline std::size_t BeginRun(ProtoReader& r, std::uint32_t wireType, C& c,
                                                   std::uint32_t number, std::string_view name,
                                                   std::size_t elementCost) {
    Expect(wireType, WireType::LengthDelimited, number, name);
    const std::uint8_t key = RunKey(number);
    const std::size_t count = key != 0 ? r.CountRun(key) : 1;
    r.Charge(count * elementCost);
    if constexpr (requires {
                      c.reserve(count);
                      c.capacity();
                  }) {
        // At least doubling, so that a list whose runs come apart (other fields between its elements)
        // still grows geometrically.
        const std::size_t want = c.size() + count;
        if (want > c.capacity())
            c.reserve(std::max(want, 2 * c.capacity()));
    }
    return count;
}

template <class M>
void DecodeMember(ProtoReader& r, std::uint32_t wireType, M& v, std::uint32_t number, std::string_view name) {
    if constexpr (std::is_same_v<M, std::optional<std::string>>) {
        // Straight into the member: no string made and moved.
        Expect(wireType, WireType::LengthDelimited, number, name);
        const auto bytes = r.ReadLengthDelimited();
        r.Charge(bytes.size());
        const char* text = reinterpret_cast<const char*>(bytes.data());
        if (v)
            v->assign(text, bytes.size());
        else
            v.emplace(text, bytes.size());
    } else if constexpr (IsOptional<M>::value) {
        typename M::value_type value{};
        DecodeValue(r, wireType, value, number, name);
        v = std::move(value);
    } else if constexpr (DelimitedList<M>) {
        using E = typename M::value_type;
        const std::uint8_t key = RunKey(number);
        for (std::size_t left = BeginRun(r, wireType, v, number, name, sizeof(E));;) {
            E e{};
            DecodeValue(r, wireType, e, number, name);
            v.push_back(std::move(e));
            if (--left == 0 || !r.TakeKey(key))
                return;
        }
    } else if constexpr (IsVector<M>::value) {
        using E = typename M::value_type;
        // Numbers one field each, as we write them, or packed, as a standard encoder may.
        if (wireType == static_cast<std::uint32_t>(WireType::LengthDelimited)) {
            ProtoReader packed(r.ReadLengthDelimited(), r.Budget(), r.Depth());
            constexpr auto elementType = std::is_same_v<E, float>    ? WireType::Fixed32
                                         : std::is_same_v<E, double> ? WireType::Fixed64
                                                                     : WireType::Varint;
            while (!packed.AtEnd()) {
                packed.Charge(sizeof(E));
                E e{};
                DecodeValue(packed, static_cast<std::uint32_t>(elementType), e, number, name);
                v.push_back(e);
            }
            return;
        }
        r.Charge(sizeof(E));
        E e{};
        DecodeValue(r, wireType, e, number, name);
        // Lists of numbers are short (a team's slots, claimed tiers): room for a few saves the first
        // regrowths.
        if (v.capacity() == 0)
            v.reserve(4);
        v.push_back(std::move(e));
    } else if constexpr (IsMap<M>::value) {
        const std::uint8_t runKey = RunKey(number);
        for (std::size_t left = BeginRun(r, wireType, v, number, name, EntryCost<M>);;) {
            ProtoReader entry = r.Embedded();
            typename M::key_type key{};
            typename M::mapped_type value{};
            while (!entry.AtEnd()) {
                std::uint32_t n = 0, t = 0;
                entry.ReadTag(n, t);
                if (n == 1)
                    DecodeValue(entry, t, key, number, name);
                else if (n == 2)
                    DecodeValue(entry, t, value, number, name);
                else
                    entry.Skip(t);
            }
            // Entries come in key order, so the end is the right hint nearly always.
            v.insert_or_assign(v.end(), std::move(key), std::move(value));
            if (--left == 0 || !r.TakeKey(runKey))
                return;
        }
    } else {
        DecodeValue(r, wireType, v, number, name);
    }
}

template <class R>
void DecodeRecord(ProtoReader& r, R& record) {
    static_assert(FieldsAscending<R>(), "field table must list field numbers 1..2^29-1 in ascending order");
    while (!r.AtEnd()) {
        std::uint32_t number = 0, wireType = 0;
        r.ReadTag(number, wireType);
        const bool known = std::apply(
            [&](const auto&... f) {
                return ((f.Number == number
                             ? (DecodeMember(r, wireType, record.*(f.Pointer), number, f.Name), true)
                             : false) ||
                        ...);
            },
            FieldsOf<R>);
        if (!known)
            r.Skip(wireType);
    }
}

void LogSerializeFailure(std::string_view fullName, std::string_view error);
void LogDeserializeFailure(std::string_view error);

template <class T>
constexpr std::string_view DefaultName() {
    if constexpr (requires { T::FullName; })
        return T::FullName;
    else
        return "unknown";
}

}  // namespace ProtoDetail

class Proto final : public IMessageSerializer {
public:
    // Appends the body of record to out without logging; false with a reason on failure (out then holds
    // a partial body).
    template <Common::Wire::Record T>
    static bool EncodeTo(const T& record, std::vector<std::uint8_t>& out, std::string& error) {
        try {
            ProtoWriter w(out);
            try {
                ProtoDetail::EncodeRecord(w, record, 0);
            } catch (...) {
                w.Finish();
                throw;
            }
            w.Finish();
            return true;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }
    // Fills record from body without logging; false with a reason on failure (record then partly filled).
    // What the decoded records may take is bounded by the body's budget (DecodeBudget::For), or by
    // budget when given.
    template <Common::Wire::Record T>
    static bool DecodeInto(std::span<const std::uint8_t> body, T& record, std::string& error) {
        return DecodeInto(body, record, error, DecodeBudget::For(body.size()));
    }
    template <Common::Wire::Record T>
    static bool DecodeInto(std::span<const std::uint8_t> body, T& record, std::string& error,
                           std::size_t budget) {
        try {
            DecodeBudget left(budget);
            ProtoReader r(body, left);
            ProtoDetail::DecodeRecord(r, record);
            return true;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }

    // The body of record, or nothing (logged under fullName, the class as the caller names it).
    template <Common::Wire::Record T>
    static std::optional<std::vector<std::uint8_t>> Serialize(
        const T& record, std::string_view fullName = ProtoDetail::DefaultName<T>()) {
        std::vector<std::uint8_t> out;
        std::string error;
        if (!EncodeTo(record, out, error)) {
            ProtoDetail::LogSerializeFailure(fullName, error);
            return std::nullopt;
        }
        return out;
    }
    // No record gives nothing.
    template <Common::Wire::Record T>
    static std::optional<std::vector<std::uint8_t>> Serialize(
        const std::shared_ptr<T>& record, std::string_view fullName = ProtoDetail::DefaultName<T>()) {
        if (!record)
            return std::nullopt;
        return Serialize(*record, fullName);
    }

    // A new record filled from body, or null (logged). An empty body gives a freshly constructed record.
    template <Common::Wire::Record T>
    static std::shared_ptr<T> Deserialize(std::span<const std::uint8_t> body) {
        auto record = std::make_shared<T>();
        std::string error;
        if (!DecodeInto(body, *record, error)) {
            ProtoDetail::LogDeserializeFailure(error);
            return nullptr;
        }
        return record;
    }

    bool Serialize(const Common::Data::IMessage& record, const RecordType& type, std::string_view fullName,
                   std::vector<std::uint8_t>& out) override;
    std::shared_ptr<Common::Data::IMessage> Deserialize(const RecordType& type,
                                                        std::span<const std::uint8_t> body) override;
};

namespace ProtoDetail {

template <class T>
bool EncodeErased(const Common::Data::IMessage& record, std::vector<std::uint8_t>& out, std::string& error) {
    const auto* typed = dynamic_cast<const T*>(&record);
    if (!typed) {
        error = std::string("record is not a ") + std::string(DefaultName<T>());
        return false;
    }
    return Proto::EncodeTo(*typed, out, error);
}

template <class T>
std::shared_ptr<Common::Data::IMessage> DecodeErased(std::span<const std::uint8_t> body, std::string& error) {
    auto record = std::make_shared<T>();
    if (!Proto::DecodeInto(body, *record, error))
        return nullptr;
    return record;
}

}  // namespace ProtoDetail

// The class T as a value, for code that holds records through the IMessage contract.
template <class T>
requires Common::Wire::Message<T> && std::derived_from<T, Common::Data::IMessage> &&
    std::default_initializable<T>
const RecordType& RecordTypeOf() {
    static const RecordType type{T{}.MessageType(), T::FullName, &typeid(T), &ProtoDetail::EncodeErased<T>,
                                 &ProtoDetail::DecodeErased<T>};
    return type;
}

}  // namespace Backend::Net
