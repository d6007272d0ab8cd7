// The progress choice: what it shows of the device and of the server, that only a choice opens
// the confirm button, and what confirming does to the device's progress and the mob server.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/figures/Userlevels.h"
#include "game/gui/dialogs/MenuChoiceSynch.h"
#include "game/net/ServerLoader.h"
#include "protocol/Base64.h"
#include "tests/game/gui/FlowDialogsFixture.h"
#include "vexel/net/FakeHttpClient.h"

namespace nestora::test {
namespace {

// Numbers the levels in locations of fifteen: i = 14 gives location 1, level 15, and i = 15 gives
// location 2, level 1. The 20 levels of the server therefore end at location 2, level 5. A count
// of 0 gives an empty array.
nlohmann::json levels(int count) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(
            {{"loc", i / 15 + 1}, {"level", i % 15 + 1}, {"score", 1000}, {"star", 2}, {"savepets", 0}});
    return list;
}

// Gives the device and the server clearly different progress, 3 levels and 150 coins against 20
// and 900, so a test can tell from the numbers which side was applied.
class ProgressChoiceTest : public FlowDialogsFixture {
protected:
    void SetUp() override {
        FlowDialogsFixture::SetUp();
        layoutWith("MENU_SYNC",
                   {"JEL_TITLE_SUBSTRATE", "TEXT_DESCRIPTION", "TEXT_DEVICE1", "TEXT_DEVICE2", "TEXT_LEVEL1",
                    "TEXT_LEVEL2", "TEXT_COINS1", "TEXT_COINS2", "TEXT_BUSTERS1", "TEXT_BUSTERS2",
                    "BTN_SELECT__1", "BTN_SELECT__2", "TEXT_CONTINUE", "BTN_BLUE", "BTN_CLOSE"},
                   4, Json{{"finish", 3}});
        texts = {{"lvl_synch", "Level"}, {"booster_elements", "Boosters"}, {"desc_synch", "Choose"}};
        auto& s = ScreenSources::get();
        // The previous hook is copied before it is replaced, and the new one captures the copy.
        // Calling it through the global would lead back into the new hook without end.
        auto own = s.getDialogElement;
        s.getDialogElement = [own](const std::string& name) -> ScreenSources::NodePtr {
            // A clip of two frames, so that the selection can be read from its frame: 1 for the
            // chosen side, 0 for the other.
            if (name == "BTN_SELECT") return clip(2);
            return own(name);
        };
        // Requests stay in this client, where mobActs() reads them back.
        http = std::make_shared<vexel::FakeHttpClient>();
        vexel::setHttpClient(http);
        Config::isWeb = true;  // the device is online
        Userlevels::setLevels(levels(3));
        Config::iam->setMoney(150);
        server = {{"l", levels(20)}, {"c", 900}, {"b", {{"2", 4}, {"5", 3}}}, {"lf", 5}, {"ts", 40}};
        record = std::make_shared<DialogData>();
        record->object = server;
        // Counts how often the dialog reports that the game may go on, which also shows a
        // confirmation that ran twice.
        record->callback = [this](const std::string&) { ++continued; };
    }

    std::shared_ptr<MenuChoiceSynch> open() {
        DisplayManager::openDialog(DisplayManager::MENU_CHOICE_SYNCH, record);
        // The dialog is looked up only after a few frames. The result may be null, so the tests
        // assert on it first.
        frame(3);
        return listed<MenuChoiceSynch>();
    }
    // The button and its caption are separate parts, and both must be visible for the button to
    // count as shown.
    bool confirmShown(const MenuChoiceSynch& d) const {
        return d.part("BTN_BLUE")->visible() && d.part("TEXT_CONTINUE")->visible();
    }
    // Lists the actions in the order they were sent. The "data" field is Base64 around JSON;
    // fields with other names are skipped, and an object without "act" appears as "?".
    std::vector<std::string> mobActs() const {
        std::vector<std::string> acts;
        for (const auto& sent : http->sent())
            for (const auto& [name, value] : sent.request.fields)
                if (name == "data")
                    acts.push_back(
                        nlohmann::json::parse(Base64::Decode(value), nullptr, false).value("act", "?"));
        return acts;
    }

    std::shared_ptr<vexel::FakeHttpClient> http;
    nlohmann::json server;
    DialogDataPtr record;
    int continued = 0;
};

TEST_F(ProgressChoiceTest, ItShowsBothSidesTheServersLevelBeingItsWonLevelsPlusOne) {
    auto d = open();
    ASSERT_TRUE(d);
    // Twenty levels are won, so the level shown is the next one, 21.
    EXPECT_EQ(labelText(*d, "TEXT_LEVEL2"), "Level: 21");
    EXPECT_EQ(labelText(*d, "TEXT_LEVEL1"), "Level: " + std::to_string(Config::iam->currentLvl()));
    EXPECT_EQ(labelText(*d, "TEXT_COINS1"), "150");
    EXPECT_EQ(labelText(*d, "TEXT_COINS2"), "900");
    // The sum of the record's two amounts, 4 + 3.
    EXPECT_EQ(labelText(*d, "TEXT_BUSTERS2"), "Boosters: 7");
    EXPECT_EQ(labelText(*d, "TEXT_DEVICE1"), "");
    EXPECT_EQ(labelText(*d, "TEXT_DESCRIPTION"), "Choose");
    EXPECT_FALSE(d->part("BTN_CLOSE")->visible());
}

TEST_F(ProgressChoiceTest, TheConfirmButtonWaitsForAChoice) {
    auto d = open();
    ASSERT_TRUE(d);
    EXPECT_FALSE(confirmShown(*d));
    // Calls the handler directly, although the button is hidden, so the dialog's own check is
    // tested and not just the button's visibility.
    d->onTouchHeader("BTN_BLUE");
    frame(4);
    EXPECT_EQ(continued, 0);
    EXPECT_TRUE(mobActs().empty()) << "neither progress applied";
    EXPECT_EQ(Userlevels::list().size(), 3u);
    d->onTouchHeader("BTN_SELECT__2");
    EXPECT_TRUE(confirmShown(*d));
    EXPECT_EQ(clipFrame(*d, "BTN_SELECT__2"), 1);
    EXPECT_EQ(clipFrame(*d, "BTN_SELECT__1"), 0);
}

TEST_F(ProgressChoiceTest, NeitherTheDimLayerNorTheBackKeyClosesIt) {
    auto d = open();
    ASSERT_TRUE(d);
    // A tap in the corner, outside the dialog's parts, lands on the dim layer. The call after it
    // takes the path of the back key.
    tap(5, 5);
    DisplayManager::closeLastDialog();
    frame(6);
    // Compared with the pointer from open(), so a dialog that was closed and opened again would
    // not pass.
    EXPECT_EQ(listed<MenuChoiceSynch>(), d);
    EXPECT_NE(d->typeShow, BaseConstructor::HIDE);
    EXPECT_EQ(continued, 0);
    EXPECT_TRUE(mobActs().empty()) << "a dim tap is no choice";
}

TEST_F(ProgressChoiceTest, ServerThenDeviceThenConfirmKeepsTheDeviceAndSendsIt) {
    auto d = open();
    ASSERT_TRUE(d);
    d->onTouchHeader("BTN_SELECT__2");
    // The later choice replaces the earlier one, and the clips have to swap their frames to show
    // it.
    d->onTouchHeader("BTN_SELECT__1");
    EXPECT_EQ(clipFrame(*d, "BTN_SELECT__1"), 1);
    EXPECT_EQ(clipFrame(*d, "BTN_SELECT__2"), 0);
    d->onTouchHeader("BTN_BLUE");
    EXPECT_EQ(continued, 1);
    // Exactly one request: the device's progress goes to the server, while the levels and coins on
    // the device stay as they were.
    EXPECT_EQ(mobActs(), std::vector<std::string>{"update_data_user"});
    EXPECT_EQ(Userlevels::list().size(), 3u);
    EXPECT_EQ(Config::iam->money(), 150);
    // Confirming takes effect at once, but the dialog leaves the stage only as frames pass.
    frame(4);
    EXPECT_FALSE(onStage<MenuChoiceSynch>());
}

TEST_F(ProgressChoiceTest, ConfirmingTheServerTakesItsProgress) {
    auto d = open();
    ASSERT_TRUE(d);
    d->onTouchHeader("BTN_SELECT__2");
    d->onTouchHeader("BTN_BLUE");
    // No frame runs between the two presses, so the dialog is still there for the second, which
    // must neither continue nor apply anything again.
    d->onTouchHeader("BTN_BLUE");
    EXPECT_EQ(continued, 1) << "once";
    EXPECT_EQ(Userlevels::list().size(), 20u);
    EXPECT_EQ(Config::iam->money(), 900);
    // Progress taken from the server is not sent back to it.
    EXPECT_TRUE(mobActs().empty());
    frame(4);
    EXPECT_FALSE(onStage<MenuChoiceSynch>());
}

}  // namespace
}  // namespace nestora::test
