/*
 * Reads UTF-8 one sequence at a time through Decode, on which counting, cutting, trimming and
 * filtering are built. Each loop steps by the decoded length, which is at least 1 before the end
 * of the text, so bad bytes cannot stall it. The functions returning a string_view point into the
 * caller's text, which must outlive the result.
 */
#include "platform/engine/Utf8.h"

namespace Platform::Utf8 {

Decoded Decode(std::string_view s, std::size_t at) {
    if (at >= s.size())
        return {Invalid, 0};
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and pass
    // the ASCII test below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(at);
    if (b0 < 0x80)
        return {b0, 1};
    std::size_t len = 0;
    std::uint32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return {Invalid, 1};
    }
    // Must come before the loop, which would otherwise read past the end of the view.
    if (at + len > s.size())
        return {Invalid, 1};
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80)
            return {Invalid, 1};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (byte(at + k) & 0x3F);
    }
    // Smallest code point that needs each length, indexed by len. C0 80 decodes to 0, below 0x80,
    // so it is refused as overlong.
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {Invalid, 1};
    return {cp, len};
}

std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += Decode(text, i).length)
        ++count;
    return count;
}

std::string_view FirstCodePoints(std::string_view text, std::size_t n) {
    std::size_t i = 0;
    for (; n > 0 && i < text.size(); --n)
        i += Decode(text, i).length;
    return text.substr(0, i);
}

bool IsWhiteSpace(std::uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string_view Trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const Decoded d = Decode(text, begin);
        // Invalid is not white space, so a broken byte stops the trimming and is kept.
        if (!IsWhiteSpace(d.codePoint))
            break;
        begin += d.length;
    }
    // Forward again for the end: a sequence can only be read from its first byte.
    std::size_t end = begin;
    for (std::size_t i = begin; i < text.size();) {
        const Decoded d = Decode(text, i);
        i += d.length;
        // Only a visible code point moves the end, so inner spaces survive: for "a b " it goes to
        // 1, then 3, giving "a b". All-white text leaves it at begin, an empty view.
        if (!IsWhiteSpace(d.codePoint))
            end = i;
    }
    return text.substr(begin, end - begin);
}

bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = Decode(text, i);
        if (d.codePoint != Invalid)
            out.append(text.substr(i, d.length));
        i += d.length;
    }
    return out;
}

}  // namespace Platform::Utf8
