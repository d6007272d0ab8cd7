/*
 * Pins down how the game's event bus delivers: listeners run inside the dispatch call, in the
 * order they registered, and an event nobody listens for is lost. A registration ends when its
 * Subscription token is dropped, or when its listener handle or its whole type is removed;
 * release() detaches it from the token. Removal in the middle of a delivery has two outcomes: by
 * handle the listener still hears the current event, by token it does not.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/events/EngineEvents.h"
#include "game/events/GlobalEventDispatcher.h"
#include "game/events/VexelGlobalEventDispatcher.h"

namespace nestora {
namespace {

class GameBusTest : public ::testing::Test {
protected:
    // Asks for the instance at each call and keeps no reference, so calls made after
    // resetForTests() go to the bus that is current then.
    VexelGlobalEventDispatcher& bus() { return VexelGlobalEventDispatcher::instance(); }
};

TEST_F(GameBusTest, EventWithoutListenersIsDroppedNotKeptForLaterListeners) {
    bus().dispatchEventWith(EngineEvents::DIALOG_SHOW, false, nlohmann::json{{"dialogKey", "MENU_QUIT"}});
    int heard = 0;
    auto token = bus().addEventListener(EngineEvents::DIALOG_SHOW, [&](const GameEvent&) { ++heard; });
    EXPECT_EQ(heard, 0);
    bus().dispatchEventWith(EngineEvents::DIALOG_SHOW);
    EXPECT_EQ(heard, 1);
}

TEST_F(GameBusTest, SameListenerRegisteredTwiceRunsOnce) {
    int heard = 0;
    // The same handle goes into both calls, which is how the bus can tell that the listener is a
    // repeat; one dispatch then adds 1, not 2.
    GameEventListener onMoney([&](const GameEvent&) { ++heard; });
    auto a = bus().addEventListener(EngineEvents::CHANGE_MONEY, onMoney);
    auto b = bus().addEventListener(EngineEvents::CHANGE_MONEY, onMoney);
    bus().dispatchEventWith(EngineEvents::CHANGE_MONEY);
    EXPECT_EQ(heard, 1);
}

TEST_F(GameBusTest, ListenersRunInRegistrationOrderAndShareOnePayload) {
    std::vector<std::string> order;
    // Addresses of the payload as each listener saw it; equal pointers at the end prove that both
    // were given one object and not a copy each.
    const void* seen[2] = {nullptr, nullptr};
    auto a = bus().addEventListener(EngineEvents::ADD_POINTS, [&](const GameEvent& e) {
        order.push_back("first");
        seen[0] = &e.data;
    });
    auto b = bus().addEventListener(EngineEvents::ADD_POINTS, [&](const GameEvent& e) {
        order.push_back("second");
        seen[1] = &e.data;
        EXPECT_EQ(e.data.data["blocksCount"], 4);
        EXPECT_EQ(e.target, &bus());
    });
    bus().dispatchEventWith(EngineEvents::ADD_POINTS, false, nlohmann::json{{"blocksCount", 4}});
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(seen[0], seen[1]);
}

TEST_F(GameBusTest, ListenerAddedDuringDeliveryRunsFromTheNextDispatch) {
    int late = 0;
    vexel::Subscription lateToken;
    auto first = bus().addEventListener(EngineEvents::DO_STEP, [&](const GameEvent&) {
        // Without this guard the second dispatch would register again and replace the token.
        // Delivery must work from the listeners present when it began: the first dispatch leaves
        // late at 0, the second brings it to 1.
        if (!lateToken.active())
            lateToken = bus().addEventListener(EngineEvents::DO_STEP, [&](const GameEvent&) { ++late; });
    });
    bus().dispatchEventWith(EngineEvents::DO_STEP);
    EXPECT_EQ(late, 0);
    bus().dispatchEventWith(EngineEvents::DO_STEP);
    EXPECT_EQ(late, 1);
}

TEST_F(GameBusTest, ListenerRemovedDuringDeliveryStillHearsThatEventButNoMore) {
    int second = 0;
    GameEventListener secondListener([&](const GameEvent&) { ++second; });
    auto first = bus().addEventListener(EngineEvents::DO_STEP, [&](const GameEvent&) {
        // Removal by handle takes effect from the next dispatch: second is 1 after this delivery
        // and still 1 after the following one.
        bus().removeEventListener(EngineEvents::DO_STEP, secondListener);
    });
    auto secondToken = bus().addEventListener(EngineEvents::DO_STEP, secondListener);
    bus().dispatchEventWith(EngineEvents::DO_STEP);
    EXPECT_EQ(second, 1);
    bus().dispatchEventWith(EngineEvents::DO_STEP);
    EXPECT_EQ(second, 1);
}

// A listener that captures its object and lives by the object's token; calls counts its
// runs outside the object.
struct Watcher {
    Watcher(VexelGlobalEventDispatcher& bus, int* calls)
        : token(bus.addEventListener(EngineEvents::DO_STEP, [this, calls](const GameEvent&) {
              ++*calls;
              ++heard;  // the sanitizer's use-after-free when the watcher is gone
          })) {}
    // Declared before token, so it is ready before the listener is registered and is destroyed
    // after the registration has ended. The lambda holds this, so a Watcher must stay at its
    // address.
    int heard = 0;
    vexel::Subscription token;
};

TEST_F(GameBusTest, ListenerWhoseOwnerTheFirstListenerDestroyedIsNotCalled) {
    int calls = 0;
    std::unique_ptr<Watcher> watcher;
    // Registered before the watcher exists, so it runs first; the lambda captures the pointer by
    // reference and finds the object made on the next line. calls lives outside the watcher and
    // can be read after its destruction.
    auto first = bus().addEventListener(EngineEvents::DO_STEP, [&](const GameEvent&) { watcher.reset(); });
    watcher = std::make_unique<Watcher>(bus(), &calls);
    bus().dispatchEventWith(EngineEvents::DO_STEP);
    EXPECT_EQ(watcher, nullptr);
    EXPECT_EQ(calls, 0);
}

TEST_F(GameBusTest, ListenerWhoseTokenWasDroppedDuringDeliveryIsNotCalled) {
    int second = 0;
    vexel::Subscription secondToken;
    auto first =
        bus().addEventListener(EngineEvents::DO_STEP, [&](const GameEvent&) { secondToken.reset(); });
    secondToken = bus().addEventListener(EngineEvents::DO_STEP, [&](const GameEvent&) { ++second; });
    bus().dispatchEventWith(EngineEvents::DO_STEP);
    EXPECT_EQ(second, 0);
}

TEST_F(GameBusTest, DroppingTheTokenOrRemovingTheHandleUnregisters) {
    int heard = 0;
    GameEventListener listener([&](const GameEvent&) { ++heard; });
    {
        auto token = bus().addEventListener(EngineEvents::SAVE_PROGRESS, listener);
        bus().dispatchEventWith(EngineEvents::SAVE_PROGRESS);
    }
    bus().dispatchEventWith(EngineEvents::SAVE_PROGRESS);
    EXPECT_EQ(heard, 1);

    // release() lets the registration outlive the temporary token, which would otherwise undo it
    // at the end of this statement. From then on removal needs the handle.
    bus().addEventListener(EngineEvents::SAVE_PROGRESS, listener).release();
    bus().removeEventListener(EngineEvents::SAVE_PROGRESS, listener);
    bus().dispatchEventWith(EngineEvents::SAVE_PROGRESS);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(bus().hasEventListener(EngineEvents::SAVE_PROGRESS));
}

TEST_F(GameBusTest, RemoveEventListenersDropsOnlyThatType) {
    int lost = 0, money = 0;
    bus().addEventListener(EngineEvents::LOOSE_GAME_END, [&](const GameEvent&) { ++lost; }).release();
    bus().addEventListener(EngineEvents::LOOSE_GAME_END, [&](const GameEvent&) { ++lost; }).release();
    bus().addEventListener(EngineEvents::CHANGE_MONEY, [&](const GameEvent&) { ++money; }).release();
    bus().removeEventListeners(EngineEvents::LOOSE_GAME_END);
    bus().dispatchEventWith(EngineEvents::LOOSE_GAME_END);
    bus().dispatchEventWith(EngineEvents::CHANGE_MONEY);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(money, 1);
    EXPECT_FALSE(bus().hasEventListener(EngineEvents::LOOSE_GAME_END));
    EXPECT_TRUE(bus().hasEventListener(EngineEvents::CHANGE_MONEY));
}

TEST_F(GameBusTest, BubblingEventReachesTheBusListeners) {
    int heard = 0;
    auto token = bus().addEventListener(EngineEvents::CHANGE_BOOSTER_COUNT, [&](const GameEvent& e) {
        EXPECT_TRUE(e.bubbles);
        ++heard;
    });
    bus().dispatchEventWith(EngineEvents::CHANGE_BOOSTER_COUNT, true,
                            nlohmann::json{{"type", ""}, {"count", 0}});
    EXPECT_EQ(heard, 1);
}

TEST_F(GameBusTest, ListenerErrorReachesTheSender) {
    auto token = bus().addEventListener(EngineEvents::MAP_SHOW,
                                        [](const GameEvent&) { throw std::runtime_error("boom"); });
    // The exception passes out of the dispatch call itself, so a sender has to expect whatever its
    // listeners throw.
    EXPECT_THROW(bus().dispatchEventWith(EngineEvents::MAP_SHOW), std::runtime_error);
}

TEST_F(GameBusTest, TokenOutlivingTheBusIsHarmless) {
    auto token = bus().addEventListener(EngineEvents::MAP_SHOW, [](const GameEvent&) {});
    VexelGlobalEventDispatcher::resetForTests();
    token.reset();
    EXPECT_FALSE(bus().hasEventListener(EngineEvents::MAP_SHOW));
}

TEST_F(GameBusTest, NativeBusAnswersTrueForADroppedEventAndReportsPreventedDefault) {
    auto& native = GlobalEventDispatcher::instance();
    GameEvent nobody("urlManagerFinished");
    EXPECT_TRUE(native.dispatchEvent(nobody));

    int heard = 0;
    auto token = native.addEventListener("urlManagerFinished", [&](const GameEvent& e) {
        ++heard;
        e.preventDefault();
    });
    GameEvent heardOne("urlManagerFinished");
    // The result tells whether the default action may go ahead: true for the unheard event above,
    // false once a listener has called preventDefault(), which works even on the const event a
    // listener receives.
    EXPECT_FALSE(native.dispatchEvent(heardOne));
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace nestora
