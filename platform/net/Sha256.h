#pragma once
// SHA-256 of a byte stream, in pieces as they arrive, with the digest as lowercase hex: how downloads
// and content catalogs name and check their bytes.
//
//   Platform::Net::Sha256 hash;
//   hash.Update(chunk);                 // as often as bytes come
//   std::string hex = hash.HexDigest(); // 64 lowercase hex digits; the hash starts over afterwards
//
// Backed by libcrypto. Construction cannot fail in practice; if the library refuses, every digest is
// empty, which never equals a real one, so a check against it fails rather than passes.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Platform::Net {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Update(std::span<const std::uint8_t> bytes);
    void Update(std::string_view bytes);
    // The digest of everything since construction or the last digest; the hash then starts over.
    std::string HexDigest();

    // The digest of one buffer.
    static std::string Hex(std::string_view bytes);
    // 64 hex digits, either case.
    static bool IsHexDigest(std::string_view text);

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace Platform::Net
