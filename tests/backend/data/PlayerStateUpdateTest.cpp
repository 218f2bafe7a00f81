// Session, player and world records: bytes on the wire, decoding, and constructor values.
#include "backend/data/PlayerStateUpdate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RecordTesting.h"
#include "backend/data/AuthRequest.h"
#include "backend/data/AuthResult.h"
#include "backend/data/ChangeRoom.h"
#include "backend/data/EncounterData.h"
#include "backend/data/FeatureData.h"
#include "backend/data/LevelTile.h"
#include "backend/data/NpcData.h"
#include "backend/data/SpawnPlayer.h"
#include "backend/data/UpdateNpc.h"
#include "backend/data/UpdatePlayerStatus.h"

namespace Backend::Gloamkin::Data {
namespace {

using Testing::DecodeHex;
using Testing::EncodeHex;

// Holds a function instead of a record, so that cases of different record types fit in one table.
struct BytesCase {
    const char* name;
    std::function<std::string()> encode;
    const char* hex;
};

// The returned function outlives this call, so it captures fill by copy. Each call starts from a
// newly constructed record, which means that a field left alone by fill is encoded with its
// constructor value. T must be named by the caller because it can't be deduced from a generic
// lambda.
template <class T>
std::function<std::string()> Encoded(std::function<void(T&)> fill) {
    return [fill] {
        T record;
        fill(record);
        return EncodeHex(record);
    };
}

TEST(SessionRecordsTest, Bytes) {
    const std::vector<BytesCase> cases{
        {"auth request: an empty code is still written", Encoded<AuthRequest>([](auto& r) {
             // Token and Tfa can be absent, so an empty text is different from none: it is written
             // with length 0, whereas the next case leaves the code out entirely.
             r.Token = "t";
             r.Tfa = "";
         }),
         "0a 01 74 12 00"},
        {"auth request without code", Encoded<AuthRequest>([](auto& r) { r.Token = "t"; }), "0a 01 74"},
        {"player data: the position is always written", Encoded<PlayerData>([](auto&) {}), "2a 00"},
        {"player data", Encoded<PlayerData>([](auto& r) {
             // Fields appear in order of their numbers, not of assignment, so the position that
             // was never set stands before Diamonds. Coins shows a number of two bytes: 300 = 44 +
             // 2 * 128, written as 44 with the continuation bit (ac), then 02.
             r.Level = 2;
             r.Coins = 300;
             r.RoomId = "Level_1";
             r.Diamonds = 5;
         }),
         "08 02 18 ac 02 22 07 4c 65 76 65 6c 5f 31 2a 00 38 05"},
        {"state update: present records are written even when empty", Encoded<PlayerStateUpdate>([](auto& r) {
             // The player record isn't empty on the wire because its own position adds two bytes,
             // hence length 2. The feature record has nothing to write and gets length 0.
             r.Player = std::make_shared<PlayerData>();
             r.Features = std::make_shared<FeatureData>();
         }),
         "0a 02 2a 00 3a 00"},
        {"state update without anything", Encoded<PlayerStateUpdate>([](auto&) {}), ""},
        {"encounter: list entries equal to 0 are written, one field each",
         Encoded<EncounterData>([](auto& r) {
             // A single number of 0 would be omitted, but dropping it from a list would change the
             // count.
             r.MonsterIds = {0, 3};
         }),
         "08 00 08 03 12 00"},
        {"player status", Encoded<UpdatePlayerStatus>([](auto& r) {
             r.Id = 1;
             r.Status = Common::Data::PlayerStatus::InBattle;
         }),
         "08 01 10 02"},
        {"change room without room", Encoded<ChangeRoom>([](auto&) {}), "12 00"},
        {"npc without position", Encoded<NpcData>([](auto& r) { r.Id = "a"; }), "0a 01 61"},
        {"npc at the origin: a present position is written", Encoded<NpcData>([](auto& r) {
             // Here the position is optional, so the origin has to be written to stay
             // distinguishable from no position.
             r.IsActive = true;
             r.Pos = Common::Data::Vec3(0, 0, 0);
         }),
         "18 01 22 00"},
        {"feature list of zeros", Encoded<FeatureData>([](auto& r) {
             // DailyQuests has the number 0, and the duplicate isn't merged.
             r.Features = {Feature::DailyQuests, Feature::DailyQuests};
         }),
         "08 00 08 00"},
        {"level tile", Encoded<LevelTile>([](auto& r) {
             // The middle coordinate is 0 and is left out. The -1 takes ten bytes, so the nested
             // record has 2 + 1 + 10 = 13 bytes, its length 0d.
             r.Pos = Common::Data::Vec3Int(1, 0, -1);
             r.Type = TileType::Grass;
             r.ZoneId = 300;
         }),
         "0a 0d 08 01 18 ff ff ff ff ff ff ff ff ff 01 10 03 18 ac 02"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.encode(), c.hex) << c.name;
}

TEST(SessionRecordsTest, DecodingKeepsConstructorValuesForMissingFields) {
    // Field 3 of the full state is not used: it is skipped.
    const auto state = DecodeHex<PlayerStateUpdate>("18 05");
    ASSERT_TRUE(state);
    // Nested records that weren't in the body stay null, so a reader can tell them from records
    // that arrived empty.
    EXPECT_FALSE(state->Player);
    EXPECT_TRUE(state->Mons.empty());
    EXPECT_FALSE(state->Pass);
    EXPECT_FALSE(state->Features);

    const auto withoutPos = DecodeHex<NpcData>("0a 01 61 18 01");
    ASSERT_TRUE(withoutPos);
    EXPECT_FALSE(withoutPos->Pos.has_value());
    EXPECT_TRUE(withoutPos->IsActive);

    // A position of length 0 still creates the vector, whose coordinates then keep their zeros.
    // This is the counterpart of the case above, where the field is missing and Pos remains
    // absent.
    const auto atOrigin = DecodeHex<NpcData>("22 00");
    ASSERT_TRUE(atOrigin);
    ASSERT_TRUE(atOrigin->Pos.has_value());
    EXPECT_EQ(*atOrigin->Pos, Common::Data::Vec3(0, 0, 0));
}

TEST(SessionRecordsTest, RoundTripKeepsNestedRecords) {
    AuthResult auth;
    auth.PlayerInfo = std::make_shared<PlayerInfo>();
    auth.PlayerInfo->Id = 12;
    // Set to an empty text on purpose, while UserId is left absent: the two states have to come
    // back different.
    auth.PlayerInfo->Name = "";
    auth.PlayerInfo->HasTfa = true;
    auth.PlayerData = std::make_shared<PlayerData>();
    auth.PlayerData->Pos = Common::Data::Vec3(1.5f, -2, 0);
    auth.GameVersion = "1.4.2";
    const auto decoded = Testing::RoundTrip(auth);
    // Stops the test before the nested pointers are dereferenced below.
    ASSERT_TRUE(decoded && decoded->PlayerInfo && decoded->PlayerData);
    EXPECT_EQ(decoded->PlayerInfo->Id, 12);
    EXPECT_EQ(decoded->PlayerInfo->Name, std::optional<std::string>(""));
    EXPECT_FALSE(decoded->PlayerInfo->UserId.has_value());
    EXPECT_TRUE(decoded->PlayerInfo->HasTfa);
    EXPECT_EQ(decoded->PlayerData->Pos, Common::Data::Vec3(1.5f, -2, 0));
    EXPECT_EQ(decoded->GameVersion, std::optional<std::string>("1.4.2"));

    SpawnPlayer spawn;
    spawn.Pos = std::make_shared<PlayerPos>();
    spawn.Pos->PlayerId = 12;
    spawn.Pos->Rot = 270;
    const auto spawned = Testing::RoundTrip(spawn);
    ASSERT_TRUE(spawned && spawned->Pos);
    // Compares the fields, since decoding creates a new object.
    EXPECT_TRUE(spawned->Pos->Equals(*spawn.Pos));
    EXPECT_FALSE(spawned->Player);
}

TEST(SessionRecordsTest, FeatureList) {
    const auto twice = DecodeHex<FeatureData>("08 00 08 00");
    ASSERT_TRUE(twice);
    // Repeated entries are kept as they came; the list isn't treated as a set.
    EXPECT_EQ(twice->Features.size(), 2u);
    EXPECT_TRUE(twice->Has(Feature::DailyQuests));

    const auto empty = DecodeHex<FeatureData>("");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Features.empty());
    // DailyQuests is number 0, so an empty list must not be mistaken for one holding a default
    // value.
    EXPECT_FALSE(empty->Has(Feature::DailyQuests));
    EXPECT_EQ(Common::EnumName(Feature::DailyQuests), std::optional<std::string_view>("DailyQuests"));
}

TEST(SessionRecordsTest, TileTypeFitsOneByte) {
    struct Case {
        const char* hex;
        std::uint8_t type;
    };
    // A number above 255 keeps only its low byte instead of overflowing the member.
    const std::vector<Case> cases{{"10 03", 3}, {"10 ff 01", 255}, {"10 81 02", 1}};
    // The last case carries 1 + 2 * 128 = 257, and 257 - 256 leaves 1. The middle one, 127 + 128 =
    // 255, is the largest that fits unchanged.
    for (const auto& c : cases) {
        const auto tile = DecodeHex<LevelTile>(c.hex);
        ASSERT_TRUE(tile) << c.hex;
        EXPECT_EQ(static_cast<std::uint8_t>(tile->Type), c.type) << c.hex;
    }
    EXPECT_EQ(sizeof(TileType), 1u);
    EXPECT_EQ(LevelTile().MessageType(), 800);
    EXPECT_EQ(Common::EnumName(TileType::Water), std::optional<std::string_view>("Water"));
}

TEST(SessionRecordsTest, SecondConstructors) {
    auto npc = std::make_shared<NpcData>();
    const UpdateNpc update(npc);
    EXPECT_EQ(update.MessageType(), 260);
    // Compares pointers: the message shares the NPC it was given and doesn't copy it. The default
    // constructor leaves it null.
    EXPECT_EQ(update.Npc, npc);
    EXPECT_FALSE(UpdateNpc().Npc);
}

}  // namespace
}  // namespace Backend::Gloamkin::Data
