#pragma once
// Low-level reader of the binary record format over a byte range. Every read is bounds-checked; a
// malformed body throws ProtoError with the reason.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "backend/net/ProtoWriter.h"

namespace Backend::Net {

class ProtoReader {
public:
    // Hostile input cannot nest records deeper than this (each level is a stack frame of the decoder).
    static constexpr int MaxDepth = 64;

    explicit ProtoReader(std::span<const std::uint8_t> bytes, int depth = 0)
        : p_(bytes.data()), end_(bytes.data() + bytes.size()), depth_(depth) {}

    bool AtEnd() const { return p_ == end_; }
    int Depth() const { return depth_; }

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
        return ProtoReader(ReadLengthDelimited(), depth_ + 1);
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
    int depth_;
};

}  // namespace Backend::Net
