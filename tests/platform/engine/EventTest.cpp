/*
 * Checks how Event calls its subscribers and how the tokens returned by Subscribe end a
 * subscription. Callbacks append to a list or count up, so each test can compare who ran and in
 * what order. Most of the cases change the event from inside a callback: by dropping tokens,
 * clearing, raising again, subscribing or destroying the event. A second raise then shows what
 * lasted beyond the one under way.
 */
#include "platform/engine/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Platform;

namespace {

TEST(EventTest, SubscribersRunInOrderAndRaisingWithoutAnyDoesNothing) {
    Event<int> e;
    e.Raise(1);
    std::vector<std::string> calls;
    auto a = e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    auto b = e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2"}));
}

// A subscriber dropped during a raise is not called any more if its turn has not come, and the one
// that is running finishes. Dropping the third token from the first callback therefore gives 0, 1
// in both raises.
TEST(EventTest, ChangesDuringARaise) {
    struct Case {
        const char* name;
        // Given the three tokens and the event, returns what the first subscriber does.
        std::function<void(std::vector<Subscription>&, Event<>&)> firstDoes;
        std::vector<std::string> firstRaise;
        std::vector<std::string> secondRaise;
    };
    const std::vector<Case> cases = {
        {"unsubscribes itself", [](auto& t, auto&) { t[0].Reset(); }, {"0", "1", "2"}, {"1", "2"}},
        {"unsubscribes a later one", [](auto& t, auto&) { t[2].Reset(); }, {"0", "1"}, {"0", "1"}},
        {"unsubscribes every one",
         [](auto& t, auto&) {
             for (auto& s : t)
                 s.Reset();
         },
         {"0"},
         {}},
        {"clears the event", [](auto&, Event<>& e) { e.Clear(); }, {"0"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Event<> e;
        std::vector<std::string> calls;
        // The tokens exist before the callbacks, which reach them by reference and may reset their
        // own slot while running.
        std::vector<Subscription> tokens(3);
        // Limits the change to the first raise, so the second only shows its result.
        bool acted = false;
        tokens[0] = e.Subscribe([&] {
            calls.push_back("0");
            if (!acted) {
                acted = true;
                c.firstDoes(tokens, e);
            }
        });
        tokens[1] = e.Subscribe([&] { calls.push_back("1"); });
        tokens[2] = e.Subscribe([&] { calls.push_back("2"); });
        e.Raise();
        EXPECT_EQ(calls, c.firstRaise);
        calls.clear();
        e.Raise();
        EXPECT_EQ(calls, c.secondRaise);
    }
}

// The outer raise calls 0, which drops 2 and raises again. The inner raise calls 0, which returns
// early, and then 1, which drops itself. Back in the outer raise nobody is left to call, so the
// list reads 0, 0, 1.
TEST(EventTest, ANestedRaiseSeesWhatTheOuterOneChanged) {
    Event<> e;
    std::vector<std::string> calls;
    std::vector<Subscription> tokens(3);
    std::vector<std::size_t> counted;
    bool acted = false;
    tokens[0] = e.Subscribe([&] {
        calls.push_back("0");
        // Without this check the callback would raise the event within itself without end.
        if (acted)
            return;
        acted = true;
        tokens[2].Reset();
        counted.push_back(e.SubscriberCount());
        e.Raise();
    });
    tokens[1] = e.Subscribe([&] {
        calls.push_back("1");
        tokens[1].Reset();  // leaves during the inner raise; the outer one no longer calls it
    });
    tokens[2] = e.Subscribe([&] { calls.push_back("2"); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"0", "0", "1"}));
    // The dropped subscriber is out of the count at once, even with the raise still running.
    EXPECT_EQ(counted, std::vector<std::size_t>{2});
    EXPECT_EQ(e.SubscriberCount(), 1u);
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, std::vector<std::string>{"0"});
}

// Destroying the event differs from clearing it: after Clear the later subscribers are skipped,
// here the second still runs. Both tokens then outlive the event and must still reset without
// trouble.
TEST(EventTest, ASubscriberMayDestroyTheEventItIsCalledBy) {
    auto e = std::make_unique<Event<>>();
    std::vector<std::string> calls;
    Subscription first = e->Subscribe([&] {
        calls.push_back("0");
        e.reset();
    });
    Subscription second = e->Subscribe([&] { calls.push_back("1"); });
    e->Raise();
    // The raise was under way: those alive when it started still ran.
    EXPECT_EQ(calls, (std::vector<std::string>{"0", "1"}));
    first.Reset();
    second.Reset();
}

TEST(EventTest, SubscriberAddedDuringARaiseWaitsForTheNext) {
    Event<> e;
    int late = 0;
    // Holds the new token so that the subscription lasts beyond the callback, and keeps the second
    // raise from adding another.
    std::optional<Subscription> added;
    auto first = e.Subscribe([&] {
        if (!added)
            added = e.Subscribe([&] { ++late; });
    });
    e.Raise();
    EXPECT_EQ(late, 0);
    e.Raise();
    EXPECT_EQ(late, 1);
}

TEST(EventTest, TokenOutOfScopeUnsubscribes) {
    Event<> e;
    int calls = 0;
    {
        auto token = e.Subscribe([&] { ++calls; });
        e.Raise();
    }
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(EventTest, TokenOutlivingItsEventIsHarmless) {
    Subscription token;
    {
        Event<> e;
        token = e.Subscribe([] {});
    }
    token.Reset();
    EXPECT_FALSE(token.Active());
}

TEST(EventTest, SubscriptionsSetDropsAllTogether) {
    Event<> e;
    int calls = 0;
    Subscriptions subs;
    subs += e.Subscribe([&] { ++calls; });
    subs += e.Subscribe([&] { ++calls; });
    e.Raise();
    subs.Clear();
    e.Raise();
    // Both callbacks ran in the first raise and neither in the second.
    EXPECT_EQ(calls, 2);
}

}  // namespace
