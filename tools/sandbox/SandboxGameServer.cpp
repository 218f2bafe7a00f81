/*
 * Answers each client frame by its message number: a running battle looks first, authentication
 * and room entry are handled here, and most other requests go to the room script. ServeOn builds
 * the battle, takes the room script from it, installs the rules of the shop, season, settings and
 * collection, and only then accepts frames and starts the walk thread. The peer's thread and the
 * walk thread share the room, the authenticated players and the entry times under mutex_. The
 * script is called after that lock is released.
 */
#include "tools/sandbox/SandboxGameServer.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <numbers>
#include <utility>

#include <nlohmann/json.hpp>

#include "backend/common/GameError.h"
#include "backend/data/AuthRequest.h"
#include "backend/data/AuthResult.h"
#include "backend/data/EncounterData.h"
#include "backend/data/EnterRoomRequest.h"
#include "backend/data/EnterRoomResponse.h"
#include "backend/data/PlayerData.h"
#include "backend/data/PlayerInfo.h"
#include "backend/data/PlayerPos.h"
#include "backend/data/PlayerStateUpdate.h"
#include "backend/data/QuestData.h"
#include "backend/net/MessageHandler.h"
#include "peers/Redact.h"
#include "platform/engine/Log.h"
#include "tools/sandbox/SandboxBattle.h"
#include "tools/sandbox/SandboxChallenge.h"
#include "tools/sandbox/SandboxDialogue.h"

namespace Tools {

namespace D = Backend::Gloamkin::Data;
using Backend::Common::Data::GameError;
using TestPeers::Bytes;

namespace {

// Encodes one record onto the end of the answer. A record that fails to encode is logged and left
// out, so the frames around it still go out.
template <class T>
void Append(std::vector<Bytes>& out, const T& record) {
    Backend::Net::MessageHandler codec;
    if (auto frame = codec.Serialize(record))
        out.push_back(std::move(*frame));
    else
        Platform::Log::Error("sandbox: {} does not encode", T::FullName);
}

// Also handed to the season in ServeOn, so quests sent at authentication and quests the season
// builds have the same form. Vars that are not a JSON object count as empty, and title and type
// overwrite entries of the same name.
std::shared_ptr<D::QuestData> QuestOf(const SandboxQuest& quest) {
    auto data = std::make_shared<D::QuestData>(quest.Id, quest.StoryId);
    nlohmann::json vars = nlohmann::json::parse(quest.Vars, nullptr, false);
    if (!vars.is_object())
        vars = nlohmann::json::object();
    // Text variables carry the story engine's one-character marker.
    vars["title"] = "^" + quest.Title;
    vars["type"] = "^" + quest.Type;
    data->StoryVars = vars.dump();
    return data;
}

std::vector<Bytes> Error(const char* text) {
    std::vector<Bytes> out;
    Append(out, GameError(text));
    return out;
}

}  // namespace

// The season's callback locks mutex_ through CurrentRoom, so season code that may ask for the room
// must not be called with mutex_ held.
SandboxGameServer::SandboxGameServer(const TestPeers::AccountServicePeer& accounts, SandboxWorld world)
    : accounts_(accounts),
      world_(std::move(world)),
      room_(world_.StartRoom),
      season_(std::make_unique<SandboxSeason>(world_.Level, world_.Coins, [this] { return CurrentRoom(); })) {
}

SandboxGameServer::~SandboxGameServer() {
    Stop();
    challenge_.reset();
}

// May be called again, or before ServeOn: each part is checked first, and a joined thread is no
// longer joinable. Do not call it with mutex_ held, because the walk thread takes that lock and
// the join would wait for ever.
void SandboxGameServer::Stop() {
    if (challenge_)
        challenge_->Stop();
    if (battle_)
        battle_->Stop();
    if (walk_.joinable()) {
        // The request must come before the join, since the loop ends only on it; the thread may
        // first sleep out its current 100 ms step.
        walk_.request_stop();
        walk_.join();
    }
}

// With the default world (centre 3, 0, 3, radius 2, a lap of 8 s) second 0 gives (5, 0, 3) and
// second 2, a quarter lap, gives (3, 0, 5). LapSeconds must not be zero.
Backend::Common::Data::Vec3 SandboxGameServer::WandererAt(double seconds) const {
    const double a = 2 * std::numbers::pi * seconds / world_.LapSeconds;
    return {world_.LoopCentre.X + world_.LoopRadius * static_cast<float>(std::cos(a)), world_.LoopCentre.Y,
            world_.LoopCentre.Z + world_.LoopRadius * static_cast<float>(std::sin(a))};
}

float SandboxGameServer::WandererHeading(double seconds) const {
    // Walking anticlockwise seen from above: the direction of travel is (-sin a, cos a); the heading is
    // measured from +z towards +x.
    const double a = 2 * std::numbers::pi * seconds / world_.LapSeconds;
    // atan2 gives -180 to 180, and the return below lifts negatives into 0 to 360. A quarter lap
    // in, the direction is (-1, 0), so -90 becomes 270.
    const double heading = std::atan2(-std::sin(a), std::cos(a)) * 180.0 / std::numbers::pi;
    return static_cast<float>(heading < 0 ? heading + 360 : heading);
}

void SandboxGameServer::Walk(std::stop_token stop) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto next = start;
    // Without a greeting time this is true from the start, so the character is left where it
    // stands.
    bool greeted = world_.GreetSeconds <= 0;
    while (!stop.stop_requested()) {
        // Steps from the previous deadline and not from the current time, so the work done in a
        // step does not lengthen the period.
        next += std::chrono::milliseconds(100);
        std::this_thread::sleep_until(next);
        bool entered;
        std::optional<Clock::time_point> firstEntered;
        {
            // Copies the flags and lets go of the lock before the script is called, so Answer is
            // not held up while frames are sent.
            std::lock_guard lock(mutex_);
            entered = entered_;
            firstEntered = firstEntered_;
        }
        if (!entered)
            continue;
        if (!greeted && firstEntered &&
            Clock::now() - *firstEntered >= std::chrono::duration<double>(world_.GreetSeconds)) {
            greeted = true;
            // Also where a later entering (after a battle, a room change) finds it.
            script_->AddCharacter(world_.CharacterId, true, world_.GreetPos);
            script_->PlaceCharacter(world_.CharacterId, true, world_.GreetPos);
        }
        if (!world_.WandererWalks)
            continue;
        // Counted from the start of the thread, not from the first entering, so steps skipped
        // while no one had entered do not shift the wanderer on its circle.
        const double t = std::chrono::duration<double>(Clock::now() - start).count();
        script_->Move(world_.WandererId, WandererAt(t), WandererHeading(t));
    }
}

std::vector<Bytes> SandboxGameServer::Answer(std::size_t connection, const Bytes& frame) {
    // Only the two questions this server answers are decoded here; everything else a client sends but its
    // moves (the keeper's dialogue, the screens' requests) goes to the room script's rules once the
    // connection has authenticated.
    if (frame.size() < 2)
        return Error(kUnreadable);
    // The message number is the first two bytes, low byte first: 0x34 0x12 reads as 0x1234.
    const auto number = static_cast<std::uint16_t>(frame[0] | (frame[1] << 8));
    // The battle sees the frame before the script does; when it returns no value, the frame goes
    // on through the checks below.
    if (battle_ && PlayerOn(connection))
        if (auto answers = battle_->Answer(frame))
            return std::move(*answers);
    // Before authentication a collection request gets an error, whereas the other script requests
    // further down get an empty answer.
    if (SandboxCollection::Handles(number))
        return script_ && PlayerOn(connection) ? script_->Answer(frame) : Error(kAuthenticateFirst);
    // The screens' requests go to the room script's rules (no rule: no answer), once the player is known.
    if (number != D::AuthRequest::Type && number != D::EnterRoomRequest::Type)
        return script_ && number != D::PlayerPos::Type && PlayerOn(connection) ? script_->Answer(frame)
                                                                               : std::vector<Bytes>{};
    // Decoding runs through the client's own dispatcher, so the sandbox reads exactly what the client
    // writes.
    Backend::Net::MessageHandler codec;
    // The outer optional says that the record arrived, the inner one whether its field was set. An
    // AuthRequest without a ticket thus still reaches OnAuth and fails there, instead of being
    // reported as unreadable.
    std::optional<std::optional<std::string>> auth, room;
    codec.On<D::AuthRequest>([&](const std::shared_ptr<D::AuthRequest>& r) { auth = r->Token; });
    codec.On<D::EnterRoomRequest>([&](const std::shared_ptr<D::EnterRoomRequest>& r) { room = r->RoomId; });
    try {
        // If decoding throws, both optionals stay empty and the frame ends at kUnreadable.
        codec.Handle(frame);
    } catch (const std::exception& e) {
        Platform::Log::Warning("sandbox: a frame does not decode: {}", Platform::Log::OneLine(e.what()));
    }
    if (auth)
        return OnAuth(connection, *auth);
    if (room) {
        if (!PlayerOn(connection)) {
            Platform::Log::Warning("sandbox: EnterRoomRequest on connection {} before an AuthRequest",
                                   connection);
            return Error(kAuthenticateFirst);
        }
        return OnEnterRoom(*room, frame);
    }
    return Error(kUnreadable);
}

// Returns a copy, so the caller can use the id after the lock is gone. It takes mutex_ itself and
// must not be called with it held.
std::optional<std::string> SandboxGameServer::PlayerOn(std::size_t connection) const {
    std::lock_guard lock(mutex_);
    const auto it = players_.find(connection);
    if (it == players_.end())
        return std::nullopt;
    return it->second;
}

// Decodes the request, overwrites the two fields and encodes it again. Whenever that does not work
// out, only the message number is kept, so the raw bytes of an AuthRequest are not returned.
Bytes SandboxGameServer::Redacted(const Bytes& frame) {
    if (frame.size() < 2 || static_cast<std::uint16_t>(frame[0] | (frame[1] << 8)) != D::AuthRequest::Type)
        return frame;
    Backend::Net::MessageHandler codec;
    std::optional<D::AuthRequest> request;
    codec.On<D::AuthRequest>([&](const std::shared_ptr<D::AuthRequest>& r) { request = *r; });
    try {
        codec.Handle(frame);
    } catch (const std::exception&) {
        request.reset();
    }
    if (request) {
        // Only fields that were present are overwritten, so the record still shows which ones the
        // client sent.
        if (request->Token)
            request->Token = TestPeers::kRedacted;
        if (request->Tfa)
            request->Tfa = TestPeers::kRedacted;
        if (auto encoded = codec.Serialize(*request))
            return std::move(*encoded);
    }
    return Bytes(frame.begin(), frame.begin() + 2);
}

std::vector<Bytes> SandboxGameServer::OnAuth(std::size_t connection,
                                             const std::optional<std::string>& token) {
    const std::optional<std::string> playerId = token ? accounts_.PlayerOfTicket(*token) : std::nullopt;
    if (!playerId) {
        Platform::Log::Warning("sandbox: AuthRequest with a ticket the account service did not issue");
        std::lock_guard lock(mutex_);
        // Drops what an earlier good request set up on this connection, so its later requests
        // count as unauthenticated.
        players_.erase(connection);
        return Error(kNotAuthenticated);
    }
    const std::optional<TestPeers::PeerAccount> account = accounts_.Account(*playerId);

    auto player = std::make_shared<D::PlayerData>();
    player->Level = world_.Level;
    player->Coins = world_.Coins;
    auto info = std::make_shared<D::PlayerInfo>();
    info->UserId = *playerId;
    info->Name = account && !account->DisplayName.empty() ? account->DisplayName : std::string("Player");
    info->HasTfa = false;
    {
        std::lock_guard lock(mutex_);
        // The room last entered, not always StartRoom, so a client that authenticates again is put
        // back where it was.
        player->RoomId = room_;
        // The size is read before the insertion, so the first account gets 1 and the second 2; an
        // account seen before keeps its number.
        const auto [it, added] =
            numbers_.try_emplace(*playerId, static_cast<std::int32_t>(numbers_.size() + 1));
        info->Id = it->second;
        players_[connection] = *playerId;
        local_ = {info->Id, *info->Name, {0, 0, 0}, 0};
    }
    // ServeOn sets script_ and battle_ together, so one check covers both.
    if (script_) {
        script_->SetLocalPlayer(info->Id, *info->Name, {0, 0, 0});
        battle_->SetPlayer(info->Id);
    }
    D::AuthResult result;
    result.PlayerInfo = info;
    result.PlayerData = player;
    result.GameVersion = world_.GameVersion;
    D::PlayerStateUpdate state;
    state.Player = player;
    // The shop gets the player before its stacks are read. Both records point to the same
    // PlayerData, and they are encoded only at the end, after the season and the collection have
    // filled in their parts.
    shop_.SetPlayer(*player);
    state.Items = shop_.Stacks();
    season_->Fill(*player, state.Pass);
    for (const SandboxQuest& quest : world_.Quests)
        state.Quests.push_back(QuestOf(quest));
    collection_.Fill(state);

    std::vector<Bytes> out;
    // The result goes out ahead of the state.
    Append(out, result);
    Append(out, state);
    Platform::Log::Info("sandbox: player {} authenticated in room {}", info->Id, *player->RoomId);
    return out;
}

std::vector<Bytes> SandboxGameServer::OnEnterRoom(const std::optional<std::string>& roomId,
                                                  const Bytes& frame) {
    // A missing room id matches nothing. The check comes before any change, so a refused request
    // leaves the player's room as it was.
    bool known = false;
    for (const std::string& room : world_.Rooms)
        known = known || (roomId && room == *roomId);
    if (!known) {
        Platform::Log::Warning("sandbox: EnterRoomRequest for an unknown room \"{}\"",
                               Platform::Log::OneLine(roomId.value_or("")));
        return Error(kUnknownRoom);
    }
    {
        std::lock_guard lock(mutex_);
        room_ = *roomId;
        entered_ = script_ != nullptr;
        // Set once: entering again, or changing rooms, does not restart the greeting's clock.
        if (entered_ && !firstEntered_)
            firstEntered_ = std::chrono::steady_clock::now();
    }
    if (script_) {
        // The script's frames for the entering come first and the encounter follows them. The
        // battle and the challenge are told only once the answer is complete.
        std::vector<Bytes> out = script_->Answer(frame);
        D::EncounterData encounter;
        encounter.MonsterIds = world_.EncounterMonsters;
        encounter.Pos = world_.EncounterPos;
        Append(out, encounter);
        battle_->Entered();
        challenge_->Entered();
        return out;
    }
    // Not served on a peer, there is no script, and the bare response is the whole answer.
    D::EnterRoomResponse response;
    response.RoomId = roomId;
    std::vector<Bytes> out;
    Append(out, response);
    return out;
}

std::string SandboxGameServer::ConfigsBody() const {
    // One species with all its base values, so that the client can compute a monster's stats; the
    // battle adds its species and abilities.
    nlohmann::json document{{"Main", {{"GameVersion", world_.GameVersion}}},
                            {"Monsters", nlohmann::json::array({{{"Type", 1},
                                                                 {"Name", "Emberfox"},
                                                                 {"BaseStats",
                                                                  {{"ATK", 12},
                                                                   {"DEF", 9},
                                                                   {"HP", 40},
                                                                   {"EM", 5},
                                                                   {"STA", 20},
                                                                   {"CritRate", 5},
                                                                   {"CritDMG", 50},
                                                                   {"Heal", 1},
                                                                   {"Shield", 2},
                                                                   {"Resistance", 3}}}}})},
                            {"Items", SandboxItemConfs()}};
    SandboxSeason::AddToConfig(document, std::chrono::system_clock::now());
    SandboxBattle::AddConfigs(document);
    SandboxCollection::AddConfig(document);
    // Dumped twice: the inner dump gives the document's text, the outer one quotes it, so {"a":1}
    // is sent as "{\"a\":1}".
    return nlohmann::json(document.dump()).dump();
}

// Has no effect before ServeOn, as there is no script yet to take the limits.
void SandboxGameServer::SetJournalLimits(TestPeers::JournalLimits limits) {
    if (script_)
        script_->SetJournalLimits(limits);
}

std::string SandboxGameServer::CurrentRoom() const {
    std::lock_guard lock(mutex_);
    return room_;
}

void SandboxGameServer::ServeOn(TestPeers::GameServerPeer& peer) {
    peer.RouteHttp("/", 200, "ok", "text/plain");
    // The body is built once, here, so the season's entries follow the time of this call and not
    // that of a later request.
    peer.RouteHttp("/configs", 200, ConfigsBody());
    // When served again, the old walk thread must end before battle_ is replaced, because it uses
    // the script inside it; the old challenge goes first for the same reason, as it was built on
    // that battle.
    Stop();
    challenge_.reset();
    battle_ = std::make_unique<SandboxBattle>(peer, world_);
    challenge_ = std::make_unique<SandboxChallenge>(*battle_, world_);
    // Not owned: the script belongs to battle_ and the pointer is good only as long as that battle
    // is.
    script_ = &battle_->Room();
    // The start of the loop, where the wanderer stays if it does not walk.
    script_->AddPresent(world_.WandererId, world_.WandererName, WandererAt(0));
    script_->AddCharacter(world_.CharacterId, true, world_.CharacterPos);
    SandboxDialogue::AddTo(*script_, world_);
    shop_.ServeOn(*script_);
    // Heal and catch items from the player's stacks resolve in the sandbox's battles.
    battle_->SetItems([this](const std::string& stackId) -> std::optional<SandboxBattleRules::Item> {
        const auto item = shop_.ItemOfStack(stackId);
        if (!item)
            return std::nullopt;
        // An item of another kind has both flags false; a stack the shop does not know gives no
        // item at all.
        return SandboxBattleRules::Item{item->first, item->second == "Heal", item->second == "Catch"};
    });
    season_->Install(*script_, world_.Quests, &QuestOf);
    SetSettingsRules(*script_);
    collection_.ServeOn(*script_);
    collection_.SetOtherItems([this] { return shop_.Stacks(); });
    // Installed after the rules, so the first frame finds them in place. The callback holds this
    // object, which must outlive the peer's use of it.
    peer.SetOnConnectionFrame(
        [this](std::size_t connection, const Bytes& frame) { return Answer(connection, frame); });
    peer.SetRecordFilter(&SandboxGameServer::Redacted);
    // Nothing to walk and no greeting to time: no thread, and nothing sent on the clock.
    if (world_.WandererWalks || world_.GreetSeconds > 0)
        walk_ = std::jthread([this](std::stop_token stop) { Walk(stop); });
}

}  // namespace Tools
