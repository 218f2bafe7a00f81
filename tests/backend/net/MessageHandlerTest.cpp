/*
 * Feeds raw frames to a MessageHandler and checks which callbacks run, in what order, and what
 * reaches the log. A frame is a two-byte message number followed by an encoded record; registering
 * a callback for a class ties that class to its number, and Handle uses the tie to decode the body
 * and call the chain. The other direction, Serialize and WriteMessage, is checked against exact
 * bytes. Callbacks note their runs in the fixture's call list, so most expectations compare that
 * list after one or more frames. The small records declared first exist to stress how a number is
 * found and shared.
 */
#include "backend/net/MessageHandler.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "backend/common/GameError.h"
#include "backend/common/GameNote.h"
#include "platform/engine/Log.h"
#include "proto/Hex.h"
#include "proto/TestRecords.h"

namespace {

using Backend::Common::Data::GameError;
using Backend::Common::Data::GameNote;
using Backend::Common::Data::IMessage;
using Backend::Common::Data::Message;
using Backend::Net::MessageHandler;
using namespace WireTest;

// Two classes that share a message number, as when the server reuses one.
struct UpgradeRequest final : IMessage {
    // Must stay equal to the number in UpgradeRequestV2, or the takeover test no longer has two
    // classes competing. The frames below spell 521 (0x0209) as "09 02".
    static constexpr std::uint16_t Type = 521;
    static constexpr std::string_view FullName = "WireTest.UpgradeRequest";
    std::uint16_t MessageType() const override { return Type; }
    std::int32_t Amount = 0;
    // Field 1 as a varint gives the key byte 08, so an Amount of 2 is written "08 02". An Amount
    // of 0 is left out of the body altogether.
    static constexpr auto Fields() { return std::tuple{Wire::Field(1, &UpgradeRequest::Amount, "Amount")}; }
};
struct UpgradeRequestV2 final : IMessage {
    static constexpr std::uint16_t Type = 521;
    static constexpr std::string_view FullName = "WireTest.UpgradeRequestV2";
    std::uint16_t MessageType() const override { return Type; }
    std::int32_t Amount = 0;
    static constexpr auto Fields() { return std::tuple{Wire::Field(1, &UpgradeRequestV2::Amount, "Amount")}; }
};
// The number lives under another name, because `Type` is one of its members.
struct Species final : IMessage {
    static constexpr std::uint16_t MessageNumber = 4200;
    static constexpr std::string_view FullName = "WireTest.Species";
    std::uint16_t MessageType() const override { return MessageNumber; }
    // An ordinary data member, so code that took the message number from T::Type would not work
    // for this class. Its value travels in the body as field 1.
    std::int32_t Type = 0;
    static constexpr auto Fields() { return std::tuple{Wire::Field(1, &Species::Type, "Type")}; }
};

// Takes the whole frame, number included, low byte first: "90 01" is 0x0190, or 400, the number of
// GameError, and "91 01" is 401, that of GameNote.
std::vector<std::uint8_t> Frame(std::string_view hex) {
    return FromHex(hex);
}

// GoogleTest builds a new fixture for each test, so registrations, captured log lines and calls
// never carry over from one test to the next.
class MessageHandlerTest : public ::testing::Test {
protected:
    MessageHandler handler;
    Platform::LogCapture log;
    std::vector<std::string> calls;
};

// A frame that ends after its number is valid: the record is built and no field overwrites its
// defaults. Since text starts empty, the comparison also proves that the callback ran.
TEST_F(MessageHandlerTest, BareFrameGivesConstructorValues) {
    std::optional<std::string> text;
    handler.On<GameError>([&](const std::shared_ptr<GameError>& e) { text = e->ErrorMessage; });
    handler.Handle(Frame("90 01"));
    EXPECT_EQ(text, std::optional<std::string>("unknown"));
}

TEST_F(MessageHandlerTest, HandlersOfAClassRunInOrderWithTheSameRecord) {
    // Addresses are kept only to be compared after the dispatch. Equal ones show that the frame
    // was decoded once and the record shared, so a change made by one callback would be seen by
    // the next.
    const GameNote* first = nullptr;
    const GameNote* second = nullptr;
    handler.On<GameNote>([&](const std::shared_ptr<GameNote>& n) {
        first = n.get();
        calls.push_back("a:" + *n->Text);
    });
    handler.On<GameNote>([&](const std::shared_ptr<GameNote>& n) {
        second = n.get();
        calls.push_back("b:" + *n->Text);
    });
    handler.Handle(*handler.Serialize(GameNote{"hi"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"a:hi", "b:hi"}));
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
}

// The number belongs to the class registered last. The chain of the earlier class is not run as
// well, and the frame is decoded as the new class: "08 03" arrives as an Amount of 3.
TEST_F(MessageHandlerTest, SecondClassUnderANumberTakesItOver) {
    handler.On<UpgradeRequest>([&](const std::shared_ptr<UpgradeRequest>&) { calls.push_back("v1"); });
    handler.On<UpgradeRequestV2>([&](const std::shared_ptr<UpgradeRequestV2>& r) {
        calls.push_back("v2:" + std::to_string(r->Amount));
    });
    handler.Handle(Frame("09 02 08 03"));
    EXPECT_EQ(calls, (std::vector<std::string>{"v2:3"}));
    // Stops the test here on null, because the next line dereferences the result.
    ASSERT_NE(handler.Registered(521), nullptr);
    EXPECT_EQ(handler.Registered(521)->FullName, "WireTest.UpgradeRequestV2");
}

TEST_F(MessageHandlerTest, NumberIsReadFromAConstructedRecord) {
    handler.On<Species>([&](const std::shared_ptr<Species>& s) { calls.push_back(std::to_string(s->Type)); });
    // A default Species has nothing to write, so the frame is the number alone: 4200 is 0x1068,
    // sent as "68 10".
    auto frame = handler.Serialize(Species{});
    ASSERT_TRUE(frame);
    EXPECT_EQ(Hex(*frame), "68 10");
    handler.Handle(Frame("68 10 08 07"));
    EXPECT_EQ(calls, (std::vector<std::string>{"7"}));
}

// Registration order counts only within each chain. "once1" is registered before "on" yet runs
// after it, and the second frame finds the one-shot chain used up.
TEST_F(MessageHandlerTest, OneShotChainRunsAfterTheLastingOneAndOnlyOnce) {
    handler.Once<GameNote>([&](const std::shared_ptr<GameNote>&) { calls.push_back("once1"); });
    handler.On<GameNote>([&](const std::shared_ptr<GameNote>&) { calls.push_back("on"); });
    handler.Once<GameNote>([&](const std::shared_ptr<GameNote>&) { calls.push_back("once2"); });
    handler.Handle(Frame("91 01"));
    handler.Handle(Frame("91 01"));
    EXPECT_EQ(calls, (std::vector<std::string>{"on", "once1", "once2", "on"}));
}

TEST_F(MessageHandlerTest, OneShotAloneRegistersTheNumber) {
    handler.Once<GameError>([&](const std::shared_ptr<GameError>&) { calls.push_back("once"); });
    handler.Handle(Frame("90 01"));
    handler.Handle(Frame("90 01"));
    EXPECT_EQ(calls, (std::vector<std::string>{"once"}));
    EXPECT_TRUE(log.Lines().empty());  // still registered: no "unhandled" line
}

// Callbacks may register more callbacks while a record is being dispatched. The running dispatch
// must not pick them up, or a one-shot that registers itself again would run without end on a
// single frame.
TEST_F(MessageHandlerTest, RegistrationsDuringDispatchWaitForTheNextRecord) {
    handler.On<GameNote>([&](const std::shared_ptr<GameNote>&) {
        calls.push_back("outer");
        if (calls.size() == 1)
            handler.On<GameNote>([&](const std::shared_ptr<GameNote>&) { calls.push_back("added"); });
    });
    handler.Once<GameNote>([&](const std::shared_ptr<GameNote>&) {
        calls.push_back("once");
        handler.Once<GameNote>([&](const std::shared_ptr<GameNote>&) { calls.push_back("once-again"); });
    });
    handler.Handle(Frame("91 01"));
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "once"}));
    // Clearing also makes the size test in "outer" true again, so the second frame registers
    // another "added" in mid-dispatch. The single "added" expected below shows that this one waits
    // too.
    calls.clear();
    handler.Handle(Frame("91 01"));
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "added", "once-again"}));
}

// After Reset the numbers themselves are unknown, not merely without callbacks, so both frames
// produce the "unhandled" warning. Compare the used-up one-shot above, which leaves its number
// registered and logs nothing.
TEST_F(MessageHandlerTest, ResetForgetsEverything) {
    handler.On<GameError>([&](const std::shared_ptr<GameError>&) { calls.push_back("on"); });
    handler.Once<GameNote>([&](const std::shared_ptr<GameNote>&) { calls.push_back("once"); });
    handler.Reset();
    handler.Handle(Frame("90 01"));
    handler.Handle(Frame("91 01"));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(log.Texts(Platform::LogLevel::Warning),
              (std::vector<std::string>{"unhandled message: 400", "unhandled message: 401"}));
}

// A callback may reset the handler that is calling it. The rest of the lasting chain and the
// one-shot chain are then skipped, even for the record in progress.
TEST_F(MessageHandlerTest, ResetDuringDispatchStopsTheChain) {
    handler.On<GameError>([&](const std::shared_ptr<GameError>&) {
        calls.push_back("first");
        handler.Reset();
    });
    handler.On<GameError>([&](const std::shared_ptr<GameError>&) { calls.push_back("second"); });
    handler.Once<GameError>([&](const std::shared_ptr<GameError>&) { calls.push_back("once"); });
    handler.Handle(Frame("90 01"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(MessageHandlerTest, FramesThatAreDropped) {
    // The last case needs this registration: without it the frame would stop at the unknown number
    // and its body would never be decoded. That body announces 5 bytes of text and brings one.
    handler.On<GameError>([&](const std::shared_ptr<GameError>&) { calls.push_back("error"); });
    struct Case {
        std::string name;
        std::string frame;
        Platform::LogLevel level;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"empty frame", "", Platform::LogLevel::Error, "dropped a frame of 0 bytes"},
        {"one byte", "90", Platform::LogLevel::Error, "dropped a frame of 1 bytes"},
        {"unregistered number", "D2 04 08 01", Platform::LogLevel::Warning, "unhandled message: 1234"},
        {"body that does not decode", "90 01 0A 05 61", Platform::LogLevel::Info, "[Proto] Error: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        handler.Handle(Frame(c.frame));
        EXPECT_TRUE(calls.empty());
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Level, c.level);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It leaves the decoder's own reason after "[Proto] Error: " open.
        EXPECT_EQ(lines[0].Text.rfind(c.line, 0), 0u) << lines[0].Text;
    }
}

// Handle does not catch what a callback throws, so its caller has to be ready for exceptions.
TEST_F(MessageHandlerTest, HandlerFailurePropagates) {
    handler.On<GameError>([](const std::shared_ptr<GameError>&) { throw std::runtime_error("boom"); });
    EXPECT_THROW(handler.Handle(Frame("90 01")), std::runtime_error);
    // The dispatcher is still usable afterwards.
    handler.On<GameNote>([&](const std::shared_ptr<GameNote>&) { calls.push_back("note"); });
    handler.Handle(Frame("91 01"));
    EXPECT_EQ(calls, (std::vector<std::string>{"note"}));
}

TEST_F(MessageHandlerTest, FramesCarryTheNumberLittleEndianAheadOfTheBody) {
    struct Case {
        std::string name;
        std::optional<std::vector<std::uint8_t>> frame;
        std::string expected;
    };
    UpgradeRequest upgrade;
    upgrade.Amount = 2;
    // Nothing is registered here: a record passed as its own class needs no registration to be
    // serialized. The envelope case shows the byte order most plainly, with 0xABCD written as "CD
    // AB" and the body bytes following unchanged.
    const std::vector<Case> cases = {
        {"521", handler.Serialize(upgrade), "09 02 08 02"},
        {"empty body", handler.Serialize(UpgradeRequest{}), "09 02"},
        {"notice", handler.Serialize(GameError{"no"}), "90 01 0A 02 6E 6F"},
        {"written envelope", MessageHandler::WriteMessage(Message{0xABCD, {1, 2}}), "CD AB 01 02"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.frame) << c.name;
        EXPECT_EQ(Hex(*c.frame), c.expected) << c.name;
    }
}

// Two bytes are the least that make a message, and the body may be empty. The number is unsigned,
// so "FF FF" reads as 65535; a single byte gives no message.
TEST_F(MessageHandlerTest, ReadMessageSplitsAFrame) {
    EXPECT_EQ(MessageHandler::ReadMessage(Frame("09 02 08 02")), (Message{521, {0x08, 0x02}}));
    EXPECT_EQ(MessageHandler::ReadMessage(Frame("FF FF")), (Message{65535, {}}));
    EXPECT_FALSE(MessageHandler::ReadMessage(Frame("09")));
}

TEST_F(MessageHandlerTest, SerializesRecordsHeldThroughTheirContract) {
    // Through an IMessage reference the static type no longer names the record's class.
    // Registering GameNote is what lets the handler find it, although the callback is never
    // called.
    handler.On<GameNote>([](const std::shared_ptr<GameNote>&) {});
    const GameNote note{"x"};
    const IMessage& record = note;
    const auto frame = handler.Serialize(record, "Backend.Common.Data.IMessage");
    ASSERT_TRUE(frame);
    EXPECT_EQ(Hex(*frame), "91 01 0A 01 78");

    // The same class serializes without registration when passed as itself. Seen as an IMessage it
    // gives no frame and two log lines, first the name passed by the caller and then the reason.
    const UpgradeRequest unknown;
    EXPECT_FALSE(handler.Serialize(static_cast<const IMessage&>(unknown), "Backend.Common.Data.IMessage"));
    const auto lines = log.Texts(Platform::LogLevel::Info);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[Proto] failed to serialize: Backend.Common.Data.IMessage");
    EXPECT_EQ(lines[1].rfind("[Proto] Error: ", 0), 0u);
}

TEST_F(MessageHandlerTest, EncodingFailureGivesNoFrame) {
    Stamp bad;
    // A negative tick count lies outside what a date-time can hold, so encoding fails. The caller
    // gets an empty result and a log line naming the record, not an exception.
    bad.Created.Ticks = -1;
    EXPECT_FALSE(handler.Serialize(bad));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "[Proto] failed to serialize: WireTest.Stamp"));
}

}  // namespace
