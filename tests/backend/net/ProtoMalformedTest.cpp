/*
 * Decodes damaged or extreme bodies and checks that each failure yields no record and one log line
 * with the right reason. A table pairs hex bodies with the record type to decode them as and a
 * fragment of the expected reason; a single loop runs it. Nested builds deep bodies for both sides
 * of the nesting bound, and the last test cuts a valid body at every length.
 */
#include <gtest/gtest.h>

#include <functional>

#include "backend/net/Proto.h"
#include "platform/engine/Log.h"
#include "proto/Hex.h"
#include "proto/TestRecords.h"

namespace {

using Backend::Net::Proto;
using namespace WireTest;

// One row of the table. The body is hex text, and the reason is a fragment found anywhere in the
// log line, so the rest of the wording may change freely.
struct MalformedCase {
    std::string name;
    std::function<bool(const std::vector<std::uint8_t>&)> decodes;  // true when a record came back
    std::string body;
    std::string reason;
};

// Hides the record type behind one function signature, so rows for Plain, AllKinds, Stamp and Nest
// can share a table. Deserialize reports failure as null, which becomes false here.
template <class T>
std::function<bool(const std::vector<std::uint8_t>&)> As() {
    return [](const std::vector<std::uint8_t>& body) { return Proto::Deserialize<T>(body) != nullptr; };
}

// Returns hex so that the result fits the body column. Zero levels give an empty body, one level
// gives "0A 00", and two give "0A 02 0A 00".
std::string Nested(int levels) {
    // Nest { Child = Nest { ... } }, built inside out.
    std::vector<std::uint8_t> body;
    for (int i = 0; i < levels; ++i) {
        std::vector<std::uint8_t> outer = {0x0A};
        std::size_t n = body.size();
        // Writes the length as a varint, seven bits at a time with the low group first. The loop
        // body must run once even for 0, since the innermost child still needs its length byte.
        // From 128 on it takes two bytes: 128 becomes 80 01.
        do {
            outer.push_back(static_cast<std::uint8_t>((n & 0x7F) | (n >= 0x80 ? 0x80 : 0)));
            n >>= 7;
        } while (n);
        outer.insert(outer.end(), body.begin(), body.end());
        body = std::move(outer);
    }
    return Hex(body);
}

TEST(ProtoMalformedTest, FailsTheWholeRecordWithAReason) {
    // The huge length is 2^63-1, so a bounds check that added it to the position could overflow.
    // In the inner field row the five text bytes do exist in the body but lie outside the two-byte
    // record, so the limit must be that of the enclosing record. Date-time counts are
    // zigzag-encoded: 04 means 2, and the overflow row holds 2^63-1.
    const std::vector<MalformedCase> cases = {
        {"key without its value", As<Plain>(), "10", "truncated varint"},
        {"varint cut short", As<Plain>(), "10 FF FF", "truncated varint"},
        {"key cut short", As<Plain>(), "80", "truncated varint"},
        {"varint longer than ten bytes", As<Plain>(), "10 FF FF FF FF FF FF FF FF FF FF 01",
         "longer than 10 bytes"},
        {"fixed32 cut short", As<Plain>(), "45 00 00", "truncated fixed32"},
        {"unknown fixed64 cut short", As<Plain>(), "61 00 00 00", "truncated fixed64"},
        {"length runs past the body", As<Plain>(), "1A 05 61 62", "runs past the end"},
        {"huge length", As<Plain>(), "1A FF FF FF FF FF FF FF FF 7F", "runs past the end"},
        {"embedded length runs past the body", As<Plain>(), "4A 04 08 01", "runs past the end"},
        {"inner field runs past its record", As<Plain>(), "4A 02 12 05 61 62 63 64 65", "runs past the end"},
        {"wire type mismatch on a known field", As<Plain>(), "12 00", "field 2 (I32) has wire type 2"},
        {"fixed32 where a varint belongs", As<Plain>(), "15 00 00 00 00", "wire type 5"},
        {"varint where a record belongs", As<Plain>(), "48 01", "field 9 (In)"},
        {"varint where a list of records belongs", As<AllKinds>(), "48 01", "field 9 (Inners)"},
        {"dictionary entry not a record", As<Plain>(), "20 01", "field 4 (Stats)"},
        {"dictionary key of the wrong type", As<Plain>(), "22 02 0A 00", "wire type 2"},
        {"start group", As<Plain>(), "5B", "unsupported wire type 3"},
        {"end group", As<Plain>(), "5C", "unsupported wire type 4"},
        {"wire type 6", As<Plain>(), "5E", "unsupported wire type 6"},
        {"field number 0", As<Plain>(), "00 00", "field number 0"},
        {"key beyond 32 bits", As<Plain>(), "80 80 80 80 80 01 00", "field key out of range"},
        {"date-time unit not listed", As<Stamp>(), "0A 04 08 02 10 06", "unit 6"},
        {"date-time unit far out", As<Stamp>(), "0A 0D 08 02 10 FF FF FF FF FF FF FF FF FF 01", "unit"},
        {"date-time unit 15 with count 2", As<Stamp>(), "0A 04 08 04 10 0F", "unit 15"},
        {"date-time unit 15 without count", As<Stamp>(), "0A 02 10 0F", "unit 15"},
        {"date-time count times unit overflows", As<Stamp>(), "0A 0B 08 FE FF FF FF FF FF FF FF FF 01",
         "overflows"},
        {"date-time beyond year 9999", As<Stamp>(), "0A 05 08 80 9B EE 02", "out of range"},
        {"date-time before year 1", As<Stamp>(), "0A 04 08 F7 E4 57", "out of range"},
        {"date-time count of the wrong type", As<Stamp>(), "0A 05 0D 00 00 00 00", "wire type 5"},
        {"nesting beyond the bound", As<Nest>(), Nested(200), "nested deeper"},
        {"packed list cut short", As<Plain>(), "0A 02 01 FF", "truncated varint"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created afresh for each row, so the count below covers this body alone.
        Platform::LogCapture log;
        EXPECT_FALSE(c.decodes(FromHex(c.body)));
        const auto lines = log.Texts(Platform::LogLevel::Info);
        // A failure deep inside nested records must still be reported once, not again at each
        // level on the way out.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("[Proto] Error: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
}

TEST(ProtoMalformedTest, NestingWithinTheBoundDecodes) {
    const auto n = Proto::Deserialize<Nest>(FromHex(Nested(60)));
    ASSERT_TRUE(n);
    int depth = 0;
    // Starts at the first child, so the outermost record is not counted and the result equals the
    // levels asked for.
    for (auto p = n->Child; p; p = p->Child)
        ++depth;
    EXPECT_EQ(depth, 60);
}

// Every prefix of a valid body either decodes or fails cleanly; none crashes or reads past the end.
TEST(ProtoMalformedTest, EveryTruncationIsSafe) {
    // Fills text, a nested record, lists, a dictionary, a date-time and vectors, so that cuts fall
    // inside many kinds of field.
    AllKinds a;
    a.I32 = -1;
    a.Text = "text";
    a.In = std::make_shared<Inner>(Inner{1, "n"});
    // 300 takes two varint bytes, AC 02, so one of the cuts splits a number.
    a.Numbers = {1, 300};
    a.Stats = {{Stat::HP, 100}};
    a.Created = *Backend::Common::DateTime::FromParts(2022, 3, 4, 5, 6, 7);
    a.Pos = {1, 2, 3};
    a.MaybePos = Vec3(4, 5, 6);
    const auto bytes = Proto::Serialize(a);
    ASSERT_TRUE(bytes);
    Platform::LogCapture log;
    // Starts with the empty body and stops one byte short of the whole, which is decoded
    // separately at the end.
    for (std::size_t n = 0; n < bytes->size(); ++n) {
        // A copy of exactly n bytes, so that a read past the end leaves the vector, where a memory
        // checker can notice it, and does not land on the remaining valid bytes. The result is
        // ignored because a cut between two fields leaves a shorter but valid body.
        const std::vector<std::uint8_t> prefix(bytes->begin(),
                                               bytes->begin() + static_cast<std::ptrdiff_t>(n));
        (void)Proto::Deserialize<AllKinds>(prefix);
    }
    // Shows that the uncut body is valid, without which the loop would prove little.
    EXPECT_TRUE(Proto::Deserialize<AllKinds>(*bytes));
}

}  // namespace
