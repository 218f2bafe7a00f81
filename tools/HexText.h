#pragma once
// Frames as hex text for the wire tool: lowercase pairs out, and a strict reader that says where the
// text stops being hex instead of silently skipping what it does not understand.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tools {

inline std::string ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        out.push_back(Digits[b >> 4]);
        out.push_back(Digits[b & 0x0F]);
    }
    return out;
}

inline int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A byte of input as an error message names it: printable ASCII as itself, anything else by its value
// and what kind of byte it is (pasted text often carries a UTF-8 dash or a no-break space).
inline std::string DescribeByte(unsigned char c) {
    static constexpr char Digits[] = "0123456789abcdef";
    if (c >= 0x20 && c < 0x7F)
        return "'" + std::string(1, static_cast<char>(c)) + "'";
    const std::string value = {'0', 'x', Digits[c >> 4], Digits[c & 0x0F]};
    return (c >= 0x80 ? "the non-ASCII byte " : "the control byte ") + value;
}

// Bytes of hex text. Whitespace between digits is allowed (pasted dumps are often spaced or wrapped), and
// a leading "0x" is accepted. Anything else, or an odd number of digits, is an error with its reason.
inline std::optional<std::vector<std::uint8_t>> FromHex(std::string_view text, std::string& error) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t start = 0;
    while (start < text.size() && isSpace(text[start]))
        ++start;
    if (text.substr(start, 2) == "0x" || text.substr(start, 2) == "0X")
        start += 2;

    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 2);
    int high = -1;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (isSpace(c))
            continue;
        const int d = HexDigit(c);
        if (d < 0) {
            error = "malformed hex: " + DescribeByte(static_cast<unsigned char>(c)) + " at offset " +
                    std::to_string(i) + " is not a hex digit";
            return std::nullopt;
        }
        if (high < 0) {
            high = d;
        } else {
            out.push_back(static_cast<std::uint8_t>(high << 4 | d));
            high = -1;
        }
    }
    if (high >= 0) {
        error = "malformed hex: odd number of hex digits";
        return std::nullopt;
    }
    return out;
}

}  // namespace Tools
