/*
 * Wraps a libcrypto digest context with one success flag: after a failed step further bytes are
 * ignored and HexDigest returns an empty string, then restarts the context for the next message.
 */
#include "platform/net/Sha256.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace Platform::Net {

struct Sha256::Context {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    bool ok = false;

    Context() { Restart(); }
    ~Context() { EVP_MD_CTX_free(md); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The null test comes first, so a failed allocation leaves ok false and libcrypto is not
    // handed a null context.
    void Restart() { ok = md != nullptr && EVP_DigestInit_ex(md, EVP_sha256(), nullptr) == 1; }
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {}

// Defined here because unique_ptr needs the complete Context to delete it.
Sha256::~Sha256() = default;

void Sha256::Update(std::span<const std::uint8_t> bytes) {
    if (context_->ok && !bytes.empty())
        context_->ok = EVP_DigestUpdate(context_->md, bytes.data(), bytes.size()) == 1;
}

void Sha256::Update(std::string_view bytes) {
    Update(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string Sha256::HexDigest() {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    const bool ok = context_->ok && EVP_DigestFinal_ex(context_->md, digest.data(), &length) == 1;
    // Restarts on failure too: a finalised context takes no more bytes until it is initialised
    // again.
    context_->Restart();
    if (!ok)
        return {};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(std::size_t{length} * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0x2f gives '2', then 'f'.
        hex.push_back(kDigits[digest[i] >> 4]);
        hex.push_back(kDigits[digest[i] & 0x0f]);
    }
    return hex;
}

std::string Sha256::Hex(std::string_view bytes) {
    Sha256 hash;
    hash.Update(bytes);
    return hash.HexDigest();
}

bool Sha256::IsHexDigest(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

}  // namespace Platform::Net
