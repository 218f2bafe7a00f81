/*
 * Implements the date-time format, the error helpers shared by the codec templates, and the
 * serializer interface over type-erased records. Date-times travel as a count and a unit relative
 * to the Unix epoch, with a special unit for the two extreme values. Format errors are thrown as
 * ProtoError; the codec functions behind RecordType turn them into a false or null result with a
 * reason, which Proto logs.
 */
#include "backend/net/Proto.h"

#include <fmt/format.h>

#include "platform/engine/Log.h"

namespace Backend::Net {

namespace ProtoDetail {

namespace {

// Ticks in one unit. MinMax has no length and gives 0; DecodeDateTime deals with it before calling
// here.
constexpr std::int64_t UnitTicks(TimeUnit unit) {
    switch (unit) {
        case TimeUnit::Days:
            return DateTime::TicksPerDay;
        case TimeUnit::Hours:
            return DateTime::TicksPerHour;
        case TimeUnit::Minutes:
            return DateTime::TicksPerMinute;
        case TimeUnit::Seconds:
            return DateTime::TicksPerSecond;
        case TimeUnit::Milliseconds:
            return DateTime::TicksPerMillisecond;
        case TimeUnit::Ticks:
            return 1;
        case TimeUnit::MinMax:
            break;
    }
    return 0;
}

}  // namespace

// Writes the fields only; the caller has already opened the length-delimited field around them.
// The two extremes become count 1 or -1 with unit MinMax.
void EncodeDateTime(ProtoWriter& w, const DateTime& value) {
    std::int64_t count = 0;
    TimeUnit unit = TimeUnit::Days;
    if (value.Ticks == DateTime::MaxTicks) {
        count = 1;
        unit = TimeUnit::MinMax;
    } else if (value.Ticks == 0) {
        count = -1;
        unit = TimeUnit::MinMax;
    } else {
        // Checked before the subtraction below, which therefore cannot overflow.
        if (value.Ticks < 0 || value.Ticks > DateTime::MaxTicks)
            throw ProtoError(fmt::format("date-time ticks {} out of range", value.Ticks));
        // The coarsest unit that divides the time since the epoch. Each unit is a whole number of the
        // next finer one, so the finer units are tried first and each step divides by a constant.
        const std::int64_t delta = value.Ticks - DateTime::UnixEpochTicks;
        // Example: 90 minutes after the epoch is 5400 whole seconds, a multiple of 60, so seconds
        // are passed over; 90 is not a multiple of 60, so it is sent as count 90 in Minutes. Times
        // before the epoch work alike, with negative remainders and counts.
        if (delta % DateTime::TicksPerMillisecond != 0) {
            unit = TimeUnit::Ticks;
            count = delta;
        } else if (delta % DateTime::TicksPerSecond != 0) {
            unit = TimeUnit::Milliseconds;
            count = delta / DateTime::TicksPerMillisecond;
        } else if (const std::int64_t seconds = delta / DateTime::TicksPerSecond; seconds % 60 != 0) {
            unit = TimeUnit::Seconds;
            count = seconds;
        } else if (const std::int64_t minutes = seconds / 60; minutes % 60 != 0) {
            unit = TimeUnit::Minutes;
            count = minutes;
        } else if (const std::int64_t hours = minutes / 60; hours % 24 != 0) {
            unit = TimeUnit::Hours;
            count = hours;
        } else {
            unit = TimeUnit::Days;
            count = hours / 24;
        }
    }
    // Zero count and Days are the decoder's defaults, so both are left out; the epoch itself
    // becomes an empty body.
    if (count != 0) {
        w.WriteTag(1, WireType::Varint);
        // Zig-zag keeps small negative counts short: -1 travels as 1, and 1 as 2.
        w.WriteVarint(ZigZag(count));
    }
    if (unit != TimeUnit::Days) {
        w.WriteTag(2, WireType::Varint);
        w.WriteVarint(static_cast<std::uint32_t>(unit));
    }
}

// Accepts the fields in either order; a repeated field overwrites the earlier value, and an absent
// one keeps its default of zero.
DateTime DecodeDateTime(ProtoReader& r) {
    std::int64_t count = 0;
    std::uint64_t unit = 0;
    while (!r.AtEnd()) {
        std::uint32_t number = 0, wireType = 0;
        r.ReadTag(number, wireType);
        if (number == 1) {
            Expect(wireType, WireType::Varint, 1, "date-time count");
            count = UnZigZag(r.ReadVarint());
        } else if (number == 2) {
            Expect(wireType, WireType::Varint, 2, "date-time unit");
            // Kept at 64 bits, so an oversized number reaches the checks below instead of being
            // cut down to a valid unit.
            unit = r.ReadVarint();
        } else {
            r.Skip(wireType);
        }
    }
    // Tested ahead of the general unit check, which would reject 15 as greater than Ticks (5).
    if (unit == static_cast<std::uint64_t>(TimeUnit::MinMax)) {
        if (count == 1)
            return DateTime::MaxValue();
        if (count == -1)
            return DateTime::MinValue();
        throw ProtoError(fmt::format("date-time count {} with unit 15", count));
    }
    if (unit > static_cast<std::uint64_t>(TimeUnit::Ticks))
        throw ProtoError(fmt::format("date-time unit {} unknown", unit));
    std::int64_t delta = 0;
    std::int64_t ticks = 0;
    // The count can be any 64-bit number from the wire. A count of 2^62 days, for instance,
    // overflows the multiplication and fails here instead of wrapping to a plausible date.
    if (__builtin_mul_overflow(count, UnitTicks(static_cast<TimeUnit>(unit)), &delta) ||
        __builtin_add_overflow(delta, DateTime::UnixEpochTicks, &ticks))
        throw ProtoError(fmt::format("date-time count {} in unit {} overflows", count, unit));
    // Fitting in 64 bits is not enough: the result must also lie in the range EncodeDateTime
    // accepts.
    if (ticks < 0 || ticks > DateTime::MaxTicks)
        throw ProtoError(fmt::format("date-time count {} in unit {} out of range", count, unit));
    return DateTime{ticks};
}

void WireTypeMismatch(std::uint32_t number, std::string_view name, std::uint32_t got, WireType expected) {
    throw ProtoError(fmt::format("field {} ({}) has wire type {}, expected {}", number, name, got,
                                 static_cast<std::uint32_t>(expected)));
}

// A null member is simply omitted, but a null list element fails the whole record, since leaving
// it out would shorten the list and shift later elements.
void NullListElement(std::string_view name) {
    throw ProtoError(fmt::format("list {} holds a null record", name));
}

void TooDeep() {
    throw ProtoError(fmt::format("records nested deeper than {}", ProtoReader::MaxDepth));
}

void LogSerializeFailure(std::string_view fullName, std::string_view error) {
    Platform::Log::Info("[Proto] failed to serialize: {}", fullName);
    Platform::Log::Info("[Proto] Error: {}", error);
}

void LogDeserializeFailure(std::string_view error) {
    Platform::Log::Info("[Proto] Error: {}", error);
}

}  // namespace ProtoDetail

bool Proto::Serialize(const Common::Data::IMessage& record, const RecordType& type, std::string_view fullName,
                      std::vector<std::uint8_t>& out) {
    const std::size_t start = out.size();
    std::string error;
    if (!type.Encode(record, out, error)) {
        // out may already hold the caller's bytes, such as the message number of a frame, so only
        // what Encode appended is cut off.
        out.resize(start);
        ProtoDetail::LogSerializeFailure(fullName, error);
        return false;
    }
    return true;
}

std::shared_ptr<Common::Data::IMessage> Proto::Deserialize(const RecordType& type,
                                                           std::span<const std::uint8_t> body) {
    std::string error;
    auto record = type.Decode(body, error);
    // Null is the only sign of failure; an empty body decodes to a freshly constructed record.
    if (!record)
        ProtoDetail::LogDeserializeFailure(error);
    return record;
}

}  // namespace Backend::Net
