#pragma once
// Member tables of the configuration entries: each entry class lists its document members once as
// (name, member pointer), and the one JSON reader (JsonReader.h) fills any entry from its table.
//
//   struct MaterialConf {
//       std::int32_t ItemId = 0;
//       std::int32_t Amount = 0;
//       static constexpr auto Members() {
//           return std::tuple{Json::Member("ItemId", &MaterialConf::ItemId),
//                             Json::Member("Amount", &MaterialConf::Amount)};
//       }
//   };
#include <string_view>
#include <tuple>

namespace Backend::Gloamkin::Data::Config::Json {

template <class Owner, class T>
struct MemberInfo {
    using OwnerType = Owner;
    using MemberType = T;
    std::string_view Name;
    T Owner::*Pointer;
};

template <class Owner, class T>
constexpr MemberInfo<Owner, T> Member(std::string_view name, T Owner::*pointer) {
    return {name, pointer};
}

template <class T>
concept Entry = requires {
    T::Members();
};

}  // namespace Backend::Gloamkin::Data::Config::Json
