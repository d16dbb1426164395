/*
 * Checks that handlers run in the order they were added, that the ids from Add remove them, and
 * that removal during Invoke is allowed.
 */
#include <gtest/gtest.h>

#include "recognition/core/CallbackList.h"

using Scrivio::InkMatch::CallbackList;

TEST(CallbackList, AddRemoveInvokeInOrder)
{
    CallbackList<int> list;
    list.Invoke(1); // no handlers: nothing happens
    std::vector<int> calls;
    const auto first = list.Add([&](int v) { calls.push_back(v); });
    const auto second = list.Add([&](int v) { calls.push_back(v * 10); });
    // A null handler is refused with id 0 and is not counted.
    EXPECT_EQ(list.Add(nullptr), 0u);
    EXPECT_EQ(list.HandlerCount(), 2u);
    list.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{2, 20}));
    EXPECT_TRUE(list.Remove(first));
    EXPECT_FALSE(list.Remove(first));
    list.Invoke(3);
    EXPECT_EQ(calls, (std::vector<int>{2, 20, 30}));
    EXPECT_TRUE(list.Remove(second));
    EXPECT_FALSE(list.HasHandlers());
}

TEST(CallbackList, HandlersMayRemoveThemselvesWhileInvoked)
{
    CallbackList<> list;
    int calls = 0;
    CallbackList<>::HandlerId self = 0;
    // Captured by reference, because the id is known only once Add returns.
    self = list.Add([&] {
        ++calls;
        list.Remove(self);
    });
    list.Add([&] { ++calls; });
    list.Invoke();
    // The self-removal must not make Invoke skip the second handler.
    EXPECT_EQ(calls, 2);
    list.Invoke();
    EXPECT_EQ(calls, 3);
}
