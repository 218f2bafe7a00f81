/*
 * Hex prints bytes in the spaced form that FromHex reads back, since FromHex passes over the
 * spaces.
 */
#pragma once
// Bytes as "0A 01 FF" text and back, so expected encodings read like a dump.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace WireTest {

inline std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    // Two digits and the terminating zero take three of the four bytes.
    char buf[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        if (!out.empty())
            out.push_back(' ');
        out += buf;
    }
    return out;
}

inline std::vector<std::uint8_t> FromHex(std::string_view text) {
    std::vector<std::uint8_t> out;
    int nibbles = 0;
    std::uint8_t value = 0;
    for (char c : text) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        // Anything but a hex digit is skipped, even between the two digits of a byte.
        if (d < 0)
            continue;
        value = static_cast<std::uint8_t>(value << 4 | d);
        if (++nibbles == 2) {
            out.push_back(value);
            nibbles = 0;
            value = 0;
        }
    }
    // An unpaired last digit is dropped: "0A 1" gives the single byte 0A.
    return out;
}

}  // namespace WireTest
