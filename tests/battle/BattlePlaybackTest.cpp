// What a round's playback shows, on the manual clock: the banner, the battle log, the effects played and
// destroyed, and when the next turn is asked, for each kind of result part; the damage texts and bar
// targets; the objects an effect is bound to; a missing effect; a forfeit in the middle of an effect.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/data/AbilityDamage.h"
#include "backend/data/AbilityResult.h"
#include "backend/data/BaseResult.h"
#include "backend/data/BuffDamageResult.h"
#include "backend/data/PlayerLeftBattle.h"
#include "battle/camera/BattleCamManager.h"
#include "battle/effects/BattleFeedbacks.h"
#include "battle/effects/EffectCache.h"
#include "battle/effects/EffectTemplates.h"
#include "battle/effects/FeedbackInjector.h"
#include "platform/content/Content.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/feedback/FeedbackList.h"
#include "shell/data/BattleUIData.h"
#include "tests/battle/BattleFixture.h"

namespace BattleTest {
namespace {

using Harrowlane::Core::Battle::EffectCache;
using Harrowlane::Core::Battle::EffectPlayer;
using Harrowlane::Core::Battle::EffectTemplates;
using Harrowlane::Core::Battle::MonsterSlot;
using Kind = EffectTemplates::Kind;

// The tests read this address's reference count to learn whether a buff loop runs: 1 while it
// does, 0 once it has stopped.
constexpr const char* kBuffSheet = "Assets/Effects/Buffs/Burning.png";

// One thing the player sees, at a time after the round arrived.
struct Event {
    double at;
    std::string what;
};

std::string Describe(const std::vector<Event>& events) {
    std::string out;
    for (const Event& e : events)
        out += "  " + std::to_string(e.at).substr(0, 5) + " " + e.what + "\n";
    return out;
}

// The effect id an instance was made from (its object is named after its template's address).
std::string EffectName(const Platform::GameObject& go) {
    std::string name = go.Name();
    if (auto slash = name.rfind('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    // Cuts at the first dot or bracket, whichever comes sooner: "a/Slash.x(Clone)" becomes
    // "Slash". If the name has neither, both searches give npos and the whole name is kept.
    return name.substr(0, std::min(name.find('.'), name.find('(')));
}

// Watches the controller at the end of every frame and writes down what changed.
class Probe : public Platform::Component {
public:
    std::string TypeName() const override { return "PlaybackProbe"; }
    BattleManager* battle = nullptr;
    std::vector<Event> events;
    // Negative until playback is first seen. Until then LateUpdate records nothing, so whatever
    // ran before the round stays out of the timeline.
    double start = -1;

    // Compares the controller with what the last frame left in the private fields and adds an
    // event for each difference. Something that changes and changes back within one frame leaves
    // no event.
    void LateUpdate() override {
        if (!battle)
            return;
        const double now = Platform::Time::timeAsDouble();
        if (start < 0 && battle->InPlayback())
            start = now;
        if (start < 0)
            return;
        auto add = [&](std::string what) { events.push_back({now - start, std::move(what)}); };
        // An instance counts as gone as soon as its destruction is requested, or when its
        // reference is already null. Erasing returns the next iterator, so the loop steps forward
        // only when it keeps an entry.
        for (auto it = live_.begin(); it != live_.end();)
            if (!it->first || it->first->IsDestroyRequested()) {
                add("destroy " + it->second);
                it = live_.erase(it);
            } else {
                ++it;
            }
        // A player is new when it differs from last frame's. Its name is stored with it, because
        // it can't be read from the object once that is destroyed.
        if (EffectPlayer* player = battle->effectPlayer.Get(); player && player != last_.Get()) {
            const std::string name = EffectName(player->GetGameObject());
            add("play " + name);
            live_.emplace_back(&player->GetGameObject(), name);
        }
        last_ = battle->effectPlayer.Get();
        auto* tween = battle->abilityOverlayTween.Get();
        const auto& t = tween ? tween->GetTween() : nullptr;
        // A tween running backwards is the banner leaving, so it counts as hidden from the moment
        // it turns. One that has finished forwards still counts as shown through its elapsed time.
        const bool shown = t && !t->IsBackwards() && (t->IsPlaying() || t->Elapsed() > 0);
        const std::string text = battle->abilityOverlayText->text();
        // A new text on a banner already shown is an event too. That is how the swap's second
        // banner appears with no hide before it.
        if (shown && (!shown_ || text != text_))
            add("banner " + text);
        if (!shown && shown_)
            add("hide");
        shown_ = shown;
        text_ = text;
        if (battle->battleEvents[0] != log_)
            add("log " + battle->battleEvents[0]);
        log_ = battle->battleEvents[0];
        if (battle->InInputPhase() && !input_)
            add("input");
        input_ = battle->InInputPhase();
    }

private:
    std::vector<std::pair<Platform::Ref<Platform::GameObject>, std::string>> live_;
    Platform::Ref<EffectPlayer> last_;
    bool shown_ = false, input_ = true;
    std::string text_, log_;
};

class PlaybackTest : public BattleFixture {
public:
    Platform::LogCapture log;
    Probe* probe = nullptr;

    // Order matters: templates and catalogue are in place before the battle opens, the effects are
    // loaded and measured while it is idle, and the probe comes last so it can't record those
    // trial instances. One is also created by hand, where gtest calls no SetUp, so this work has
    // to be in the constructor.
    PlaybackTest() {
        EffectTemplates::RegisterAbilityEffect("Slash", Kind::Strike);
        EffectTemplates::RegisterAbilityEffect("Fire Ball", Kind::CameraStrike);
        std::string entries = R"({"address":")" + std::string(kBuffSheet) +
                              R"(","kind":"spritesheet","file":"fx/burning.png","grid":[2,1]})";
        std::vector<std::string> ids = EffectTemplates::BattleEffectIds();
        ids.insert(ids.end(), {"Slash", "Fire Ball"});
        for (const std::string& id : ids)
            entries += R"(,{"address":")" + EffectCache::Address(id) + R"(","kind":"template"})";
        EXPECT_TRUE(Platform::Content::LoadCatalog(R"({"entries":[)" + entries + "]}", "effects"));
        Platform::Content::Hold(kBuffSheet, true);  // a buff loop holds its sheet for as long as it runs
        WithModels();
        Open();
        Deliver(Opening());
        Frames(5);
        // Every template loaded once, so each later load is immediate and the times below are exact.
        for (const std::string& id : ids) {
            auto handle = controller->StartCoroutine(BattleManager::LoadEffect(controller, id));
            EXPECT_TRUE(TestSupport::FramesUntil([&] { return handle.IsDone(); }));
            // EXPECT, because gtest's ASSERT returns from the function and doesn't compile in a
            // constructor. An effect that failed to load is left unmeasured.
            EXPECT_NE(controller->effectPlayer.Get(), nullptr) << id;
            if (!controller->effectPlayer)
                continue;
            durations_[id] = controller->effectPlayer->GetTotalDuration();
            Platform::Destroy(&controller->effectPlayer->GetGameObject());
            controller->effectPlayer = nullptr;
        }
        Frames(1);
        probe = &Platform::GameObject::Create("Probe").AddComponent<Probe>();
        probe->battle = controller;
    }
    ~PlaybackTest() override { Platform::Content::Hold(kBuffSheet, false); }

    // Length of a loaded effect in seconds; at() throws for an id the constructor didn't measure.
    double D(const std::string& id) { return durations_.at(id); }

    // Round 1 with these results; the wild monster at wildHp.
    void Play(std::vector<R::ResultPtr> results, std::int32_t wildHp = 30) {
        auto round = Opening(1, wildHp);
        // The state's HP is separate from the results, so a caller that wants the two to agree
        // passes what the damage leaves: a hit of 5 on 30 goes with wildHp 25.
        round->Round->Results = std::move(results);
        Deliver(round);
    }
    // Runs the round to its next input phase and compares the timeline, event by event. A wait ends on
    // the first frame at or past its length, so each chained wait may add a frame: an event may come up
    // to a frame early (the probe reads at the frame's end) or a few frames late, never more.
    void Expect(std::vector<Event> expected) {
        ASSERT_TRUE(TestSupport::FramesUntil([&] { return controller->InInputPhase(); },
                                             TestSupport::Within(std::chrono::seconds(5))));
        // Two more frames, so that an event arriving just after the input phase opens shows up as
        // unexpected.
        Frames(2);
        std::vector<Event> seen = probe->events;
        std::string missing;
        for (const Event& e : expected) {
            // Each match is removed from seen, so an event that happens twice has to be expected
            // twice. An event due at 0.5 may lie between 0.5 - 1.5 frames and 0.5 + 3.5 frames.
            auto it = std::find_if(seen.begin(), seen.end(), [&](const Event& s) {
                return s.what == e.what && s.at >= e.at - 1.5 * TestSupport::kFrame &&
                       s.at <= e.at + 3.5 * TestSupport::kFrame;
            });
            if (it == seen.end())
                missing += "  " + std::to_string(e.at).substr(0, 5) + " " + e.what + "\n";
            else
                seen.erase(it);
        }
        EXPECT_TRUE(missing.empty() && seen.empty()) << "missing:\n"
                                                     << missing << "unexpected:\n"
                                                     << Describe(seen) << "all:\n"
                                                     << Describe(probe->events);
    }

    static std::shared_ptr<D::AbilityDamage> Damage(std::int32_t target, std::int32_t dmg) {
        auto d = std::make_shared<D::AbilityDamage>();
        d->TargetSlot = target;
        d->Dmg = dmg;
        return d;
    }

private:
    std::map<std::string, double> durations_;
};

// One frame. Timelines add it where a step of the playback begins or ends a frame later than the
// plain sum of its waits.
constexpr double F = TestSupport::kFrame;

// gtest's Test leaves TestBody pure, so the empty one makes a type that can be created inside a
// loop. Each row then gets its own battle, effect instances and probe.
struct One : PlaybackTest {
    void TestBody() override {}
};

TEST(PlaybackTimelineTest, EachPartKindShowsItsBannerLogAndEffectsAtItsTimes) {
    const auto team = BattleFixture::Opening()->Fighters[0]->Monsters;
    const auto m1 = team[0]->Monster, m2 = team[1]->Monster, m3 = team[2]->Monster;
    struct Case {
        const char* name;
        R::ResultPtr result;
        // A function rather than a list, because the times depend on effect lengths that are known
        // only after the fixture has loaded them.
        std::function<std::vector<Event>(One&)> timeline;
    };
    const std::vector<Case> cases{
        {"ability", R::Hit(0, "slash", 2, 5, 2),
         [](One& f) {
             // Half a second of banner, the effect, 0.3 s until the banner leaves, then the second
             // after the result. With an effect of 1 s: play at 0.5, destroy at 1.5, hide at 1.8,
             // input at 2.8 and a frame.
             const double d = f.D("Slash");
             return std::vector<Event>{{0, "banner Emberfox uses Slash"},
                                       {0.5, "log Emberfox uses Slash"},
                                       {0.5, "play Slash"},
                                       {0.5 + d, "destroy Slash"},
                                       {0.8 + d, "hide"},
                                       {1.8 + d + F, "input"}};
         }},
        {"swap", D::BaseResult::CreateSwapResult(1, m2.get(), m3.get()),
         [](One& f) {
             // The outgoing instance stays a second after its effect ends and goes in the frame
             // that starts the second banner and the incoming effect. With both effects 1 s long:
             // second banner at 2.5, hide at 3.5, input at 4.8 and a frame.
             const double out = f.D("swapout"), in = f.D("swapin");
             return std::vector<Event>{{0, "banner Enough Mossling!"},
                                       {0.5, "log Swaped to Emberfox"},
                                       {0.5, "play swapout"},
                                       {1.5 + out, "banner Get ready, Emberfox!"},
                                       {1.5 + out, "destroy swapout"},
                                       {1.5 + out, "play swapin"},
                                       {1.5 + out + in, "destroy swapin"},
                                       {1.5 + out + in, "hide"},
                                       {2.8 + out + in + F, "input"}};
         }},
        {"skip", D::BaseResult::CreateSkipResult(0, m1.get()),
         [](One& f) {
             // Everything starts a frame later than in the other kinds. The banner leaves together
             // with the instance, not 0.3 s after it, and the next turn comes 1.3 s and a frame
             // later.
             const double d = f.D("resting");
             return std::vector<Event>{
                 {F, "log Emberfox is resting!"}, {F, "banner Get some rest, Emberfox!"},
                 {0.5 + F, "play resting"},       {0.5 + F + d, "destroy resting"},
                 {0.5 + F + d, "hide"},           {1.8 + 2 * F + d, "input"}};
         }},
        {"catch", D::BaseResult::CreateItemResult(0, 2, 7, 0),
         [](One& f) {
             // A catch shows no banner. Its effect starts at once, and 1.5 s pass between its end
             // and the next turn.
             const double d = f.D("catch");
             return std::vector<Event>{{0, "log Mossling is caught"},
                                       {0, "play catch"},
                                       {d, "destroy catch"},
                                       {1.5 + d + F, "input"}};
         }},
        {"heal", D::BaseResult::CreateItemResult(0, 2, 8, 10),
         [](One&) {
             return std::vector<Event>{{0, "log Mossling was healed"}, {1.5 + F, "input"}};
         }},
        {"buff damage", D::BaseResult::CreateBuffDamageResult(2, "Burning", {One::Damage(2, 4)}),
         [](One& f) {
             // The instance outlives its effect by 0.1 s, and the banner goes with it: a 1 s
             // effect gives play at 0.5, destroy and hide at 1.6.
             const double d = f.D("Burning");
             return std::vector<Event>{{0, "log Mossling takes damage from Burning!"},
                                       {0, "banner Mossling is Burning!"},
                                       {0.5, "play Burning"},
                                       {0.6 + d, "destroy Burning"},
                                       {0.6 + d, "hide"},
                                       {1.6 + d + 2 * F, "input"}};
         }},
        {"reaction", D::BaseResult::CreateReactionResult(2, "Burning"),
         [](One& f) {
             // The effect starts together with the banner, and its instance is kept a full second
             // after its end. With a 1 s effect: destroy and hide at 2, input at 3 and two frames.
             const double d = f.D("Burning");
             return std::vector<Event>{{0, "banner Elemental Reaction: Burning!"},
                                       {0, "log Mossling is Burning!"},
                                       {0, "play Burning"},
                                       {1.0 + d, "destroy Burning"},
                                       {1.0 + d, "hide"},
                                       {2.0 + d + 2 * F, "input"}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        One f;
        f.Play({c.result});
        f.Expect(c.timeline(f));
    }
}

TEST_F(PlaybackTest, AnAbilityWithAReactionPlaysTheAbilityThenTheReactionThenWaits) {
    // The reaction is on the result's own slot, here the attacker's.
    auto hit = R::Hit(0, "blaze", 2, 5, 6);
    // The reaction belongs to the same result, so the closing second comes once, after both, and
    // not between them.
    hit->Reaction = "Burning";
    Play({hit}, 25);
    auto& wild = *controller->OtherMonsters[0];
    auto& mine = *controller->MyMonsters[0];
    Seconds(0.5);
    // The damage text and both bar targets are set before the effect plays; the HP bar waits for it.
    EXPECT_EQ(wild.hpStatsText->text(), "-5HP");
    EXPECT_EQ(wild.hpStatsText->color,
              Harrowlane::Core::Data::BattleUIData::GetElementColor(D::Element::Pyro));
    // 25 is 30 less the 5 of damage, and 14 is 20 less the 6 given to Hit as its last argument.
    EXPECT_EQ(wild.HP, 25);
    EXPECT_EQ(mine.SP, 14);
    EXPECT_TRUE(mine.shouldUpdateSP);
    const double ball = D("Fire Ball"), burn = D("Burning");
    // The ability's own times, then the reaction row's shifted by 0.8 + ball, when its banner
    // replaces the ability's: 1.0 + burn on top gives the destroy at 1.8 + ball + burn.
    Expect({{0, "banner Emberfox uses Blaze"},
            {0.5, "log Emberfox uses Blaze"},
            {0.5, "play Fire Ball"},
            {0.5 + ball, "destroy Fire Ball"},
            {0.8 + ball, "banner Elemental Reaction: Burning!"},  // hidden and shown again in one frame
            {0.8 + ball, "log Emberfox is Burning!"},
            {0.8 + ball, "play Burning"},
            {1.8 + ball + burn, "destroy Burning"},
            {1.8 + ball + burn, "hide"},
            {2.8 + ball + burn + 2 * F, "input"}});
    // The reaction left the buff loop running on its slot, its sheet asked for.
    EXPECT_EQ(Platform::Content::ReferenceCount(kBuffSheet), 1);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "Reaction Burning on slot 0"));
}

// An effect whose two stats updates go to Target0 and Target1.
void RegisterTwinEffect(const std::string& id) {
    // Replaces the builder at the effect's address. The two updates fire 0.1 s and 0.6 s into the
    // effect, far enough apart to look at the bars in between.
    Platform::Templates::Register(EffectCache::Address(id), [](Platform::GameObject& root) {
        auto& list = root.AddComponent<Platform::FeedbackList>();
        root.AddComponent<EffectPlayer>().feedbacksObj = &list;
        for (auto target : {Harrowlane::Core::Battle::BattleObject::Target0,
                            Harrowlane::Core::Battle::BattleObject::Target1}) {
            auto& s = list.Add<Harrowlane::Core::Battle::StatsUpdateFeedback>();
            s.EventTargetTransform = target;
            s.InitialDelay = target == Harrowlane::Core::Battle::BattleObject::Target0 ? 0.1f : 0.6f;
        }
    });
}

TEST_F(PlaybackTest, TwoDamagesGoToTarget0AndTarget1InDamageOrder) {
    RegisterTwinEffect("Slash");  // the same address, rebuilt
    // The wild monster hits my second position, then my first.
    Play({D::BaseResult::CreateAbilityResult(2, "slash", {Damage(1, 3), Damage(0, 7)}, 2)});
    auto& first = *controller->MyMonsters[0];
    auto& second = *controller->MyMonsters[1];
    Seconds(0.5);
    // The values drop when the damage is applied, 40 - 7 and 30 - 3; only the bars wait, which is
    // what shouldUpdateHP being false shows.
    EXPECT_EQ(first.HP, 33);
    EXPECT_EQ(second.HP, 27);
    EXPECT_EQ(second.hpStatsText->text(), "-3HP");
    EXPECT_EQ(first.hpStatsText->text(), "-7HP");
    EXPECT_FALSE(first.shouldUpdateHP);
    EXPECT_FALSE(second.shouldUpdateHP);
    // The effect began at 0.5, so its events are due at 0.6 and 1.1. The checks at 0.8 and 1.3
    // each fall after one of them.
    Seconds(0.3);  // Target0's event: the first damage's position
    EXPECT_TRUE(second.shouldUpdateHP);
    EXPECT_FALSE(first.shouldUpdateHP);
    Seconds(0.5);  // Target1's
    EXPECT_TRUE(first.shouldUpdateHP);
}

TEST_F(PlaybackTest, ACatchRemovesTheModelBeforeItsHalfSecond) {
    auto& wild = *controller->OtherMonsters[0];
    ASSERT_EQ(ModelOf(wild), "Monster2");
    Play({D::BaseResult::CreateItemResult(0, 2, 7, 0)});
    // The effect starts at 0, so this is two frames past its end, with 1.5 s of the result still
    // to come.
    Seconds(D("catch") + 2 * F);
    EXPECT_TRUE(wild.isKilled);
    EXPECT_EQ(ModelOf(wild), "");
    EXPECT_TRUE(controller->InPlayback());
}

TEST(PlaybackBuffDamageTest, AFinishedBuffStopsItsLoopAndAnOngoingOneKeepsIt) {
    for (bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished" : "ongoing");
        One f;
        // Round 1 starts the loop that round 2's buff damage then ends or keeps. Waiting for the
        // input phase lets round 2 play on arrival instead of queueing behind round 1.
        f.Play({D::BaseResult::CreateReactionResult(2, "Burning")});
        ASSERT_TRUE(TestSupport::FramesUntil([&] { return f.controller->InInputPhase(); }));
        ASSERT_EQ(Platform::Content::ReferenceCount(kBuffSheet), 1);
        auto buff = D::BaseResult::CreateBuffDamageResult(2, "Burning", {One::Damage(2, 4)});
        buff->BuffDamage->HasFinished = finished;
        auto round = BattleFixture::Opening(2, 26);
        round->Round->Results = {buff};
        f.Deliver(round);
        auto& wild = *f.controller->OtherMonsters[0];
        f.Seconds(0.5 + 2 * F);
        EXPECT_EQ(wild.hpStatsText->text(), "-4HP");
        EXPECT_EQ(wild.HP, 26);
        f.Seconds(f.D("Burning") + 0.2);
        EXPECT_EQ(Platform::Content::ReferenceCount(kBuffSheet), finished ? 0 : 1);
    }
}

TEST_F(PlaybackTest, AMissingEffectIsSkippedWithAWarningAndNoWait) {
    // No template was registered for this ability, so the effect takes no time: the hide at 0.8 is
    // just 0.5 + 0.3.
    Play({R::Hit(0, "nova", 2, 5)});
    Expect({{0, "banner Emberfox uses Nova"},
            {0.5, "log Emberfox uses Nova"},
            {0.8, "hide"},
            {1.8 + F, "input"}});
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "Effect Nova has no instance: not played"));
}

TEST_F(PlaybackTest, AForfeitMidEffectDestroysTheInstanceAndGivesTheViewBack) {
    auto* injector = controller->GetComponent<Harrowlane::Core::Battle::FeedbackInjector>();
    ASSERT_NE(injector, nullptr);
    Platform::GameObject& cam = *injector->feedbackCam;
    Play({R::Hit(0, "blaze", 2, 5)});
    Seconds(0.5);
    ASSERT_NE(controller->effectPlayer.Get(), nullptr);
    Platform::Ref<Platform::GameObject> instance = &controller->effectPlayer->GetGameObject();
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return cam.ActiveSelf(); }));  // the camera clip runs
    D::PlayerLeftBattle left;
    left.HasCanceled = true;
    Deliver(left);
    EXPECT_TRUE(controller->IsResultShown());
    EXPECT_FALSE(controller->InPlayback());
    EXPECT_FALSE(instance);
    EXPECT_FALSE(cam.ActiveSelf());
    EXPECT_EQ(cam.GetTransform().Parent(), nullptr);
    EXPECT_EQ(controller->battleCam->CurrentCam(), controller->battleCam->battleGroundCam.Get());
    // Drops what was recorded up to here. In the three seconds that follow, a part of the round
    // still running would show itself through a banner, an effect or the next turn.
    probe->events.clear();
    Seconds(3);
    EXPECT_TRUE(probe->events.empty()) << Describe(probe->events);
}

TEST_F(PlaybackTest, ASwapPansRoundTheModelAndEndsOnTheGroundCameraWithTheIncomingModel) {
    const auto team = Opening()->Fighters[0]->Monsters;
    auto in = R::WithStats(team[2]->Monster, 25, 20);
    auto& second = *controller->MyMonsters[1];
    auto& rig = *controller->battleCam;
    ASSERT_EQ(ModelOf(second), "Monster2");
    // The new state already holds the incoming monster at the position.
    auto wild = R::Monster("w1", 2, 30, 30, 10, 10, {"rest", "slash"});
    // Written out instead of using Play: Opening's state has the outgoing monster in slot 1, and
    // here slot 1 must already hold the incoming one.
    auto round = R::State("b1", 1,
                          {R::Fighter(kMe, true, {0, 1}, {team[0]->Monster, in, team[1]->Monster}),
                           R::Fighter(0, false, {2}, {wild})},
                          {team[0]->Monster, in, wild});
    round->Round->Results = {D::BaseResult::CreateSwapResult(1, team[1]->Monster.get(), in.get())};
    Deliver(round);
    Seconds(0.5);
    EXPECT_EQ(rig.CurrentCam(), rig.monsterSwapCam.Get());
    EXPECT_EQ(ModelOf(second), "Monster2");  // the outgoing one until the second banner
    // The clock is now four frames past 1.5 s plus the first effect, where the second banner comes
    // up and the models change over.
    Seconds(1.0 + D("swapout") + 4 * F);
    EXPECT_EQ(ModelOf(second), "Monster1");
    EXPECT_EQ(second.hpText->text(), "25/40");  // the incoming monster's values, at once
    Seconds(D("swapin") + 0.2);                 // the swap is over; the result's second has begun
    EXPECT_TRUE(controller->InPlayback());
    EXPECT_EQ(rig.CurrentCam(), rig.battleGroundCam.Get());
}

TEST_F(PlaybackTest, ARestMakesTheBarsJumpAndKeepsTheModel) {
    const auto team = Opening()->Fighters[0]->Monsters;
    auto& first = *controller->MyMonsters[0];
    Platform::Ref<Platform::GameObject> model = first.monsterObj->Model();
    ASSERT_TRUE(model);
    Play({D::BaseResult::CreateSkipResult(0, R::WithStats(team[0]->Monster, 33, 7).get())});
    // Just past the effect's end and more than a second before the next turn, so the values come
    // from the rest itself and not from the synchronisation.
    Seconds(0.5 + 2 * F + D("resting") + 2 * F);
    EXPECT_EQ(first.hpText->text(), "33/40");
    EXPECT_EQ(first.spText->text(), "7/20");
    EXPECT_TRUE(model);
    EXPECT_EQ(first.monsterObj->Model(), model.Get());
}

TEST_F(PlaybackTest, PartsForEmptyOrRemovedPositionsTouchNothingAndStillEnd) {
    auto& wild = *controller->OtherMonsters[0];
    // A buff name with path steps and a line break in it. The loops at the end check that no
    // warning or info line breaks in two because of it.
    const std::string hostile = "../../Burning\nforged line";
    Play({// slot 3 is nobody's
          R::Hit(0, "slash", 3, 9), D::BaseResult::CreateBuffDamageResult(3, hostile, {Damage(3, 4)}),
          D::BaseResult::CreateReactionResult(3, hostile), D::BaseResult::CreateItemResult(0, 3, 7, 0),
          // the wild monster is caught, then hit, burnt and damaged by its buff
          D::BaseResult::CreateItemResult(0, 2, 7, 0), R::Hit(0, "slash", 2, 9),
          D::BaseResult::CreateReactionResult(2, "Burning"),
          D::BaseResult::CreateBuffDamageResult(2, "Burning", {Damage(2, 4)})});
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return controller->InInputPhase(); },
                                         TestSupport::Within(std::chrono::seconds(10))));
    EXPECT_TRUE(wild.isKilled);
    // 30 is also the HP in the round's own state, so the empty damage text is a second sign that
    // the later hit and buff damage did nothing.
    EXPECT_EQ(wild.HP, 30);
    EXPECT_EQ(wild.hpStatsText->text(), "");
    EXPECT_EQ(Platform::Content::ReferenceCount(kBuffSheet), 0);  // no buff loop on a removed monster
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "No Monster slots found"));
    for (const auto& line : log.Texts(Platform::LogLevel::Warning))
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    for (const auto& line : log.Texts(Platform::LogLevel::Info))
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

}  // namespace
}  // namespace BattleTest
