#pragma once
// One frame as an object: the 16-bit message number and the record's body. Built for every frame that
// is read or written and not kept.
#include <cstdint>
#include <vector>

namespace Backend::Common::Data {

struct Message {
    std::uint16_t MessageType = 0;
    std::vector<std::uint8_t> Bytes;

    friend bool operator==(const Message&, const Message&) = default;
};

}  // namespace Backend::Common::Data
