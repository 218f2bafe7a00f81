#pragma once
// Low-level writer of the binary record format into a growable byte buffer. Writes go through a raw
// pointer into spare capacity, so a field costs a bounds check and a few stores.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Backend::Net {

// Why a record could not be encoded or decoded; caught at the serializer's boundary.
class ProtoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class WireType : std::uint32_t {
    Varint = 0,
    Fixed64 = 1,
    LengthDelimited = 2,
    StartGroup = 3,
    EndGroup = 4,
    Fixed32 = 5
};

// Bytes of the varint of v: seven bits a byte, at least one.
constexpr std::size_t VarintSize(std::uint64_t v) {
    return (static_cast<std::size_t>(std::bit_width(v | 1)) + 6) / 7;
}

class ProtoWriter {
public:
    // Appends to out; Finish() trims out to what was written.
    explicit ProtoWriter(std::vector<std::uint8_t>& out, std::size_t reserve = 128) : out_(out) {
        const std::size_t start = out.size();
        if (out_.capacity() < start + reserve)
            out_.reserve(start + reserve);
        out_.resize(out_.capacity());
        Rebase(start);
    }
    ProtoWriter(const ProtoWriter&) = delete;
    ProtoWriter& operator=(const ProtoWriter&) = delete;

    void Finish() { out_.resize(Size()); }
    std::size_t Size() const { return static_cast<std::size_t>(cur_ - begin_); }

    // The hot writers keep the position in a local and store it once: byte stores may alias any member,
    // so a member pointer would be reloaded after every byte.
    [[gnu::always_inline]] void WriteVarint(std::uint64_t v) {
        std::uint8_t* p = Reserve(10);
        cur_ = PutVarint(p, v);
    }
    [[gnu::always_inline]] void WriteTag(std::uint32_t number, WireType type) {
        WriteVarint((static_cast<std::uint64_t>(number) << 3) | static_cast<std::uint32_t>(type));
    }
    // A varint field: key and value in one bounds check.
    [[gnu::always_inline]] void WriteTagVarint(std::uint32_t number, std::uint64_t v) {
        std::uint8_t* p = Reserve(20);
        p = PutVarint(p, static_cast<std::uint64_t>(number) << 3);
        cur_ = PutVarint(p, v);
    }
    // The key and length of a length-delimited field whose `length` bytes the caller writes next.
    [[gnu::always_inline]] void WriteTagLength(std::uint32_t number, std::uint64_t length) {
        std::uint8_t* p = Reserve(20);
        p = PutVarint(p, (static_cast<std::uint64_t>(number) << 3) |
                             static_cast<std::uint32_t>(WireType::LengthDelimited));
        cur_ = PutVarint(p, length);
    }
    [[gnu::always_inline]] void WriteTagFixed32(std::uint32_t number, std::uint32_t v) {
        std::uint8_t* p = Reserve(14);
        p = PutVarint(
            p, (static_cast<std::uint64_t>(number) << 3) | static_cast<std::uint32_t>(WireType::Fixed32));
        cur_ = PutFixed32(p, v);
    }
    void WriteFixed32(std::uint32_t v) {
        std::uint8_t* p = Reserve(4);
        cur_ = PutFixed32(p, v);
    }
    void WriteFixed64(std::uint64_t v) {
        std::uint8_t* p = Reserve(8);
        for (int i = 0; i < 8; ++i)
            p[i] = static_cast<std::uint8_t>(v >> (8 * i));
        cur_ = p + 8;
    }
    void WriteBytes(std::string_view bytes) {
        std::uint8_t* p = Reserve(10 + bytes.size());
        p = PutVarint(p, bytes.size());
        if (!bytes.empty())
            std::memcpy(p, bytes.data(), bytes.size());
        cur_ = p + bytes.size();
    }
    // An embedded record: one byte is kept for its length, which nearly always fits; a longer body is
    // moved up once when it ends.
    [[gnu::always_inline]] std::size_t BeginEmbedded() {
        std::uint8_t* p = Reserve(1);
        cur_ = p + 1;
        return static_cast<std::size_t>(p - begin_);
    }
    [[gnu::always_inline]] void EndEmbedded(std::size_t lengthAt) {
        const std::size_t length = Size() - lengthAt - 1;
        if (length < 0x80) [[likely]] {
            begin_[lengthAt] = static_cast<std::uint8_t>(length);
            return;
        }
        MoveLongBody(lengthAt, length);
    }

    // Runs of small fields whose size has a known bound are written straight through a pointer: Claim
    // gives room for `most` bytes, the caller writes with the Put helpers and hands the end to Commit.
    // One bounds check for the whole run; nothing else may write in between.
    [[gnu::always_inline]] std::uint8_t* Claim(std::size_t most) { return Reserve(most); }
    [[gnu::always_inline]] void Commit(std::uint8_t* end) { cur_ = end; }

    [[gnu::always_inline]] static std::uint8_t* PutVarint(std::uint8_t* p, std::uint64_t v) {
        if (v < 0x80) {
            *p = static_cast<std::uint8_t>(v);
            return p + 1;
        }
        return PutVarintSlow(p, v);
    }

private:
    [[gnu::noinline]] void MoveLongBody(std::size_t lengthAt, std::size_t length) {
        const std::size_t extra = VarintSize(length) - 1;
        Reserve(extra);
        std::uint8_t* base = begin_ + lengthAt;
        std::memmove(base + 1 + extra, base + 1, length);
        PutVarint(base, length);
        cur_ += extra;
    }

    static std::uint8_t* PutVarintSlow(std::uint8_t* p, std::uint64_t v) {
        while (v >= 0x80) {
            *p++ = static_cast<std::uint8_t>(v | 0x80);
            v >>= 7;
        }
        *p++ = static_cast<std::uint8_t>(v);
        return p;
    }
    [[gnu::always_inline]] static std::uint8_t* PutFixed32(std::uint8_t* p, std::uint32_t v) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(p, &v, 4);
        } else {
            for (int i = 0; i < 4; ++i)
                p[i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
        return p + 4;
    }
    [[gnu::always_inline]] std::uint8_t* Reserve(std::size_t n) {
        std::uint8_t* p = cur_;
        if (static_cast<std::size_t>(cap_ - p) < n) [[unlikely]]
            p = Grow(n);
        return p;
    }
    [[gnu::noinline]] std::uint8_t* Grow(std::size_t n) {
        const std::size_t size = Size();
        std::size_t want = out_.size() * 2;
        if (want < size + n)
            want = size + n;
        out_.resize(want);
        Rebase(size);
        return cur_;
    }
    void Rebase(std::size_t size) {
        begin_ = out_.data();
        cur_ = begin_ + size;
        cap_ = begin_ + out_.size();
    }

    std::vector<std::uint8_t>& out_;
    std::uint8_t* begin_ = nullptr;
    std::uint8_t* cur_ = nullptr;
    std::uint8_t* cap_ = nullptr;
};

}  // namespace Backend::Net
