#include <gtest/gtest.h>

#include "platform/engine/Event.h"

using namespace Brackle::Engine;

TEST(Event, HandlerRemovedDuringRunIsNotCalledAndAddedOneWaits) {
    Event<int> e;
    std::vector<std::string> calls;
    int second = 0;
    e.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        e.Unsubscribe(second);
        e.Subscribe([&](int w) { calls.push_back("c" + std::to_string(w)); });
    });
    second = e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
    calls.clear();
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "c2"}));
}

TEST(Event, ScopedConnectionOutlivingTheEventIsHarmless) {
    ScopedConnection c;
    int hits = 0;
    {
        Event<> e;
        c = e.Connect([&] { ++hits; });
        e.Invoke();
    }
    c.Disconnect();
    EXPECT_EQ(hits, 1);
}

TEST(ActionList, ActionThatClearsTheListDoesNotCutTheRunShort) {
    ActionList list;
    std::vector<int> order;
    list.Add([&] { order.push_back(1); list.Clear(); });
    list.Add([&] { order.push_back(2); list.Add([&] { order.push_back(3); }); });
    list.Run();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    list.Run();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(list.Empty());
}
