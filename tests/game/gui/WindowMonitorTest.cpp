// The dialog queue: only the head shows, the head's callback runs when it is brought up, the
// broadcasts of an emptied queue, the start-dialog lookup, the Back key's way in, and the
// ribbon entries.

#include <gtest/gtest.h>

#include "game/gui/dialogs/MenuLevelFailed.h"
#include "game/gui/dialogs/MenuStart.h"
#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/TopUserInfo.h"
#include "tests/game/gui/DialogsFixture.h"

namespace nestora::test {
namespace {

// Adds placeholder dialogs and a log of callbacks to the shared dialog fixture; the order of keys
// in the log shows which entries were brought up, and how often.
class WindowMonitorTest : public DialogsFixture {
protected:
    std::shared_ptr<PlaceholderDialog> dialog(const std::string& key) {
        auto d = std::make_shared<PlaceholderDialog>("Test", key);
        // The stage holds a reference too, so a dialog passed as a temporary stays alive after the
        // statement that queues it.
        stage->addChild(d);
        return d;
    }
    /// Queues the dialog with a callback that notes its key and shows it.
    void queue(const std::shared_ptr<PlaceholderDialog>& d) {
        // A strong reference here would let the queued callback keep its own dialog alive, and a
        // destroyed dialog could not be tested. The key is copied for the same reason: it can
        // still be noted once the dialog is gone.
        std::weak_ptr<PlaceholderDialog> weak = d;
        WindowMonitor::addStack(d, [this, weak, key = d->dialogKey] {
            calls.push_back(key);
            if (auto s = weak.lock()) s->show();
        });
    }
    std::vector<std::string> calls;
};

TEST_F(WindowMonitorTest, OnlyTheHeadShowsAndTheNextComesUpFromFrameOneWhenItCloses) {
    auto a = dialog("A"), b = dialog("B");
    queue(a);
    WindowMonitor::activedialog();
    queue(b);
    // The head is already up, so this second call neither repeats its callback nor starts the one
    // queued behind it.
    WindowMonitor::activedialog();
    EXPECT_EQ(calls, std::vector<std::string>{"A"});
    EXPECT_TRUE(a->visible());
    EXPECT_FALSE(b->visible());
    frame(2);
    // Moved off frame 1 so that the rewind on being brought up can be seen.
    b->setCurFrame(5);
    WindowMonitor::removeStack();
    WindowMonitor::activedialog();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(b->visible());
    EXPECT_TRUE(b->dialog()->touchable());
    EXPECT_EQ(b->curFrame(), 1);
}

TEST_F(WindowMonitorTest, BringingUpAnActiveHeadRunsNoCallbackAndHidesTheOthers) {
    auto a = dialog("A"), b = dialog("B");
    queue(a);
    WindowMonitor::activedialog();
    queue(b);
    // Forced visible behind the queue's back, so that hiding it is work the next call has to do.
    b->setVisible(true);
    WindowMonitor::activedialog();
    WindowMonitor::activedialog();
    EXPECT_EQ(calls, std::vector<std::string>{"A"});
    EXPECT_FALSE(b->visible());
}

TEST_F(WindowMonitorTest, EmptyingTheQueueBroadcastsOnceAndRemoveAllAlways) {
    record({EngineEvents::CLEAR_ALL_WINDOS_MONITOR});
    auto a = dialog("A"), b = dialog("B");
    queue(a);
    queue(b);
    // One entry is left after this, so nothing is broadcast yet.
    WindowMonitor::removeStack();
    EXPECT_TRUE(sent(EngineEvents::CLEAR_ALL_WINDOS_MONITOR).empty());
    WindowMonitor::removeStack();
    EXPECT_EQ(sent(EngineEvents::CLEAR_ALL_WINDOS_MONITOR).size(), 1u);
    WindowMonitor::removeStack();  // empty: removes nothing, still broadcasts
    WindowMonitor::removeAll();
    // One from the removal that emptied the queue, one from removing from the empty queue, and one
    // from removeAll on the empty queue.
    EXPECT_EQ(sent(EngineEvents::CLEAR_ALL_WINDOS_MONITOR).size(), 3u);
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 0);
}

TEST_F(WindowMonitorTest, TheStartDialogIsPreferredToTheLevelFailedDialog) {
    auto failed = std::make_shared<MenuLevelFailed>(nullptr, nullptr);
    auto start = std::make_shared<MenuStart>(1, 4);
    EXPECT_EQ(WindowMonitor::getDialogForStartGame(), nullptr);
    // The entries here are not brought up, so they need no callback. This one does not count as a
    // start dialog and is passed over by the lookup.
    WindowMonitor::addStack(dialog("OTHER"), nullptr);
    WindowMonitor::addStack(failed, nullptr);
    EXPECT_EQ(WindowMonitor::getDialogForStartGame(), static_cast<IStartGame*>(failed.get()));
    // Queued behind the level-failed dialog and still returned, so the choice goes by kind and not
    // by place in the queue.
    WindowMonitor::addStack(start, nullptr);
    EXPECT_EQ(WindowMonitor::getDialogForStartGame(), static_cast<IStartGame*>(start.get()));
    EXPECT_EQ(WindowMonitor::getDialogBuyName("OTHER")->dialogKey, "OTHER");
    EXPECT_EQ(WindowMonitor::getDialogBuyName("NONE"), nullptr);
}

TEST_F(WindowMonitorTest, TheBackKeyClosesTheLastQueuedDialogNotTheHead) {
    auto a = dialog("A"), b = dialog("B"), c = dialog("C");
    for (auto& d : {a, b, c}) queue(d);
    WindowMonitor::activedialog();
    frame(2);
    // The first dialog is the one showing, yet the last entry is told to hide.
    WindowMonitor::hideDialog();
    EXPECT_EQ(c->typeShow, BaseConstructor::HIDE);
    EXPECT_NE(a->typeShow, BaseConstructor::HIDE);
    EXPECT_NE(b->typeShow, BaseConstructor::HIDE);
    WindowMonitor::removeAll();
    WindowMonitor::hideDialog();  // empty: nothing
}

TEST_F(WindowMonitorTest, AHeadWhoseCallbackQueuesAnotherDialogLeavesTheNewHeadUpAndRewound) {
    auto leaving = dialog("LEAVING"), other = dialog("OTHER");
    // Any frame other than 1 will do; it makes the rewind visible.
    other->setCurFrame(7);
    // The head's callback takes its entry off and opens a dialog that queues itself.
    WindowMonitor::addStack(leaving, [&] {
        calls.push_back("leaving");
        // Taking the entry off first empties the queue, so the dialog queued next becomes the
        // head. Left in place, it would keep the new one waiting behind it.
        WindowMonitor::removeStack();
        queue(other);
        WindowMonitor::activedialog();
    });
    // The callback changes the queue and calls activedialog again while this call is still
    // running, so the entry this call began with is gone when the callback returns. The new head's
    // callback must still run just once.
    WindowMonitor::activedialog();
    EXPECT_EQ(calls, (std::vector<std::string>{"leaving", "OTHER"}));
    EXPECT_EQ(WindowMonitor::getDialogBuyName("OTHER"), other);
    EXPECT_EQ(WindowMonitor::getDialogBuyName("LEAVING"), nullptr);
    EXPECT_TRUE(other->visible());
    EXPECT_EQ(other->curFrame(), 1) << "the head read anew after the callback is rewound";
    EXPECT_TRUE(WindowMonitor::isActive());
}

TEST_F(WindowMonitorTest, ADialogThatSteppedAsideComesBackThroughItsSecondEntry) {
    auto waiting = dialog("WAITING");
    std::vector<std::string> opened;
    // One dialog gets two entries: the first stands for another dialog opened in its place, the
    // second shows the dialog itself. Each entry has its own callback, so bringing up the first
    // must not use up the second.
    WindowMonitor::addStack(waiting, [&] { opened.push_back("shop"); });
    queue(waiting);
    WindowMonitor::activedialog();
    EXPECT_EQ(opened, std::vector<std::string>{"shop"});
    EXPECT_TRUE(calls.empty()) << "its own show waits";
    // The other dialog closes: off with the opener's entry, and the next comes up.
    WindowMonitor::removeStack();
    WindowMonitor::activedialog();
    EXPECT_EQ(calls, std::vector<std::string>{"WAITING"});
    EXPECT_TRUE(waiting->visible());
    EXPECT_EQ(waiting->curFrame(), 1);
}

TEST_F(WindowMonitorTest, ADestroyedDialogIsAnEntryWithoutADialog) {
    auto a = dialog("A");
    queue(a);
    queue(dialog("B"));
    a->removeFromParent(false);  // destroyed on leaving the stage
    // Drops the last reference outside the queue. The callback then notes the key, finds its weak
    // reference expired and shows nothing.
    a.reset();
    WindowMonitor::activedialog();
    EXPECT_EQ(calls, std::vector<std::string>{"A"}) << "the entry's callback still runs";
    EXPECT_EQ(WindowMonitor::getDialogBuyName("A"), nullptr);
}

// One ribbon entry and what is expected of it. The name becomes part of the generated test's name,
// so it must be made of letters, digits or underscores.
struct RibbonCase {
    const char* name;
    int32_t score;
    const char* id;
    bool locked;  // a send-life lock exists for the id
    const char* type;
    bool heard;
};

class TopUserInfoRules : public DialogsFixture, public ::testing::WithParamInterface<RibbonCase> {};

TEST_P(TopUserInfoRules, TypeAndHeartFollowScoreIdAndLock) {
    const RibbonCase c = GetParam();
    KroSocApi::network_user_id = "me";
    if (c.locked) FriendsLock::addToLock(c.id, 3);
    // A lock on an unrelated id is present in every case, so a check for just any lock would mark
    // the unlocked friend as well.
    FriendsLock::addToLock("someone-else", 3);
    TopUserInfo info;
    info.setData(c.score, "Name", c.id, "photo.png", 2);
    EXPECT_EQ(info.type, c.type);
    EXPECT_EQ(info.heard, c.heard);
    EXPECT_EQ(info.score, c.score);
    EXPECT_EQ(info.nomber, 2);
    EXPECT_EQ(info.photo, "photo.png");
}

// The rows show which rule wins. A score of -10 gives "empty" even for the player's own id, and
// the own id gives "user" even at score 0. For other ids, 250 gives "fried", while 0 and -1 give
// "invate". At -1 the heart flag is set without a lock; at 250 it follows the lock.
INSTANTIATE_TEST_SUITE_P(
    Rules, TopUserInfoRules,
    ::testing::Values(RibbonCase{"emptyEvenForMe", -10, "me", false, "empty", true},
                      RibbonCase{"meWithoutScore", 0, "me", false, "user", true},
                      RibbonCase{"friendUnlocked", 250, "f1", false, "fried", false},
                      RibbonCase{"friendLocked", 250, "f1", true, "fried", true},
                      RibbonCase{"noScoreInvites", 0, "f2", false, "invate", false},
                      RibbonCase{"invitationPlaceLocks", -1, "f3", false, "invate", true}),
    [](const ::testing::TestParamInfo<RibbonCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace nestora::test
