#pragma once
// UTF-8 text as the game handles it: counted and cut by code points, never inside a sequence, trimmed of
// Unicode white space, and lowered in ASCII only (so a comparison never depends on the machine's locale).
//
//   const std::string_view shown = Platform::Utf8::FirstCodePoints(line, typed);
//   const std::string_view name = Platform::Utf8::Trim(speaker);
//
// Text from outside (a server text, a broken file) may hold bytes that are no valid sequence: each such
// byte counts as one code point of its own, so counting and cutting stay total and nothing is lost; a
// valid sequence is never cut. ValidUtf8 drops them where a text must be valid (drawing it).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Utf8 {

// Stands for a byte that starts no valid sequence.
inline constexpr std::uint32_t Invalid = 0xFFFFFFFF;

struct Decoded {
    std::uint32_t codePoint;  // Invalid for a byte that starts no valid sequence
    std::size_t length;       // bytes taken, at least 1 (0 only at the end of the text)
};

// The code point starting at byte `at` (at < text.size()); stray continuation bytes, overlong forms,
// surrogates, code points past U+10FFFF and sequences cut short are Invalid, one byte long.
Decoded Decode(std::string_view text, std::size_t at);

// How many code points the text holds (each invalid byte counting as one).
std::size_t CodePoints(std::string_view text);
// The first n code points of the text (the whole text when it holds fewer).
std::string_view FirstCodePoints(std::string_view text, std::size_t n);

// Whether the code point has the Unicode White_Space property (tabs, line breaks, spaces of every
// width, the next-line and separator characters; not the zero-width space).
bool IsWhiteSpace(std::uint32_t codePoint);
// The text without the white space at either end.
std::string_view Trim(std::string_view text);
// Whether the text is empty or white space only.
bool IsBlank(std::string_view text);

// A-Z lowered; every other byte as it is.
std::string AsciiLower(std::string_view text);

// The text without its invalid sequences.
std::string ValidUtf8(std::string_view text);

}  // namespace Platform::Utf8
