// The notification centre and its list: the accept-all label, the rows and the scroll bar for
// 0, 6, 7 and 8 messages, the removal slide, accept-all with rows added below, dragging, the
// closing, and the mail button's counter.

#include <gtest/gtest.h>

#include "game/friends/mail/BtnMails.h"
#include "tests/game/friends/MailFixture.h"

namespace nestora::test {
namespace {

// Fills the static UserMail store, opens the notification centre on it and then acts on the list
// or its rows directly. The store has to be filled before openCenter, since the rows come from it.
// Accepting a row changes the profile, the store and the sent commands, while the shrink, the
// slide and the closing need frames, so a test calls step before it looks at positions or at
// whether the centre is still listed. Thirty frames make one second.
class MailListTest : public MailFixture {};

// The self-addressed coins record is added to each case to prove that it is skipped: counted, it
// would turn the three lives from get_all_1 into get_all_3, as the case with lives and coins
// shows. An empty list takes the same key as a list of help requests.
TEST_F(MailListTest, TheAcceptAllLabelFollowsTheKindsOfTheWaitingMessages) {
    struct Case {
        const char* name;
        std::vector<std::string> values;
        const char* key;
    };
    const std::vector<Case> cases = {
        {"no message", {}, "get_all_2"},
        {"only help", {"help", "help"}, "get_all_2"},
        {"only lives", {"life", "life", "life"}, "get_all_1"},
        {"help and lives", {"help", "life"}, "get_all_3"},
        {"lives and coins", {"life", "money"}, "get_all_3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json list = Json::array();
        // Each message gets kind 3 whatever its value, so the key can only follow the value text.
        for (size_t i = 0; i < c.values.size(); ++i)
            list.push_back(mail(std::to_string(10 + i), c.values[i], 3));
        // A record addressed to its own sender is never counted.
        list.push_back(
            Json{{"user_id", "9"}, {"to_user_id", "9"}, {"value", "money"}, {"time_add", sentAgo(5)}});
        UserMail::setInMail(list);
        EXPECT_EQ(MenuNotificationCenter::acceptAllKey(), c.key);
    }
    UserMail::setInMail(Json::array({mail("1", "life", 3), mail("2", "life", 3)}));
    auto center = openCenter();
    ASSERT_TRUE(center);
    EXPECT_EQ(labelText(*center, "TEXT_SEND_ALL"), "Take all lives");
}

TEST_F(MailListTest, RowsAndScrollBarFollowTheNumberOfMessages) {
    struct Case {
        int messages;
        size_t rows;
        bool scrollBar;
    };
    for (const Case c : {Case{0, 0, false}, Case{6, 6, false}, Case{7, 6, true}, Case{8, 6, true}}) {
        SCOPED_TRACE(c.messages);
        UserMail::setInMail(lives(c.messages));
        auto center = openCenter();
        ASSERT_TRUE(center);
        auto list = center->mailBlock();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->rows().size(), c.rows);
        EXPECT_EQ(list->hasScrollBar(), c.scrollBar);
        EXPECT_EQ(static_cast<bool>(list->part("SCROLLBAR_1")), c.scrollBar);
        EXPECT_EQ(list->scrolling(), c.scrollBar);
        for (int i = static_cast<int>(c.rows) + 1; i <= 6; ++i) {
            EXPECT_FALSE(list->part("FRIEND_NOTIFICATION3__" + std::to_string(i))) << "unused slot " << i;
        }
        // Seven messages are one more than the slots. The knob then runs from -130 to -130 + 200 -
        // 15 = 55, and one arrow step is 100.
        if (c.messages == 7) {
            EXPECT_DOUBLE_EQ(list->step(), 100) << "half the track";
            EXPECT_DOUBLE_EQ(list->knobMin(), -130) << "the knob moved up by its height";
            EXPECT_DOUBLE_EQ(list->knobMax(), -130 + 200 - 15);
        }
        if (c.messages == 0) {
            EXPECT_EQ(labelText(*center, "TEXT_SEND_ALL"), "Help all");
        }
        center->closeDialog();
        step(6);
        EXPECT_FALSE(listed<MenuNotificationCenter>());
    }
}

// The senders are numbered from 100, so the second row is 101 and the message that fills the gap
// is 106. The shrink comes first and the slide after it; the frame counts below depend on that
// order.
TEST_F(MailListTest, ARemovedRowBringsTheNextMessageInAndTheRowsBelowSlideUp) {
    UserMail::setInMail(lives(8));
    auto center = openCenter();
    ASSERT_TRUE(center);
    auto list = center->mailBlock();
    ASSERT_TRUE(list);
    list->rows()[1].row->SendDispach(false);  // the second row
    step(13);                                 // the 0.4 s shrink
    ASSERT_EQ(list->rows().size(), 6u) << "the seventh message came in below";
    EXPECT_EQ(list->rows().back().number, 7);
    EXPECT_EQ(list->rows().back().row->message().value("user_id", ""), "106");
    EXPECT_EQ(UserMail::getInMail().size(), 7u) << "the accepted record left the store";
    EXPECT_FALSE(list->hasScrollBar()) << "seven messages left";
    EXPECT_EQ(list->visible(), 5);
    // Half-way through the 0.3 s slide the third row is between its slot and the one above.
    step(4);
    // Index 1 now holds the former third row, on its way from 214 below the first slot to 107
    // below it. Four frames are about 0.13 s, less than half of the slide, so it may have reached
    // neither bound.
    const double third = list->rows()[1].holder->y();
    EXPECT_GT(third, kFirstRowY + 107);
    EXPECT_LT(third, kFirstRowY + 2 * 107);
    step(8);
    std::vector<double> slots;
    for (int k = 0; k < 6; ++k) slots.push_back(kFirstRowY + 107 * k);
    EXPECT_EQ(rowYs(*list), slots);
}

// Accept-all works on the six rows that exist when the button is pressed, so eight lives take two
// presses: 0 + 6, then 6 + 2. Life starts at zero because a life accepted at the maximum adds
// nothing and would spoil the count.
TEST_F(MailListTest, AcceptAllTakesTheRowsNowInTheListAndTheRestComeUpAsNewRows) {
    UserMail::setInMail(lives(8));
    Config::iam->setLife(0);
    auto center = openCenter();
    ASSERT_TRUE(center);
    auto list = center->mailBlock();
    center->onTouchHeader("BTN_PINK");
    step(20);
    EXPECT_EQ(Config::iam->life(), 6);
    EXPECT_EQ(acts(), std::vector<std::string>(6, "accept_gift"));
    ASSERT_TRUE(listed<MenuNotificationCenter>()) << "two messages still wait";
    ASSERT_EQ(list->rows().size(), 2u);
    EXPECT_FALSE(list->rows()[0].row->accepted());
    EXPECT_EQ(list->rows()[0].row->message().value("user_id", ""), "106");
    center->onTouchHeader("BTN_PINK");
    step(30);
    EXPECT_EQ(Config::iam->life(), 8);
    EXPECT_FALSE(listed<MenuNotificationCenter>());
    EXPECT_EQ(nextStartupDialogs, 1) << "the start-up queue goes on once";
}

// With a callback given, closing calls it and leaves the start-up queue alone. The test's own
// pointer keeps the closed centre alive for the late closeDialog, which must not call back again.
TEST_F(MailListTest, TheLastAcceptClosesTheCentreOnceAndRunsItsCallback) {
    UserMail::setInMail(Json::array({mail("1", "life", 3)}));
    int callbacks = 0;
    auto center = openCenter([&](const std::string&) { ++callbacks; });
    ASSERT_TRUE(center);
    center->mailBlock()->rows()[0].row->SendDispach(false);
    step(30);
    center->closeDialog();  // a late close changes nothing
    step(10);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(nextStartupDialogs, 0) << "the callback stands for the queue";
    EXPECT_FALSE(listed<MenuNotificationCenter>());
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 0);
}

TEST_F(MailListTest, ANewLocationMessageThatIsTheLastClosesTheCentreOnceAndDropsTheOpenLocationDialog) {
    UserMail::setInMail(Json::array({mail("1", "new_friend_open_loc", 1)}));
    auto center = openCenter();
    ASSERT_TRUE(center);
    center->mailBlock()->rows()[0].row->SendDispach(false);
    step(30);
    EXPECT_FALSE(listed<MenuNotificationCenter>());
    EXPECT_EQ(nextStartupDialogs, 1);
    EXPECT_EQ(removedStartupDialogs, std::vector<std::string>{"MenuOpenLocation"});
    ASSERT_EQ(commands().size(), 1u);
    // The message came with kind 1, but its answer carries request_id 5.
    EXPECT_EQ(commands()[0]["request_id"], 5);
    EXPECT_TRUE(UserMail::getInMail().empty());
}

// Eight messages are two more than the slots, so the end of the track lies two pitches up, 2 * 107
// = 214. Six fit, and the same drags must leave them where they are.
TEST_F(MailListTest, DraggingMovesTheRowsOnlyOnALongList) {
    for (int count : {6, 8}) {
        SCOPED_TRACE(count);
        UserMail::setInMail(lives(count));
        auto center = openCenter();
        ASSERT_TRUE(center);
        auto list = center->mailBlock();
        const auto before = rowYs(*list);
        // Each move of the finger brings at most one row in below.
        list->dragTo(list->knobMax() - 1);
        list->dragTo(list->knobMax());
        list->dragTo(list->knobMax());
        if (count == 6) {
            EXPECT_EQ(rowYs(*list), before);
        } else {
            // Dragged to the end: two pitches up, and the rows below come in.
            EXPECT_DOUBLE_EQ(list->rows()[0].holder->y(), kFirstRowY - 214);
            // Rows that scroll out stay in the list with alpha 0 instead of being dropped, so
            // index 0 is still the first message.
            EXPECT_EQ(list->rows().size(), 8u);
            EXPECT_DOUBLE_EQ(list->rows()[0].holder->alpha(), 0) << "beyond the top edge";
            EXPECT_DOUBLE_EQ(list->rows()[7].holder->alpha(), 1);
        }
        center->closeDialog();
        step(6);
    }
}

TEST_F(MailListTest, TheArrowsStepTheKnobAndTheRowsUntilTheEnds) {
    UserMail::setInMail(lives(7));
    auto center = openCenter();
    auto list = center->mailBlock();
    list->onTouchHeader("BTN_ARROW_BLUE_2__1");  // up at the start: nothing moves
    EXPECT_DOUBLE_EQ(list->rows()[0].holder->y(), kFirstRowY);
    list->onTouchHeader("BTN_ARROW_BLUE_2__2");
    EXPECT_EQ(list->rows().size(), 7u);
    EXPECT_DOUBLE_EQ(list->rows()[0].holder->y(), kFirstRowY - 107);
    EXPECT_DOUBLE_EQ(list->part("BUBBLE_BLUE")->y(), -30);
    EXPECT_DOUBLE_EQ(list->rows()[6].holder->alpha(), 1);
    list->onTouchHeader("BTN_ARROW_BLUE_2__2");  // past the end: the knob stops at its maximum
    EXPECT_DOUBLE_EQ(list->rows()[0].holder->y(), kFirstRowY - 107);
    // Another 100 from -30 would give 70, beyond the maximum of 55.
    EXPECT_DOUBLE_EQ(list->part("BUBBLE_BLUE")->y(), list->knobMax());
}

// Three messages are waiting, one is accepted, and after the closing both the label and the static
// count say two. Emptying the store later goes through no dialog, so the status event is sent
// before the button is expected to hide.
TEST_F(MailListTest, TheMailButtonCountsTheWaitingMessagesAndRecordsTheCountWhenTheListCloses) {
    layoutWith("BTN_MAILS", {"TEXT_MAIL_COUNTER", "BTN_MAILS_BODY"}, 1, Json{{"finish", 1}});
    UserMail::setInMail(lives(3));
    auto button = std::make_shared<BtnMails>();
    stage->addChild(button);
    step(2);
    EXPECT_TRUE(button->visible());
    EXPECT_EQ(labelText(*button, "TEXT_MAIL_COUNTER"), "3");
    auto center = openCenter();
    center->mailBlock()->rows()[0].row->SendDispach(false);
    step(14);
    center->closeDialog();
    step(10);
    EXPECT_FALSE(listed<MenuNotificationCenter>());
    EXPECT_EQ(BtnMails::ALL_COUNT_MESSAGE, 2);
    EXPECT_EQ(labelText(*button, "TEXT_MAIL_COUNTER"), "2");
    UserMail::setInMail(Json::array());
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::UPDATE_STATUS_ONLINE);
    EXPECT_FALSE(button->visible());
}

TEST_F(MailListTest, OfflineNoCentreIsMade) {
    UserMail::setInMail(lives(2));
    Config::setIsOnline(false);
    EXPECT_FALSE(openCenter());
}

}  // namespace
}  // namespace nestora::test
