// What one frame may decode into: a hostile frame of empty list elements would turn a few bytes into a
// record of hundreds each; the decoder fails it once its records would take more than the frame's
// budget, and the dispatcher goes on with the next frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/data/PlayerStateUpdate.h"
#include "backend/net/MessageHandler.h"
#include "backend/net/Proto.h"
#include "platform/engine/Log.h"
#include "proto/TestRecords.h"

namespace {

namespace Data = Backend::Gloamkin::Data;
using Backend::Net::MessageHandler;
using Backend::Net::Proto;

// A message number, then count copies of element.
std::vector<std::uint8_t> Repeated(std::uint16_t number, std::vector<std::uint8_t> element,
                                   std::size_t count) {
    std::vector<std::uint8_t> frame = {static_cast<std::uint8_t>(number & 0xFF),
                                       static_cast<std::uint8_t>(number >> 8)};
    frame.reserve(2 + element.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        frame.insert(frame.end(), element.begin(), element.end());
    return frame;
}

std::string Guid(const char* kind, int i) {
    // Server ids are 36 characters long, which matters for what a record holds.
    std::string id = std::string(kind) + "-" + std::to_string(1000000 + i);
    id.resize(36, 'f');
    return id;
}

// As the server sends it at login: 50 monsters with stats and abilities, 200 item stacks, 20 quests.
Data::PlayerStateUpdate FullPlayerState() {
    Data::PlayerStateUpdate state;
    state.Player = std::make_shared<Data::PlayerData>();
    state.Player->Level = 42;
    state.Player->Coins = 99120;
    state.Player->RoomId = "Level_3";
    for (int i = 0; i < 50; ++i) {
        auto monster = std::make_shared<Data::MonsterData>();
        monster->Id = Guid("mon", i);
        monster->Type = 1 + i;
        monster->Xp = 1000 * i + 1;
        monster->Rank = 1 + i % 5;
        for (int s = 0; s <= static_cast<int>(Data::Stat::Resistance); ++s) {
            monster->IVs[static_cast<Data::Stat>(s)] = 1 + (i + s) % 31;
            monster->Stats[static_cast<Data::Stat>(s)] = 100 + i + s;
            monster->CurrentStats[static_cast<Data::Stat>(s)] = 90 + i + s;
        }
        for (int a = 0; a < 4; ++a) {
            auto ability = std::make_shared<Data::AbilityData>();
            ability->Id = "ability_" + std::to_string(10 * i + a);
            ability->Level = 1 + a;
            ability->Load = 1;
            monster->Abilities.push_back(std::move(ability));
        }
        state.Mons.push_back(std::move(monster));
    }
    for (int i = 0; i < 200; ++i) {
        auto item = std::make_shared<Data::ItemData>();
        item->Id = Guid("item", i);
        item->ItemId = 1 + i;
        item->Amount = 1 + i % 99;
        item->Created = *Backend::Common::DateTime::FromParts(2023, 1 + i % 12, 1 + i % 28, 10, i % 60, 7);
        state.Items.push_back(std::move(item));
    }
    for (int i = 0; i < 20; ++i) {
        auto quest = std::make_shared<Data::QuestData>();
        quest->Id = Guid("quest", i);
        quest->StoryId = "story_" + std::to_string(i);
        quest->StoryVars = R"({"step":2,"found":true,"npc":"npc_7"})";
        state.Quests.push_back(std::move(quest));
    }
    return state;
}

class ProtoBudgetTest : public ::testing::Test {
protected:
    MessageHandler handler;
    Platform::LogCapture log;
    int delivered = 0;
    std::shared_ptr<Data::PlayerStateUpdate> last;

    void SetUp() override {
        handler.On<Data::PlayerStateUpdate>([this](const std::shared_ptr<Data::PlayerStateUpdate>& s) {
            ++delivered;
            last = s;
        });
        handler.On<WireTest::AllKinds>([this](const std::shared_ptr<WireTest::AllKinds>&) { ++delivered; });
    }
};

TEST_F(ProtoBudgetTest, AFrameOfEmptyElementsFailsOnceItsRecordsOutgrowItsBudget) {
    constexpr std::uint16_t state = Data::PlayerStateUpdate::Type;
    constexpr std::uint16_t kinds = WireTest::AllKinds::Type;
    struct Case {
        std::string name;
        std::vector<std::uint8_t> frame;
        bool decodes;
    };
    // Past the constant part of the budget, an empty element may cost at most 64 bytes (32 per byte).
    const std::vector<Case> cases = {
        {"empty monsters", Repeated(state, {0x12, 0x00}, 32 * 1024), false},
        {"empty item stacks", Repeated(state, {0x22, 0x00}, 32 * 1024), false},
        {"empty quests", Repeated(state, {0x2A, 0x00}, 32 * 1024), false},
        {"empty nested records", Repeated(kinds, {0x4A, 0x00}, 32 * 1024), false},
        {"a few empty monsters fit the constant part", Repeated(state, {0x12, 0x00}, 100), true},
        // Numbers, strings and dictionary entries hold no more than 32 times their encoded size.
        {"zeros in a list of numbers", Repeated(kinds, {0x40, 0x00}, 32 * 1024), true},
        {"empty strings", Repeated(kinds, {0x6A, 0x00}, 32 * 1024), true},
        {"empty dictionary entries", Repeated(kinds, {0x52, 0x00}, 32 * 1024), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        delivered = 0;
        handler.Handle(c.frame);
        EXPECT_EQ(delivered, c.decodes ? 1 : 0);
        const auto lines = log.Lines();
        if (c.decodes) {
            EXPECT_TRUE(lines.empty()) << lines.front().Text;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Text.rfind("[Proto] Error: the decoded records would take more than ", 0), 0u)
            << lines[0].Text;
        EXPECT_NE(lines[0].Text.find("budget of this body"), std::string::npos) << lines[0].Text;
    }
}

TEST_F(ProtoBudgetTest, TheDispatcherGoesOnAfterAFrameOverItsBudget) {
    handler.Handle(Repeated(Data::PlayerStateUpdate::Type, {0x12, 0x00}, 32 * 1024));
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(log.Lines().size(), 1u);

    const auto frame = handler.Serialize(FullPlayerState());
    ASSERT_TRUE(frame);
    handler.Handle(*frame);
    ASSERT_EQ(delivered, 1);
    EXPECT_EQ(last->Mons.size(), 50u);
    EXPECT_EQ(last->Items.size(), 200u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// The largest real frame holds a few times its size once decoded; the budget leaves it ample room, so
// a server that sends more of the same never meets the limit.
TEST_F(ProtoBudgetTest, AFullPlayerStateDecodesWellWithinItsBudget) {
    const auto body = Proto::Serialize(FullPlayerState());
    ASSERT_TRUE(body);
    Data::PlayerStateUpdate decoded;
    std::string error;
    EXPECT_TRUE(Proto::DecodeInto(*body, decoded, error, 8 * body->size())) << error;
    EXPECT_EQ(decoded.Mons.size(), 50u);
    EXPECT_EQ(decoded.Quests.size(), 20u);
}

}  // namespace
