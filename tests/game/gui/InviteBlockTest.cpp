// The mobile ask-friends dialog on its built layouts: the list of friends who play, its drag,
// fling and creep, select all, one request for the chosen friends, and the heart that sends a life.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/figures/FriendsLock.h"
#include "game/gui/dialogs/MenuAskFriendsMOB.h"
#include "game/gui/dialogs/elements/FriendsBaseBody.h"
#include "game/gui/dialogs/elements/InvateBlock.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "tests/game/gui/ShopDialogsFixture.h"
#include "tests/game/net/NetFixture.h"
#include "vexel/events/TouchEvent.h"

namespace nestora::test {
namespace {

// Opens the ask-friends dialog against a fake game server and checks both what the list shows and
// which commands leave the client. Friends are written into the two static friend lists before the
// dialog opens, and locks decide which rows and hearts appear. Scrolling is tested by feeding a
// drag to the block and calling its motion step by hand, so each step can be checked by number.
// Requests are read back from the fake HTTP client once the frame loop has run on far enough to
// send them.
class InviteBlockTest : public ShopDialogsFixture {
protected:
    void SetUp() override {
        ShopDialogsFixture::SetUp();
        goOnlineWithAFakeGameServer(http, pump);
        // The order matters: text names get no element, "BTN_SELECT" gets a clip with two frames
        // because tests read its state from the frame, and any other name gets a plain rectangle
        // that can be touched.
        ScreenSources::get().getDialogElement = [](const std::string& name) -> ScreenSources::NodePtr {
            if (name.find("TEXT_") != std::string::npos) return nullptr;
            if (name == "BTN_SELECT") return clip(2);
            return std::make_shared<vexel::ColorQuad>(40, 20, 0x336699);
        };
    }
    void TearDown() override {
        pump.reset();
        ShopDialogsFixture::TearDown();
    }

    /// `count` friends who play (ids "1".."count").
    static void friendsWhoPlay(int count) {
        std::vector<SocApiUser> all;
        // A friend has to be in both lists, as a known friend and as one who plays. Both are
        // replaced on every call, so a loop can go from 6 friends to 7 without leftovers.
        FriendsAppList::appFriends.clear();
        for (int i = 1; i <= count; ++i) {
            all.emplace_back(std::to_string(i), "Friend" + std::to_string(i),
                             "http://photos/" + std::to_string(i));
            FriendsAppList::appFriends.push_back(std::to_string(i));
        }
        FriendsAllList::setAllFriends(all);
    }

    std::shared_ptr<MenuAskFriendsMOB> open() {
        WindowMonitor::addStack(nullptr, nullptr);  // the no-lives dialog's entry steps aside for it
        DisplayManager::openDialog(DisplayManager::SHOW_ASK_FRIENDS);
        frame(12);
        return listed<MenuAskFriendsMOB>();
    }

    /// The game-server commands of that act sent so far, after the queue has drained.
    std::vector<nlohmann::json> commands(const std::string& act) {
        // Commands wait in a queue, so time is moved on before the log is read. The result covers
        // everything sent since the test began, not just what is new since the last call.
        vexel::FrameLoop::instance().advance(2000);
        std::vector<nlohmann::json> out;
        for (const auto& sent : http->sent())
            if (sent.request.url == ServerLoader::addresses().index() &&
                commandOf(sent.request).value("act", "") == act)
                out.push_back(commandOf(sent.request));
        return out;
    }

    /// A one-finger move over the block of `dy` block units.
    static void drag(InvateBlock& block, double dy) {
        vexel::Touch touch;
        touch.phase = vexel::TouchPhase::Moved;
        // Both ends are converted from block to stage coordinates, so a dy of -8 is still 8 block
        // units when the dialog is scaled. The touch targets the first row, so the list must not
        // be empty.
        const auto origin = block.localToGlobal({0, 0});
        const auto moved = block.localToGlobal({0, dy});
        touch.previousGlobalX = touch.globalX = origin.x;
        touch.previousGlobalY = origin.y;
        touch.globalY = moved.y;
        touch.target = block.friends().front();
        block.onRowTouch(vexel::TouchEvent({touch}));
    }

    static std::vector<double> ys(const InvateBlock& block) {
        std::vector<double> out;
        for (const auto& row : block.friends()) out.push_back(row->y());
        return out;
    }

    static bool shown(const BaseConstructor& dialog, const std::string& name) {
        auto p = dialog.part(name);
        return p && p->visible();
    }

    std::shared_ptr<vexel::FakeHttpClient> http;
    vexel::Subscription pump;
};

TEST_F(InviteBlockTest, RowsStandInTheirWindowAndOnlyMoreThanSixMove) {
    struct Case {
        int friends;
        bool moving;
    };
    for (const Case c : {Case{0, false}, Case{6, false}, Case{7, true}}) {
        SCOPED_TRACE(c.friends);
        friendsWhoPlay(c.friends);
        auto dialog = open();
        ASSERT_TRUE(dialog);
        auto block = dialog->block();
        ASSERT_TRUE(block);
        ASSERT_EQ(block->friends().size(), static_cast<size_t>(c.friends));
        EXPECT_EQ(block->isMoving(), c.moving);
        for (size_t i = 0; i < block->friends().size(); ++i) {
            // Rows stand 101.5 apart from -253.2. The sixth is at -253.2 + 5 * 101.5 = 254.3 and
            // still shows; the seventh would be at 355.8 and starts with alpha 0.
            EXPECT_NEAR(block->friends()[i]->y(), -253.2 + 101.5 * static_cast<double>(i), 1e-9);
            EXPECT_EQ(block->friends()[i]->alpha(), i < 6 ? 1.0 : 0.0);
        }
        if (c.friends == 6) {
            EXPECT_NEAR(block->friends().back()->y(), 254.3, 1e-9);
        }
        EXPECT_FALSE(shown(*dialog, "BTN_PINK")) << "nobody chosen";
        dialog->onTouchHeader("BTN_CLOSE_BODY");
        frame(20);
        // Zero also covers the entry that open() put on the stack, so the next round starts with
        // no window counted.
        EXPECT_EQ(WindowMonitor::colOpenWindows(), 0);
    }
}

TEST_F(InviteBlockTest, AFlingSlowsByFivePercentThenTheListCreepsUntilNoRowIsPartlyShrunk) {
    friendsWhoPlay(9);
    auto dialog = open();
    ASSERT_TRUE(dialog);
    auto& block = *dialog->block();
    drag(block, 20);  // downwards at the start: refused
    block.motionStep();
    EXPECT_NEAR(block.friends().front()->y(), -253.2, 1e-9);
    // Clears any speed the refused drag left behind, so the checks below begin from rest.
    block.speedMove = 0;

    drag(block, -3);  // too small to count
    EXPECT_EQ(block.speedMove, 0);
    drag(block, -8);
    EXPECT_EQ(block.speedMove, -8);
    block.motionStep();
    // A step moves the rows by the current speed and slows it afterwards: -253.2 - 8 = -261.2,
    // then -8 * 0.95 = -7.6.
    EXPECT_NEAR(block.friends().front()->y(), -261.2, 1e-9);
    EXPECT_NEAR(block.speedMove, -7.6, 1e-9);
    EXPECT_EQ(block.friends()[6]->alpha(), 1.0);
    const double seventh = block.friends()[6]->y();
    // Beyond 253.2 from the middle a row shrinks to nothing over 75 units. With the seventh row
    // near 347.8, 1 - 94.6 / 75 is below 0 and is clamped to 0. Once the list has moved, this
    // scale hides the row, and alpha is 1.
    EXPECT_NEAR(block.friends()[6]->scaleX(), std::clamp(1 - (std::fabs(seventh) - 253.2) / 75, 0.0, 1.0),
                1e-9);

    int frames = 0;
    bool crept = false;
    // The limit turns a list that never rests into a failed check instead of an endless loop. The
    // creep shows as a speed of 0.2 in either direction.
    while (frames < 5000) {
        block.motionStep();
        ++frames;
        crept = crept || std::fabs(std::fabs(block.speedMove) - 0.2) < 1e-9;
        if (block.speedMove == 0) break;
    }
    ASSERT_EQ(block.speedMove, 0) << "the list comes to rest";
    EXPECT_TRUE(crept);
    for (const auto& row : block.friends()) {
        const double s = row->scaleX();
        // A full 1 cannot be demanded: the sixth row rests at 254.3 even in an untouched list,
        // which gives 1 - 1.1 / 75, about 0.985. The limit of 0.98 allows 1.5 units beyond 253.2.
        EXPECT_TRUE(s == 0 || s >= 0.98) << "y " << row->y() << " scale " << s;
    }
    // At the end an upward drag does not move it.
    block.speedMove = -200;
    const auto before = ys(block);
    block.motionStep();
    // Checked when a step of 200 would carry the last row above 253.2. Such a step is refused
    // whole, not shortened, so every row must keep its exact place.
    if (block.friends().back()->y() - 200 < 253.2) {
        EXPECT_EQ(ys(block), before);
    }
}

TEST_F(InviteBlockTest, SelectAllTwiceThenAskSendsOneRequestForTheChosen) {
    friendsWhoPlay(4);
    // Locked before the dialog opens, because the rows are chosen when the list is built. This
    // kind of lock removes the whole row, while a SEND_LIFE lock takes away just the heart.
    FriendsLock::addToLock("4", RequestType::ASK_LIFE);
    auto dialog = open();
    ASSERT_TRUE(dialog);
    auto& block = *dialog->block();
    ASSERT_EQ(block.friends().size(), 3u) << "a friend asked already is not listed";

    dialog->onTouchHeader("BTN_BLUE");
    for (const auto& row : block.friends()) EXPECT_TRUE(row->selectHellp);
    EXPECT_EQ(clipFrame(*dialog, "BTN_SELECT"), 1);
    EXPECT_TRUE(shown(*dialog, "BTN_PINK"));
    EXPECT_TRUE(shown(*dialog, "TEXT_ASK_FRIENDS_2"));
    dialog->onTouchHeader("BTN_BLUE");
    for (const auto& row : block.friends()) EXPECT_FALSE(row->selectHellp);
    EXPECT_EQ(clipFrame(*dialog, "BTN_SELECT"), 0);
    EXPECT_FALSE(shown(*dialog, "BTN_PINK"));

    dialog->onTouchHeader("BTN_BLUE");
    dialog->onTouchHeader("BTN_PINK");
    const auto sent = commands("request");
    ASSERT_EQ(sent.size(), 1u);
    // Three chosen friends go into one command as a list joined by commas, not into three
    // commands.
    EXPECT_EQ(sent[0]["friend_id"], "1,2,3");
    EXPECT_EQ(sent[0]["request_id"], 4);
    EXPECT_EQ(sent[0]["value"], "help");
    EXPECT_FALSE(sent[0].contains("request_data"));
    EXPECT_FALSE(FriendsLock::isLock("1", RequestType::ASK_LIFE)) << "an ask locks nobody";
    frame(20);
    EXPECT_FALSE(listed<MenuAskFriendsMOB>());
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 0);
}

TEST_F(InviteBlockTest, TheHeartSendsALifeOnceAndAFriendSentOneHasNoHeart) {
    friendsWhoPlay(2);
    FriendsLock::addToLock("2", RequestType::SEND_LIFE);
    auto dialog = open();
    ASSERT_TRUE(dialog);
    auto& rows = dialog->block()->friends();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[1]->part(FriendsBaseBody::HEART));
    ASSERT_TRUE(rows[0]->part(FriendsBaseBody::HEART));
    rows[0]->onTouchHeader(FriendsBaseBody::HEART);
    // The second call finds the heart already used. It must neither fail nor send again, which the
    // single command below confirms.
    rows[0]->onTouchHeader(FriendsBaseBody::HEART);
    EXPECT_FALSE(rows[0]->part(FriendsBaseBody::HEART));
    EXPECT_TRUE(FriendsLock::isLock("1", RequestType::SEND_LIFE));
    const auto sent = commands("request");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["friend_id"], "1");
    EXPECT_EQ(sent[0]["request_id"], 3);
    EXPECT_EQ(sent[0]["value"], "life");
    EXPECT_EQ(rows.size(), 2u) << "the row stays";
}

TEST_F(InviteBlockTest, AFingerOnTheHeartSendsALifeAndElsewhereOnTheRowTogglesTheMark) {
    friendsWhoPlay(3);
    auto dialog = open();
    ASSERT_TRUE(dialog);
    frame(30);
    auto& rows = dialog->block()->friends();
    ASSERT_EQ(rows.size(), 3u);
    auto heart = rows[1]->part(FriendsBaseBody::HEART);
    ASSERT_TRUE(heart);
    // This test goes through real touches, where the one above calls the handler directly. The hit
    // test comes first, so a covered heart is reported as such and not as a missing request.
    const vexel::Rect r = heart->object()->getBounds(stage.get());
    const vexel::Point centre{r.x + r.width / 2, r.y + r.height / 2};
    ASSERT_TRUE(heart->contains(stage->hitTest(centre))) << "nothing lies over the heart";
    tap(centre.x, centre.y);
    EXPECT_FALSE(rows[1]->part(FriendsBaseBody::HEART));
    EXPECT_FALSE(rows[1]->selectHellp) << "the heart does not toggle the mark";
    const auto sent = commands("request");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["friend_id"], "2");
    EXPECT_EQ(sent[0]["value"], "life");

    // The name belongs to the row but not to the heart, so this tap sets the mark, and on the
    // touched row alone.
    tapPart(*rows[2], "TEXT_NAME");
    EXPECT_TRUE(rows[2]->selectHellp);
    EXPECT_FALSE(rows[0]->selectHellp);
}

}  // namespace
}  // namespace nestora::test
