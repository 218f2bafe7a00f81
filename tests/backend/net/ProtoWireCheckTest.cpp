// Our bytes against a standard implementation of the format, in both directions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "backend/net/Proto.h"
#include "proto/TestRecords.h"
#include "wire_check.pb.h"

namespace {

using Backend::Common::DateTime;
using Backend::Net::Proto;
using namespace WireTest;

// The date-time shape as a standard decoder sees it, turned back into ticks.
std::int64_t TicksOf(const wirecheck::Stamp& s) {
    // Indexed by the scale number, so the order from days (0) down to ticks (5) is part of the
    // wire format.
    constexpr std::int64_t units[] = {DateTime::TicksPerDay,         DateTime::TicksPerHour,
                                      DateTime::TicksPerMinute,      DateTime::TicksPerSecond,
                                      DateTime::TicksPerMillisecond, 1};
    // Scale 15 marks the two ends of the calendar and has no unit, so it has to be handled before
    // the array is indexed. With the other scales the value is a plain count: 18628 with scale 0
    // means 18628 days after 1970, which is 2021-01-01.
    if (s.scale() == 15)
        return s.value() == 1 ? DateTime::MaxTicks : 0;
    return DateTime::UnixEpochTicks + s.value() * units[s.scale()];
}

void ExpectSameVec(const wirecheck::Vec3& p, const Vec3& v) {
    // An unset coordinate reads as 0 from the reference message, and -0 compares equal to 0, so
    // these hold for left-out coordinates as well.
    EXPECT_EQ(p.x(), v.X);
    EXPECT_EQ(p.y(), v.Y);
    EXPECT_EQ(p.z(), v.Z);
    // Coordinates equal to zero (-0 included) are left out, so presence follows the value.
    EXPECT_EQ(p.has_x(), v.X != 0);
}

// Compares values and, where absence has a meaning, presence too. Both tests over Cases use it:
// once with a message parsed from our bytes, once with a message built by hand and the record we
// decoded from it. An ASSERT that fails in here leaves just this function, and the caller goes on.
void ExpectSame(const wirecheck::AllKinds& p, const AllKinds& a) {
    EXPECT_EQ(p.i32(), a.I32);
    EXPECT_EQ(p.has_i32(), a.I32 != 0);
    EXPECT_EQ(p.u16(), a.U16);
    EXPECT_EQ(p.flag(), a.Flag);
    EXPECT_EQ(static_cast<int>(p.k()), static_cast<int>(a.K));
    EXPECT_EQ(p.f(), a.F);
    EXPECT_EQ(p.has_text(), a.Text.has_value());
    if (a.Text) {
        EXPECT_EQ(p.text(), *a.Text);
    }
    EXPECT_EQ(p.has_in(), a.In != nullptr);
    if (a.In) {
        EXPECT_EQ(p.in().id(), a.In->Id);
        EXPECT_EQ(p.in().has_name(), a.In->Name.has_value());
    }
    ASSERT_EQ(p.numbers_size(), static_cast<int>(a.Numbers.size()));
    for (int i = 0; i < p.numbers_size(); ++i)
        EXPECT_EQ(p.numbers(i), a.Numbers[static_cast<std::size_t>(i)]);
    ASSERT_EQ(p.inners_size(), static_cast<int>(a.Inners.size()));
    for (int i = 0; i < p.inners_size(); ++i)
        EXPECT_EQ(p.inners(i).id(), a.Inners[static_cast<std::size_t>(i)]->Id);
    ASSERT_EQ(p.stats_size(), static_cast<int>(a.Stats.size()));
    // Walks the map beside the repeated entries, which works because entries are written in key
    // order.
    auto it = a.Stats.begin();
    for (int i = 0; i < p.stats_size(); ++i, ++it) {
        EXPECT_EQ(static_cast<int>(p.stats(i).key()), static_cast<int>(it->first));
        EXPECT_EQ(p.stats(i).value(), it->second);
    }
    // A date-time is written even when it is the origin, as an empty record, so it is present in
    // each case.
    ASSERT_TRUE(p.has_created());
    EXPECT_EQ(TicksOf(p.created()), a.Created.Ticks);
    ASSERT_TRUE(p.has_pos());
    ExpectSameVec(p.pos(), a.Pos);
    ASSERT_EQ(p.texts_size(), static_cast<int>(a.Texts.size()));
    for (int i = 0; i < p.texts_size(); ++i)
        EXPECT_EQ(p.texts(i), a.Texts[static_cast<std::size_t>(i)]);
    // Just the count is compared for kinds, and for floats below. Their values are held by the
    // byte comparison in TheirBytesDecodeToTheSameValues.
    ASSERT_EQ(p.kinds_size(), static_cast<int>(a.Kinds.size()));
    EXPECT_EQ(p.has_maybe_pos(), a.MaybePos.has_value());
    if (a.MaybePos) {
        ExpectSameVec(p.maybe_pos(), *a.MaybePos);
    }
    ASSERT_TRUE(p.has_cell());
    EXPECT_EQ(p.cell().x(), a.Cell.X);
    EXPECT_EQ(p.cell().y(), a.Cell.Y);
    EXPECT_EQ(p.cell().z(), a.Cell.Z);
    ASSERT_EQ(p.floats_size(), static_cast<int>(a.Floats.size()));
    ASSERT_EQ(p.flags_size(), static_cast<int>(a.Flags.size()));
    for (int i = 0; i < p.flags_size(); ++i)
        EXPECT_EQ(p.flags(i), a.Flags[static_cast<std::size_t>(i)]);
}

struct Case {
    std::string name;
    std::function<void(AllKinds&)> fill;
};

// Shared by both directions, so a case added here is tested as our output and as our input. Each
// fill starts from a default AllKinds and sets what it needs.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"defaults", [](AllKinds&) {}},
        {"negatives and extremes",
         [](AllKinds& a) {
             a.I32 = std::numeric_limits<std::int32_t>::min();
             a.U16 = 65535;
             a.F = -std::numeric_limits<float>::max();
             a.Numbers = {-1, 0, std::numeric_limits<std::int32_t>::max()};
             a.Stats = {{Stat::ATK, -7}, {Stat::Resistance, 0}};
             a.Created = DateTime::MaxValue();
             a.Cell = {std::numeric_limits<std::int32_t>::min(), -1, 1};
             // -0.0f has to be left out, while 1e-40f, below the smallest normal float, is still
             // not zero and has to be written.
             a.Pos = {-0.0f, 1e-40f, 3.5f};
         }},
        {"every kind present",
         [](AllKinds& a) {
             a.I32 = 42;
             a.U16 = 300;
             a.Flag = true;
             a.K = Kind::Two;
             a.F = 0.1f;
             a.Text = "";
             a.In = std::make_shared<Inner>();
             // 300 letters here and 130 in Texts push the lengths past 127, so they take two
             // bytes.
             a.Inners = {std::make_shared<Inner>(Inner{1, "a"}),
                         std::make_shared<Inner>(Inner{2, std::string(300, 'z')})};
             a.Created = *DateTime::FromParts(2021, 1, 1, 0, 0, 1);
             a.Texts = {"x", "", std::string(130, 'y')};
             a.Kinds = {Kind::One, Kind::Zero, Kind::Two};
             a.MaybePos = Vec3(0, 0, 0);
             a.Floats = {1.0f, 0.0f, -2.0f};
             a.Flags = {true, false};
         }},
        {"date-time in ticks", [](AllKinds& a) { a.Created = DateTime{DateTime::UnixEpochTicks - 12345}; }},
        {"date-time in days", [](AllKinds& a) { a.Created = *DateTime::FromParts(1999, 12, 31); }},
        {"the origin", [](AllKinds& a) { a.Created = DateTime::UnixEpoch(); }},
    };
    return cases;
}

TEST(ProtoWireCheckTest, OurBytesParseToTheSameValues) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        AllKinds a;
        c.fill(a);
        const auto bytes = Proto::Serialize(a);
        ASSERT_TRUE(bytes);
        wirecheck::AllKinds p;
        ASSERT_TRUE(p.ParseFromArray(bytes->data(), static_cast<int>(bytes->size())));
        // Unknown fields would mean that we wrote a field number or wire type that the reference
        // schema doesn't have.
        EXPECT_TRUE(p.unknown_fields().empty());
        ExpectSame(p, a);
        // A standard encoder writes the fields we wrote in the same order, so the bytes agree exactly.
        EXPECT_EQ(p.SerializeAsString(), std::string(bytes->begin(), bytes->end()));
    }
}

// Here the reference side encodes and we decode. Encoding the result again must give the same
// bytes, which also covers what ExpectSame doesn't look at.
TEST(ProtoWireCheckTest, TheirBytesDecodeToTheSameValues) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        AllKinds want;
        c.fill(want);
        // Build the reference message by hand, field by field, with our omission rules.
        wirecheck::AllKinds p;
        // Setting a field marks it present even at 0, and it would then be written, so zeros must
        // not be set at all.
        if (want.I32)
            p.set_i32(want.I32);
        if (want.U16)
            p.set_u16(want.U16);
        if (want.Flag)
            p.set_flag(true);
        if (want.K != Kind::Zero)
            p.set_k(static_cast<wirecheck::Kind>(want.K));
        if (std::bit_cast<std::uint32_t>(want.F))
            p.set_f(want.F);
        if (want.Text)
            p.set_text(*want.Text);
        if (want.In)
            p.mutable_in()->set_id(want.In->Id);
        // set_id above marks the id present even for 0; clearing it leaves an inner record that is
        // present and empty.
        if (want.In && !want.In->Id)
            p.mutable_in()->clear_id();
        for (int n : want.Numbers)
            p.add_numbers(n);
        for (const auto& in : want.Inners) {
            // Added before its fields are looked at, so an empty record still counts as an
            // element.
            auto* e = p.add_inners();
            if (in->Id)
                e->set_id(in->Id);
            if (in->Name)
                e->set_name(*in->Name);
        }
        for (const auto& [k, v] : want.Stats) {
            auto* e = p.add_stats();
            if (k != Stat::ATK)
                e->set_key(static_cast<wirecheck::Stat>(k));
            if (v)
                e->set_value(v);
        }
        {
            auto* stamp = p.mutable_created();
            const std::int64_t ticks = want.Created.Ticks;
            // The two limits are written as -1 and 1 with scale 15 and don't reach the search for
            // a unit.
            if (ticks == DateTime::MaxTicks || ticks == 0) {
                stamp->set_value(ticks == 0 ? -1 : 1);
                stamp->set_scale(15);
            } else {
                const std::int64_t delta = ticks - DateTime::UnixEpochTicks;
                constexpr std::int64_t units[] = {DateTime::TicksPerDay,         DateTime::TicksPerHour,
                                                  DateTime::TicksPerMinute,      DateTime::TicksPerSecond,
                                                  DateTime::TicksPerMillisecond, 1};
                int scale = 0;
                // Goes from days to finer units until the division leaves no remainder; the last
                // unit is 1, so it ends at scale 5 at the latest. 12345 ticks before 1970 divide
                // by none of the larger units and give -12345 with scale 5, while 1999-12-31 is
                // 10956 whole days and stays at scale 0. The origin has a delta of 0 and also
                // stops at 0, so neither field is set.
                while (delta % units[scale] != 0)
                    ++scale;
                if (delta != 0)
                    stamp->set_value(delta / units[scale]);
                if (scale != 0)
                    stamp->set_scale(scale);
            }
        }
        auto setVec = [](wirecheck::Vec3* out, const Vec3& v) {
            if (v.X != 0)
                out->set_x(v.X);
            if (v.Y != 0)
                out->set_y(v.Y);
            if (v.Z != 0)
                out->set_z(v.Z);
        };
        // mutable_pos makes the vector present even if no coordinate gets set.
        setVec(p.mutable_pos(), want.Pos);
        for (const auto& t : want.Texts)
            p.add_texts(t);
        for (Kind k : want.Kinds)
            p.add_kinds(static_cast<wirecheck::Kind>(k));
        if (want.MaybePos)
            setVec(p.mutable_maybe_pos(), *want.MaybePos);
        auto* cell = p.mutable_cell();
        if (want.Cell.X)
            cell->set_x(want.Cell.X);
        if (want.Cell.Y)
            cell->set_y(want.Cell.Y);
        if (want.Cell.Z)
            cell->set_z(want.Cell.Z);
        for (float f : want.Floats)
            p.add_floats(f);
        for (bool b : want.Flags)
            p.add_flags(b);

        const std::string theirs = p.SerializeAsString();
        const auto got = Proto::Deserialize<AllKinds>(
            std::span(reinterpret_cast<const std::uint8_t*>(theirs.data()), theirs.size()));
        ASSERT_TRUE(got);
        ExpectSame(p, *got);
        const auto ours = Proto::Serialize(*got);
        ASSERT_TRUE(ours);
        EXPECT_EQ(std::string(ours->begin(), ours->end()), theirs);
    }
}

TEST(ProtoWireCheckTest, PackedListsFromAStandardEncoderDecode) {
    // A proto3-style encoder packs repeated numbers; we still read them.
    wirecheck::AllKinds p;
    for (int n : {1, -2, 300})
        p.add_numbers(n);
    std::string unpacked = p.SerializeAsString();
    // Re-encode field 8 packed by hand: key 0x42, then the varints.
    std::string payload;
    // Field 8 is the only one set, so the bytes are a plain run of key and varint. Bytes with the
    // top bit set continue a number: 1 gives one byte, -2 ten and 300 two (AC 02), 13 in all.
    for (std::size_t i = 0; i < unpacked.size();) {
        ++i;  // key 0x40
        while (static_cast<std::uint8_t>(unpacked[i]) & 0x80)
            payload.push_back(unpacked[i++]);
        payload.push_back(unpacked[i++]);
    }
    std::string packed = "\x42";
    // A single length byte is enough as long as the payload stays below 128 bytes; it is 13 here.
    packed.push_back(static_cast<char>(payload.size()));
    packed += payload;
    const auto got = Proto::Deserialize<AllKinds>(
        std::span(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Numbers, (std::vector<std::int32_t>{1, -2, 300}));
}

TEST(ProtoWireCheckTest, PoseMatchesTheReferenceShape) {
    Pose pose;
    pose.PlayerId = 12;
    // Y is zero, so the reference message must see it as absent, not as a written 0.
    pose.Pos = {10.5f, 0, -3};
    pose.Rot = 270;
    const auto bytes = Proto::Serialize(pose);
    ASSERT_TRUE(bytes);
    wirecheck::PlayerPos p;
    ASSERT_TRUE(p.ParseFromArray(bytes->data(), static_cast<int>(bytes->size())));
    EXPECT_EQ(p.player_id(), 12);
    EXPECT_EQ(p.pos().x(), 10.5f);
    EXPECT_FALSE(p.pos().has_y());
    EXPECT_EQ(p.pos().z(), -3.0f);
    EXPECT_EQ(p.rot(), 270.0f);
    EXPECT_EQ(p.SerializeAsString(), std::string(bytes->begin(), bytes->end()));
}

}  // namespace
