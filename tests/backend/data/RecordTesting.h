#pragma once
// Helpers for the record tests: bodies as hex text, codec round trips, and a small configuration
// installed for the length of a test (whatever was current before is put back afterwards).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backend/data/config/Conf.h"
#include "backend/net/Proto.h"

namespace Backend::Gloamkin::Data::Testing {

// "0a 01 74": lower-case bytes separated by blanks.
inline std::string Hex(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (const auto byte : bytes) {
        char cell[4];
        std::snprintf(cell, sizeof cell, "%02x", byte);
        if (!text.empty())
            text += ' ';
        text += cell;
    }
    return text;
}

inline std::vector<std::uint8_t> Bytes(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

template <class T>
std::string EncodeHex(const T& record) {
    const auto body = Net::Proto::Serialize(record);
    if (!body)
        return "<failed>";
    return Hex(*body);
}

template <class T>
std::shared_ptr<T> DecodeHex(std::string_view hex) {
    const auto bytes = Bytes(hex);
    return Net::Proto::Deserialize<T>(bytes);
}

template <class T>
std::shared_ptr<T> RoundTrip(const T& record) {
    const auto body = Net::Proto::Serialize(record);
    if (!body)
        return nullptr;
    return Net::Proto::Deserialize<T>(*body);
}

// Items 7 and 9, the character "elder" at (1, 2, 3), quest "q1" with default variables, seasons 1 and 2,
// abilities "rest" (first) and "slash".
inline constexpr const char* kRecordConf = R"json({
  "Abilities": [{"Id": "rest", "Type": "Rest"}, {"Id": "slash", "Type": "Normal", "Dmg": 10}],
  "Items": [{"Id": 7, "Name": "Potion", "ItemType": "Heal"}, {"Id": 9, "Name": "Net", "ItemType": "Catch"}],
  "Npcs": [{"Id": "elder", "Level": "Level_1", "Name": "Elder", "Pos": {"X": 1, "Y": 2, "Z": 3}}],
  "Quests": [{"Id": "q1", "StoryVars": "{\"title\": \"^Lost cat\", \"rewardCoins\": 50, \"type\": \"^Story\", \"currentPath\": {\"^->\": \"exit\"}}"},
             {"Id": "bare"}],
  "Seasons": [{"Id": 1}, {"Id": 2}]
})json";

// The same entries renamed, to tell which document a record resolved against.
inline constexpr const char* kOtherConf = R"json({
  "Abilities": [{"Id": "slash", "Type": "Normal", "Dmg": 99}],
  "Items": [{"Id": 7, "Name": "Other potion"}],
  "Npcs": [{"Id": "elder", "Name": "Other elder", "Pos": {"X": 9, "Y": 9, "Z": 9}}],
  "Quests": [{"Id": "q1", "StoryVars": "{\"title\": \"^Other\"}"}],
  "Seasons": [{"Id": 2}]
})json";

class RecordConfTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = Config::Conf::Data();
        Install(kRecordConf);
    }
    void TearDown() override { Config::Conf::SetData(previous_); }

    static void Install(const char* json) {
        std::string error;
        ASSERT_TRUE(Config::Conf::Load(json, &error)) << error;
    }

private:
    std::shared_ptr<Config::Conf> previous_;
};

}  // namespace Backend::Gloamkin::Data::Testing
