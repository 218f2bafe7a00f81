/*
 * Runs the UTF-8 helpers over tables of byte strings: counting and cutting by code points,
 * trimming, lowering and dropping invalid bytes. Text is written as hex escapes so that the exact
 * bytes are visible, broken sequences included. Counting, cutting and trimming keep invalid bytes,
 * while ValidUtf8 removes them.
 */
#include "platform/engine/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Platform::Utf8;

// "é" is two bytes, "€" three, "😀" four.
TEST(Utf8Test, CountsAndCutsByCodePointsNeverInsideASequence) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t count;
        std::size_t n;
        std::string first;
    };
    // Some literals are split because a hex escape takes in every hex digit that follows: a b or
    // an a right after it would become part of the byte. Invalid sequences count byte by byte, so
    // the three bytes of the surrogate count as 3 and a cut at 1 keeps just the first.
    const Case cases[] = {
        {"empty", "", 0, 3, ""},
        {"ascii", "Hello", 5, 2, "He"},
        {"two-byte", "caf\xC3\xA9!", 5, 4, "caf\xC3\xA9"},
        {"three-byte cut before",
         "a\xE2\x82\xAC"
         "b",
         3, 1, "a"},
        {"four-byte", "\xF0\x9F\x98\x80x", 2, 1, "\xF0\x9F\x98\x80"},
        {"more than there is", "ab", 2, 9, "ab"},
        {"none", "ab", 2, 0, ""},
        // A sequence cut short by the end: each byte its own.
        {"cut short", "a\xE2\x82", 3, 2, "a\xE2"},
        {"stray continuation",
         "\x80"
         "a",
         2, 1, "\x80"},
        {"overlong", "\xC0\xAF", 2, 1, "\xC0"},
        {"surrogate", "\xED\xA0\x80", 3, 1, "\xED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CodePoints(c.text), c.count);
        EXPECT_EQ(std::string(FirstCodePoints(c.text, c.n)), c.first);
    }
}

TEST(Utf8Test, TrimsUnicodeWhiteSpaceOnly) {
    struct Case {
        const char* name;
        std::string text;
        std::string trimmed;
    };
    const Case cases[] = {
        {"nothing to trim", "Bob", "Bob"},
        {"ascii", " \t\r\nBob \n", "Bob"},
        {"inner spaces kept", "  Old Bob  ", "Old Bob"},
        {"no-break space",
         "\xC2\xA0"
         "Bob"
         "\xC2\xA0",
         "Bob"},
        {"ideographic space",
         "\xE3\x80\x80"
         "Bob",
         "Bob"},
        {"em space and line separator",
         "\xE2\x80\x83"
         "Bob"
         "\xE2\x80\xA8",
         "Bob"},
        {"next line",
         "\xC2\x85"
         "Bob",
         "Bob"},
        // Not white space: stays.
        {"zero-width space",
         "\xE2\x80\x8B"
         "Bob",
         "\xE2\x80\x8B"
         "Bob"},
        {"multi-byte at the end", " caf\xC3\xA9 ", "caf\xC3\xA9"},
        {"invalid byte kept", " \xFF ", "\xFF"},
        {"blank", " \xC2\xA0\t", ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(Trim(c.text)), c.trimmed);
        // Blank means that nothing is left after trimming, so the empty text is blank as well.
        EXPECT_EQ(IsBlank(c.text), c.trimmed.empty());
    }
}

TEST(Utf8Test, LowersAsciiLettersOnly) {
    // The characters @, [ and ` border the ASCII letter ranges, so a range check off by one would
    // change them.
    EXPECT_EQ(AsciiLower("HiNT: Z@[`"), "hint: z@[`");
    // Not "i" with a dot or a dotless one, whatever the machine's language: the bytes stay.
    EXPECT_EQ(AsciiLower("\xC4\xB0\xC3\x89"), "\xC4\xB0\xC3\x89");
}

TEST(Utf8Test, ValidUtf8DropsWhatIsNoSequence) {
    EXPECT_EQ(ValidUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
    // Between the letters stand a lone continuation byte, an overlong form, a surrogate, a value
    // above U+10FFFF and a sequence cut short by the end. Each goes completely, and the letter
    // after it is kept.
    EXPECT_EQ(ValidUtf8("a\x80"
                        "b\xC0\xAF"
                        "c\xED\xA0\x80"
                        "d\xF4\x90\x80\x80"
                        "e\xE2\x82"),
              "abcde");
}

}  // namespace
