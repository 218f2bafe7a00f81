/*
 * Defines the numbered enumerations and, for each, a table of (number, name) pairs that EnumName
 * and EnumFromName search in either direction. The enumerators and the tables are maintained
 * separately, so adding, removing or renumbering a member means editing both. Both searches work
 * at compile time and report a miss as an empty optional, which leaves the caller to decide how to
 * treat an unknown number or name.
 */
#pragma once
// Enumerations shared with the game server, with their names for JSON and developer tools. They live
// with the configuration, the layer below the records: the configuration's entries are written in them,
// and the records reach the configuration, never the other way round.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Backend::Common::Data {
enum class PlayerStatus : std::int32_t { None = 0, Active = 1, InBattle = 2 };
}  // namespace Backend::Common::Data

namespace Backend::Gloamkin::Data {

// Members after None are numbered by position, up to Crystal at 8. Inserting one in the middle
// shifts those behind it, away from the numbers in the name table; append new ones at the end.
enum class Element : std::int32_t { None = 0, Pyro, Hydro, Dendro, Electro, Anemo, Cryo, Geo, Crystal };
// There is no None here: a zero-initialised Stat is ATK, so absence has to be expressed some other
// way.
enum class Stat : std::int32_t { ATK = 0, DEF, HP, EM, STA, CritRate, CritDMG, Heal, Shield, Resistance };
enum class AbilityType : std::int32_t { Rest = 0, Normal, Elemental, Ultimate };
// Some names recur in other enumerations with other numbers: Heal is 6 here but 7 in Stat, and
// Catch is 7 here but 2 in QuestTaskType. A name or number means something only together with its
// enumeration.
enum class ItemType : std::int32_t {
    Cosmetic = 0,
    Abilities,
    Evolve,
    Key,
    EXP,
    Gear,
    Heal,
    Catch,
    Potential,
    NFT
};
enum class Rarity : std::int32_t { Common = 0, Rare, Epic, Legendary, Special };
enum class QuestType : std::int32_t { None = 0, Global, Story, Daily };
enum class QuestTaskType : std::int32_t { None = 0, Hunt, Catch, Collect, Visit, Find };

}  // namespace Backend::Gloamkin::Data

namespace Backend::Common {

// Names of an enumeration's members by number; specialised below and by the headers that add enums.
// `Names` lists (number, name) pairs.
template <class E>
struct EnumNames;

// EnumNames has no general definition, so an enumeration without its own table fails this
// constraint, and the call is rejected at the call site rather than inside the search loops.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::Names;
};

// The returned view points into the static table, so it stays valid for the whole run. Element 6
// gives Cryo, while a value cast from 42 gives nullopt.
template <NamedEnum E>
constexpr std::optional<std::string_view> EnumName(E value) {
    for (const auto& [number, name] : EnumNames<E>::Names)
        if (number == static_cast<std::int64_t>(value))
            return name;
    return std::nullopt;
}

// Exact name match; callers that want case-insensitive matching fold case themselves.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view text) {
    // The text is compared byte for byte: Pyro gives Element::Pyro, but pyro gives nullopt.
    for (const auto& [number, name] : EnumNames<E>::Names)
        if (name == text)
            return static_cast<E>(number);
    return std::nullopt;
}

using EnumEntry = std::pair<std::int64_t, std::string_view>;

template <>
struct EnumNames<Data::PlayerStatus> {
    // Keep the array size equal to the number of pairs. A larger size would still compile and fill
    // the rest with (0, empty name), and EnumFromName would then turn an empty text into the
    // member numbered 0.
    static constexpr std::array<EnumEntry, 3> Names{{{0, "None"}, {1, "Active"}, {2, "InBattle"}}};
};
template <>
struct EnumNames<Gloamkin::Data::Element> {
    // The numbers are written out instead of taken from the position, so the order of the pairs
    // does not affect the result.
    static constexpr std::array<EnumEntry, 9> Names{{{0, "None"},
                                                     {1, "Pyro"},
                                                     {2, "Hydro"},
                                                     {3, "Dendro"},
                                                     {4, "Electro"},
                                                     {5, "Anemo"},
                                                     {6, "Cryo"},
                                                     {7, "Geo"},
                                                     {8, "Crystal"}}};
};
template <>
struct EnumNames<Gloamkin::Data::Stat> {
    static constexpr std::array<EnumEntry, 10> Names{{{0, "ATK"},
                                                      {1, "DEF"},
                                                      {2, "HP"},
                                                      {3, "EM"},
                                                      {4, "STA"},
                                                      {5, "CritRate"},
                                                      {6, "CritDMG"},
                                                      {7, "Heal"},
                                                      {8, "Shield"},
                                                      {9, "Resistance"}}};
};
template <>
struct EnumNames<Gloamkin::Data::AbilityType> {
    static constexpr std::array<EnumEntry, 4> Names{
        {{0, "Rest"}, {1, "Normal"}, {2, "Elemental"}, {3, "Ultimate"}}};
};
template <>
struct EnumNames<Gloamkin::Data::ItemType> {
    static constexpr std::array<EnumEntry, 10> Names{{{0, "Cosmetic"},
                                                      {1, "Abilities"},
                                                      {2, "Evolve"},
                                                      {3, "Key"},
                                                      {4, "EXP"},
                                                      {5, "Gear"},
                                                      {6, "Heal"},
                                                      {7, "Catch"},
                                                      {8, "Potential"},
                                                      {9, "NFT"}}};
};
template <>
struct EnumNames<Gloamkin::Data::Rarity> {
    static constexpr std::array<EnumEntry, 5> Names{
        {{0, "Common"}, {1, "Rare"}, {2, "Epic"}, {3, "Legendary"}, {4, "Special"}}};
};
template <>
struct EnumNames<Gloamkin::Data::QuestType> {
    static constexpr std::array<EnumEntry, 4> Names{{{0, "None"}, {1, "Global"}, {2, "Story"}, {3, "Daily"}}};
};
template <>
struct EnumNames<Gloamkin::Data::QuestTaskType> {
    static constexpr std::array<EnumEntry, 6> Names{
        {{0, "None"}, {1, "Hunt"}, {2, "Catch"}, {3, "Collect"}, {4, "Visit"}, {5, "Find"}}};
};

}  // namespace Backend::Common
