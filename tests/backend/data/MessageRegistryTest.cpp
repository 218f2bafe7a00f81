/*
 * Checks the table of message types and what is built on it: lookup by number and name,
 * registration with the message handler, codecs, the JSON form and the field visitor. Entries are
 * marked as sent, handled or nested, and the nested ones get no handler because they travel only
 * inside other records. Most tests run over the table or a list of cases and go through an entry's
 * own functions, such as Create, FromJson and ToJson. JSON and bytes are checked against each
 * other by decoding an encoded record and writing it out again.
 */
#include "backend/data/MessageRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "RecordTesting.h"
#include "backend/net/MessageHandler.h"
#include "backend/net/RecordCodecs.h"
#include "platform/engine/Log.h"

namespace Backend::Gloamkin::Data {
namespace {

// Collects the numbers in table order. The callers compare the result with ascending lists, so
// they also require the table to be sorted by number. The plain function pointer accepts only
// lambdas that capture nothing.
std::vector<std::uint16_t> NumbersWhere(bool (*keep)(const MessageInfo&)) {
    std::vector<std::uint16_t> numbers;
    for (const auto& info : MessageRegistry::Messages())
        if (keep(info))
            numbers.push_back(info.Number);
    return numbers;
}

TEST(MessageRegistryTest, SixtyNumbersByDirection) {
    const auto all = MessageRegistry::Messages();
    ASSERT_EQ(all.size(), 60u);
    std::set<std::uint16_t> distinct;
    for (const auto& info : all) {
        distinct.insert(info.Number);
        EXPECT_EQ(info.Create()->MessageType(), info.Number) << info.Name;
        // Compares addresses, so Messages must give a view of the same table that Find searches;
        // copied entries would fail here.
        EXPECT_EQ(MessageRegistry::Find(info.Number), &info);
        EXPECT_EQ(MessageRegistry::Find(info.Name), &info);
        EXPECT_EQ(MessageRegistry::Find(info.FullName), &info);
    }
    EXPECT_EQ(distinct.size(), 60u);
    EXPECT_EQ(*distinct.begin(), 100);
    EXPECT_EQ(*distinct.rbegin(), 1300);

    // The three lists cover the whole table. 22 are sent and 31 handled, with 200, 909 and 910 in
    // both, which makes 50 distinct numbers; the 10 nested ones bring it to 60. A new message has
    // to be added to the right list, and the counts in this file adjusted.
    const std::vector<std::uint16_t> sent{100, 200, 210, 322, 511,  520,  521,  522,  720,  750,  905,
                                          906, 909, 910, 940, 1010, 1020, 1030, 1031, 1110, 1111, 1210};
    const std::vector<std::uint16_t> handled{110, 200, 201, 220, 230, 240,  250,  260,  270, 280, 310,
                                             320, 321, 400, 401, 500, 523,  600,  602,  603, 730, 901,
                                             904, 908, 909, 910, 911, 1000, 1100, 1200, 1300};
    const std::vector<std::uint16_t> nested{300, 510, 601, 700, 740, 800, 900, 902, 907, 1101};
    EXPECT_EQ(NumbersWhere([](const MessageInfo& i) { return i.Sent; }), sent);
    EXPECT_EQ(NumbersWhere([](const MessageInfo& i) { return i.Handled; }), handled);
    EXPECT_EQ(NumbersWhere([](const MessageInfo& i) { return i.Nested(); }), nested);

    struct Case {
        std::uint16_t number;
        const char* name;
    };
    const std::vector<Case> names{{500, "MonsterData"}, {510, "MoveTeamMember"}, {400, "GameError"},
                                  {800, "LevelTile"},   {1200, "QuestData"},     {940, "BaseAction"}};
    for (const auto& c : names)
        EXPECT_EQ(MessageRegistry::Find(c.number)->Name, c.name);
    EXPECT_EQ(MessageRegistry::Find(std::uint16_t{0}), nullptr);
    EXPECT_EQ(MessageRegistry::Find(std::uint16_t{501}), nullptr);
    // Vec3 has no entry in the table, and the next lookup shows that names are matched with their
    // exact case.
    EXPECT_EQ(MessageRegistry::Find("Vec3"), nullptr);
    EXPECT_EQ(MessageRegistry::Find("playerpos"), nullptr);
}

TEST(MessageRegistryTest, RegisterAllDeliversEveryRecordThatTravelsAlone) {
    Net::MessageHandler handler;
    std::vector<std::uint16_t> delivered;
    // The callback receives each record after decoding, so comparing the delivered numbers with
    // the expected ones checks both the type created and the order.
    MessageRegistry::RegisterAll(handler, [&](const std::shared_ptr<Common::Data::IMessage>& record) {
        delivered.push_back(record->MessageType());
    });

    Platform::LogCapture log;
    std::vector<std::uint16_t> expected;
    for (const auto& info : MessageRegistry::Messages()) {
        // A bare frame: the number and an empty body.
        const std::vector<std::uint8_t> frame{static_cast<std::uint8_t>(info.Number & 0xFF),
                                              static_cast<std::uint8_t>(info.Number >> 8)};
        // An empty body is a valid record with every field at its default, which is why one bare
        // frame works for all types. For a nested number this call only logs the warning checked
        // below.
        handler.Handle(frame);
        if (!info.Nested())
            expected.push_back(info.Number);
        EXPECT_EQ(handler.Registered(info.Number) != nullptr, !info.Nested()) << info.Name;
    }
    EXPECT_EQ(delivered, expected);
    EXPECT_EQ(expected.size(), 50u);
    // The nested ones stay unknown to the dispatcher, and 500 decodes as the monster, not the vector.
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "unhandled message: 300"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "unhandled message: 510"));
    EXPECT_EQ(handler.Registered(500)->FullName, "Backend.Gloamkin.Data.MonsterData");
}

TEST(MessageRegistryTest, CodecByNumber) {
    struct Case {
        std::uint16_t number;
        bool known;
    };
    // Nested types such as 700, 800 and 1101 have a codec although the handler does not register
    // them. The numbers 0 and 999 are not in the table and give null.
    for (const auto& c :
         std::vector<Case>{{200, true}, {700, true}, {800, true}, {1101, true}, {0, false}, {999, false}}) {
        const auto* codec = Net::CodecOf(c.number);
        EXPECT_EQ(codec != nullptr, c.known) << c.number;
        if (codec) {
            EXPECT_EQ(codec->Type, c.number);
        }
    }
}

// The texts pick out cases that are easy to lose: NaN, which JSON can only carry as a text, an
// enum value without a name (7 among the features), the largest 16-bit zone id, and an empty text
// as opposed to an absent one.
TEST(MessageRegistryTest, JsonRoundTrip) {
    struct Case {
        const char* name;
        const char* json;
    };
    // Each written in the canonical form (field order, absent members left out), so it reads back as is.
    const std::vector<Case> cases{
        {"PlayerPos", R"({"PlayerId":-4,"Pos":{"X":1.5,"Y":0.1,"Z":-2.0},"Rot":"NaN"})"},
        {"UpdatePlayerStatus", R"({"Id":3,"Status":"InBattle"})"},
        {"NpcData", R"({"Id":"","IsActive":false,"Pos":{"X":0.0,"Y":0.0,"Z":0.0}})"},
        {"LevelTile", R"({"Pos":{"X":-1,"Y":2,"Z":3},"Type":"Water","ZoneId":65535})"},
        {"FeatureData", R"({"Features":["DailyQuests",7]})"},
        {"ItemData", R"({"Id":"s","ItemId":7,"Amount":2,"SerialNumber":0,"Created":"2021-01-01T00:00:01"})"},
        {"BattleData",
         R"({"Fighters":[{"Id":0,"Monsters":[{"Monster":{"Id":"m","Type":3,"Xp":0,"Rank":0,"IVs":{},"Stats":{"HP":10},"CurrentStats":{"HP":4,"STA":1},"Abilities":[{"Id":"slash","Level":1,"Load":0}]},"LastElement":"Cryo","Buffs":[]}],"ControlSlots":[1,3],"Items":[],"IsTeamA":true}],"Slots":[],"WinnerTeam":-1})"},
        {"NpcDialog",
         R"({"NpcId":"elder","Lines":[{"Text":"Hi","Tags":[""],"Events":[{"UpdateNpcs":[],"UpdateTeam":["a"],"ChangeRoom":{"RoomId":"r","Pos":{"X":1.0,"Y":2.0,"Z":3.0}},"XpReward":0,"CoinsReward":5}]}],"Options":[]})"},
        {"GameError", R"({"ErrorMessage":"nope"})"},
        {"RespawnPlayer", R"({})"},
    };
    for (const auto& c : cases) {
        const auto* info = MessageRegistry::Find(std::string_view(c.name));
        ASSERT_TRUE(info) << c.name;
        std::string error;
        const auto record = info->FromJson(c.json, error);
        ASSERT_TRUE(record) << c.name << ": " << error;
        // Compares text, not values, so member order, number format and the choice between leaving
        // out and writing an empty member all count.
        EXPECT_EQ(info->ToJson(*record), c.json) << c.name;

        // And through the codec: the bytes decode to the same JSON.
        std::vector<std::uint8_t> body;
        const auto* codec = Net::CodecOf(info->Number);
        ASSERT_TRUE(codec->Encode(*record, body, error)) << c.name << ": " << error;
        // Default values may be missing from the bytes, so decoding has to restore them: NpcData's
        // empty Id must not turn into an absent one, and its zero position must still be written
        // out.
        const auto decoded = codec->Decode(body, error);
        ASSERT_TRUE(decoded) << c.name << ": " << error;
        EXPECT_EQ(info->ToJson(*decoded), c.json) << c.name;
    }
}

TEST(MessageRegistryTest, JsonErrors) {
    struct Case {
        const char* name;
        const char* json;
        const char* error;
    };
    // Each message starts with the path to the bad value, with list positions counted from 0, so
    // MonsterIds[1] is the second element. The numbers lie just outside their types: 2147483648 is
    // one more than a signed 32-bit integer holds, and 256 one more than a byte. Names are matched
    // by case, which makes playerId unknown.
    const std::vector<Case> cases{
        {"PlayerPos", "{", "malformed JSON"},
        {"PlayerPos", "[]", "PlayerPos: expected an object"},
        {"PlayerPos", R"({"playerId":1})", "PlayerPos: unknown member \"playerId\""},
        {"PlayerPos", R"({"PlayerId":2147483648})", "PlayerPos.PlayerId: number out of range"},
        {"PlayerPos", R"({"PlayerId":1.5})", "PlayerPos.PlayerId: expected an integer"},
        {"PlayerPos", R"({"Pos":{"X":"a"}})", "PlayerPos.Pos.X: expected a number"},
        {"PlayerPos", R"({"Rot":1e300})", "PlayerPos.Rot: number out of range"},
        {"LevelTile", R"({"ZoneId":-1})", "LevelTile.ZoneId: number out of range"},
        {"LevelTile", R"({"Type":256})", "LevelTile.Type: number out of range"},
        {"UpdatePlayerStatus", R"({"Status":"Busy"})", "UpdatePlayerStatus.Status: unknown name \"Busy\""},
        {"EncounterData", R"({"MonsterIds":[1,null]})",
         "EncounterData.MonsterIds[1]: a list element cannot be null"},
        {"ItemData", R"({"Created":"yesterday"})", "ItemData.Created: expected an ISO 8601 date-time"},
        {"MonsterData", R"({"Stats":{"Speed":1}})", "MonsterData.Stats.Speed: unknown name \"Speed\""},
        {"AuthRequest", R"({"Token":5})", "AuthRequest.Token: expected a text"},
    };
    for (const auto& c : cases) {
        const auto* info = MessageRegistry::Find(std::string_view(c.name));
        ASSERT_TRUE(info) << c.name;
        std::string error;
        // A failed read gives no record at all, not one filled up to the error.
        EXPECT_FALSE(info->FromJson(c.json, error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
    // A record of another class has no JSON form under this entry.
    EXPECT_EQ(MessageRegistry::Find("PlayerPos")->ToJson(Common::Data::GameError()), "");
}

TEST(MessageRegistryTest, FieldVisitorWalksTheTableInOrder) {
    PlayerPos pos;
    std::vector<std::string> names;
    std::vector<std::uint32_t> numbers;
    // The last parameter is generic because each field has its own type; the visitor is compiled
    // once for each of them. Only the name and number are recorded here.
    ForEachField(pos, [&](std::string_view name, std::uint32_t number, auto&) {
        names.emplace_back(name);
        numbers.push_back(number);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"PlayerId", "Pos", "Rot"}));
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{1, 2, 3}));
}

}  // namespace
}  // namespace Backend::Gloamkin::Data
