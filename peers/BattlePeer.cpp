/*
 * Scripts a battle server's replies to a client's frames and builds the battle states it sends.
 * Answer is the way in: it reads the record number, passes challenges to AnswerChallenge and
 * frames outside the battle to the room script, and handles joins, actions and leaves itself. A
 * test thread scripts and observes through the setters, getters and waits, which share mutex_ with
 * the peer's thread. round_ holds the actions since the last state, while actions_ keeps the whole
 * history. The opening must be set before a join arrives, because a join that finds none gets no
 * reply.
 */
#include "peers/BattlePeer.h"

#include <exception>
#include <thread>
#include <utility>

#include "backend/data/AbilityData.h"
#include "backend/data/BattleRound.h"
#include "backend/data/JoinBattleRequest.h"
#include "backend/data/LeaveBattleRequest.h"
#include "backend/data/PlayerLeftBattle.h"
#include "backend/data/SlotData.h"
#include "backend/data/StartBattleResponse.h"
#include "backend/net/MessageHandler.h"

namespace TestPeers {

namespace D = Backend::Gloamkin::Data;

// Stats takes the maxima and CurrentStats the present values: hp 30 with maxHp 50 gives Stats[HP]
// = 50 and CurrentStats[HP] = 30. Nothing is clamped, so hp above maxHp is kept as given.
BattleRecords::MonsterPtr BattleRecords::Monster(std::string id, std::int32_t type, std::int32_t hp,
                                                 std::int32_t maxHp, std::int32_t sta, std::int32_t maxSta,
                                                 std::vector<std::string> abilityIds, std::int32_t xp) {
    auto m = std::make_shared<D::MonsterData>();
    m->Id = std::move(id);
    m->Type = type;
    m->Xp = xp;
    m->Stats[D::Stat::HP] = maxHp;
    m->Stats[D::Stat::STA] = maxSta;
    m->CurrentStats[D::Stat::HP] = hp;
    m->CurrentStats[D::Stat::STA] = sta;
    for (std::string& ability : abilityIds) {
        auto a = std::make_shared<D::AbilityData>();
        a->Id = std::move(ability);
        a->Level = 1;
        m->Abilities.push_back(std::move(a));
    }
    return m;
}

// Copies field by field, so a state that already holds the source monster does not change with the
// new one. A field not listed here stays at its default in the copy. The monster must not be null.
BattleRecords::MonsterPtr BattleRecords::WithStats(const MonsterPtr& monster, std::int32_t hp,
                                                   std::int32_t sta) {
    auto m = std::make_shared<D::MonsterData>();
    m->Id = monster->Id;
    m->Type = monster->Type;
    m->Xp = monster->Xp;
    m->Rank = monster->Rank;
    m->Stats = monster->Stats;
    // The whole map is copied first and then overwritten at HP and STA, so any other current stat
    // carries over.
    m->CurrentStats = monster->CurrentStats;
    m->CurrentStats[D::Stat::HP] = hp;
    m->CurrentStats[D::Stat::STA] = sta;
    for (const auto& a : monster->Abilities) {
        auto copy = std::make_shared<D::AbilityData>();
        copy->Id = a->Id;
        copy->Level = a->Level;
        copy->Load = a->Load;
        m->Abilities.push_back(std::move(copy));
    }
    return m;
}

BattleRecords::FighterPtr BattleRecords::Fighter(std::int32_t id, bool teamA,
                                                 std::vector<std::int32_t> controlSlots,
                                                 std::vector<MonsterPtr> monsters, std::string name) {
    auto f = std::make_shared<D::FighterData>();
    f->Id = id;
    f->IsTeamA = teamA;
    f->ControlSlots = std::move(controlSlots);
    for (MonsterPtr& m : monsters)
        f->Monsters.push_back(std::make_shared<D::SlotData>(std::move(m)));
    // An unnamed fighter keeps the default Name of the record.
    if (!name.empty())
        f->Name = std::move(name);
    return f;
}

BattleRecords::StatePtr BattleRecords::State(std::string battleId, std::int32_t round,
                                             std::vector<FighterPtr> fighters, std::vector<MonsterPtr> slots,
                                             std::vector<ResultPtr> results, std::int32_t winner) {
    auto state = std::make_shared<D::BattleData>();
    state->Id = std::move(battleId);
    state->Fighters = std::move(fighters);
    // The position in the list is the slot number, so a null monster must still take a place: {a,
    // null, b} gives three slots with b at index 2.
    for (MonsterPtr& m : slots)
        state->Slots.push_back(m ? std::make_shared<D::SlotData>(std::move(m))
                                 : std::make_shared<D::SlotData>());
    state->Round = std::make_shared<D::BattleRound>();
    state->Round->Number = round;
    state->Round->Results = std::move(results);
    state->WinnerTeam = winner;
    return state;
}

BattleRecords::ResultPtr BattleRecords::Hit(std::int32_t slot, std::string abilityId, std::int32_t target,
                                            std::int32_t dmg, std::int32_t spUsed) {
    auto damage = std::make_shared<D::AbilityDamage>();
    damage->TargetSlot = target;
    damage->Dmg = dmg;
    return D::BaseResult::CreateAbilityResult(slot, std::move(abilityId), {damage}, spUsed);
}

// Null fighters are skipped, so FighterIds can be shorter than Fighters.
Backend::Gloamkin::Data::BattleInfo BattleRecords::Info(const D::BattleData& state) {
    D::BattleInfo info;
    info.Id = state.Id;
    for (const auto& f : state.Fighters)
        if (f)
            info.FighterIds.push_back(f->Id);
    return info;
}

// The handler is installed in the body, when every member is built, since the peer's thread may
// call it from then on. It captures this, which is why the class cannot be copied and the
// destructor has to take it out again.
BattlePeer::BattlePeer(GameServerPeer& peer, bool installHandler)
    : peer_(peer), installed_(installHandler), room_(peer, false) {
    if (installHandler)
        peer.SetOnFrame([this](const Bytes& frame) { return Answer(frame); });
}

BattlePeer::~BattlePeer() {
    // The peer's thread may be answering a frame right now: it must be done before this goes.
    if (installed_)
        peer_.SetOnFrame(nullptr);
}

// Actions left from an earlier battle must not count towards the first round of the new one. The
// queued rounds stay as they are.
void BattlePeer::SetOpening(StatePtr opening) {
    std::lock_guard lock(mutex_);
    opening_ = std::move(opening);
    round_.clear();
}

// The count is per round, not a running total: two rounds queued with 2 each go out at the second
// and the fourth action. A count of 0 acts like 1, because the queue is looked at only when an
// action arrives.
void BattlePeer::QueueRound(StatePtr state, std::size_t actions) {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(state), actions});
}

void BattlePeer::SetRule(RoundRule rule) {
    std::lock_guard lock(mutex_);
    rule_ = std::move(rule);
}

void BattlePeer::SetChallengeRule(ChallengeRule rule) {
    std::lock_guard lock(mutex_);
    challengeRule_ = std::move(rule);
}

void BattlePeer::SetPlayerBattle(PlayerBattle battle) {
    std::lock_guard lock(mutex_);
    playerBattle_ = std::move(battle);
}

void BattlePeer::PlayerLeft(std::int32_t playerId, bool canceled) {
    D::PlayerLeftBattle left;
    left.PlayerId = playerId;
    left.HasCanceled = canceled;
    room_.Push(left);
}

// Goes straight to the room, so RoundsPushed does not count it and the actions of the current
// round stay collected.
void BattlePeer::PushState(const D::BattleData& state) {
    room_.Push(state);
}

std::size_t BattlePeer::Joins() const {
    std::lock_guard lock(mutex_);
    return joins_;
}

// The list is copied under the lock, but its entries are shared pointers to the same action
// records.
BattlePeer::Actions BattlePeer::ReceivedActions() const {
    std::lock_guard lock(mutex_);
    return actions_;
}

std::size_t BattlePeer::Leaves() const {
    std::lock_guard lock(mutex_);
    return leaves_;
}

std::size_t BattlePeer::RoundsPushed() const {
    std::lock_guard lock(mutex_);
    return pushed_;
}

std::vector<D::ChallengePlayer> BattlePeer::Challenges() const {
    std::lock_guard lock(mutex_);
    return challenges_;
}

std::vector<D::ChallengePlayerReply> BattlePeer::ChallengeReplies() const {
    std::lock_guard lock(mutex_);
    return replies_;
}

std::size_t BattlePeer::PlayerBattles() const {
    std::lock_guard lock(mutex_);
    return playerBattles_;
}

// The predicate runs with mutex_ held, so it reads the guarded fields directly and must not call a
// getter, which would lock the mutex again. The lock is dropped before the sleep so that the
// peer's thread can make progress. The predicate is tested before the clock, so a zero timeout
// still checks once.
template <class F>
bool BattlePeer::Poll(F done, Timeout timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (done())
                return true;
        }
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Counts run from construction, not from this call: after two joins, waiting for 2 returns at
// once.
bool BattlePeer::WaitForJoins(std::size_t count, Timeout timeout) const {
    return Poll([&] { return joins_ >= count; }, timeout);
}

bool BattlePeer::WaitForActions(std::size_t count, Timeout timeout) const {
    return Poll([&] { return actions_.size() >= count; }, timeout);
}

bool BattlePeer::WaitForLeaves(std::size_t count, Timeout timeout) const {
    return Poll([&] { return leaves_ >= count; }, timeout);
}

bool BattlePeer::WaitForChallenges(std::size_t count, Timeout timeout) const {
    return Poll([&] { return challenges_.size() >= count; }, timeout);
}

bool BattlePeer::WaitForChallengeReplies(std::size_t count, Timeout timeout) const {
    return Poll([&] { return replies_.size() >= count; }, timeout);
}

BattlePeer::StatePtr BattlePeer::NextState() {
    // A rule takes precedence and leaves the queue untouched. It runs under mutex_, unlike the
    // challenge rule, so it must not call methods of this class that take the lock.
    if (rule_)
        return rule_(round_);
    if (queue_.empty() || round_.size() < queue_.front().Actions)
        return nullptr;
    StatePtr state = std::move(queue_.front().State);
    queue_.pop_front();
    return state;
}

std::vector<Bytes> BattlePeer::Answer(const Bytes& frame) {
    if (frame.size() < 2)
        return room_.Answer(frame);
    // The record number is little-endian in the first two bytes: 0x89 0x03 gives 0x0389, which is
    // 905.
    const auto number = static_cast<std::uint16_t>(frame[0] | (frame[1] << 8));
    if (number == D::ChallengePlayer::Type || number == D::ChallengePlayerReply::Type)
        return AnswerChallenge(frame);
    if (number != D::JoinBattleRequest::Type && number != D::BaseAction::Type &&
        number != D::LeaveBattleRequest::Type)
        return room_.Answer(frame);
    // The handlers write into locals by reference, so the codec lives no longer than this call.
    Backend::Net::MessageHandler codec;
    bool join = false, leave = false;
    std::shared_ptr<D::BaseAction> action;
    codec.On<D::JoinBattleRequest>([&](const std::shared_ptr<D::JoinBattleRequest>&) { join = true; });
    codec.On<D::LeaveBattleRequest>([&](const std::shared_ptr<D::LeaveBattleRequest>&) { leave = true; });
    codec.On<D::BaseAction>([&](const std::shared_ptr<D::BaseAction>& a) { action = a; });
    try {
        codec.Handle(frame);
    } catch (const std::exception&) {
        return {};
    }
    StatePtr answer;
    {
        std::lock_guard lock(mutex_);
        // Joining again restarts the round and sends the same opening; actions received earlier
        // remain in actions_ only.
        if (join) {
            ++joins_;
            round_.clear();
            answer = opening_;
        }
        if (leave)
            ++leaves_;
        if (action) {
            actions_.push_back(action);
            // The action must be in the round before NextState counts it, or each state would come
            // one action late.
            round_.push_back(action);
            answer = NextState();
            if (answer) {
                round_.clear();
                ++pushed_;
            }
        }
    }
    std::vector<Bytes> out;
    if (answer) {
        // Encoding happens outside the lock. answer holds its own reference, so replacing opening_
        // meanwhile does no harm.
        Backend::Net::MessageHandler encoder;
        if (auto bytes = encoder.Serialize(*answer))
            out.push_back(std::move(*bytes));
    }
    return out;
}

std::vector<Bytes> BattlePeer::AnswerChallenge(const Bytes& frame) {
    Backend::Net::MessageHandler codec;
    std::shared_ptr<D::ChallengePlayer> challenge;
    std::shared_ptr<D::ChallengePlayerReply> reply;
    codec.On<D::ChallengePlayer>([&](const std::shared_ptr<D::ChallengePlayer>& c) { challenge = c; });
    codec.On<D::ChallengePlayerReply>([&](const std::shared_ptr<D::ChallengePlayerReply>& r) { reply = r; });
    try {
        codec.Handle(frame);
    } catch (const std::exception&) {
        return {};
    }
    ChallengeRule rule;
    {
        std::lock_guard lock(mutex_);
        if (challenge)
            challenges_.push_back(*challenge);
        if (reply)
            replies_.push_back(*reply);
        // A copy is taken so that the rule can be called after the lock is released, even if
        // another one is set meanwhile.
        rule = challengeRule_;
    }
    // In the client's reply the client is the opponent, so the ids swap places: {PlayerId 7,
    // OpponentId 1} starts a battle with client 1 and opponent 7.
    if (reply)  // the client answered a challenge: it is the reply's opponent
        return reply->HasAccepted ? StartPlayerBattle(reply->OpponentId, reply->PlayerId)
                                  : std::vector<Bytes>{};
    if (!challenge || !rule)
        return {};
    // Outside the lock: the rule may call the peer.
    const std::optional<bool> accepted = rule(*challenge);
    if (!accepted)
        return {};
    D::ChallengePlayerReply answer;
    answer.PlayerId = challenge->PlayerId;
    answer.OpponentId = challenge->OpponentId;
    answer.HasAccepted = *accepted;
    std::vector<Bytes> out;
    Backend::Net::MessageHandler encoder;
    if (auto bytes = encoder.Serialize(answer))
        out.push_back(std::move(*bytes));
    // The reply stands ahead of the battle start in the list; a declined challenge gives the reply
    // alone.
    if (*accepted)
        for (Bytes& start : StartPlayerBattle(challenge->PlayerId, challenge->OpponentId))
            out.push_back(std::move(start));
    return out;
}

std::vector<Bytes> BattlePeer::StartPlayerBattle(std::int32_t clientId, std::int32_t opponentId) {
    PlayerBattle make;
    {
        std::lock_guard lock(mutex_);
        make = playerBattle_;
    }
    StatePtr opening = make ? make(clientId, opponentId) : nullptr;
    if (!opening)
        return {};
    // The client may join as soon as it gets the start frame, so the opening must be in place
    // before that frame is returned. SetOpening locks mutex_ itself and therefore stands outside
    // the locked blocks.
    SetOpening(opening);
    {
        std::lock_guard lock(mutex_);
        ++playerBattles_;
    }
    D::StartBattleResponse start;
    start.Battle = std::make_shared<D::BattleInfo>(BattleRecords::Info(*opening));
    std::vector<Bytes> out;
    Backend::Net::MessageHandler encoder;
    if (auto bytes = encoder.Serialize(start))
        out.push_back(std::move(*bytes));
    return out;
}

}  // namespace TestPeers
