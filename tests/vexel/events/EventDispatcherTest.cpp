/*
 * Checks how EventDispatcher treats its listeners, with most cases changing the listener set while
 * an event is still being handed out. Each test registers lambdas that write to local counters or
 * vectors, dispatches "ping" or "pong", then compares what ran and in which order. A listener is
 * held in one of two ways: by the Subscription that addEventListener returns, or by an owner
 * pointer passed as third argument, in which case the tests ignore the returned value. Locals that
 * a lambda captures by reference are declared before the Subscription that keeps it, so the
 * listener goes first when the test ends.
 */
#include "vexel/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vexel {
namespace {

// Shares the type name "ping" with the plain events, so a listener can tell the two apart only by
// the C++ class.
class CustomEvent : public Event {
public:
    explicit CustomEvent(int v) : Event("ping"), value(v) {}
    int value;
};

TEST(EventDispatcherTest, ListenerAddedDuringDispatchWaitsForTheNextEvent) {
    EventDispatcher bus;
    std::vector<std::string> calls;
    Subscription late;
    Subscription first = bus.addEventListener("ping", [&](Event&) {
        calls.push_back("first");
        // The check on late keeps the second dispatch from adding another listener. In the first
        // dispatch late is inactive and gets filled, yet it must not run until the next event.
        if (!late.active()) late = bus.addEventListener("ping", [&](Event&) { calls.push_back("late"); });
    });
    bus.dispatchEventWith("ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    bus.dispatchEventWith("ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(EventDispatcherTest, ListenerRemovedDuringDispatchBeforeItsTurnDoesNotRun) {
    EventDispatcher bus;
    std::vector<std::string> calls;
    // Declared empty ahead of the first listener, which captures it by reference and resets it
    // once it has been filled below.
    Subscription second;
    Subscription first = bus.addEventListener("ping", [&](Event&) {
        calls.push_back("first");
        second.reset();
    });
    second = bus.addEventListener("ping", [&](Event&) { calls.push_back("second"); });
    Subscription third = bus.addEventListener("ping", [&](Event&) { calls.push_back("third"); });
    bus.dispatchEventWith("ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

TEST(EventDispatcherTest, ListenersRemovedByTypeDuringDispatchStillHearThatEventOnly) {
    EventDispatcher bus;
    int second = 0;
    // Removal by type differs from resetting a token: the event under way still reaches both
    // listeners, and the next dispatch finds none. That leaves the counter at 1 after two
    // dispatches.
    Subscription first = bus.addEventListener("ping", [&](Event&) { bus.removeEventListeners("ping"); });
    Subscription other = bus.addEventListener("ping", [&](Event&) { ++second; });
    bus.dispatchEventWith("ping");
    bus.dispatchEventWith("ping");
    EXPECT_EQ(second, 1);
}

// Listens through a raw this and takes its listeners away when it goes, as display objects do.
struct OwnedWatcher {
    // The parameter hides the member of the same name, so the call in the body goes through the
    // parameter. The returned token is not kept; passing this as owner is what lets the destructor
    // find the listener again.
    OwnedWatcher(EventDispatcher& bus, int* calls) : bus(bus) {
        bus.addEventListener(
            "ping",
            [this, calls](Event&) {
                // Counts in the test's own variable, which can still be read after the watcher has
                // been destroyed.
                ++*calls;
                ++heard;  // the sanitizer's use-after-free when the watcher is gone
            },
            this);
    }
    ~OwnedWatcher() { bus.removeListenersOwnedBy(this); }
    EventDispatcher& bus;
    int heard = 0;
};

TEST(EventDispatcherTest, ListenerWhoseOwnerTheFirstListenerDestroyedIsNotCalled) {
    EventDispatcher bus;
    int calls = 0;
    std::unique_ptr<OwnedWatcher> watcher;
    // Must be registered before the watcher exists, because listeners run in the order they were
    // added. The pointer is still null here and is filled on the next line.
    Subscription first = bus.addEventListener("ping", [&](Event&) { watcher.reset(); });
    watcher = std::make_unique<OwnedWatcher>(bus, &calls);
    bus.dispatchEventWith("ping");
    EXPECT_EQ(calls, 0);
}

TEST(EventDispatcherTest, ListenerRemovingItselfStillLetsTheOthersRun) {
    EventDispatcher bus;
    int runs = 0, others = 0;
    Subscription self;
    // The assignment comes after the declaration so that the lambda can name the token that holds
    // it. The listener drops itself while it is running, so it counts 1 where its neighbour counts
    // 2.
    self = bus.addEventListener("ping", [&](Event&) {
        ++runs;
        self.reset();
    });
    Subscription other = bus.addEventListener("ping", [&](Event&) { ++others; });
    bus.dispatchEventWith("ping");
    bus.dispatchEventWith("ping");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(others, 2);
}

TEST(EventDispatcherTest, DroppingTheTokenRemovesTheListenerAndOutlivingTheBusIsSafe) {
    int runs = 0;
    // Lives outside the inner block so that it is destroyed after the dispatcher it came from.
    Subscription kept;
    {
        EventDispatcher bus;
        {
            // Goes out of scope before the dispatch. Had its listener stayed, the final count
            // would be 11 instead of 10.
            Subscription dropped = bus.addEventListener("ping", [&](Event&) { ++runs; });
        }
        kept = bus.addEventListener("ping", [&](Event&) { runs += 10; });
        bus.dispatchEventWith("ping");
        EXPECT_FALSE(bus.hasEventListener("other"));
        EXPECT_TRUE(bus.hasEventListener("ping"));
    }
    EXPECT_EQ(runs, 10);
    kept.reset();  // the bus is gone: nothing to remove, nothing to crash
}

TEST(EventDispatcherTest, RemovalByOwnerByTypeAndAll) {
    EventDispatcher bus;
    int a = 0, b = 0, c = 0;
    // Only the addresses matter: they serve as two distinct owner keys, and the values are not
    // read.
    int ownerA = 0, ownerB = 0;
    bus.addEventListener(
        "ping", [&](Event&) { ++a; }, &ownerA);
    bus.addEventListener(
        "pong", [&](Event&) { ++a; }, &ownerA);
    bus.addEventListener(
        "ping", [&](Event&) { ++b; }, &ownerB);
    bus.addEventListener(
        "pong", [&](Event&) { ++c; }, &ownerB);

    // Takes away both of the first owner's listeners, one per type, so a stays 0 while b and c
    // each reach 1.
    bus.removeListenersOwnedBy(&ownerA);
    bus.dispatchEventWith("ping");
    bus.dispatchEventWith("pong");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);

    // Only "pong" is left after this, so the next pair of dispatches raises c to 2 and leaves b at
    // 1.
    bus.removeEventListeners("ping");
    bus.dispatchEventWith("ping");
    bus.dispatchEventWith("pong");
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);

    bus.removeEventListeners();
    EXPECT_FALSE(bus.hasEventListeners());
}

TEST(EventDispatcherTest, StopImmediatePropagationSkipsTheRemainingListeners) {
    EventDispatcher bus;
    std::vector<int> calls;
    bus.addEventListener(
        "ping",
        [&](Event& e) {
            calls.push_back(1);
            e.stopImmediatePropagation();
        },
        &bus);
    bus.addEventListener(
        "ping", [&](Event&) { calls.push_back(2); }, &bus);
    bus.dispatchEventWith("ping");
    EXPECT_EQ(calls, std::vector<int>{1});
}

TEST(EventDispatcherTest, PayloadAndTargetReachTheListener) {
    EventDispatcher bus;
    nlohmann::json seen;
    EventDispatcher* target = nullptr;
    bus.addEventListener(
        "ping",
        [&](Event& e) {
            // Copies the payload out, since the event is not available once the dispatch has
            // returned.
            seen = e.data.data;
            target = e.target();
        },
        &bus);
    bus.dispatchEventWith("ping", false, nlohmann::json{{"level", 7}});
    EXPECT_EQ(seen["level"], 7);
    EXPECT_EQ(target, &bus);
}

TEST(EventDispatcherTest, TypedListenerIgnoresEventsOfAnotherKind) {
    EventDispatcher bus;
    std::vector<int> values;
    // The wrapper drops events that are not a CustomEvent. The plain "ping" therefore adds
    // nothing, and only the 42 is recorded.
    bus.addEventListener(
        "ping", EventDispatcher::typed<CustomEvent>([&](CustomEvent& e) { values.push_back(e.value); }),
        &bus);
    bus.dispatchEventWith("ping");
    CustomEvent custom(42);
    bus.dispatchEvent(custom);
    EXPECT_EQ(values, std::vector<int>{42});
}

TEST(EventDispatcherTest, ListenerMayDestroyItsDispatcher) {
    auto bus = std::make_unique<EventDispatcher>();
    int after = 0;
    // Destroys the dispatcher while its own dispatch call, and this very lambda, are still on the
    // stack. The lambda captures the unique_ptr by reference, so the test can see it become null
    // afterwards.
    bus->addEventListener(
        "ping", [&](Event&) { bus.reset(); }, nullptr);
    bus->addEventListener(
        "ping", [&](Event&) { ++after; }, nullptr);
    bus->dispatchEventWith("ping");
    EXPECT_EQ(bus, nullptr);
    EXPECT_EQ(after, 0);  // a destroyed dispatcher's listeners are removed, so they do not run
}

}  // namespace
}  // namespace vexel
