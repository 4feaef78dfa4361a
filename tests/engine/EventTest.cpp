/*
 * Checks what happens when handlers change the very list that is calling them, and when a
 * connection outlives its event. Calls are collected in order, so both a missing and an extra one
 * show.
 */
#include <gtest/gtest.h>

#include "platform/engine/Event.h"

using namespace Brackle::Engine;

namespace {
// Appended rather than "a" + to_string, which trips GCC 12's -Wrestrict at -O3.
std::string Tagged(char tag, int v) {
    std::string s(1, tag);
    s += std::to_string(v);
    return s;
}
}  // namespace

TEST(Event, HandlerRemovedDuringRunIsNotCalledAndAddedOneWaits) {
    Event<int> e;
    std::vector<std::string> calls;
    int second = 0;
    e.Subscribe([&](int v) {
        calls.push_back(Tagged('a', v));
        // second is captured by reference because its id is assigned after this lambda is made. In
        // the second run that id is already gone, and removing it again has no effect.
        e.Unsubscribe(second);
        e.Subscribe([&](int w) { calls.push_back(Tagged('c', w)); });
    });
    second = e.Subscribe([&](int v) { calls.push_back(Tagged('b', v)); });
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
    // Clearing mid-run does not drop the second action, but the one that it adds waits for the
    // next Run.
    list.Add([&] { order.push_back(1); list.Clear(); });
    list.Add([&] { order.push_back(2); list.Add([&] { order.push_back(3); }); });
    list.Run();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    list.Run();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(list.Empty());
}
