#pragma once
// Low-level reader of the binary record format over a byte range. Every read is bounds-checked; a
// malformed body throws ProtoError with the reason.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "backend/net/ProtoWriter.h"

namespace Backend::Net {

// How many bytes the records decoded from one body may still take. A body of a few bytes per element
// can ask for a record of hundreds per element (a list of empty records), so the decoder charges an
// estimate of what it builds (list elements, string contents, records made on the heap, dictionary
// entries) against a limit that grows with the body, and fails the body once the limit is spent.
// Charges come before the allocation they stand for, so a hostile body never gets past the limit.
// One budget serves one body and every reader nested in it.
struct DecodeBudget {
    // A real record holds a few times its encoded size (a full player state about 3x); 32x leaves room
    // for records that are mostly defaults, and the constant for short bodies that make one record.
    static constexpr std::size_t PerByte = 32;
    static constexpr std::size_t Base = 64 * 1024;

    static constexpr std::size_t Most = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());

    static constexpr std::size_t For(std::size_t bodySize) {
        return bodySize > (Most - Base) / PerByte ? Most : Base + PerByte * bodySize;
    }

    explicit DecodeBudget(std::size_t limit)
        : Limit(limit < Most ? limit : Most), Left(static_cast<std::int64_t>(Limit)) {}

    std::size_t Limit;
    std::int64_t Left;
};

class ProtoReader {
public:
    // Hostile input cannot nest records deeper than this (each level is a stack frame of the decoder).
    static constexpr int MaxDepth = 64;

    // The budget must outlive the reader and every reader made from it.
    ProtoReader(std::span<const std::uint8_t> bytes, DecodeBudget& budget, int depth = 0)
        : p_(bytes.data()), end_(bytes.data() + bytes.size()), budget_(&budget), depth_(depth) {}

    bool AtEnd() const { return p_ == end_; }
    int Depth() const { return depth_; }
    DecodeBudget& Budget() const { return *budget_; }

    // Takes bytes from the budget before the decoder builds what they stand for; throws once it is spent.
    [[gnu::always_inline]] void Charge(std::size_t bytes) {
        budget_->Left -= static_cast<std::int64_t>(bytes);
        if (budget_->Left < 0) [[unlikely]]
            OverBudget(budget_->Limit);
    }

    [[gnu::always_inline]] std::uint64_t ReadVarint() {
        if (p_ != end_ && *p_ < 0x80) [[likely]]
            return *p_++;
        // Two bytes (up to 16383) cover the rest of nearly every count, amount and length.
        if (end_ - p_ >= 2 && p_[1] < 0x80) {
            const std::uint64_t v = (p_[0] & 0x7Fu) | (static_cast<std::uint64_t>(p_[1]) << 7);
            p_ += 2;
            return v;
        }
        return ReadVarintSlow();
    }
    std::uint32_t ReadFixed32() {
        Need(4, "fixed32");
        std::uint32_t v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, p_, 4);
        } else {
            for (int i = 0; i < 4; ++i)
                v |= static_cast<std::uint32_t>(p_[i]) << (8 * i);
        }
        p_ += 4;
        return v;
    }
    std::uint64_t ReadFixed64() {
        Need(8, "fixed64");
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(p_[i]) << (8 * i);
        p_ += 8;
        return v;
    }
    [[gnu::always_inline]] std::span<const std::uint8_t> ReadLengthDelimited() {
        const std::uint64_t length = ReadVarint();
        const auto left = static_cast<std::uint64_t>(end_ - p_);
        if (length > left) [[unlikely]]
            LengthPastEnd(length, left);
        std::span<const std::uint8_t> out(p_, static_cast<std::size_t>(length));
        p_ += length;
        return out;
    }
    // A reader for an embedded record, one level deeper.
    [[gnu::always_inline]] ProtoReader Embedded() {
        if (depth_ + 1 > MaxDepth) [[unlikely]]
            TooDeep();
        return ProtoReader(ReadLengthDelimited(), *budget_, depth_ + 1);
    }
    // Reads a field key: number and wire type.
    [[gnu::always_inline]] void ReadTag(std::uint32_t& number, std::uint32_t& wireType) {
        // Field numbers below 16 fit the key in one byte; nearly every key is one.
        if (p_ != end_ && *p_ < 0x80 && *p_ >= 8) [[likely]] {
            number = *p_ >> 3;
            wireType = *p_++ & 7;
            return;
        }
        ReadTagSlow(number, wireType);
    }
    void ReadTagSlow(std::uint32_t& number, std::uint32_t& wireType) {
        const std::uint64_t key = ReadVarint();
        if (key > 0xFFFFFFFFu)
            throw ProtoError("field key out of range");
        number = static_cast<std::uint32_t>(key >> 3);
        wireType = static_cast<std::uint32_t>(key & 7);
        if (number == 0)
            throw ProtoError("field number 0");
    }
    // Takes the next field's key when it is the one-byte `key`. Lists and dictionaries read the rest of
    // a run of elements through this, without going back to the record's dispatch for each.
    [[gnu::always_inline]] bool TakeKey(std::uint8_t key) {
        if (p_ != end_ && *p_ == key) {
            ++p_;
            return true;
        }
        return false;
    }
    // How many length-delimited elements a run holds from here: the one whose length comes next, then
    // every whole one that follows directly under the one-byte `key`. It only looks ahead, and stops
    // quietly before anything malformed, which the decoder then meets and reports as usual; so it is
    // never less than 1, and never counts an element that runs past the end.
    std::size_t CountRun(std::uint8_t key) const {
        const std::uint8_t* p = p_;
        std::size_t count = 0;
        for (;;) {
            std::uint64_t length = 0;
            if (p != end_ && *p < 0x80) [[likely]] {
                length = *p++;
            } else if (!PeekVarint(p, length)) {
                break;
            }
            if (length > static_cast<std::uint64_t>(end_ - p))
                break;
            p += length;
            ++count;
            if (p == end_ || *p != key)
                break;
            ++p;
        }
        return count != 0 ? count : 1;
    }
    void Skip(std::uint32_t wireType) {
        switch (static_cast<WireType>(wireType)) {
            case WireType::Varint:
                ReadVarint();
                return;
            case WireType::Fixed64:
                Need(8, "fixed64");
                p_ += 8;
                return;
            case WireType::LengthDelimited:
                ReadLengthDelimited();
                return;
            case WireType::Fixed32:
                Need(4, "fixed32");
                p_ += 4;
                return;
            default:
                throw ProtoError("unsupported wire type " + std::to_string(wireType));
        }
    }

private:
    [[noreturn]] static void OverBudget(std::size_t limit) {
        throw ProtoError("the decoded records would take more than " + std::to_string(limit) +
                         " bytes, the budget of this body");
    }
    [[noreturn]] static void LengthPastEnd(std::uint64_t length, std::uint64_t left) {
        throw ProtoError("length " + std::to_string(length) + " runs past the end of the body (" +
                         std::to_string(left) + " bytes left)");
    }
    [[noreturn]] static void TooDeep() {
        throw ProtoError("records nested deeper than " + std::to_string(MaxDepth));
    }
    void Need(std::size_t n, const char* what) {
        if (static_cast<std::size_t>(end_ - p_) < n)
            throw ProtoError(std::string("truncated ") + what);
    }
    // A varint at p, moving p past it; false, with p unspecified, when it is cut short or too long.
    bool PeekVarint(const std::uint8_t*& p, std::uint64_t& v) const {
        v = 0;
        for (int i = 0; i < 10 && p != end_; ++i) {
            const std::uint8_t b = *p++;
            v |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
            if (b < 0x80)
                return true;
        }
        return false;
    }
    std::uint64_t ReadVarintSlow() {
        std::uint64_t v = 0;
        for (int i = 0; i < 10; ++i) {
            if (p_ == end_)
                throw ProtoError("truncated varint");
            const std::uint8_t b = *p_++;
            v |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
            if (b < 0x80)
                return v;
        }
        throw ProtoError("varint longer than 10 bytes");
    }

    const std::uint8_t* p_;
    const std::uint8_t* end_;
    DecodeBudget* budget_;
    int depth_;
};

}  // namespace Backend::Net
