/*
 * Defines records whose static Fields() pairs a field number and a name with each member pointer,
 * so that generic code can walk a record without knowing its type. The five IMessage records also
 * carry a type number and a full name, and can be registered with a message handler on their own;
 * the plain nested struct travels only inside two of them. Between them they set members held by
 * value against optional and pointer ones, and scalars against lists and maps. A number or member
 * type changed here has to change in the mirrored proto definition too.
 */
#pragma once
// Small records covering every member kind of the codec, mirrored field for field by wire_check.proto.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/DateTime.h"
#include "backend/common/IMessage.h"
#include "backend/common/Vec3.h"
#include "backend/common/Vec3Int.h"
#include "backend/common/Wire.h"
#include "backend/data/config/Enums.h"

namespace WireTest {

namespace Wire = Backend::Common::Wire;
using Backend::Common::DateTime;
using Backend::Common::Data::IMessage;
using Backend::Common::Data::Vec3;
using Backend::Common::Data::Vec3Int;
using Backend::Gloamkin::Data::Stat;

// The default member value is Zero, so an untouched Kind counts as zero like the integers.
enum class Kind : std::int32_t { Zero = 0, One = 1, Two = 2 };

// Has no type number and no IMessage base, so it can be a member of Plain and AllKinds but not a
// message itself.
struct Inner {
    std::int32_t Id = 0;
    // The optional keeps a missing name apart from one that is present but empty.
    std::optional<std::string> Name;
    static constexpr auto Fields() {
        return std::tuple{Wire::Field(1, &Inner::Id, "Id"), Wire::Field(2, &Inner::Name, "Name")};
    }
};

// Members that are all left out when zero or absent: the default record has an empty body.
struct Plain final : IMessage {
    // The records in this header use 4100 to 4104 without a repeat; keep them distinct, since the
    // message fuzzer registers all five on one handler.
    static constexpr std::uint16_t Type = 4100;
    static constexpr std::string_view FullName = "WireTest.Plain";
    // Gives the number through an IMessage reference, where the static Type cannot be reached.
    std::uint16_t MessageType() const override { return Type; }

    std::vector<std::int32_t> Numbers;
    std::int32_t I32 = 0;
    std::optional<std::string> Text;
    // A std::map iterates in key order, so walking the entries does not depend on the order they
    // were inserted.
    std::map<Stat, std::int32_t> Stats;
    std::uint16_t U16 = 0;
    bool Flag = false;
    Kind K = Kind::Zero;
    float F = 0;
    // A null pointer is the absent state, distinct from an Inner whose own members are all
    // default.
    std::shared_ptr<Inner> In;

    static constexpr auto Fields() {
        return std::tuple{Wire::Field(1, &Plain::Numbers, "Numbers"),
                          Wire::Field(2, &Plain::I32, "I32"),
                          Wire::Field(3, &Plain::Text, "Text"),
                          Wire::Field(4, &Plain::Stats, "Stats"),
                          Wire::Field(5, &Plain::U16, "U16"),
                          Wire::Field(6, &Plain::Flag, "Flag"),
                          Wire::Field(7, &Plain::K, "K"),
                          Wire::Field(8, &Plain::F, "F"),
                          Wire::Field(9, &Plain::In, "In")};
    }
};

// A position report: an id, a vector that is always written, a heading.
struct Pose final : IMessage {
    static constexpr std::uint16_t Type = 4101;
    static constexpr std::string_view FullName = "WireTest.Pose";
    std::uint16_t MessageType() const override { return Type; }

    std::int32_t PlayerId = 0;
    // Held by value, so unlike AllKinds::MaybePos it has no absent state.
    Vec3 Pos;
    float Rot = 0;

    static constexpr auto Fields() {
        return std::tuple{Wire::Field(1, &Pose::PlayerId, "PlayerId"), Wire::Field(2, &Pose::Pos, "Pos"),
                          Wire::Field(3, &Pose::Rot, "Rot")};
    }
};

struct Stamp final : IMessage {
    static constexpr std::uint16_t Type = 4102;
    static constexpr std::string_view FullName = "WireTest.Stamp";
    std::uint16_t MessageType() const override { return Type; }

    DateTime Created;

    static constexpr auto Fields() { return std::tuple{Wire::Field(1, &Stamp::Created, "Created")}; }
};

// Every member kind at once.
struct AllKinds final : IMessage {
    static constexpr std::uint16_t Type = 4103;
    static constexpr std::string_view FullName = "WireTest.AllKinds";
    std::uint16_t MessageType() const override { return Type; }

    std::int32_t I32 = 0;
    std::uint16_t U16 = 0;
    bool Flag = false;
    Kind K = Kind::Zero;
    float F = 0;
    std::optional<std::string> Text;
    std::shared_ptr<Inner> In;
    std::vector<std::int32_t> Numbers;
    // The elements are pointers, so the list itself can hold a null entry.
    std::vector<std::shared_ptr<Inner>> Inners;
    std::map<Stat, std::int32_t> Stats;
    DateTime Created;
    Vec3 Pos;
    std::vector<std::string> Texts;
    std::vector<Kind> Kinds;
    // The optional counterpart of Pos: an empty optional differs from a vector of zeros.
    std::optional<Vec3> MaybePos;
    Vec3Int Cell;
    std::vector<float> Floats;
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so
    // generic list code needs to cope with that.
    std::vector<bool> Flags;

    // Numbers 16 to 18 also cover longer tags: protobuf puts the number above three wire-type
    // bits, and 16 << 3 is 128, the first value that no longer fits one varint byte.
    static constexpr auto Fields() {
        return std::tuple{Wire::Field(1, &AllKinds::I32, "I32"),
                          Wire::Field(2, &AllKinds::U16, "U16"),
                          Wire::Field(3, &AllKinds::Flag, "Flag"),
                          Wire::Field(4, &AllKinds::K, "K"),
                          Wire::Field(5, &AllKinds::F, "F"),
                          Wire::Field(6, &AllKinds::Text, "Text"),
                          Wire::Field(7, &AllKinds::In, "In"),
                          Wire::Field(8, &AllKinds::Numbers, "Numbers"),
                          Wire::Field(9, &AllKinds::Inners, "Inners"),
                          Wire::Field(10, &AllKinds::Stats, "Stats"),
                          Wire::Field(11, &AllKinds::Created, "Created"),
                          Wire::Field(12, &AllKinds::Pos, "Pos"),
                          Wire::Field(13, &AllKinds::Texts, "Texts"),
                          Wire::Field(14, &AllKinds::Kinds, "Kinds"),
                          Wire::Field(15, &AllKinds::MaybePos, "MaybePos"),
                          Wire::Field(16, &AllKinds::Cell, "Cell"),
                          Wire::Field(17, &AllKinds::Floats, "Floats"),
                          Wire::Field(18, &AllKinds::Flags, "Flags")};
    }
};

// A record that may hold itself: hostile bodies can nest it arbitrarily deep.
struct Nest final : IMessage {
    static constexpr std::uint16_t Type = 4104;
    static constexpr std::string_view FullName = "WireTest.Nest";
    std::uint16_t MessageType() const override { return Type; }

    // The pointer lets the struct refer to its own type, and null ends the chain. Each level owns
    // the next, so destroying a chain recurses once per level.
    std::shared_ptr<Nest> Child;
    std::int32_t Level = 0;

    static constexpr auto Fields() {
        return std::tuple{Wire::Field(1, &Nest::Child, "Child"), Wire::Field(2, &Nest::Level, "Level")};
    }
};

}  // namespace WireTest
