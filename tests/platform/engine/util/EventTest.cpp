/*
 * Checks how an Event calls, adds and removes its listeners, above all while an Invoke is still
 * running. Listeners are called in the order they were added and are removed by token, all at
 * once, or through an EventSubscription that removes its listener when it ends. Changes made
 * during a call follow fixed rules: removal takes effect at once, an added listener waits for the
 * next Invoke, and a listener may even destroy the event.
 */
#include "platform/engine/util/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(Event, CallsListenersInOrderWithArguments)
{
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    event.AddListener([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    event.AddListener([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    EXPECT_EQ(event.ListenerCount(), 2u);
    event.Invoke(1, "x");
    event.Invoke(2, "y");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x", "a2y", "b2y"}));
}

TEST(Event, RemoveListenerByToken)
{
    Event<> event;
    int a = 0, b = 0;
    EventListenerToken ta = event.AddListener([&] { ++a; });
    // Dropping the token does not remove the listener; only a subscription ties the two together.
    event.AddListener([&] { ++b; });
    EXPECT_TRUE(event.RemoveListener(ta));
    EXPECT_FALSE(event.RemoveListener(ta)) << "a second removal finds nothing";
    EXPECT_FALSE(event.RemoveListener(EventListenerToken{})) << "the empty token names no listener";
    event.Invoke();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(event.ListenerCount(), 1u);

    // The returned token is empty, which reads as false.
    EXPECT_FALSE(event.AddListener(nullptr)) << "an empty callable is not added";
    event.RemoveAllListeners();
    event.Invoke();
    EXPECT_EQ(b, 1);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(Event, TokensOfOneEventDoNotRemoveAnotherEventsListeners)
{
    Event<> first, second;
    EventListenerToken t = first.AddListener([] {});
    int calls = 0;
    second.AddListener([&] { ++calls; });
    // The id matches no listener of second, so its one listener must stay and still be called.
    EXPECT_FALSE(second.RemoveListener(EventListenerToken{t.id + 100}));
    second.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(Event, ChangesDuringInvoke)
{
    Event<> event;
    std::vector<std::string> calls;
    // Both tokens are declared ahead of the listeners that capture them by reference and are
    // filled in by the later assignments.
    EventListenerToken second;
    EventListenerToken self;
    // 1: removes listener 2 (not yet reached) and adds a new listener.
    event.AddListener([&] {
        calls.push_back("1");
        event.RemoveListener(second);
        event.AddListener([&] { calls.push_back("added"); });
    });
    second = event.AddListener([&] { calls.push_back("2"); });
    // 3: removes itself while running; its captures must stay valid during the call.
    auto text = std::make_shared<std::string>("3");
    self = event.AddListener([&, text] {
        // The removal comes before the captured text is read, so Invoke has to keep the running
        // callable alive until it returns.
        event.RemoveListener(self);
        calls.push_back(*text);
    });
    // Leaves the listener's copy as the only owner; if removal destroyed the callable early, the
    // string would go with it.
    text.reset();
    event.AddListener([&] { calls.push_back("4"); });

    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"1", "3", "4"}))
        << "a removed listener is skipped, an added one waits for the next Invoke";
    // Four listeners less 2 and 3 plus one added makes three.
    EXPECT_EQ(event.ListenerCount(), 3u);

    calls.clear();
    // Listener 1 now removes a token that is already gone, which does nothing, and adds one more
    // listener, giving four.
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"1", "4", "added"}))
        << "the listener added by this Invoke is not called by it";
    EXPECT_EQ(event.ListenerCount(), 4u);
}

TEST(Event, ListenerRemovesAllListenersOrReenters)
{
    Event<int> event;
    std::vector<int> calls;
    event.AddListener([&](int depth) {
        calls.push_back(depth);
        // The nested call runs to its end before the outer one reaches the second listener: 0, 1,
        // 2 going in, then 12, 11, 10 coming back out.
        if (depth < 2)
            event.Invoke(depth + 1);
    });
    event.AddListener([&](int depth) { calls.push_back(10 + depth); });
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 12, 11, 10}));

    Event<> clearing;
    int later = 0;
    clearing.AddListener([&] { clearing.RemoveAllListeners(); });
    clearing.AddListener([&] { ++later; });
    clearing.Invoke();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(clearing.ListenerCount(), 0u);
}

TEST(Event, ListenerMayDestroyTheEvent)
{
    auto event = std::make_unique<Event<>>();
    int later = 0;
    // The event is destroyed while its Invoke is on the stack, so Invoke must not touch the
    // event's own members after this listener returns.
    event->AddListener([&] { event.reset(); });
    event->AddListener([&] { ++later; });
    event->Invoke();
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(later, 0) << "a destroyed event calls no further listener";
}

TEST(Event, SubscriptionRemovesItsListenerAndOutlivesTheEventSafely)
{
    Event<> event;
    int calls = 0;
    {
        EventSubscription subscription = event.Subscribe([&] { ++calls; });
        EXPECT_TRUE(subscription.Token());
        event.Invoke();
        // The listener passes to moved and subscription is left empty, so its end removes nothing.
        EventSubscription moved = std::move(subscription);
        EXPECT_FALSE(subscription.Token());
        event.Invoke();
    }
    event.Invoke();
    // One call before the move and one after it; the Invoke past the scope finds no listener.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(event.ListenerCount(), 0u);

    EventSubscription survivor;
    {
        Event<> shortLived;
        survivor = shortLived.Subscribe([] {});
    }
    survivor.Reset(); // the event is gone: nothing to remove, nothing touched
    EXPECT_FALSE(survivor.Token());
}

TEST(Event, MovedEventKeepsItsListeners)
{
    Event<> source;
    int calls = 0;
    EventListenerToken token = source.AddListener([&] { ++calls; });
    Event<> target = std::move(source);
    // The moved-from event is still usable but empty, so only target adds to calls.
    source.Invoke();
    target.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(source.ListenerCount(), 0u);
    // Tokens stay valid across the move.
    EXPECT_TRUE(target.RemoveListener(token));
}
