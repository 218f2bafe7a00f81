/*
 * Plays simple turn-based battles for the sandbox game server and supplies the configuration and
 * pictures they need. The fixed tables of species and abilities feed both the rules and the
 * published content, so the two describe the same monsters. A battle begins when the player walks
 * up to the encounter, when a timer set on entering runs out, or when a duel is opened; each
 * stores an opening state in last_. From then on the battle peer hands each round of actions to a
 * rule, which computes the next state from last_ and replaces it. The frames, the timer thread and
 * the setters share that state under mutex_, which Start takes itself, so it must be called
 * without the lock held.
 */
#include "tools/sandbox/SandboxBattle.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "backend/data/AbilityData.h"
#include "backend/data/BattleInfo.h"
#include "backend/data/BattleRound.h"
#include "backend/data/ChallengePlayer.h"
#include "backend/data/ChallengePlayerReply.h"
#include "backend/data/JoinBattleRequest.h"
#include "backend/data/LeaveBattleRequest.h"
#include "backend/data/PlayerPos.h"
#include "backend/data/SlotData.h"
#include "backend/net/MessageHandler.h"
#include "platform/content/ImageEncoder.h"
#include "platform/engine/Log.h"
#include "tools/sandbox/SandboxDraw.h"
#include "tools/sandbox/SandboxGameServer.h"

namespace Tools {

namespace D = Backend::Gloamkin::Data;
using R = TestPeers::BattleRecords;
using TestPeers::Bytes;

namespace {

// Sp is taken from the actor's STA when the ability is used. Lp is only passed on to the client
// through AddConfigs; the rules here do not charge it. EffectId names both the effect template and
// the picture.
struct Ability {
    const char* Id;
    const char* Name;
    const char* Type;  // "Rest", "Normal", "Elemental" or "Ultimate"
    std::int32_t Sp;
    std::int32_t Lp;
    const char* Element;
    const char* EffectId;
};

// The order matters for looks: Pictures draws colours from a running seed, so inserting an entry
// changes the colours of those after it. Ids have to be unique, because AbilityOf returns the
// first match.
constexpr Ability kAbilities[] = {
    {"rest", "Rest", "Rest", 0, 0, "None", "Rest"},
    {"tackle", "Tackle", "Normal", 2, 0, "None", "Tackle"},
    {"flame_burst", "Flame Burst", "Elemental", 5, 0, "Pyro", "Flame Burst"},
    {"vine_lash", "Vine Lash", "Elemental", 5, 0, "Dendro", "Vine Lash"},
    {"tide_spray", "Tide Spray", "Elemental", 5, 0, "Hydro", "Tide Spray"},
    {"starfall", "Starfall", "Ultimate", 0, 3, "None", "Starfall"},
};

// Elemental has to be the Id of an entry in kAbilities. An id that is not there would be offered
// to the player and then refused by Next as unknown.
struct Species {
    std::int32_t Type;
    const char* Name;
    const char* Element;
    const char* Elemental;  // its elemental ability
    std::uint8_t Colour[3];
};

// PlayerSide and PlayerOpening use types 1, 2 and 3 by number, so those three have to stay in the
// table.
constexpr Species kSpecies[] = {
    {1, "Emberfox", "Pyro", "flame_burst", {230, 110, 40}},
    {2, "Mossling", "Dendro", "vine_lash", {90, 180, 70}},
    {3, "Tidepup", "Hydro", "tide_spray", {60, 130, 220}},
};

// Each name gets a picture, including elements that no species or ability above uses. Element
// names in the two tables should come from this list, or from "None", which has no picture here.
constexpr const char* kElements[] = {"Pyro", "Hydro", "Dendro", "Electro", "Anemo", "Cryo", "Geo", "Crystal"};

// Null for an unknown id, which can come straight from a client's action, so callers check it. The
// pointer leads into a constant table and stays valid.
const Ability* AbilityOf(const std::string& id) {
    for (const Ability& a : kAbilities)
        if (id == a.Id)
            return &a;
    return nullptr;
}

// Null for a type outside the table. The wild type comes from the world's settings, so that can
// happen.
const Species* SpeciesOf(std::int32_t type) {
    for (const Species& s : kSpecies)
        if (s.Type == type)
            return &s;
    return nullptr;
}

// An unknown type still gets a usable set, just without an elemental ability. Type 1 gives rest,
// tackle, flame_burst, starfall; type 9 gives rest, tackle, starfall.
std::vector<std::string> AbilitiesOf(std::int32_t type) {
    const Species* s = SpeciesOf(type);
    std::vector<std::string> ids{"rest", "tackle"};
    if (s)
        ids.emplace_back(s->Elemental);
    ids.emplace_back("starfall");
    return ids;
}

// A monster without an HP entry counts as having 0, and so as fallen, in every check that follows.
std::int32_t Hp(const D::MonsterData& m) {
    const auto it = m.CurrentStats.find(D::Stat::HP);
    return it == m.CurrentStats.end() ? 0 : it->second;
}
// What the abilities call Sp is kept under the STA stat.
std::int32_t Sp(const D::MonsterData& m) {
    const auto it = m.CurrentStats.find(D::Stat::STA);
    return it == m.CurrentStats.end() ? 0 : it->second;
}
// Reads Stats, the full values, where Hp and Sp read CurrentStats. A missing stat gives a cap of
// 0, so healing could not raise it.
std::int32_t Max(const D::MonsterData& m, D::Stat stat) {
    const auto it = m.Stats.find(stat);
    return it == m.Stats.end() ? 0 : it->second;
}

struct Picture {
    std::string Address;
    std::string File;
    std::string Bytes;
};

// Drawn once per process: every sandbox of a test run serves the same pictures.
const std::vector<Picture>& Pictures() {
    // A function-local static is initialised once even when several threads arrive together, so
    // sandboxes can start in parallel.
    static const std::vector<Picture> pictures = [] {
        std::vector<Picture> out;
        // Runs on through all three loops: species take 1 to 3, elements 4 to 11 and abilities 12
        // to 17. Each picture gets its own seed, and the same one in every process.
        unsigned seed = 1;
        for (const Species& s : kSpecies)
            out.push_back({SandboxBattle::SpeciesPictureAddress(s.Type),
                           "pictures/species_" + std::to_string(s.Type) + ".png",
                           DrawDisc(320, s.Colour, seed++)});
        for (const char* element : kElements) {
            // The remainder is taken before the addition, so each channel lies between 60 and 249
            // and fits a byte. Seed 4, the first element, gives 60 + 92 = 152, 60 + 38 = 98 and 60
            // + 174 = 234.
            const std::uint8_t colour[3] = {static_cast<std::uint8_t>(60 + seed * 23 % 190),
                                            static_cast<std::uint8_t>(60 + seed * 57 % 190),
                                            static_cast<std::uint8_t>(60 + seed * 91 % 190)};
            out.push_back({SandboxBattle::ElementPictureAddress(element),
                           std::string("pictures/element_") + element + ".png",
                           DrawDisc(256, colour, seed++)});
        }
        for (const Ability& a : kAbilities) {
            // Same scheme with a brighter floor, 90 to 249. Seed 12, the first ability, gives 214,
            // 142 and 246.
            const std::uint8_t colour[3] = {static_cast<std::uint8_t>(90 + seed * 37 % 160),
                                            static_cast<std::uint8_t>(90 + seed * 71 % 160),
                                            static_cast<std::uint8_t>(90 + seed * 13 % 160)};
            // The address is built from EffectId, the file name from Id. The latter has no spaces,
            // which keeps the path simple.
            out.push_back({SandboxBattle::AbilityPictureAddress(a.EffectId),
                           std::string("pictures/ability_") + a.Id + ".png", DrawDisc(320, colour, seed++)});
        }
        return out;
    }();
    return pictures;
}

// The battle's own effects, played without an ability: a swap's two, a rest, a catch and the reaction.
constexpr const char* kBattleEffects[] = {"swapout", "swapin", "resting", "catch", "Burning"};

// A buff's looping picture: a sheet of Columns x Rows cells of kBuffCell pixels, played left to right and
// top to bottom.
struct BuffSheet {
    // Name goes into the sheet's address and file name, and matches the name of the reaction whose
    // picture it is. The catalog passes Columns and Rows on, so the client can cut the sheet as it
    // was drawn.
    const char* Name;
    int Columns;
    int Rows;
    std::uint8_t Ground[3];
    std::uint8_t Flame[3];
};

constexpr int kBuffCell = 64;
// One sheet of 4 x 2 cells, so 256 x 128 pixels. AddContent walks this table by index next to the
// drawn sheets.
constexpr BuffSheet kBuffSheets[] = {{"Burning", 4, 2, {110, 20, 10}, {255, 150, 30}}};

// Every cell is opaque: a dark ground with a flame whose tip rises and falls from cell to cell, its core
// lighter.
std::string DrawSheet(const BuffSheet& sheet) {
    Platform::Sprite picture;
    picture.Size = {kBuffCell * sheet.Columns, kBuffCell * sheet.Rows};
    // Four bytes a pixel: 256 x 128 x 4 = 131,072 for the sheet above, reserved once so the
    // inserts below do not reallocate.
    picture.Pixels.reserve(static_cast<std::size_t>(picture.Size.x) *
                           static_cast<std::size_t>(picture.Size.y) * 4);
    const int cells = sheet.Columns * sheet.Rows;
    // Rows outside, columns inside: pixels are appended in this order, so the loops cannot be
    // swapped without scrambling the picture.
    for (int y = 0; y < picture.Size.y; ++y)
        for (int x = 0; x < picture.Size.x; ++x) {
            // Cells are numbered left to right, then down, in playing order. Pixel (130, 70) lies
            // in column 2 of row 1, which is cell 1 * 4 + 2 = 6.
            const int cell = (y / kBuffCell) * sheet.Columns + x / kBuffCell;
            const float phase = static_cast<float>(cell) / static_cast<float>(cells);
            // Cell coordinates from -1 to 1, y up.
            const float cx = (static_cast<float>(x % kBuffCell) + 0.5f) / kBuffCell * 2 - 1;
            // Image rows run downwards, so the value is subtracted to make up positive. The half
            // added to the pixel samples its centre.
            const float cy = 1 - (static_cast<float>(y % kBuffCell) + 0.5f) / kBuffCell * 2;
            // One full sine wave is spread over the cells, so the last leads back into the first
            // without a jump. The tip moves between 0.25 and 0.85: cell 2 of 8 is the highest,
            // cell 6 the lowest.
            const float tip = 0.55f + 0.3f * std::sin(phase * 6.2831853f);
            const float height = (cy + 0.8f) / (tip + 0.8f);  // 0 at the base, 1 at the tip
            // Half the flame's width at this height: zero at the base and at the tip, widest a
            // third of the way up, at about 0.46. The max keeps the square root from a negative
            // number for pixels below the base.
            const float half = 0.6f * (1 - height) * std::sqrt(std::max(0.0f, height * 4));
            const bool flame = height >= 0 && height <= 1 && std::fabs(cx) <= half;
            // The inner 45 percent of the width, and only the lower 70 percent of the height, so
            // the tip keeps the plain flame colour.
            const bool core = flame && std::fabs(cx) <= half * 0.45f && height < 0.7f;
            std::uint8_t px[4] = {sheet.Ground[0], sheet.Ground[1], sheet.Ground[2], 255};
            // The loop condition includes flame, so ground pixels skip it and keep their colour.
            // The core moves three quarters of the way to white: a channel of 150 becomes 255 -
            // 105 / 4 = 229.
            for (int c = 0; c < 3 && flame; ++c)
                px[c] = core ? static_cast<std::uint8_t>(255 - (255 - sheet.Flame[c]) / 4) : sheet.Flame[c];
            picture.Pixels.insert(picture.Pixels.end(), px, px + 4);
        }
    const std::vector<std::uint8_t> png = Platform::ImageEncoder::Png(picture);
    return std::string(png.begin(), png.end());
}

}  // namespace

// --- Rules ---------------------------------------------------------------------------------------------

std::int32_t SandboxBattleRules::DamageOf(const std::string& abilityId) {
    // Used both to settle a round and to fill the client's ability table in AddConfigs, so the
    // damage shown and the damage dealt come from one place.
    const Ability* a = AbilityOf(abilityId);
    if (!a)
        return 0;
    // Made a std::string so that == compares the text; comparing the two char pointers would
    // compare addresses. "Rest" falls through to 0.
    const std::string type = a->Type;
    return type == "Normal"      ? kNormalDmg
           : type == "Elemental" ? kElementalDmg
           : type == "Ultimate"  ? kUltimateDmg
                                 : 0;
}

namespace {

// The player's side of every sandbox battle: two monsters on the field, one in reserve.
R::FighterPtr PlayerSide(std::int32_t playerId, R::MonsterPtr& first, R::MonsterPtr& second) {
    // The first two monsters are also handed back through the references, so the caller can put
    // the very same objects into the field slots. The reserve is not handed back: it belongs to
    // the fighter but stands in no slot.
    first = R::Monster("sandbox-1", 1, 40, 40, 20, 20, AbilitiesOf(1));
    second = R::Monster("sandbox-2", 2, 36, 36, 16, 16, AbilitiesOf(2));
    auto reserve = R::Monster("sandbox-3", 3, 32, 32, 18, 18, AbilitiesOf(3));
    // The player controls slots 0 and 1 and is on team A, which is why a win of the player is
    // reported as kTeamA in Next.
    return R::Fighter(playerId, true, {0, 1}, {first, second, reserve});
}

bool Holds(const std::vector<std::int32_t>& slots, std::int32_t slot) {
    return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

}  // namespace

// The wild side is a fighter with id 0, the id by which Next recognises a monster that may be
// caught. Its monster sits at index 2 of the slot list, which has to agree with kWildSlot; the
// last slot stays empty. The round number starts at 0.
SandboxBattleRules::StatePtr SandboxBattleRules::Opening(std::string battleId, std::int32_t playerId,
                                                         std::int32_t wildType) {
    R::MonsterPtr first, second;
    auto player = PlayerSide(playerId, first, second);
    auto wild = R::Monster("wild-1", wildType, kWildHp, kWildHp, 20, 20, AbilitiesOf(wildType));
    return R::State(std::move(battleId), 0, {player, R::Fighter(0, false, {kWildSlot}, {wild}, "Wild")},
                    {first, second, wild, nullptr});
}

// Same layout as Opening, but the opponent fields two monsters and fights under their own id, so
// catching items do not work on them as long as that id is not 0.
SandboxBattleRules::StatePtr SandboxBattleRules::PlayerOpening(std::string battleId, std::int32_t playerId,
                                                               std::int32_t opponentId,
                                                               std::string opponentName) {
    R::MonsterPtr first, second;
    auto player = PlayerSide(playerId, first, second);
    auto a = R::Monster("duel-1", 2, kWildHp, kWildHp, 20, 20, AbilitiesOf(2));
    auto b = R::Monster("duel-2", 3, kWildHp, kWildHp, 20, 20, AbilitiesOf(3));
    return R::State(
        std::move(battleId), 0,
        {player, R::Fighter(opponentId, false, {kWildSlot, kWildSlot + 1}, {a, b}, std::move(opponentName))},
        {first, second, a, b});
}

// Returns null when no new state can be made: the battle is over, the player is not part of it, or
// a standing monster has not acted yet. The last state is only read; all changes go to copies.
// Within a round, burns come first, then the player's actions in the order given, then the other
// side's strikes, and the results are listed in that same order.
SandboxBattleRules::StatePtr SandboxBattleRules::Next(const D::BattleData& last, const Actions& round,
                                                      std::int32_t playerId, const ItemLookup& items) {
    // A state with a winner is final, so late actions cannot reopen the battle.
    if (last.WinnerTeam != 0)
        return nullptr;
    // Copies of every monster, by id, so the fighters' lists and the slots show the same numbers.
    std::map<std::string, R::MonsterPtr> monsters;
    // A monster appears both in its fighter's list and in a slot. The first sight of an id makes
    // the copy and later ones return it, so damage done through a slot also reaches the entry in
    // monsters. Empty slots and monsters without an id give null.
    const auto copy = [&](const std::shared_ptr<D::SlotData>& slot) -> R::MonsterPtr {
        if (!slot || !slot->Monster || !slot->Monster->Id)
            return nullptr;
        auto& entry = monsters[*slot->Monster->Id];
        if (!entry)
            entry = R::WithStats(slot->Monster, Hp(*slot->Monster), Sp(*slot->Monster));
        return entry;
    };
    std::vector<R::FighterPtr> fighters;
    const D::FighterData* player = nullptr;
    for (const auto& f : last.Fighters) {
        if (!f)
            continue;
        std::vector<R::MonsterPtr> own;
        for (const auto& slot : f->Monsters)
            if (auto m = copy(slot))
                own.push_back(m);
        fighters.push_back(R::Fighter(f->Id, f->IsTeamA, f->ControlSlots, own, f->Name.value_or("")));
        // Points into last, not into the rebuilt list, so the lists read through it are those from
        // before the round.
        if (f->Id == playerId)
            player = f.get();
    }
    // Null entries are kept, so that slot numbers still work as indexes: the opening's empty
    // fourth slot stays at index 3.
    std::vector<R::MonsterPtr> slots;
    for (const auto& slot : last.Slots)
        slots.push_back(copy(slot));
    // The range is tested before the index is used, so a slot number from a client can be passed
    // in as it is. It looks at slots at the moment of the call, so a monster felled or swapped
    // earlier in the round is seen at once.
    const auto standing = [&](std::int32_t s) {
        return s >= 0 && s < static_cast<std::int32_t>(slots.size()) && slots[s] && Hp(*slots[s]) > 0;
    };
    if (!player) {
        Platform::Log::Warning("sandbox battle: the player {} does not fight in this battle", playerId);
        return nullptr;
    }
    // Every standing monster of the player acts once a round.
    for (std::int32_t s : player->ControlSlots) {
        if (!standing(s))
            continue;
        // Only the slot number is compared here. An action that later turns out to be useless
        // still counts as having acted, so it cannot hold up the round.
        const bool acted =
            std::any_of(round.begin(), round.end(), [&](const auto& a) { return a && a->Slot == s; });
        // The round is incomplete. Nothing has been changed yet except copies, so the same state
        // can be tried again with more actions.
        if (!acted)
            return nullptr;
    }

    std::vector<R::ResultPtr> results;
    // A monster set burning last round takes the burn's damage first, which ends the burn.
    if (last.Round)
        for (const auto& r : last.Round->Results) {
            // The reaction stands on the result of the monster that struck, so r->Slot is the one
            // that burns. Because only the last round's results are read, a burn lasts a single
            // round. A monster no longer standing is passed over.
            if (!r || r->Reaction != kBurning || !standing(r->Slot))
                continue;
            D::MonsterData& burning = *slots[static_cast<std::size_t>(r->Slot)];
            // Done before the actions and strikes, so a monster felled by its burn does not strike
            // this round. HP stops at 0.
            burning.CurrentStats[D::Stat::HP] = std::max(0, Hp(burning) - kBurnDmg);
            auto damage = std::make_shared<D::AbilityDamage>();
            damage->TargetSlot = r->Slot;
            damage->Dmg = kBurnDmg;
            auto burn = D::BaseResult::CreateBuffDamageResult(r->Slot, kBurning, {damage});
            burn->BuffDamage->HasFinished = true;
            results.push_back(std::move(burn));
        }
    // One action per slot and round; a second for the same slot is logged and dropped.
    std::vector<bool> done(slots.size(), false);
    for (const auto& action : round) {
        if (!action)
            continue;
        const std::int32_t s = action->Slot;
        const bool controlled = Holds(player->ControlSlots, s);
        // The order of the tests matters: standing proves that s is within range before done is
        // indexed with it.
        if (!controlled || !standing(s) || done[static_cast<std::size_t>(s)]) {
            Platform::Log::Warning("sandbox battle: an action for slot {} is not the player's to make", s);
            continue;
        }
        // Marked before the action is examined, so an invalid one uses up the turn and a later one
        // for the same slot is not accepted instead.
        done[static_cast<std::size_t>(s)] = true;
        // Refers to the monster, not to the slot. After a swap it still means the one leaving,
        // which the monsters map keeps alive.
        D::MonsterData& actor = *slots[static_cast<std::size_t>(s)];
        if (action->Ability && action->Ability->AbilityId) {
            const std::string id = *action->Ability->AbilityId;
            const Ability* ability = AbilityOf(id);
            if (!ability) {
                Platform::Log::Warning("sandbox battle: unknown ability \"{}\"", Platform::Log::OneLine(id));
                continue;
            }
            // Choosing the rest ability has the same effect as an explicit skip further down, and
            // is reported the same way. Both stats are capped at the monster's full values.
            if (std::string(ability->Type) == "Rest") {
                actor.CurrentStats[D::Stat::HP] = std::min(Max(actor, D::Stat::HP), Hp(actor) + kRestHp);
                actor.CurrentStats[D::Stat::STA] = std::min(Max(actor, D::Stat::STA), Sp(actor) + kRestSp);
                results.push_back(D::BaseResult::CreateSkipResult(s, &actor));
                continue;
            }
            const std::int32_t dmg = DamageOf(id);
            std::vector<std::shared_ptr<D::AbilityDamage>> damages;
            for (std::int32_t t : action->Ability->TargetSlots) {
                // Targets already down, or slots that are empty or out of range, are left out of
                // the damages. The ability is still reported and paid for.
                if (!standing(t))
                    continue;
                D::MonsterData& target = *slots[static_cast<std::size_t>(t)];
                target.CurrentStats[D::Stat::HP] = std::max(0, Hp(target) - dmg);
                auto damage = std::make_shared<D::AbilityDamage>();
                damage->TargetSlot = t;
                // The record carries the full damage even when the target had less HP left: 3 HP
                // hit for more goes to 0, with the whole amount reported.
                damage->Dmg = dmg;
                damages.push_back(std::move(damage));
            }
            // The cost stops at zero: an ability of 5 Sp used with 3 left leaves 0.
            actor.CurrentStats[D::Stat::STA] = std::max(0, Sp(actor) - ability->Sp);
            results.push_back(D::BaseResult::CreateAbilityResult(s, id, std::move(damages), ability->Sp));
        } else if (action->Swap && action->Swap->MonsterId) {
            const auto it = monsters.find(*action->Swap->MonsterId);
            // Comparing pointers is enough, since there is one copy for each id. It keeps a
            // monster from standing in two slots at once.
            const bool onField =
                it != monsters.end() && std::find(slots.begin(), slots.end(), it->second) != slots.end();
            bool own = false;
            // The map holds both sides' monsters, so ownership is checked against the player's own
            // list.
            for (const auto& m : player->Monsters)
                own = own || (m && m->Monster && m->Monster->Id == action->Swap->MonsterId);
            // The end test comes first, because the last test dereferences the iterator. A fallen
            // reserve cannot be brought in.
            if (it == monsters.end() || onField || !own || Hp(*it->second) <= 0) {
                Platform::Log::Warning("sandbox battle: no reserve monster \"{}\" to swap in",
                                       Platform::Log::OneLine(*action->Swap->MonsterId));
                continue;
            }
            // Reported before the slot changes hands, while actor is the monster leaving. The
            // newcomer is in place for the strikes of this same round, and can be hit by them.
            results.push_back(D::BaseResult::CreateSwapResult(s, &actor, it->second.get()));
            slots[static_cast<std::size_t>(s)] = it->second;
        } else if (action->Skip) {
            actor.CurrentStats[D::Stat::HP] = std::min(Max(actor, D::Stat::HP), Hp(actor) + kRestHp);
            actor.CurrentStats[D::Stat::STA] = std::min(Max(actor, D::Stat::STA), Sp(actor) + kRestSp);
            results.push_back(D::BaseResult::CreateSkipResult(s, &actor));
        } else if (action->Item && action->Item->ItemId) {
            // No lookup may have been set, in which case items are simply unknown. Both cases end
            // in the warning below.
            const std::optional<Item> item = items ? items(*action->Item->ItemId) : std::nullopt;
            const std::int32_t t = action->Item->TargetSlot;
            // The target has to be standing, so an item cannot revive a fallen monster.
            if (!item || (!item->Heals && !item->Catches) || !standing(t)) {
                Platform::Log::Warning("sandbox battle: item \"{}\" on slot {} does nothing here",
                                       Platform::Log::OneLine(*action->Item->ItemId), t);
                continue;
            }
            D::MonsterData& target = *slots[static_cast<std::size_t>(t)];
            if (item->Catches) {
                // Only the fighter with id 0 is wild. The player's own monsters and those of a
                // duel opponent with an id of their own are refused.
                const bool wild = std::any_of(last.Fighters.begin(), last.Fighters.end(), [&](const auto& f) {
                    return f && f->Id == 0 && Holds(f->ControlSlots, t);
                });
                if (!wild) {
                    Platform::Log::Warning("sandbox battle: a catch thrown at slot {}, not the wild monster",
                                           t);
                    continue;
                }
                target.CurrentStats[D::Stat::HP] = 0;  // caught: it leaves the field as a fainted one does
                results.push_back(D::BaseResult::CreateItemResult(s, t, item->Id, 1));
            } else {
                const std::int32_t healed = std::min(Max(target, D::Stat::HP), Hp(target) + kItemHeal);
                // The reported value is what was really gained: a monster at 38 of 40 HP reports 2
                // when the item would heal more than that.
                const std::int32_t value = healed - Hp(target);
                target.CurrentStats[D::Stat::HP] = healed;
                results.push_back(D::BaseResult::CreateItemResult(s, t, item->Id, value));
            }
        } else {
            Platform::Log::Warning("sandbox battle: slot {} did nothing the sandbox knows", s);
        }
    }

    // Each standing monster of the other side strikes the player's first standing monster.
    const auto firstStanding = [&]() -> std::optional<std::int32_t> {
        // The order of ControlSlots decides who is hit, so slot 0 shields slot 1 until it falls.
        // Empty when the player has nobody standing on the field.
        for (std::int32_t s : player->ControlSlots)
            if (standing(s))
                return s;
        return std::nullopt;
    };
    // The opening carries number 0 or no round at all, so this holds only for the first round
    // computed from it.
    const bool firstRound = !last.Round || last.Round->Number == 0;
    bool burnt = false;
    for (const auto& f : last.Fighters) {
        if (!f || f->Id == playerId)
            continue;
        for (std::int32_t striker : f->ControlSlots) {
            // Looked up again for each striker, because the strike before may have felled the
            // target; the next one then goes for the other monster, or is left out when nobody
            // stands.
            const std::optional<std::int32_t> s = firstStanding();
            if (!standing(striker) || !s)
                continue;
            D::MonsterData& target = *slots[static_cast<std::size_t>(*s)];
            target.CurrentStats[D::Stat::HP] = std::max(0, Hp(target) - kWildDmg);
            results.push_back(R::Hit(striker, "tackle", *s, kWildDmg));
            // The first strike of the battle sets the striker burning.
            if (firstRound && !burnt) {
                // Only a mark on the result. The damage follows when the next round is computed
                // from this state, in the burn loop at the top.
                results.back()->Reaction = kBurning;
                burnt = true;
            }
        }
    }
    // A side whose every monster (reserve too) is down has lost.
    const auto stands = [&](const D::FighterData& f) {
        bool any = false;
        for (const auto& m : f.Monsters)
            if (m && m->Monster && m->Monster->Id) {
                // The list from before the round supplies only the ids; HP is read from the
                // copies, which carry this round's damage.
                const auto it = monsters.find(*m->Monster->Id);
                any = any || (it != monsters.end() && Hp(*it->second) > 0);
            }
        return any;
    };
    bool othersStand = false;
    for (const auto& f : last.Fighters)
        othersStand = othersStand || (f && f->Id != playerId && stands(*f));
    // Any value but 0 ends the battle, since Next then refuses to go on. A caught wild monster has
    // 0 HP and so counts as beaten.
    const std::int32_t winner = !othersStand ? kTeamA : !stands(*player) ? kTeamB : 0;
    // The opening's round 0 is followed by 1, and so on, which is also what ends the first-round
    // case above.
    const std::int32_t number = last.Round ? last.Round->Number + 1 : 1;
    return R::State(last.Id.value_or(""), number, std::move(fighters), std::move(slots), std::move(results),
                    winner);
}

// --- The battle on the game server -----------------------------------------------------------------------

void SandboxBattle::SetItems(SandboxBattleRules::ItemLookup items) {
    // The rule reads items_ under the same mutex, so the lookup is not replaced in the middle of a
    // round.
    std::lock_guard lock(mutex_);
    items_ = std::move(items);
}

// An empty list of encounter monsters falls back to species 1; otherwise only the first entry is
// used.
SandboxBattle::SandboxBattle(TestPeers::GameServerPeer& peer, const SandboxWorld& world)
    : battle_(peer, false),
      encounter_(world.EncounterPos),
      wildType_(world.EncounterMonsters.empty() ? 1 : world.EncounterMonsters.front()),
      onEnter_(world.BattleOnEnter) {
    battle_.SetRule([this](const TestPeers::BattlePeer::Actions& round) -> R::StatePtr {
        std::lock_guard lock(mutex_);
        // No battle is open, either because none has started or because the player left it.
        if (!last_)
            return nullptr;
        R::StatePtr next = SandboxBattleRules::Next(*last_, round, player_, items_);
        // last_ moves on only when a round was settled. After a null the next attempt starts from
        // the same state.
        if (next)
            last_ = next;
        return next;
    });
    // Started at the end of the constructor, when the members the thread uses are initialised and
    // the rule is in place.
    if (onEnter_)
        timer_ = std::jthread([this](std::stop_token stop) { WaitToStart(stop); });
}

SandboxBattle::~SandboxBattle() {
    Stop();
}

void SandboxBattle::Stop() {
    // Makes Stop harmless when there is no timer or when it was stopped before, as happens when
    // the destructor follows an explicit call. The caller must not hold mutex_: the timer thread
    // takes it, and join would wait for ever.
    if (timer_.joinable()) {
        timer_.request_stop();
        timer_.join();
    }
}

void SandboxBattle::SetPlayer(std::int32_t playerId) {
    std::lock_guard lock(mutex_);
    player_ = playerId;
}

void SandboxBattle::Entered() {
    std::lock_guard lock(mutex_);
    // Only the first entry sets the timer. Coming back into a room later neither restarts nor
    // postpones it.
    if (onEnter_ && !enteredOnce_)
        startAt_ = std::chrono::steady_clock::now() + kOnEnterDelay;
    enteredOnce_ = true;
}

bool SandboxBattle::InBattle() const {
    std::lock_guard lock(mutex_);
    return inBattle_;
}

void SandboxBattle::WaitToStart(std::stop_token stop) {
    while (!stop.stop_requested()) {
        // A short poll instead of one long sleep, so Stop waits little more than 50 ms, and a
        // start time set after the thread began is noticed.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        bool due = false;
        {
            std::lock_guard lock(mutex_);
            due = startAt_ && std::chrono::steady_clock::now() >= *startAt_;
            if (due)
                startAt_.reset();
        }
        // Start locks mutex_ itself, so it is called after the block above has released it. The
        // thread ends after one start; later battles come from walking up to the encounter or from
        // a duel.
        if (due) {
            Start();
            return;
        }
    }
}

void SandboxBattle::Start() {
    R::StatePtr opening;
    D::BattleInfo info;
    {
        std::lock_guard lock(mutex_);
        // Test and set happen under one lock, so the timer and an approaching player cannot both
        // open a battle.
        if (inBattle_)
            return;
        inBattle_ = true;
        armed_ = false;
        const std::string id = "sandbox-battle-" + std::to_string(++battles_);
        opening = SandboxBattleRules::Opening(id, player_, wildType_);
        // Stored before the battle is announced, so the rule has a state to work from as soon as
        // actions arrive.
        last_ = opening;
        info.Id = id;
        info.FighterIds = {player_, 0};
    }
    // battle_ calls back into the rule, which locks mutex_, so it is called here without the lock.
    // The opening is set before the room announces the battle.
    battle_.SetOpening(opening);
    battle_.Room().StartBattle(info);
    Platform::Log::Info("sandbox: a battle starts against the wild monster of species {}", wildType_);
}

R::StatePtr SandboxBattle::OpenPlayerBattle(std::int32_t playerId, std::int32_t opponentId,
                                            std::string opponentName) {
    // Unlike Start, this only records the battle and hands the opening back; announcing it is left
    // to the caller. Later rounds are computed for the id given to SetPlayer, so playerId has to
    // be that same id. Null means a battle is already running.
    std::lock_guard lock(mutex_);
    if (inBattle_) {
        Platform::Log::Warning("sandbox: no battle against player {}: a battle is under way", opponentId);
        return nullptr;
    }
    inBattle_ = true;
    armed_ = false;
    // Shares the counter with wild battles, so a duel after one wild battle is "sandbox-duel-2".
    last_ = SandboxBattleRules::PlayerOpening("sandbox-duel-" + std::to_string(++battles_), playerId,
                                              opponentId, std::move(opponentName));
    Platform::Log::Info("sandbox: a player battle starts against player {}", opponentId);
    return last_;
}

std::int32_t SandboxBattle::Player() const {
    std::lock_guard lock(mutex_);
    return player_;
}

std::optional<std::vector<Bytes>> SandboxBattle::Answer(const Bytes& frame) {
    // Too short to hold a message number. An empty optional tells the caller that the frame is not
    // for the battle, which differs from an empty list of answers.
    if (frame.size() < 2)
        return std::nullopt;
    // Low byte first: a frame starting 09 02 has number 0x0209, which is 521.
    const auto number = static_cast<std::uint16_t>(frame[0] | (frame[1] << 8));
    if (number == D::PlayerPos::Type) {
        Backend::Net::MessageHandler codec;
        std::optional<D::PlayerPos> pos;
        codec.On<D::PlayerPos>([&](const std::shared_ptr<D::PlayerPos>& p) { pos = *p; });
        try {
            codec.Handle(frame);
        } catch (const std::exception&) {
            // A position that cannot be decoded only loses the encounter check; the room still
            // gets the frame below.
            pos.reset();
        }
        std::vector<Bytes> out = battle_.Room().Answer(frame);
        if (!pos)
            return out;
        // Distance on the ground only, height ignored. Squares are compared to spare the root: 3
        // across and 4 along give 25, which is within a reach of 5.
        const float dx = pos->Pos.X - encounter_.X, dz = pos->Pos.Z - encounter_.Z;
        const bool near = dx * dx + dz * dz <= kReach * kReach;
        bool start = false;
        {
            std::lock_guard lock(mutex_);
            // A position out of reach, with no battle running, arms the encounter, and the next
            // one within reach sets it off. After a battle the player therefore has to walk away
            // and come back, instead of being drawn in again on the spot.
            if (!near)
                armed_ = !inBattle_;
            else if (armed_ && !inBattle_)
                start = true;
        }
        // Outside the lock, because Start takes it. Start checks inBattle_ again, so a battle
        // opened in between is not doubled.
        if (start)
            Start();
        return out;
    }
    // Other numbers are left to the caller. A new battle message has to be added to this list
    // before battle_ gets to see it.
    if (number != D::JoinBattleRequest::Type && number != D::BaseAction::Type &&
        number != D::LeaveBattleRequest::Type && number != D::ChallengePlayer::Type &&
        number != D::ChallengePlayerReply::Type)
        return std::nullopt;
    std::vector<Bytes> out = battle_.Answer(frame);
    // Leaving frees the sandbox for the next battle. Clearing last_ makes the rule ignore actions
    // that arrive afterwards.
    if (number == D::LeaveBattleRequest::Type) {
        std::lock_guard lock(mutex_);
        inBattle_ = false;
        last_.reset();
    }
    return out;
}

// --- Configuration and content ------------------------------------------------------------------------

void SandboxBattle::AddConfigs(nlohmann::json& document) {
    // Indexing creates the key when it is missing, with a null value, which the next test turns
    // into an empty array.
    nlohmann::json& species = document["Monsters"];
    if (!species.is_array())
        species = nlohmann::json::array();
    for (const Species& s : kSpecies) {
        auto it = std::find_if(species.begin(), species.end(), [&](const nlohmann::json& m) {
            // is_object comes first, because value throws on anything else.
            return m.is_object() && m.value("Type", 0) == s.Type;
        });
        // A species already in the document keeps its name and stats; only its element and
        // abilities are overwritten below, so that they match the rules.
        if (it == species.end()) {
            species.push_back({{"Type", s.Type},
                               {"Name", s.Name},
                               {"BaseStats",
                                {{"ATK", 10},
                                 {"DEF", 10},
                                 {"HP", 36},
                                 {"EM", 5},
                                 {"STA", 18},
                                 {"CritRate", 5},
                                 {"CritDMG", 50},
                                 {"Heal", 1},
                                 {"Shield", 2},
                                 {"Resistance", 3}}}});
            // push_back may move the array's elements, so the iterator is taken afresh from the
            // end.
            it = species.end() - 1;
        }
        (*it)["Element"] = s.Element;
        (*it)["AbilityIds"] = AbilitiesOf(s.Type);
    }
    nlohmann::json& abilities = document["Abilities"];
    if (!abilities.is_array())
        abilities = nlohmann::json::array();
    // Appended without looking for entries of the same id, so a document should pass through here
    // once.
    for (const Ability& a : kAbilities)
        abilities.push_back({{"Id", a.Id},
                             {"Name", a.Name},
                             {"Type", a.Type},
                             {"Dmg", SandboxBattleRules::DamageOf(a.Id)},
                             {"Sp", a.Sp},
                             {"Lp", a.Lp},
                             {"Element", a.Element},
                             {"EffectId", a.EffectId}});
}

// Adds to the caller's catalog entries and file list and does not publish the catalog. Entries of
// kind "template" have no file, size or hash, because the client builds them. The rest are
// published under the same bytes their size and hash are taken from.
void SandboxBattle::AddContent(TestPeers::ContentPeer& content, const std::string& bucket,
                               const std::string& badge, const std::string& sceneLabel,
                               const std::string& pictureLabel, nlohmann::json& entries,
                               std::vector<std::string>& files) {
    // The scene is built by the client's code: its file only has to be there.
    const std::string scene = R"({"scene":"Battle_v2","from":"harrowlane-sandbox"})"
                              "\n";
    const std::string sceneFile = "scenes/Battle_v2.scene";
    content.SetFile(bucket, badge, sceneFile, scene);
    files.push_back(sceneFile);
    entries.push_back({{"address", "Battle_v2"},
                       {"kind", "scene"},
                       {"file", sceneFile},
                       {"size", scene.size()},
                       {"sha256", TestPeers::ContentPeer::HashOf(scene)},
                       {"labels", {sceneLabel}}});
    for (const Species& s : kSpecies)
        entries.push_back({{"address", ModelAddress(s.Type)}, {"kind", "template"}});
    // The effects are built by the client's code too.
    for (const std::string& address : EffectAddresses())
        entries.push_back({{"address", address}, {"kind", "template"}});
    // Same order as kBuffSheets, which the loop below relies on when it uses one index for both.
    // Drawn once per process.
    static const std::vector<std::string> sheets = [] {
        std::vector<std::string> out;
        for (const BuffSheet& sheet : kBuffSheets)
            out.push_back(DrawSheet(sheet));
        return out;
    }();
    for (std::size_t i = 0; i < std::size(kBuffSheets); ++i) {
        const std::string file = std::string("buffs/") + kBuffSheets[i].Name + ".png";
        content.SetFile(bucket, badge, file, sheets[i]);
        files.push_back(file);
        entries.push_back({{"address", BuffSheetAddress(kBuffSheets[i].Name)},
                           {"kind", "spritesheet"},
                           {"file", file},
                           {"grid", {kBuffSheets[i].Columns, kBuffSheets[i].Rows}},
                           {"size", sheets[i].size()},
                           {"sha256", TestPeers::ContentPeer::HashOf(sheets[i])},
                           {"labels", {pictureLabel}}});
    }
    for (const Picture& p : Pictures()) {
        content.SetFile(bucket, badge, p.File, p.Bytes);
        files.push_back(p.File);
        entries.push_back({{"address", p.Address},
                           {"kind", "sprite"},
                           {"file", p.File},
                           {"size", p.Bytes.size()},
                           {"sha256", TestPeers::ContentPeer::HashOf(p.Bytes)},
                           {"labels", {pictureLabel}}});
    }
}

std::string SandboxBattle::ModelAddress(std::int32_t type) {
    return "Assets/Monsters/Models/" + std::to_string(type) + ".template";
}

// The battle's own effects first, then one for each ability. EffectId is used as it stands, space
// included: "Assets/Effects/Ability/Flame Burst.template".
std::vector<std::string> SandboxBattle::EffectAddresses() {
    std::vector<std::string> out;
    for (const char* id : kBattleEffects)
        out.push_back(std::string("Assets/Effects/Ability/") + id + ".template");
    for (const Ability& a : kAbilities)
        out.push_back(std::string("Assets/Effects/Ability/") + a.EffectId + ".template");
    return out;
}

std::string SandboxBattle::BuffSheetAddress(const std::string& name) {
    return "Assets/Effects/Buffs/" + name + ".png";
}

std::vector<std::string> SandboxBattle::BuffNames() {
    std::vector<std::string> out;
    for (const BuffSheet& sheet : kBuffSheets)
        out.emplace_back(sheet.Name);
    return out;
}

// Publishing uses these address helpers too, so changing a path here changes it in the catalog as
// well. It has to stay what the client asks for.
std::string SandboxBattle::SpeciesPictureAddress(std::int32_t type) {
    return "Assets/Monsters/Sprites/" + std::to_string(type) + ".png";
}

std::string SandboxBattle::ElementPictureAddress(const std::string& element) {
    return "Assets/Effects/Sprites/Element/" + element + ".png";
}

std::string SandboxBattle::AbilityPictureAddress(const std::string& effectId) {
    std::string file;
    // Unlike the effect's address, the picture's drops spaces and lowers ASCII capitals: "Flame
    // Burst" becomes "flameburst.png". Two effect ids that differ only in those would share one
    // address.
    for (char c : effectId)
        if (c != ' ')
            file.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    return "Assets/Effects/Sprites/Ability/" + file + ".png";
}

}  // namespace Tools
