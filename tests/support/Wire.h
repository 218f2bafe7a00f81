#pragma once
// Game-wire records for tests: the frame the client's codec makes of a record, and the record of a type
// that a frame decodes to. Header-only; a test that includes it links the backend's net library.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "backend/net/MessageHandler.h"

namespace TestSupport {

// The frame of record; a record the codec cannot write fails the test and gives an empty frame.
template <class T>
std::vector<std::uint8_t> Encode(const T& record) {
    Backend::Net::MessageHandler codec;
    auto frame = codec.Serialize(record);
    EXPECT_TRUE(frame.has_value()) << T::FullName;
    return frame.value_or(std::vector<std::uint8_t>{});
}

// The record of class T that a frame decodes to; none when it is another record.
template <class T>
std::shared_ptr<T> Decode(const std::vector<std::uint8_t>& frame) {
    Backend::Net::MessageHandler codec;
    std::shared_ptr<T> decoded;
    codec.On<T>([&](const std::shared_ptr<T>& record) { decoded = record; });
    codec.Handle(frame);
    return decoded;
}

}  // namespace TestSupport
