#pragma once
// Low-level writer of the binary record format into a growable byte buffer. Writes go through a raw
// pointer into spare capacity, so a field costs a bounds check and a few stores.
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

enum class WireType : std::uint32_t { Varint = 0, Fixed64 = 1, LengthDelimited = 2, StartGroup = 3, EndGroup = 4, Fixed32 = 5 };

constexpr std::size_t VarintSize(std::uint64_t v) {
    std::size_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

class ProtoWriter {
public:
    // Appends to out; Finish() trims out to what was written.
    explicit ProtoWriter(std::vector<std::uint8_t>& out, std::size_t reserve = 128)
        : out_(out), size_(out.size()) {
        if (out_.capacity() < size_ + reserve) out_.reserve(size_ + reserve);
        out_.resize(out_.capacity());
    }
    ProtoWriter(const ProtoWriter&) = delete;
    ProtoWriter& operator=(const ProtoWriter&) = delete;

    void Finish() { out_.resize(size_); }
    std::size_t Size() const { return size_; }

    [[gnu::always_inline]] void WriteVarint(std::uint64_t v) {
        std::uint8_t* p = Reserve(10);
        if (v < 0x80) {
            *p = static_cast<std::uint8_t>(v);
            size_ += 1;
            return;
        }
        size_ += WriteVarintSlow(p, v);
    }
    [[gnu::always_inline]] void WriteTag(std::uint32_t number, WireType type) {
        WriteVarint((static_cast<std::uint64_t>(number) << 3) | static_cast<std::uint32_t>(type));
    }
    void WriteFixed32(std::uint32_t v) {
        std::uint8_t* p = Reserve(4);
        for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
        size_ += 4;
    }
    void WriteFixed64(std::uint64_t v) {
        std::uint8_t* p = Reserve(8);
        for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
        size_ += 8;
    }
    void WriteBytes(std::string_view bytes) {
        WriteVarint(bytes.size());
        if (bytes.empty()) return;
        std::uint8_t* p = Reserve(bytes.size());
        std::memcpy(p, bytes.data(), bytes.size());
        size_ += bytes.size();
    }

    // An embedded record: one byte is kept for its length, which nearly always fits; a longer body is
    // moved up once when it ends.
    std::size_t BeginEmbedded() {
        Reserve(1);
        return size_++;
    }
    void EndEmbedded(std::size_t lengthAt) {
        const std::size_t length = size_ - lengthAt - 1;
        if (length < 0x80) {
            out_[lengthAt] = static_cast<std::uint8_t>(length);
            return;
        }
        const std::size_t extra = VarintSize(length) - 1;
        Reserve(extra);
        std::uint8_t* base = out_.data() + lengthAt;
        std::memmove(base + 1 + extra, base + 1, length);
        std::uint64_t v = length;
        std::size_t n = 0;
        while (v >= 0x80) {
            base[n++] = static_cast<std::uint8_t>(v | 0x80);
            v >>= 7;
        }
        base[n] = static_cast<std::uint8_t>(v);
        size_ += extra;
    }

private:
    static std::size_t WriteVarintSlow(std::uint8_t* p, std::uint64_t v) {
        std::size_t n = 0;
        while (v >= 0x80) {
            p[n++] = static_cast<std::uint8_t>(v | 0x80);
            v >>= 7;
        }
        p[n++] = static_cast<std::uint8_t>(v);
        return n;
    }
    [[gnu::always_inline]] std::uint8_t* Reserve(std::size_t n) {
        if (out_.size() - size_ < n) Grow(n);
        return out_.data() + size_;
    }
    void Grow(std::size_t n) {
        std::size_t want = out_.size() * 2;
        if (want < size_ + n) want = size_ + n;
        out_.resize(want);
    }

    std::vector<std::uint8_t>& out_;
    std::size_t size_;
};

}  // namespace Backend::Net
