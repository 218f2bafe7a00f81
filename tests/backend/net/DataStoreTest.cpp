/*
 * Sends server records to a DataStore and checks the exact sequence of listener calls and events
 * that follows, together with what the store holds afterwards. A table of cases supplies the
 * records; each case gets a fresh Harness, whose listener and subscriptions turn what the store
 * raises into lines of one shared log. Logging starts after a case's preparation, so the expected
 * lines cover the message under test alone. The table runs twice, once through a SocketClient and
 * once through a MessageHandler without a socket. A second test looks monsters up by id, including
 * ids that are not held.
 */
#include "backend/net/DataStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/data/config/Conf.h"
#include "backend/net/DataStoreListener.h"
#include "backend/net/MessageHandler.h"
#include "backend/net/SocketClient.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Backend {
namespace {

namespace D = Gloamkin::Data;
using Common::Data::GameError;
using Common::Data::GameNote;
using D::Config::Conf;
using D::Config::MonsterConf;
using Platform::LogLevel;

// Going from the smallest to the largest count is a gain of 4294967295, which does not fit in 32
// bits, so the coins event is expected to carry 2147483647 instead.
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
// The opposite trap is a loss too large for 32 bits: from 2000000000 to -2000000000 the true
// difference is -4000000000, which wraps to +294967296. A store that subtracted in 32 bits would
// report a gain there, and the matching case expects no coins event.
constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();

// One species whose ten base values are all 10: enough to recompute any monster of type 1.
std::shared_ptr<Conf> TinyConf() {
    // The species must be in place before Init runs, since Init is called on the finished
    // configuration. Its result is checked with EXPECT because ASSERT returns without a value and
    // cannot be used in a function that returns one.
    auto conf = std::make_shared<Conf>();
    auto species = std::make_shared<MonsterConf>();
    species->Type = 1;
    for (D::Stat stat : conf->StatList)
        species->BaseStats[stat] = 10;
    conf->Monsters.push_back(species);
    EXPECT_TRUE(conf->Init());
    return conf;
}

// An absent string reads as "-" in the log and in id lists, so a record without an id still leaves
// a visible mark and can be told from "none", which stands for an absent record.
std::string Text(const std::optional<std::string>& text) {
    return text.value_or("-");
}

// ---- records ----

std::shared_ptr<D::PlayerData> Player(std::int32_t coins) {
    // Coins is what the player cases vary: the store compares the new count with the held one to
    // decide whether to raise the coins event.
    auto player = std::make_shared<D::PlayerData>();
    player->Coins = coins;
    player->RoomId = "Level_1";
    return player;
}
std::shared_ptr<D::ItemData> Item(const char* id, std::int32_t amount = 1) {
    auto item = std::make_shared<D::ItemData>();
    // A null id leaves the optional unset, which is different from an empty string. The cases for
    // stacks without an id depend on this.
    if (id)
        item->Id = id;
    item->ItemId = 7;
    // Stacks with equal ids differ only in their amount, so the amount tells a check which record
    // ended up at which position.
    item->Amount = amount;
    return item;
}
std::shared_ptr<D::QuestData> Quest(const char* id, const char* storyId = "story_a") {
    return std::make_shared<D::QuestData>(id, storyId);
}
// The server's stats (HP 1) are what the store must replace.
std::shared_ptr<D::MonsterData> Monster(const char* id, std::int32_t xp = 0) {
    auto monster = std::make_shared<D::MonsterData>();
    // As with items, a null id gives a monster whose id is absent; the lookup test uses one.
    if (id)
        monster->Id = id;
    monster->Type = 1;
    // Experience is how a check recognises a replaced monster, through its level: with this
    // species the cases expect level 1 for 0, level 2 for 300 and level 10 for 24300.
    monster->Xp = xp;
    // A single stat with the value 1 makes an untouched record easy to spot: after a recompute
    // there are ten stats and the HP maximum is no longer 1.
    monster->Stats = {{D::Stat::HP, 1}};
    monster->CurrentStats = {{D::Stat::HP, 1}};
    return monster;
}
std::shared_ptr<D::SeasonPassData> Pass(std::int32_t seasonId) {
    auto pass = std::make_shared<D::SeasonPassData>();
    pass->SeasonId = seasonId;
    pass->Xp = 40;
    return pass;
}
std::shared_ptr<D::UpdateAllItems> AllItems(std::vector<std::shared_ptr<D::ItemData>> items) {
    auto message = std::make_shared<D::UpdateAllItems>();
    // The vector arrives by value and is moved on, so the message shares the records of the
    // caller's list without a second copy of the vector.
    message->Items = std::move(items);
    return message;
}
std::shared_ptr<D::UpdateMonsters> Monsters(std::vector<std::shared_ptr<D::MonsterData>> monsters) {
    auto message = std::make_shared<D::UpdateMonsters>();
    message->Mons = std::move(monsters);
    return message;
}
// Carries an identity and a player together, because one authentication message replaces both in
// the store.
std::shared_ptr<D::AuthResult> Auth(std::int32_t coins) {
    auto auth = std::make_shared<D::AuthResult>();
    auth->PlayerInfo = std::make_shared<D::PlayerInfo>();
    auth->PlayerInfo->Id = 42;
    auth->PlayerInfo->Name = "Wren";
    auth->PlayerData = Player(coins);
    auth->GameVersion = "1.0.0";
    return auth;
}
// A null monster is allowed here and stands for a result that brings items only.
std::shared_ptr<D::UpgradeMonsterResult> Upgrade(std::shared_ptr<D::MonsterData> monster,
                                                 std::vector<std::shared_ptr<D::ItemData>> items) {
    auto result = std::make_shared<D::UpgradeMonsterResult>();
    result->Monster = std::move(monster);
    result->AllItems = std::move(items);
    return result;
}

// Stats recomputed from the configuration, current stats a copy of them.
bool WasReset(const std::shared_ptr<D::MonsterData>& monster) {
    // Size and HP both differ from what Monster() sends, so a record that kept the server's stats
    // fails on either. The last comparison then requires full current stats. No exact values are
    // tested, so the stat formula may change without touching this. A null monster gives false
    // instead of a crash.
    return monster && monster->Stats.size() == 10 && monster->GetMax(D::Stat::HP) != 1 &&
           monster->CurrentStats == monster->Stats;
}

// The overload for monsters accepts an absent list and returns no ids, because the store has no
// monster list until one arrives. Being a plain function, it is preferred over the template below
// for this type.
std::vector<std::string> Ids(const std::shared_ptr<DataStore::MonsterList>& list) {
    std::vector<std::string> ids;
    if (list)
        for (const auto& m : *list)
            ids.push_back(Text(m->Id));
    return ids;
}
// Used for items and quests, whose lists are dereferenced without a check; the caller must pass a
// list that exists.
template <class List>
std::vector<std::string> Ids(const List& list) {
    std::vector<std::string> ids;
    for (const auto& r : *list)
        ids.push_back(Text(r->Id));
    return ids;
}

// ---- the harness ----

enum class Path { Socket, Dispatcher };

// The listener keeps a reference to the harness while the harness holds the listener by value, so
// the listener class has to be complete first. Its method bodies call Note and therefore come
// after Harness.
class Harness;

// Stands where the game installs its quest and season bookkeeping: notes each call in the harness's log
// and keeps what it was handed, so a case can check that the store hands on its own records.
class RecordingListener final : public DataStoreListener {
public:
    // The harness is still under construction when this runs, so the reference is only stored here
    // and first used when a call comes in.
    explicit RecordingListener(Harness& h) : h_(h) {}
    void OnPlayerQuestsData(const QuestList& quests) override;
    void OnQuestUpdate(const std::shared_ptr<D::QuestData>& quest) override;
    void OnSeasonPassData(const std::shared_ptr<D::SeasonPassData>& pass) override;

    // Holding shared pointers keeps the records alive, so comparing them with the store's records
    // is a true identity test.
    QuestList quests;                         // the last full list
    std::shared_ptr<D::QuestData> quest;      // the last single quest
    std::shared_ptr<D::SeasonPassData> pass;  // the last pass (none when the last push had none)

private:
    // Must outlive the listener, which holds because the listener is a member of it.
    Harness& h_;
};

// One store on its own engine, with a recording listener installed that writes into the same log as the
// store's events.
class Harness {
public:
    // The configuration in force is saved in the initializer list, before the body installs the
    // small one; in the other order the destructor would put the test's own configuration back.
    explicit Harness(Path path) : path_(path), previousConf_(Conf::Data()) {
        Conf::SetData(TinyConf());
        if (path_ == Path::Socket) {
            // The engine scope is a member and so exists before the body creates a game object.
            // The component comes back by reference, and the harness keeps a plain pointer to it
            // without owning it.
            socket_ = &Platform::GameObject::Create("Backend").AddComponent<Net::SocketClient>();
            store = std::make_unique<DataStore>(*socket_);
        } else {
            store = std::make_unique<DataStore>(dispatcher_);
        }
        store->Init();
        // From here on the listener is called during preparation too. Its stored quests and pass
        // therefore follow those messages, although nothing is logged yet.
        DataStoreListener::Install(listener);
        // Has to come after the store is built, since it reaches the events through the store
        // pointer.
        Subscribe();
    }
    ~Harness() {
        // The listener and the event handlers refer to members of this harness, so both are
        // detached before the members are destroyed. The saved configuration goes back last, ready
        // for the next harness.
        DataStoreListener::Remove(listener);
        subs_.Clear();
        Conf::SetData(previousConf_);
    }

    // Delivers the record as the server would: encoded, framed and dispatched.
    template <class T>
    void Send(const std::shared_ptr<T>& record) {
        if (path_ == Path::Socket) {
            // The record is dereferenced, so a null pointer must not be passed; an empty message
            // is sent as a default-constructed record. The message type comes from the static type
            // T.
            socket_->Raise(*record);
            // One step of a thirtieth of a second has to deliver what was raised. The queue check
            // after it catches a message left waiting, which would otherwise show up as missing
            // events.
            engine_->Step(1.0 / 30.0);
            EXPECT_EQ(socket_->QueuedCount(), 0u);
        } else {
            // Without a socket the same record is encoded and handed on in one call, with no
            // engine step in between. If encoding fails, the assertion leaves Send and nothing is
            // delivered, so the case then also fails on its missing log lines.
            auto frame = dispatcher_.Serialize(*record);
            ASSERT_TRUE(frame.has_value());
            dispatcher_.Handle(*frame);
        }
    }

    // The listener and the event handlers both write through here, which is what lets one log show
    // their relative order.
    void Note(const std::string& line) {
        if (recording)
            log.push_back(line);
    }

    // Stays false while a case prepares the store and is switched on just before the message under
    // test.
    bool recording = false;
    // Lines in the order the calls arrived. It is compared as a whole, so a missing, extra or
    // swapped call fails the case.
    std::vector<std::string> log;
    // The object each event (by name) handed out last.
    std::map<std::string, const void*> seen;
    // A list an arrangement kept, to tell in-place changes from replacements.
    std::shared_ptr<void> kept;
    // Held by pointer because the constructor to use depends on the path, which is decided in the
    // constructor body.
    std::unique_ptr<DataStore> store;
    RecordingListener listener{*this};
    Platform::LogCapture capture;

private:
    template <class T, class F>
    void Record(DataStore::RecordEvent<T>& event, const std::string& name, F describe) {
        // The name and the describing function are captured by value because both are parameters
        // that are gone when the event fires.
        subs_ += event.Subscribe([this, name, describe](const std::shared_ptr<T>& record) {
            // The address is noted even when logging is off, so after the preparation it may
            // already be set. It is used for comparison and not dereferenced.
            seen[name] = record.get();
            // The describing function takes a reference, so it runs only for a record that exists;
            // an absent one is written as "none", as in "OnSeasonPass(none)".
            Note(name + "(" + (record ? describe(*record) : std::string("none")) + ")");
        });
    }
    template <class List, class Current>
    void RecordList(DataStore::ListEvent<List>& event, const std::string& name, Current current) {
        subs_ += event.Subscribe([this, name, current](const std::shared_ptr<List>& list) {
            // As with single records, the address is remembered whether or not logging is on.
            seen[name] = list.get();
            std::string line = name + "(" + (list ? std::to_string(list->size()) : std::string("none"));
            // The store is asked for its list while the event is being raised. A plain line such
            // as "OnItems(2)" therefore also proves that the handler received the very list the
            // store holds at that moment; a copy or an older list would add the extra text and
            // fail the comparison.
            if (list != current())
                line += ", not the store's list";
            Note(line + ")");
        });
    }
    // Read when an event fires, so the count shows whether the items had already been replaced by
    // then. It needs an item list to exist, which holds from the start: the first player message
    // is expected to log "items 0".
    std::string ItemCount() const { return "items " + std::to_string(store->Items()->size()); }

    void Subscribe() {
        DataStore& s = *store;
        Record(s.OnGameError, "OnGameError", [](const GameError& e) { return Text(e.ErrorMessage); });
        Record(s.OnGameNote, "OnGameNote", [](const GameNote& n) { return Text(n.Text); });
        Record(s.OnAuthResult, "OnAuthResult", [](const D::AuthResult& a) { return Text(a.GameVersion); });
        // The item count is added because the order matters here: with one item held and two in
        // the new state, the expected text is "15, items 1", which shows that the player event
        // comes before the new lists are in place.
        Record(s.OnPlayerData, "OnPlayerData",
               [this](const D::PlayerData& p) { return std::to_string(p.Coins) + ", " + ItemCount(); });
        // The list is fetched again through the store at each event instead of being captured
        // once, because a replacing message gives the store a new list object.
        RecordList(s.OnMonsters, "OnMonsters", [this] { return store->Monsters(); });
        RecordList(s.OnItems, "OnItems", [this] { return store->Items(); });
        RecordList(s.OnQuests, "OnQuests", [this] { return store->Quests(); });
        Record(s.OnSeasonPass, "OnSeasonPass",
               [](const D::SeasonPassData& p) { return std::to_string(p.SeasonId); });
        Record(s.OnQuest, "OnQuest", [](const D::QuestData& q) { return Text(q.Id); });
        Record(s.OnItem, "OnItem", [](const D::ItemData& i) { return Text(i.Id); });
        Record(s.OnItemAdded, "OnItemAdded", [](const D::ItemData& i) { return Text(i.Id); });
        // This event carries a number instead of a record, so it is subscribed directly. The held
        // coins are logged to fix the moment it is raised: going from 10 to 15 must read "5, held
        // 10", with the old player still in the store.
        subs_ += s.OnCoinsAdded.Subscribe([this](std::int32_t coins) {
            const auto& held = store->Player();
            Note("OnCoinsAdded(" + std::to_string(coins) + ", held " +
                 (held ? std::to_string(held->Coins) : std::string("none")) + ")");
        });
        Record(s.OnMonster, "OnMonster", [](const D::MonsterData& m) { return Text(m.Id); });
        // For messages that wrap another record, an absent inner record reads as "-". An id in the
        // log thus proves that the inner record survived encoding and decoding.
        Record(s.OnSpawnPlayer, "OnSpawnPlayer", [](const D::SpawnPlayer& p) {
            return p.Player ? std::to_string(p.Player->Id) : std::string("-");
        });
        Record(s.OnUpdateNpc, "OnUpdateNpc",
               [](const D::UpdateNpc& u) { return u.Npc ? Text(u.Npc->Id) : std::string("-"); });
        Record(s.OnPlayerPos, "OnPlayerPos",
               [](const D::PlayerPos& p) { return std::to_string(p.PlayerId); });
        Record(s.OnForcePlayerPos, "OnForcePlayerPos", [](const D::ForcePlayerPos& f) {
            return f.Pos ? std::to_string(f.Pos->PlayerId) : std::string("-");
        });
        Record(s.OnRemovePlayer, "OnRemovePlayer",
               [](const D::RemovePlayer& r) { return std::to_string(r.Id); });
        Record(s.OnEnterRoomResponse, "OnEnterRoomResponse",
               [](const D::EnterRoomResponse& e) { return Text(e.RoomId); });
        Record(s.OnStartBattleResponse, "OnStartBattleResponse", [](const D::StartBattleResponse& b) {
            return b.Battle ? Text(b.Battle->Id) : std::string("-");
        });
        Record(s.OnChallengePlayer, "OnChallengePlayer",
               [](const D::ChallengePlayer& c) { return std::to_string(c.OpponentId); });
        Record(s.OnChallengePlayerReply, "OnChallengePlayerReply",
               [](const D::ChallengePlayerReply& c) { return c.HasAccepted ? "accepted" : "declined"; });
        Record(s.OnUpdatePlayerStatus, "OnUpdatePlayerStatus",
               [](const D::UpdatePlayerStatus& u) { return std::to_string(u.Id); });
        Record(s.OnChangeRoom, "OnChangeRoom", [](const D::ChangeRoom& c) { return Text(c.RoomId); });
        // The number of ids is logged, not the ids themselves, so two monsters read as
        // "OnEncounterData(2)".
        Record(s.OnEncounterData, "OnEncounterData",
               [](const D::EncounterData& e) { return std::to_string(e.MonsterIds.size()); });
        Record(s.OnShopData, "OnShopData", [](const D::ShopData& d) { return Text(d.ShopId); });
        Record(s.OnBattleData, "OnBattleData", [](const D::BattleData& b) { return Text(b.Id); });
        Record(s.OnBattleResult, "OnBattleResult",
               [](const D::BattleResult& r) { return std::to_string(r.WinnerTeam); });
        Record(s.OnPlayerLeftBattle, "OnPlayerLeftBattle",
               [](const D::PlayerLeftBattle& p) { return std::to_string(p.PlayerId); });
        Record(s.OnNpcDialog, "OnNpcDialog", [](const D::NpcDialog& d) { return Text(d.NpcId); });
        // The item count here shows the opposite order to the player event: the items of the
        // result must already be in the store when this is raised. "none" marks a result without a
        // monster, while "-" would be a monster without an id.
        Record(s.OnUpgradeResult, "OnUpgradeResult", [this](const D::UpgradeMonsterResult& r) {
            return (r.Monster ? Text(r.Monster->Id) : std::string("none")) + ", " + ItemCount();
        });
    }

    // Fixed for the life of the harness, since the store was built for one path and Send has to
    // use the same one.
    Path path_;
    // May hold whatever Conf::Data() returned before this harness; the destructor hands it back
    // unchanged.
    std::shared_ptr<Conf> previousConf_;
    // Declared ahead of the socket pointer and created before the constructor body, which needs a
    // running engine for the game object.
    Platform::EngineScope engine_;
    Net::MessageHandler dispatcher_;
    // Stays null on the dispatcher path, so it may be used only where the path is Socket.
    Net::SocketClient* socket_ = nullptr;
    // Keeps the handlers attached for as long as the harness lives. They capture the harness by
    // pointer, which is why the destructor clears this first.
    Platform::Subscriptions subs_;
};

void RecordingListener::OnPlayerQuestsData(const QuestList& list) {
    h_.Note("Quest.OnPlayerQuestsData(" + std::to_string(list.size()) + ")");
    // Copies the list but shares the quests in it, so a later comparison still sees the same
    // record objects.
    quests = list;
}
void RecordingListener::OnQuestUpdate(const std::shared_ptr<D::QuestData>& changed) {
    // Dereferenced without a check: the store is expected to pass a quest that exists, unlike the
    // season pass below, which may be absent.
    h_.Note("Quest.OnQuestUpdate(" + Text(changed->Id) + ")");
    quest = changed;
}
void RecordingListener::OnSeasonPassData(const std::shared_ptr<D::SeasonPassData>& changed) {
    h_.Note("Season.OnDataUpdate(" + (changed ? std::to_string(changed->SeasonId) : std::string("none")) +
            ")");
    // Stored even when null, so that a pass received earlier does not linger and hide that the
    // store reported none.
    pass = changed;
}

// One row of the table. The functions receive the harness as an argument and capture nothing, so a
// row can be run again on another path without carrying anything over.
struct Case {
    std::string name;
    // Messages delivered before the log starts.
    std::function<void(Harness&)> arrange;
    // The message under test.
    std::function<void(Harness&)> act;
    // The exact log expected from the message under test. An empty list means that none of the
    // observed calls may happen.
    std::vector<std::string> events;
    // Looks at the store after the log was compared; null when the events already say enough.
    std::function<void(Harness&)> check;
};

const std::vector<Case>& Cases() {
    // Built on the first call and kept until the program ends, so both runs share the table and
    // the returned reference stays valid.
    static const std::vector<Case> cases{
        // ---- 320: the full state ----
        {"full state: player first with the old lists, managers before the list events",
         [](Harness& h) {
             h.Send(Player(10));
             // One held item against two in the new state is what makes the count in the player
             // event meaningful.
             h.Send(AllItems({Item("a")}));
         },
         [](Harness& h) {
             auto state = std::make_shared<D::PlayerStateUpdate>();
             // Five coins more than held, so the coins event must come first, with the amount 5.
             state->Player = Player(15);
             state->Mons = {Monster("m1"), Monster("m2", 300)};
             state->Items = {Item("a", 2), Item("b")};
             state->Quests = {Quest("q1"), Quest("q2")};
             state->Pass = Pass(3);
             state->Features = std::make_shared<D::FeatureData>();
             // Features arrive with this message but have no line in the expected log; the check
             // below reads them from the store.
             state->Features->Features = {D::Feature::DailyQuests};
             h.Send(state);
         },
         {"OnCoinsAdded(5, held 10)", "OnPlayerData(15, items 1)", "Quest.OnPlayerQuestsData(2)",
          "Season.OnDataUpdate(3)", "OnMonsters(2)", "OnItems(2)", "OnQuests(2)", "OnSeasonPass(3)"},
         [](Harness& h) {
             const DataStore& s = *h.store;
             EXPECT_EQ(s.Player()->Coins, 15);
             EXPECT_EQ(Ids(s.Monsters()), (std::vector<std::string>{"m1", "m2"}));
             // The recompute must reach the whole list, so no monster may keep the HP of 1 it was
             // sent with.
             for (const auto& m : *s.Monsters())
                 EXPECT_TRUE(WasReset(m)) << Text(m->Id);
             EXPECT_EQ(Ids(s.Items()), (std::vector<std::string>{"a", "b"}));
             EXPECT_EQ(Ids(s.Quests()), (std::vector<std::string>{"q1", "q2"}));
             ASSERT_TRUE(s.Features());
             EXPECT_TRUE(s.Features()->Has(D::Feature::DailyQuests));
             // The listener is handed the store's own records.
             ASSERT_EQ(h.listener.quests.size(), s.Quests()->size());
             for (std::size_t i = 0; i < s.Quests()->size(); ++i)
                 EXPECT_EQ(h.listener.quests[i], (*s.Quests())[i]);
             EXPECT_EQ(h.listener.pass, s.SeasonPass());
             // Equal addresses mean that the event handed out the record the store now holds, not
             // a copy made for the handlers.
             EXPECT_EQ(h.seen["OnPlayerData"], s.Player().get());
             EXPECT_EQ(h.seen["OnSeasonPass"], s.SeasonPass().get());
         }},
        {"full state without lists, pass or features: empty lists, absent pass and features",
         [](Harness& h) {
             // Pass, features and items are filled first, so that finding them empty or absent
             // afterwards proves they were cleared and not just unset from the start.
             h.Send(Pass(4));
             auto features = std::make_shared<D::FeatureData>();
             features->Features = {D::Feature::DailyQuests};
             h.Send(features);
             h.Send(AllItems({Item("a")}));
         },
         [](Harness& h) {
             auto state = std::make_shared<D::PlayerStateUpdate>();
             // No player was held before this message, which is why the expected log has no coins
             // event although the player has 7 coins.
             state->Player = Player(7);
             h.Send(state);
         },
         {"OnPlayerData(7, items 1)", "Quest.OnPlayerQuestsData(0)", "Season.OnDataUpdate(none)",
          "OnMonsters(0)", "OnItems(0)", "OnQuests(0)", "OnSeasonPass(none)"},
         [](Harness& h) {
             const DataStore& s = *h.store;
             // Asserted before the list is dereferenced, and a point of its own: after a full
             // state without monsters the list exists and is empty, whereas before any list it is
             // absent.
             ASSERT_TRUE(s.Monsters());
             EXPECT_TRUE(s.Monsters()->empty());
             EXPECT_TRUE(s.Items()->empty());
             EXPECT_TRUE(s.Quests()->empty());
             EXPECT_FALSE(s.SeasonPass());
             EXPECT_FALSE(s.Features());
             // The preparation gave the listener pass 4, so null here shows that it was told about
             // the absence.
             EXPECT_FALSE(h.listener.pass);
         }},
        {"full state without a player keeps the held player and raises no player event",
         [](Harness& h) { h.Send(Player(10)); },
         [](Harness& h) {
             auto state = std::make_shared<D::PlayerStateUpdate>();
             // Leaving out the player is not treated like leaving out a list: monsters and quests
             // become empty, while the held player with its 10 coins stays.
             state->Items = {Item("a")};
             h.Send(state);
         },
         {"Quest.OnPlayerQuestsData(0)", "Season.OnDataUpdate(none)", "OnMonsters(0)", "OnItems(1)",
          "OnQuests(0)", "OnSeasonPass(none)"},
         [](Harness& h) {
             ASSERT_TRUE(h.store->Player());
             EXPECT_EQ(h.store->Player()->Coins, 10);
             EXPECT_TRUE(h.capture.Contains(LogLevel::Warning, "PlayerStateUpdate without a player"));
         }},
        {"full state without a player while none is held",
         nullptr,
         [](Harness& h) { h.Send(std::make_shared<D::PlayerStateUpdate>()); },
         {"Quest.OnPlayerQuestsData(0)", "Season.OnDataUpdate(none)", "OnMonsters(0)", "OnItems(0)",
          "OnQuests(0)", "OnSeasonPass(none)"},
         [](Harness& h) { EXPECT_FALSE(h.store->Player()); }},

        // ---- 110 and 310: the player ----
        {"authentication replaces identity and player without a coin comparison",
         [](Harness& h) { h.Send(Player(10)); },
         [](Harness& h) { h.Send(Auth(50)); },
         {"OnAuthResult(1.0.0)"},
         [](Harness& h) {
             // The coins went from 10 to 50, yet the expected log holds just the authentication
             // event. Reading identity and player from the store is therefore the way to see that
             // both were replaced.
             ASSERT_TRUE(h.store->Info());
             EXPECT_EQ(h.store->Info()->Name, "Wren");
             EXPECT_EQ(h.store->Player()->Coins, 50);
         }},
        {"a player record after authentication compares with its coins",
         [](Harness& h) { h.Send(Auth(50)); },
         [](Harness& h) { h.Send(Player(60)); },
         {"OnCoinsAdded(10, held 50)", "OnPlayerData(60, items 0)"},
         [](Harness& h) { EXPECT_EQ(h.store->Player()->Coins, 60); }},
        {"fewer coins than held: no coins event",
         [](Harness& h) { h.Send(Player(10)); },
         [](Harness& h) { h.Send(Player(4)); },
         {"OnPlayerData(4, items 0)"},
         [](Harness& h) { EXPECT_EQ(h.store->Player()->Coins, 4); }},
        {"as many coins as held: no coins event",
         [](Harness& h) { h.Send(Player(10)); },
         [](Harness& h) { h.Send(Player(10)); },
         {"OnPlayerData(10, items 0)"},
         nullptr},
        {"no player held: no coins event",
         nullptr,
         [](Harness& h) { h.Send(Player(10)); },
         {"OnPlayerData(10, items 0)"},
         [](Harness& h) { EXPECT_EQ(h.seen["OnPlayerData"], h.store->Player().get()); }},
        {"a gain beyond the 32-bit range is reported as the largest count",
         [](Harness& h) { h.Send(Player(kMinInt)); },
         [](Harness& h) { h.Send(Player(kMaxInt)); },
         {"OnCoinsAdded(2147483647, held -2147483648)", "OnPlayerData(2147483647, items 0)"},
         nullptr},
        {"a loss that wraps around in 32 bits is not a gain",
         [](Harness& h) { h.Send(Player(2'000'000'000)); },
         [](Harness& h) { h.Send(Player(-2'000'000'000)); },
         {"OnPlayerData(-2000000000, items 0)"},
         nullptr},

        // ---- 1200: quests ----
        {"a new quest is appended and handed to the quest manager first",
         nullptr,
         [](Harness& h) { h.Send(Quest("q1", "quest_treasure_hunt")); },
         {"Quest.OnQuestUpdate(q1)", "OnQuest(q1)"},
         [](Harness& h) {
             EXPECT_EQ(Ids(h.store->Quests()), std::vector<std::string>{"q1"});
             // The listener received the same object that was appended, so a change it makes to
             // the quest is seen through the store as well.
             EXPECT_EQ(h.listener.quest, h.store->Quests()->front());
         }},
        {"a known quest keeps its position",
         [](Harness& h) {
             auto state = std::make_shared<D::PlayerStateUpdate>();
             // The quest to be replaced sits in the middle; an implementation that removed it and
             // appended the new one would give q1, q3, q2.
             state->Quests = {Quest("q1"), Quest("q2"), Quest("q3")};
             h.Send(state);
         },
         [](Harness& h) { h.Send(Quest("q2", "story_b")); },
         {"Quest.OnQuestUpdate(q2)", "OnQuest(q2)"},
         [](Harness& h) {
             const auto& quests = *h.store->Quests();
             EXPECT_EQ(Ids(h.store->Quests()), (std::vector<std::string>{"q1", "q2", "q3"}));
             // The story id differs between the old and the new record, so this shows that the new
             // one took the place, which equal ids alone could not.
             EXPECT_EQ(quests[1]->StoryId, "story_b");
             EXPECT_EQ(h.seen["OnQuest"], quests[1].get());
         }},

        // ---- 600, 602, 603: items ----
        {"a new stack raises added, then item",
         nullptr,
         [](Harness& h) { h.Send(Item("a")); },
         {"OnItemAdded(a)", "OnItem(a)"},
         [](Harness& h) {
             // The stack was appended to the list, although the item message came before any list
             // was sent.
             EXPECT_EQ(Ids(h.store->Items()), std::vector<std::string>{"a"});
             EXPECT_EQ(h.seen["OnItem"], h.store->Items()->front().get());
         }},
        {"a held stack is replaced in place",
         [](Harness& h) {
             h.Send(AllItems({Item("a"), Item("b")}));
         },
         [](Harness& h) { h.Send(Item("a", 5)); },
         {"OnItemAdded(a)", "OnItem(a)"},
         [](Harness& h) {
             EXPECT_EQ(Ids(h.store->Items()), (std::vector<std::string>{"a", "b"}));
             // The amount rises from 1 to 5 while the list keeps its order. The expected events
             // match those of a new stack, so for a single item OnItemAdded does not tell the two
             // situations apart.
             EXPECT_EQ(h.store->Items()->front()->Amount, 5);
         }},
        {"a stack without id replaces the first held stack without id",
         [](Harness& h) {
             // Two stacks without an id are held, so the check can tell the first match from the
             // last. Absent ids count as equal to each other.
             h.Send(AllItems({Item("a"), Item(nullptr, 1), Item(nullptr, 2)}));
         },
         [](Harness& h) { h.Send(Item(nullptr, 9)); },
         {"OnItemAdded(-)", "OnItem(-)"},
         [](Harness& h) {
             const auto& items = *h.store->Items();
             ASSERT_EQ(items.size(), 3u);
             EXPECT_EQ(items[1]->Amount, 9);
             EXPECT_EQ(items[2]->Amount, 2);
         }},
        {"an item update announces replaced stacks only and changes the list in place",
         [](Harness& h) {
             h.Send(AllItems({Item("a")}));
             // Keeping a shared pointer, not a bare address, keeps the old list alive, so a new
             // list cannot happen to get the same address and look unchanged.
             h.kept = h.store->Items();
         },
         [](Harness& h) {
             auto update = std::make_shared<D::UpdateItems>();
             // Item a is held and gets its own event; c is new and shows up only in the closing
             // list event. This differs from the single-item message, where a new stack is
             // announced too.
             update->Items = {Item("a", 3), Item("c")};
             h.Send(update);
         },
         {"OnItemAdded(a)", "OnItems(2)"},
         [](Harness& h) {
             EXPECT_EQ(Ids(h.store->Items()), (std::vector<std::string>{"a", "c"}));
             EXPECT_EQ(h.store->Items()->front()->Amount, 3);
             // Same list object as before the update: anyone who holds the list sees the merged
             // items without fetching it again.
             EXPECT_EQ(h.kept, h.store->Items());
         }},
        {"an item update that names a stack twice, or a held id twice, keeps the first-match rule",
         [](Harness& h) {
             h.Send(AllItems({Item("a", 1), Item("a", 2), Item(nullptr, 3)}));
         },
         [](Harness& h) {
             auto update = std::make_shared<D::UpdateItems>();
             // Traced against the held a, a and one without id: c is appended at index 3 without
             // an event, a takes index 0, the second c now finds index 3 and is announced, the
             // stack without id takes index 2, and the last a takes index 0 again. That gives four
             // item events and a list of four.
             update->Items = {Item("c", 1), Item("a", 7), Item("c", 5), Item(nullptr, 8), Item("a", 9)};
             h.Send(update);
         },
         {"OnItemAdded(a)", "OnItemAdded(c)", "OnItemAdded(-)", "OnItemAdded(a)", "OnItems(4)"},
         [](Harness& h) {
             const auto& items = *h.store->Items();
             ASSERT_EQ(items.size(), 4u);
             EXPECT_EQ(items[0]->Amount, 9);  // the first held "a" takes both updates
             EXPECT_EQ(items[1]->Amount, 2);  // the second held "a" is never matched
             EXPECT_EQ(items[2]->Amount, 8);
             EXPECT_EQ(*items[3]->Id, "c");
             EXPECT_EQ(items[3]->Amount, 5);  // appended, then replaced by the second "c"
         }},
        {"an item update without items changes nothing",
         [](Harness& h) { h.Send(AllItems({Item("a")})); },
         [](Harness& h) { h.Send(std::make_shared<D::UpdateItems>()); },
         {},
         [](Harness& h) { EXPECT_EQ(Ids(h.store->Items()), std::vector<std::string>{"a"}); }},
        {"all items replace the list",
         [](Harness& h) {
             h.Send(AllItems({Item("a"), Item("b")}));
             h.kept = h.store->Items();
         },
         [](Harness& h) { h.Send(AllItems({Item("c")})); },
         {"OnItems(1)"},
         [](Harness& h) {
             EXPECT_EQ(Ids(h.store->Items()), std::vector<std::string>{"c"});
             // The opposite of the item update: a full list gives the store a new object, so a
             // list fetched earlier keeps showing the old items.
             EXPECT_NE(h.kept, h.store->Items());
         }},
        {"all items without items change nothing",
         [](Harness& h) { h.Send(AllItems({Item("a")})); },
         [](Harness& h) { h.Send(AllItems({})); },
         {},
         [](Harness& h) { EXPECT_EQ(Ids(h.store->Items()), std::vector<std::string>{"a"}); }},

        // ---- 500, 321, 523: monsters ----
        {"a monster before any monster list starts the list",
         nullptr,
         [](Harness& h) { h.Send(Monster("m1")); },
         {"OnMonster(m1)"},
         [](Harness& h) {
             // There was no monster list at all before this message, so the store has to create
             // one before it can append.
             EXPECT_EQ(Ids(h.store->Monsters()), std::vector<std::string>{"m1"});
             EXPECT_TRUE(WasReset(h.store->Monsters()->front()));
         }},
        {"a known monster is recomputed and keeps its position",
         [](Harness& h) {
             h.Send(Monsters({Monster("m1"), Monster("m2")}));
         },
         [](Harness& h) { h.Send(Monster("m2", 24300)); },
         {"OnMonster(m2)"},
         [](Harness& h) {
             const auto& monsters = *h.store->Monsters();
             EXPECT_EQ(Ids(h.store->Monsters()), (std::vector<std::string>{"m1", "m2"}));
             EXPECT_TRUE(WasReset(monsters[1]));
             // The level follows from the 24300 experience sent, which shows that the new record
             // is in place and not the old one with fresh stats.
             EXPECT_EQ(monsters[1]->Level(), 10);
             EXPECT_EQ(h.seen["OnMonster"], monsters[1].get());
         }},
        {"duplicate ids are kept as they come; a monster replaces the first of them",
         [](Harness& h) {
             h.Send(Monsters({Monster("m1"), Monster("m1")}));
         },
         [](Harness& h) { h.Send(Monster("m1", 300)); },
         {"OnMonster(m1)"},
         [](Harness& h) {
             const auto& monsters = *h.store->Monsters();
             ASSERT_EQ(monsters.size(), 2u);
             // The first m1 took the record with 300 experience and reads level 2; the second kept
             // 0 and stays at level 1. A replacement that touched both, or the last one, would
             // fail here.
             EXPECT_EQ(monsters[0]->Level(), 2);
             EXPECT_EQ(monsters[1]->Level(), 1);
         }},
        {"a new monster is appended",
         [](Harness& h) { h.Send(Monsters({Monster("m1")})); },
         [](Harness& h) { h.Send(Monster("m3")); },
         {"OnMonster(m3)"},
         [](Harness& h) {
             // An unknown id goes to the end, behind the monsters already held.
             EXPECT_EQ(Ids(h.store->Monsters()), (std::vector<std::string>{"m1", "m3"}));
         }},
        {"a monster list replaces the monsters, each recomputed",
         [](Harness& h) { h.Send(Monsters({Monster("m1")})); },
         [](Harness& h) {
             h.Send(Monsters({Monster("m2"), Monster("m3", 300)}));
         },
         {"OnMonsters(2)"},
         [](Harness& h) {
             EXPECT_EQ(Ids(h.store->Monsters()), (std::vector<std::string>{"m2", "m3"}));
             // A record in a list is recomputed just like a monster sent alone.
             for (const auto& m : *h.store->Monsters())
                 EXPECT_TRUE(WasReset(m)) << Text(m->Id);
         }},
        {"a monster list without monsters changes nothing",
         [](Harness& h) { h.Send(Monsters({Monster("m1")})); },
         [](Harness& h) { h.Send(Monsters({})); },
         {},
         [](Harness& h) { EXPECT_EQ(Ids(h.store->Monsters()), std::vector<std::string>{"m1"}); }},
        {"a monster list without monsters leaves the monsters absent",
         nullptr,
         [](Harness& h) { h.Send(Monsters({})); },
         {},
         [](Harness& h) { EXPECT_FALSE(h.store->Monsters()); }},
        {"an upgrade result replaces monster and items, with no items event",
         [](Harness& h) {
             auto state = std::make_shared<D::PlayerStateUpdate>();
             state->Mons = {Monster("m1")};
             // One item held against two in the result, so "items 2" in the expected upgrade event
             // can only come from the new list.
             state->Items = {Item("a", 4)};
             h.Send(state);
         },
         [](Harness& h) {
             // The item list in a result is complete and replaces the held one. The expected log
             // has no OnItems line for that, so code that shows items has to react to the upgrade
             // event.
             h.Send(Upgrade(Monster("m1", 300), {Item("a", 1), Item("b")}));
         },
         {"OnMonster(m1)", "OnUpgradeResult(m1, items 2)"},
         [](Harness& h) {
             EXPECT_EQ(Ids(h.store->Monsters()), std::vector<std::string>{"m1"});
             EXPECT_TRUE(WasReset(h.store->Monsters()->front()));
             EXPECT_EQ(h.store->Monsters()->front()->Level(), 2);
             EXPECT_EQ(Ids(h.store->Items()), (std::vector<std::string>{"a", "b"}));
         }},
        {"an upgrade result without items leaves the items empty",
         [](Harness& h) {
             // Both lists are filled so that the check shows the items being emptied. An empty
             // list here counts as "no items left", whereas an empty AllItems message changes
             // nothing.
             h.Send(Monsters({Monster("m1")}));
             h.Send(AllItems({Item("a")}));
         },
         [](Harness& h) { h.Send(Upgrade(Monster("m1"), {})); },
         {"OnMonster(m1)", "OnUpgradeResult(m1, items 0)"},
         [](Harness& h) { EXPECT_TRUE(h.store->Items()->empty()); }},
        {"an upgrade result before any monster list starts the list",
         nullptr,
         [](Harness& h) { h.Send(Upgrade(Monster("m1"), {Item("a")})); },
         {"OnMonster(m1)", "OnUpgradeResult(m1, items 1)"},
         [](Harness& h) { EXPECT_EQ(Ids(h.store->Monsters()), std::vector<std::string>{"m1"}); }},
        {"an upgrade result without a monster still replaces the items",
         [](Harness& h) { h.Send(Monsters({Monster("m1")})); },
         [](Harness& h) { h.Send(Upgrade(nullptr, {Item("a")})); },
         {"OnUpgradeResult(none, items 1)"},
         [](Harness& h) {
             // With no monster in the result the held ones stay as they are and no monster event
             // is expected; a warning is logged in its place.
             EXPECT_EQ(Ids(h.store->Monsters()), std::vector<std::string>{"m1"});
             EXPECT_TRUE(h.capture.Contains(LogLevel::Warning, "UpgradeMonsterResult without a monster"));
         }},

        // ---- 1300, 1000, 901 ----
        {"features are kept without an event",
         nullptr,
         [](Harness& h) {
             // No event announces features, so the log stays empty and the store is the only place
             // to see them.
             auto features = std::make_shared<D::FeatureData>();
             features->Features = {D::Feature::DailyQuests};
             h.Send(features);
         },
         {},
         [](Harness& h) {
             ASSERT_TRUE(h.store->Features());
             EXPECT_TRUE(h.store->Features()->Has(D::Feature::DailyQuests));
         }},
        {"a season pass goes to the season manager first",
         nullptr,
         [](Harness& h) { h.Send(Pass(3)); },
         {"Season.OnDataUpdate(3)", "OnSeasonPass(3)"},
         [](Harness& h) {
             ASSERT_TRUE(h.store->SeasonPass());
             // Listener, event and store must share one pass object, so progress written to it in
             // one place is visible in the others.
             EXPECT_EQ(h.listener.pass, h.store->SeasonPass());
             EXPECT_EQ(h.seen["OnSeasonPass"], h.store->SeasonPass().get());
         }},
        {"a battle snapshot is kept; its monsters keep the server's stats",
         nullptr,
         [](Harness& h) {
             auto battle = std::make_shared<D::BattleData>();
             battle->Id = "b1";
             // The monster sits inside a slot and not in the player's list, which is why the
             // recompute must leave it alone.
             battle->Slots = {std::make_shared<D::SlotData>(Monster("wild"))};
             h.Send(battle);
         },
         {"OnBattleData(b1)"},
         [](Harness& h) {
             ASSERT_TRUE(h.store->BattleData());
             const auto& monster = h.store->BattleData()->Slots.at(0)->Monster;
             ASSERT_TRUE(monster);
             // Exactly the one stat that was sent. Overwriting it from the configuration would
             // lose the state the server reported for the battle.
             EXPECT_EQ(monster->Stats, (D::StatMap{{D::Stat::HP, 1}}));
             // Monsters of a battle must not end up among the player's own; the list is still
             // absent afterwards.
             EXPECT_FALSE(h.store->Monsters());
         }},

        // ---- relays ----
        {"game error",
         nullptr,
         [](Harness& h) {
             // The cases from here on send one message to a new store and expect a single event.
             // One telling field is set so that the log line shows its value came through, and
             // they need no check of the store.
             auto e = std::make_shared<GameError>();
             e->ErrorMessage = "not enough coins";
             h.Send(e);
         },
         {"OnGameError(not enough coins)"},
         nullptr},
        {"game note",
         nullptr,
         [](Harness& h) {
             auto n = std::make_shared<GameNote>();
             n->Text = "server restarts";
             h.Send(n);
         },
         {"OnGameNote(server restarts)"},
         nullptr},
        {"battle result",
         nullptr,
         [](Harness& h) {
             auto r = std::make_shared<D::BattleResult>();
             r->WinnerTeam = 2;
             h.Send(r);
         },
         {"OnBattleResult(2)"},
         nullptr},
        {"player left battle",
         nullptr,
         [](Harness& h) {
             auto p = std::make_shared<D::PlayerLeftBattle>();
             p->PlayerId = 9;
             h.Send(p);
         },
         {"OnPlayerLeftBattle(9)"},
         nullptr},
        {"npc dialog",
         nullptr,
         [](Harness& h) {
             auto d = std::make_shared<D::NpcDialog>();
             d->NpcId = "elder";
             h.Send(d);
         },
         {"OnNpcDialog(elder)"},
         nullptr},
        {"spawn player",
         nullptr,
         [](Harness& h) {
             auto s = std::make_shared<D::SpawnPlayer>();
             // The id is set on the inner record, so the log shows 5 only if that record was
             // delivered with the message.
             s->Player = std::make_shared<D::PlayerInfo>();
             s->Player->Id = 5;
             h.Send(s);
         },
         {"OnSpawnPlayer(5)"},
         nullptr},
        {"update npc",
         nullptr,
         [](Harness& h) {
             auto u = std::make_shared<D::UpdateNpc>();
             u->Npc = std::make_shared<D::NpcData>();
             u->Npc->Id = "smith";
             h.Send(u);
         },
         {"OnUpdateNpc(smith)"},
         nullptr},
        {"player position",
         nullptr,
         [](Harness& h) {
             auto p = std::make_shared<D::PlayerPos>();
             p->PlayerId = 6;
             h.Send(p);
         },
         {"OnPlayerPos(6)"},
         nullptr},
        {"forced player position",
         nullptr,
         [](Harness& h) {
             auto f = std::make_shared<D::ForcePlayerPos>();
             f->Pos = std::make_shared<D::PlayerPos>();
             // The player id sits in the nested position; if that were dropped, the log would read
             // "OnForcePlayerPos(-)".
             f->Pos->PlayerId = 42;
             h.Send(f);
         },
         {"OnForcePlayerPos(42)"},
         nullptr},
        {"remove player",
         nullptr,
         [](Harness& h) {
             auto r = std::make_shared<D::RemovePlayer>();
             r->Id = 8;
             h.Send(r);
         },
         {"OnRemovePlayer(8)"},
         nullptr},
        {"enter room response",
         nullptr,
         [](Harness& h) {
             auto e = std::make_shared<D::EnterRoomResponse>();
             e->RoomId = "Level_2";
             h.Send(e);
         },
         {"OnEnterRoomResponse(Level_2)"},
         nullptr},
        {"start battle response",
         nullptr,
         [](Harness& h) {
             auto s = std::make_shared<D::StartBattleResponse>();
             s->Battle = std::make_shared<D::BattleInfo>();
             s->Battle->Id = "b7";
             h.Send(s);
         },
         {"OnStartBattleResponse(b7)"},
         nullptr},
        {"challenge",
         nullptr,
         [](Harness& h) {
             auto c = std::make_shared<D::ChallengePlayer>();
             c->OpponentId = 3;
             h.Send(c);
         },
         {"OnChallengePlayer(3)"},
         nullptr},
        {"challenge reply",
         nullptr,
         [](Harness& h) {
             auto c = std::make_shared<D::ChallengePlayerReply>();
             c->HasAccepted = true;
             h.Send(c);
         },
         {"OnChallengePlayerReply(accepted)"},
         nullptr},
        {"player status",
         nullptr,
         [](Harness& h) {
             auto u = std::make_shared<D::UpdatePlayerStatus>();
             u->Id = 4;
             h.Send(u);
         },
         {"OnUpdatePlayerStatus(4)"},
         nullptr},
        {"change room",
         nullptr,
         [](Harness& h) {
             auto c = std::make_shared<D::ChangeRoom>();
             c->RoomId = "Level_3";
             h.Send(c);
         },
         {"OnChangeRoom(Level_3)"},
         nullptr},
        {"encounter",
         nullptr,
         [](Harness& h) {
             auto e = std::make_shared<D::EncounterData>();
             // Two ids, of which the log shows the count.
             e->MonsterIds = {1, 2};
             h.Send(e);
         },
         {"OnEncounterData(2)"},
         nullptr},
        {"shop data",
         nullptr,
         [](Harness& h) {
             auto d = std::make_shared<D::ShopData>();
             d->ShopId = "default";
             h.Send(d);
         },
         {"OnShopData(default)"},
         nullptr},
    };
    return cases;
}

// Needs no members of its own: the parameter picks the path, and the tests build a new harness for
// each case.
class DataStoreTest : public ::testing::TestWithParam<Path> {};

TEST_P(DataStoreTest, EachMessageMergesAndRaisesInOrder) {
    for (const Case& c : Cases()) {
        // Adds the case name to failures inside this round of the loop, which is needed because
        // the whole table runs as one test.
        SCOPED_TRACE(c.name);
        // A new store for each case, destroyed at the end of the round, so nothing held or
        // subscribed carries over to the next.
        Harness h(GetParam());
        if (c.arrange)
            c.arrange(h);
        // Must stay between preparation and message: any earlier and the preparation's events
        // would be compared too, any later and the first events would be lost.
        h.recording = true;
        c.act(h);
        // A difference is reported without stopping, so the check of the store and the remaining
        // cases still run.
        EXPECT_EQ(h.log, c.events);
        if (c.check)
            c.check(h);
    }
}

TEST_P(DataStoreTest, GetMonsterFallsBackToTheFirst) {
    struct Query {
        std::optional<std::string> id;
        // Holds the id of the monster that should come back, written as Text gives it, so "-"
        // means the monster whose id is absent.
        const char* expected;  // nullptr: no monster
    };
    struct Lookup {
        std::string name;
        std::function<void(Harness&)> arrange;
        std::vector<Query> queries;
    };
    const std::vector<Lookup> lookups{
        {"no monster list", nullptr, {{"m1", nullptr}, {std::nullopt, nullptr}}},
        {"an empty monster list",
         [](Harness& h) { h.Send(std::make_shared<D::PlayerStateUpdate>()); },
         {{"m1", nullptr}}},
        {"held monsters",
         [](Harness& h) {
             // The monster without an id is placed last, so finding it by an absent id cannot be
             // confused with falling back to the first, which would give m1.
             h.Send(Monsters({Monster("m1"), Monster("m2"), Monster(nullptr)}));
         },
         // Ids compare exactly; two absent ids are equal.
         {{"m2", "m2"}, {"m1", "m1"}, {"zz", "m1"}, {"M2", "m1"}, {std::nullopt, "-"}}},
    };
    for (const auto& lookup : lookups) {
        SCOPED_TRACE(lookup.name);
        Harness h(GetParam());
        if (lookup.arrange)
            lookup.arrange(h);
        for (const auto& q : lookup.queries) {
            // With m1, m2 and one without id held, "zz" matches nothing and "M2" differs in case,
            // so both yield m1. Null comes back only when there is no monster to fall back to.
            const auto monster = h.store->GetMonster(q.id);
            if (!q.expected) {
                EXPECT_FALSE(monster) << Text(q.id);
            } else {
                // Stops before the pointer is dereferenced below. Standing in the test body, it
                // ends the test for this path, not just the current query.
                ASSERT_TRUE(monster) << Text(q.id);
                EXPECT_EQ(Text(monster->Id), q.expected) << Text(q.id);
            }
        }
    }
}

// Both tests run for both paths with the same expectations, so a difference between socket and
// dispatcher delivery shows up as a failure on one side.
INSTANTIATE_TEST_SUITE_P(Paths, DataStoreTest, ::testing::Values(Path::Socket, Path::Dispatcher),
                         [](const ::testing::TestParamInfo<Path>& info) {
                             // The names become part of the test names, where googletest accepts
                             // letters, digits and underscores.
                             return info.param == Path::Socket ? std::string("SocketClient")
                                                               : std::string("MessageHandler");
                         });

}  // namespace
}  // namespace Backend
