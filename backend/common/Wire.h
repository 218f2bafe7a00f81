#pragma once
// Field tables: each record class lists its encoded members once, in ascending field number, and the
// codec (backend/net/Proto.h) derives both encoding and decoding from that one table.
//
//   struct PlayerPos final : IPlayerMessage {
//       static constexpr std::uint16_t Type = 200;
//       static constexpr std::string_view FullName = "Backend.Gloamkin.Data.PlayerPos";
//       std::uint16_t MessageType() const override { return Type; }
//       std::int32_t PlayerId = 0;
//       Vec3 Pos;
//       float Rot = 0;
//       static constexpr auto Fields() {
//           return std::tuple{Wire::Field(1, &PlayerPos::PlayerId, "PlayerId"),
//                             Wire::Field(2, &PlayerPos::Pos, "Pos"),
//                             Wire::Field(3, &PlayerPos::Rot, "Rot")};
//       }
//   };
//
// Member kinds and their C++ types:
//   int32          std::int32_t            varint, negatives sign-extended to 10 bytes
//   uint16         std::uint16_t           varint
//   bool           bool                    varint
//   enumeration    any enum type           varint of its number
//   float          float                   fixed32
//   string         std::optional<std::string>   absent is not written, "" is written
//   embedded       std::shared_ptr<R>      null is not written; present is always written
//   vector         Vec3 / Vec3Int by value always written; std::optional<Vec3> only when present
//   list           std::vector<E>          E any kind above (strings as std::string, records as
//                                          std::shared_ptr<R>); one field per element, never packed
//   dictionary     std::map<K, std::int32_t> or Backend::Common::Dictionary<K, std::int32_t>
//                                          K an enum; entries with field 1 key, field 2 value
//   date-time      Backend::Common::DateTime
// A record type R is any class with a static Fields() table; records held by value are always written.
// Also accepted: any other integer type (signed ones sign-extended like int32), double (fixed64), a plain
// std::string (left out when empty), std::optional<X> of any kind above (written whenever present, even
// when 0), and std::map<K, V> with other key and value kinds. Zero and false are left out; so is a float
// or double member equal to zero, -0.0 included (it compares equal to zero, so a -0.0 member arrives as
// +0.0), while NaN is written. List elements and present optionals are written as they are, sign and
// all. Decoding keeps enumeration numbers the enumeration does not name.
// Lists of numbers also accept the packed form when reading.
#include <concepts>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace Backend::Common::Wire {

template <class Owner, class Member>
struct FieldInfo {
    using OwnerType = Owner;
    using MemberType = Member;
    std::uint32_t Number;
    Member Owner::*Pointer;
    std::string_view Name;
};

template <class Owner, class Member>
constexpr FieldInfo<Owner, Member> Field(std::uint32_t number, Member Owner::*pointer,
                                         std::string_view name) {
    return {number, pointer, name};
}

template <class T>
concept Record = requires {
    T::Fields();
};

// A record that travels on its own. Its number is read from a constructed record (MessageType()), since a
// record may use the name `Type` for a member of its own and keep the number under another constant.
template <class T>
concept Message = Record<T> && requires(const T& t) {
    { T::FullName } -> std::convertible_to<std::string_view>;
    { t.MessageType() } -> std::convertible_to<std::uint16_t>;
};

}  // namespace Backend::Common::Wire
