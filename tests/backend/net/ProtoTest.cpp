/*
 * Pins the byte format that Proto writes and reads, using small records of known shape. One table
 * compares encoded records with exact hex text, a second decodes hand-written hex and checks the
 * fields, and round trips cover date-times and a record holding many kinds of field. The last
 * tests capture the log: a failed encoding must leave two lines, a success or an absent record
 * none. Each case builds its own record, so a case can be added to a table without touching its
 * neighbours.
 */
#include "backend/net/Proto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "backend/common/GameError.h"
#include "backend/common/GameNote.h"
#include "platform/engine/Log.h"
#include "proto/Hex.h"
#include "proto/TestRecords.h"

namespace {

using Backend::Common::DateTime;
using Backend::Common::Data::GameError;
using Backend::Common::Data::GameNote;
using Backend::Common::Data::Vec3;
using Backend::Net::Proto;
using namespace WireTest;

// A failed encoding gives a text that no hex string can equal, so it shows up as a mismatch. It
// can't be the empty text, because that is the correct result for a record with nothing to write.
template <class T>
std::string Encode(const T& record) {
    auto bytes = Proto::Serialize(record);
    return bytes ? Hex(*bytes) : "<failed>";
}

struct EncodeCase {
    std::string name;
    std::function<std::string()> encode;
    std::string expected;
};

// The parts must form a real calendar date, because the result of FromParts is dereferenced
// directly. Parts left out are zero, so At(2021, 1, 1) is midnight.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return *DateTime::FromParts(y, mo, d, h, mi, s, ms);
}

// Wraps a moment in a record whose field 1 is the date-time, itself a nested record of zigzag
// value and unit number. The coarsest unit that divides the distance from 1970 exactly is chosen:
// 2021-01-01 is 18628 days, zigzag 37256, hence 08 88 A3 02, with unit 0 left out. One second more
// no longer fits days, hours or minutes, so the value counts seconds and 10 03 follows. The
// smallest and largest moments use unit 15 with -1 and 1.
Stamp StampAt(DateTime t) {
    Stamp s;
    s.Created = t;
    return s;
}

// A key byte is the field number times eight plus the wire type, so 10 is field 2 as a varint and
// 1A is field 3 with a length. Scalars equal to zero are left out, while list elements and present
// texts or records are written even when zero or empty.
TEST(ProtoTest, EncodesByteExact) {
    const std::vector<EncodeCase> cases = {
        {"all zero or absent is empty", [] { return Encode(Plain{}); }, ""},
        {"-1 takes ten bytes",
         [] {
             // A negative int32 is first widened to 64 bits with its sign. Sixty-four bits in
             // groups of seven need ten bytes: nine of FF and a last 01 for the top bit.
             Plain p;
             p.I32 = -1;
             return Encode(p);
         },
         "10 FF FF FF FF FF FF FF FF FF 01"},
        {"int32 min",
         [] {
             Plain p;
             // Widened, this is 31 zero bits under 33 ones. Four groups are empty (80), the fifth
             // takes three zeros and four ones (78, or F8 with the continuation bit), and the rest
             // are ones.
             p.I32 = std::numeric_limits<std::int32_t>::min();
             return Encode(p);
         },
         "10 80 80 80 80 F8 FF FF FF FF 01"},
        {"int32 max",
         [] {
             Plain p;
             p.I32 = std::numeric_limits<std::int32_t>::max();
             return Encode(p);
         },
         "10 FF FF FF FF 07"},
        {"list is never packed",
         [] {
             Plain p;
             p.Numbers = {1, 2, 3};
             return Encode(p);
         },
         "08 01 08 02 08 03"},
        {"list elements of 0 are written",
         [] {
             Plain p;
             // Dropping a zero here, as is done for a scalar field, would shorten the list and
             // shift the later elements.
             p.Numbers = {0, -1};
             return Encode(p);
         },
         "08 00 08 FF FF FF FF FF FF FF FF FF 01"},
        {"empty text is written",
         [] {
             Plain p;
             p.Text = "";
             return Encode(p);
         },
         "1A 00"},
        {"text",
         [] {
             Plain p;
             p.Text = "hi";
             return Encode(p);
         },
         "1A 02 68 69"},
        {"dictionary entry with key 0 omits the key",
         [] {
             Plain p;
             p.Stats = {{Stat::ATK, 5}};
             return Encode(p);
         },
         "22 02 10 05"},
        {"dictionary entry with value 0 omits the value",
         [] {
             Plain p;
             p.Stats = {{Stat::DEF, 0}};
             return Encode(p);
         },
         "22 02 08 01"},
        {"dictionary entry of zeros is empty",
         [] {
             Plain p;
             // The entry's two fields are both left out, but the entry itself must stay or the
             // decoded map would lose the key.
             p.Stats = {{Stat::ATK, 0}};
             return Encode(p);
         },
         "22 00"},
        {"dictionary in key order",
         [] {
             Plain p;
             // The entries are given as HP, DEF and come out as DEF (1), HP (2). The first is 0D
             // long: two bytes for the key, one for the value's key byte and ten for -1.
             p.Stats = {{Stat::HP, 1}, {Stat::DEF, -1}};
             return Encode(p);
         },
         "22 0D 08 01 10 FF FF FF FF FF FF FF FF FF 01 22 04 08 02 10 01"},
        {"uint16 max",
         [] {
             Plain p;
             p.U16 = 65535;
             return Encode(p);
         },
         "28 FF FF 03"},
        {"true",
         [] {
             Plain p;
             p.Flag = true;
             return Encode(p);
         },
         "30 01"},
        {"enumeration",
         [] {
             Plain p;
             p.K = Kind::Two;
             return Encode(p);
         },
         "38 02"},
        {"undefined negative enumeration number",
         [] {
             Plain p;
             // An enumeration is encoded like an int32, so a negative number takes ten bytes; the
             // low seven bits of -3 are 7D, which becomes FD with the continuation bit.
             p.K = static_cast<Kind>(-3);
             return Encode(p);
         },
         "38 FD FF FF FF FF FF FF FF FF 01"},
        {"float",
         [] {
             Plain p;
             p.F = 1.0f;
             return Encode(p);
         },
         "45 00 00 80 3F"},
        {"negative zero equals zero and is left out",
         [] {
             Plain p;
             // The test for zero compares values, not bits, so the sign of -0 doesn't survive
             // encoding.
             p.F = -0.0f;
             return Encode(p);
         },
         ""},
        {"present record with nothing in it",
         [] {
             Plain p;
             p.In = std::make_shared<Inner>();
             return Encode(p);
         },
         "4A 00"},
        {"vector at the origin is still written", [] { return Encode(Pose{}); }, "12 00"},
        {"pose",
         [] {
             Pose p;
             p.PlayerId = 7;
             p.Pos = Vec3(1, 0, 0);
             p.Rot = 90;
             return Encode(p);
         },
         "08 07 12 05 0D 00 00 80 3F 1D 00 00 B4 42"},
        {"vector on its own", [] { return Encode(Vec3(1, 2, 3)); },
         "0D 00 00 80 3F 15 00 00 00 40 1D 00 00 40 40"},
        {"bare error notice", [] { return Encode(GameError{}); }, "0A 07 75 6E 6B 6E 6F 77 6E"},
        {"note", [] { return Encode(GameNote{"ok"}); }, "0A 02 6F 6B"},
        {"date-time in days", [] { return Encode(StampAt(At(2021, 1, 1))); }, "0A 04 08 88 A3 02"},
        {"date-time one second later in seconds", [] { return Encode(StampAt(At(2021, 1, 1, 0, 0, 1))); },
         "0A 08 08 82 98 F3 FE 0B 10 03"},
        {"date-time in milliseconds", [] { return Encode(StampAt(At(2021, 1, 1, 0, 0, 0, 1))); },
         "0A 09 08 82 C0 F3 B3 D7 5D 10 04"},
        {"date-time in hours", [] { return Encode(StampAt(At(1970, 1, 1, 1))); }, "0A 04 08 02 10 01"},
        {"date-time in minutes", [] { return Encode(StampAt(At(1970, 1, 1, 0, 1))); }, "0A 04 08 02 10 02"},
        {"date-time in ticks", [] { return Encode(StampAt(DateTime{DateTime::UnixEpochTicks + 3})); },
         "0A 04 08 06 10 05"},
        {"date-time before 1970", [] { return Encode(StampAt(At(1969, 12, 31))); }, "0A 02 08 01"},
        {"date-time at the origin has an empty shape", [] { return Encode(StampAt(DateTime::UnixEpoch())); },
         "0A 00"},
        {"date-time never set is the smallest", [] { return Encode(Stamp{}); }, "0A 04 08 01 10 0F"},
        {"largest date-time", [] { return Encode(StampAt(DateTime::MaxValue())); }, "0A 04 08 02 10 0F"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.encode(), c.expected) << c.name;
}

// The inner record is 203 bytes: key 12, the length 200 as C8 01, and 200 letters. Both lengths
// exceed 127, the most one varint byte can hold, so a writer that reserves a single byte for a
// length would fail here.
TEST(ProtoTest, LongEmbeddedRecordGetsMultiByteLength) {
    Plain p;
    p.In = std::make_shared<Inner>();
    p.In->Name = std::string(200, 'x');
    const auto bytes = Proto::Serialize(p);
    ASSERT_TRUE(bytes);
    // 4A, length 203 as CB 01, then 12 C8 01 and the text.
    ASSERT_EQ(bytes->size(), 3u + 203u);
    EXPECT_EQ(Hex({bytes->begin(), bytes->begin() + 6}), "4A CB 01 12 C8 01");
    const auto back = Proto::Deserialize<Plain>(*bytes);
    ASSERT_TRUE(back && back->In && back->In->Name);
    EXPECT_EQ(*back->In->Name, std::string(200, 'x'));
}

struct DecodeCase {
    std::string name;
    std::string body;
    std::function<void(const Plain&)> check;
};

TEST(ProtoTest, DecodesPlainRecords) {
    // Varints wider than the field are cut to its size: 81 80 80 80 10 is 2^32 + 1 and reads as 1,
    // and for a uint16 81 80 04 is 65537 and reads as 1 too. Unknown fields are skipped by their
    // wire type, here a varint, eight bytes, a length with its bytes, and four bytes, so a wrong
    // skip would lose the 10 05 that ends the body.
    const std::vector<DecodeCase> cases = {
        {"empty body gives constructor values", "",
         [](const Plain& p) {
             EXPECT_TRUE(p.Numbers.empty());
             EXPECT_FALSE(p.Text);
             EXPECT_FALSE(p.In);
             EXPECT_EQ(p.I32, 0);
         }},
        {"empty text is present", "1A 00",
         [](const Plain& p) { EXPECT_EQ(p.Text, std::optional<std::string>("")); }},
        {"list in order", "08 03 08 01 08 02",
         [](const Plain& p) {
             EXPECT_EQ(p.Numbers, (std::vector{3, 1, 2}));
         }},
        {"packed list from another encoder", "0A 03 01 02 03",
         [](const Plain& p) {
             // 0A is field 1 again, but with a length: three bytes of varints under one key.
             EXPECT_EQ(p.Numbers, (std::vector{1, 2, 3}));
         }},
        {"entry with only a value is the 0 key", "22 02 10 05",
         [](const Plain& p) {
             EXPECT_EQ(p.Stats, (std::map<Stat, std::int32_t>{{Stat::ATK, 5}}));
         }},
        {"entry with only a key has value 0", "22 02 08 02",
         [](const Plain& p) {
             EXPECT_EQ(p.Stats, (std::map<Stat, std::int32_t>{{Stat::HP, 0}}));
         }},
        {"later entry with the same key replaces", "22 04 08 01 10 05 22 04 08 01 10 07",
         [](const Plain& p) {
             EXPECT_EQ(p.Stats, (std::map<Stat, std::int32_t>{{Stat::DEF, 7}}));
         }},
        {"undefined enumeration number is kept", "38 63",
         [](const Plain& p) { EXPECT_EQ(static_cast<int>(p.K), 99); }},
        {"negative in five bytes", "10 FF FF FF FF 0F", [](const Plain& p) { EXPECT_EQ(p.I32, -1); }},
        {"int32 keeps the low 32 bits", "10 81 80 80 80 10", [](const Plain& p) { EXPECT_EQ(p.I32, 1); }},
        {"uint16 keeps the low 16 bits", "28 81 80 04", [](const Plain& p) { EXPECT_EQ(p.U16, 1); }},
        {"any nonzero varint is true", "30 02", [](const Plain& p) { EXPECT_TRUE(p.Flag); }},
        {"present empty record", "4A 00",
         [](const Plain& p) {
             ASSERT_TRUE(p.In);
             EXPECT_EQ(p.In->Id, 0);
         }},
        {"unknown fields of every wire type are skipped",
         "58 96 01 61 01 02 03 04 05 06 07 08 6A 02 AA BB 75 01 02 03 04 10 05",
         [](const Plain& p) { EXPECT_EQ(p.I32, 5); }},
        {"a later scalar replaces an earlier one", "10 01 10 02",
         [](const Plain& p) { EXPECT_EQ(p.I32, 2); }},
        {"field numbers beyond one byte", "F8 FF FF FF 0F 00 10 04",
         [](const Plain& p) { EXPECT_EQ(p.I32, 4); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = Proto::Deserialize<Plain>(FromHex(c.body));
        ASSERT_TRUE(p);
        c.check(*p);
    }
}

TEST(ProtoTest, DecodesVectorsAndNotices) {
    const auto pose = Proto::Deserialize<Pose>(FromHex("12 00"));
    ASSERT_TRUE(pose);
    EXPECT_EQ(pose->Pos, Vec3(0, 0, 0));

    const auto partial = Proto::Deserialize<Pose>(FromHex("12 05 15 00 00 80 3F"));
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->Pos, Vec3(0, 1, 0));

    const auto all = Proto::Deserialize<AllKinds>({});
    ASSERT_TRUE(all);
    EXPECT_FALSE(all->MaybePos);

    // The record starts out with "unknown", and an empty body leaves that alone; a present empty
    // text must replace it.
    const auto error = Proto::Deserialize<GameError>({});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorMessage, std::optional<std::string>("unknown"));
    const auto emptied = Proto::Deserialize<GameError>(FromHex("0A 00"));
    ASSERT_TRUE(emptied);
    EXPECT_EQ(emptied->ErrorMessage, std::optional<std::string>(""));
}

TEST(ProtoTest, DateTimesRoundTrip) {
    // DateTime{1} and MaxTicks - 1 lie next to the two limits, which have a special form, and must
    // not be taken for them. The other values need different units, before and after 1970.
    const std::vector<DateTime> values = {
        DateTime::MinValue(),
        DateTime::MaxValue(),
        DateTime{1},
        DateTime{DateTime::MaxTicks - 1},
        DateTime::UnixEpoch(),
        At(2021, 1, 1),
        At(2021, 1, 1, 0, 0, 1),
        At(1969, 12, 31, 23, 59, 59, 999),
        At(1, 1, 2),
        At(9999, 12, 31, 23, 59, 59, 999),
        DateTime{At(2024, 2, 29).Ticks + 12345},
    };
    for (const auto& t : values) {
        SCOPED_TRACE(t.ToString());
        const auto bytes = Proto::Serialize(StampAt(t));
        ASSERT_TRUE(bytes);
        const auto back = Proto::Deserialize<Stamp>(*bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Created, t);
    }
}

TEST(ProtoTest, EverythingRoundTrips) {
    AllKinds a;
    a.I32 = -123456;
    a.U16 = 40000;
    a.Flag = true;
    a.K = Kind::One;
    a.F = -2.5f;
    a.Text = "héllo";
    a.In = std::make_shared<Inner>(Inner{3, "in"});
    a.Numbers = {0, 1, -1, std::numeric_limits<std::int32_t>::max()};
    // The first element is an empty record and must still hold its place, or the second would come
    // back at index 0.
    a.Inners = {std::make_shared<Inner>(), std::make_shared<Inner>(Inner{9, std::nullopt})};
    a.Stats = {{Stat::ATK, 10}, {Stat::Resistance, -4}};
    a.Created = At(2023, 5, 6, 7, 8, 9, 10);
    a.Pos = Vec3(1.5f, -0.0f, 1e30f);
    a.Texts = {"", "b"};
    a.Kinds = {Kind::Zero, Kind::Two};
    // Present at the origin is not the same as absent; it has to come back with a value.
    a.MaybePos = Vec3(0, 0, 0);
    a.Cell = {-1, 0, 7};
    a.Floats = {0.0f, std::numeric_limits<float>::infinity()};
    a.Flags = {false, true};

    const auto bytes = Proto::Serialize(a);
    ASSERT_TRUE(bytes);
    const auto b = Proto::Deserialize<AllKinds>(*bytes);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->I32, a.I32);
    EXPECT_EQ(b->U16, a.U16);
    EXPECT_EQ(b->Flag, a.Flag);
    EXPECT_EQ(b->K, a.K);
    EXPECT_EQ(b->F, a.F);
    EXPECT_EQ(b->Text, a.Text);
    ASSERT_TRUE(b->In);
    EXPECT_EQ(b->In->Id, 3);
    EXPECT_EQ(b->In->Name, std::optional<std::string>("in"));
    EXPECT_EQ(b->Numbers, a.Numbers);
    ASSERT_EQ(b->Inners.size(), 2u);
    EXPECT_EQ(b->Inners[1]->Id, 9);
    EXPECT_FALSE(b->Inners[1]->Name);
    EXPECT_EQ(b->Stats, a.Stats);
    EXPECT_EQ(b->Created, a.Created);
    EXPECT_EQ(b->Pos, a.Pos);
    EXPECT_FALSE(std::signbit(b->Pos.Y));  // -0 is left out like 0 and reads back as +0
    EXPECT_EQ(b->Texts, a.Texts);
    EXPECT_EQ(b->Kinds, a.Kinds);
    EXPECT_EQ(b->MaybePos, a.MaybePos);
    EXPECT_EQ(b->Cell, a.Cell);
    EXPECT_EQ(b->Floats, a.Floats);
    EXPECT_EQ(b->Flags, a.Flags);
    // The same record encodes to the same bytes again.
    EXPECT_EQ(Proto::Serialize(*b), bytes);
}

TEST(ProtoTest, EncodingFailuresAreLoggedWithTheName) {
    struct Case {
        std::string name;
        std::function<std::optional<std::vector<std::uint8_t>>()> encode;
        std::string fullName;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"date-time outside the calendar", [] { return Proto::Serialize(StampAt(DateTime{-5})); },
         "WireTest.Stamp", "out of range"},
        {"caller's name for the class",
         [] {
             // The second argument replaces the type's own name in the log line.
             return Proto::Serialize(StampAt(DateTime{DateTime::MaxTicks + 1}),
                                     "Backend.Common.Data.IMessage");
         },
         "Backend.Common.Data.IMessage", "out of range"},
        {"null record in a list",
         [] {
             AllKinds a;
             // A failure inside a list is logged under the name of the outer record.
             a.Inners = {nullptr};
             return Proto::Serialize(a);
         },
         "WireTest.AllKinds", "null record"},
        {"cycle of records",
         [] {
             auto n = std::make_shared<Nest>();
             n->Child = n;
             auto bytes = Proto::Serialize(*n);
             // The node owns itself through Child, so without this reset its reference count would
             // never reach zero. It has to come after Serialize, which needs the cycle.
             n->Child.reset();
             return bytes;
         },
         "WireTest.Nest", "nested deeper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture for each case keeps the count of two lines below free of what other cases
        // logged.
        Platform::LogCapture log;
        EXPECT_FALSE(c.encode());
        const auto lines = log.Texts(Platform::LogLevel::Info);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "[Proto] failed to serialize: " + c.fullName);
        EXPECT_EQ(lines[1].rfind("[Proto] Error: ", 0), 0u) << lines[1];
        EXPECT_NE(lines[1].find(c.reason), std::string::npos) << lines[1];
    }
}

// An absent record also gives no bytes, but it isn't a failure, so the log must stay empty.
TEST(ProtoTest, NoRecordGivesNothingWithoutLogging) {
    Platform::LogCapture log;
    EXPECT_FALSE(Proto::Serialize(std::shared_ptr<GameError>{}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ProtoTest, SuccessLogsNothing) {
    Platform::LogCapture log;
    AllKinds a;
    a.Text = "x";
    const auto bytes = Proto::Serialize(a);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(Proto::Deserialize<AllKinds>(*bytes));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
