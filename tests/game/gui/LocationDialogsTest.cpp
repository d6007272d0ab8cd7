// The dialogs of a finished location and of the game's last level.

#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/gui/dialogs/MenuCityCompleted.h"
#include "tests/game/gui/FlowDialogsFixture.h"

namespace nestora::test {
namespace {

// Lays out a stub city dialog and counts ANIMAION_STARS_COMPLETE events. The tests use that count
// as the sign that a dialog has finished closing.
class LocationDialogsTest : public FlowDialogsFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, since the lines below fill its layout and text tables and
        // dereference Config::iam.
        FlowDialogsFixture::SetUp();
        layoutWith("MENU_CITY_COMPLETED",
                   {"JEL_TITLE_SUBSTRATE", "TEXT_CITY_NAME", "TEXT_CELEBRATE", "BTN_BLUE", "TEXT_SHARE2",
                    "TEXT_CONNECT_AND_SHARE", "BTN_PINK", "BTN_CLOSE_BODY"});
        // The key ends in the location number set below: with setLoc(3) the dialog for an opened
        // location has to read "Sunny Hills".
        texts["location_3"] = "Sunny Hills";
        texts["nestora_pricl"] = "The adventure is over";
        // The four texts below form two pairs. An opened location shows TEXT_CELEBRATE_2 and
        // TEXT_SHARE, the game's end shows TEXT_CELEBRATE_1 and pohvastatsa.
        texts["TEXT_CELEBRATE_2"] = "Location chicks safe";
        texts["TEXT_CELEBRATE_1"] = "Every chick safe";
        texts["TEXT_SHARE"] = "Share";
        texts["pohvastatsa"] = "Show off";
        Config::iam->setLoc(3);
        Config::iam->setLevel(1);
        starsDone_ = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::ANIMAION_STARS_COMPLETE, [this](const GameEvent&) { ++starsEvents; });
    }
    void TearDown() override {
        // The listener captures the fixture, so it is dropped before the base tears down.
        starsDone_.reset();
        FlowDialogsFixture::TearDown();
    }

    // Finds the city dialogs among the stage's direct children, in child order. The returned
    // pointers keep a closed dialog alive, so a test asks again to learn whether it has left the
    // stage.
    std::vector<std::shared_ptr<MenuCityCompleted>> cityDialogs() const {
        std::vector<std::shared_ptr<MenuCityCompleted>> out;
        for (const auto& c : stage->children())
            if (auto d = std::dynamic_pointer_cast<MenuCityCompleted>(c)) out.push_back(d);
        return out;
    }

    int starsEvents = 0;
    vexel::Subscription starsDone_;
};

TEST_F(LocationDialogsTest, TheTwoTypesNameTheNewLocationOrTheGamesEnd) {
    DisplayManager::openDialog(DisplayManager::OPEN_LOCATION);
    frame(5);
    auto dialogs = cityDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(listedKeys().empty()) << "the location dialog goes straight to the stage";
    EXPECT_EQ(labelText(*dialogs[0], "TEXT_CITY_NAME"), "Sunny Hills");
    EXPECT_EQ(labelText(*dialogs[0], "TEXT_CELEBRATE"), "Location chicks safe");
    EXPECT_EQ(labelText(*dialogs[0], "TEXT_SHARE2"), "Share");

    // Opened while the first dialog still stands, so this one is looked up in the dialog list and
    // its labels are read only after the first has closed.
    DisplayManager::openDialog(DisplayManager::LAST_LEVEL_IN_GAME);
    auto last = listed<MenuCityCompleted>();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->type, MenuCityCompleted::LastLeveInGamme);
    dialogs[0]->closeDialog();
    frame(10);
    EXPECT_EQ(labelText(*last, "TEXT_CITY_NAME"), "The adventure is over");
    EXPECT_EQ(labelText(*last, "TEXT_CELEBRATE"), "Every chick safe");
    EXPECT_EQ(labelText(*last, "TEXT_SHARE2"), "Show off");
}

TEST_F(LocationDialogsTest, ItWaitsBehindAQueuedDialogAndTellsTheMapOnlyOnceClosed) {
    int headShown = 0;
    // A bare stack entry takes the head of the queue, so the location dialog has to wait although
    // no other window is on the stage.
    WindowMonitor::addStack(nullptr, [&headShown] { ++headShown; });
    WindowMonitor::activedialog();
    // Set to true first, so that the false below can only come from opening the dialog.
    Config::MAP_MOVE = true;
    DisplayManager::openDialog(DisplayManager::OPEN_LOCATION);
    frame(5);
    auto dialog = cityDialogs().at(0);
    EXPECT_FALSE(Config::MAP_MOVE) << "log-in and log-out are allowed again";
    EXPECT_FALSE(dialog->visible()) << "behind the queue's head";
    EXPECT_EQ(dialog->part("TEXT_CITY_NAME"), nullptr) << "not played yet";

    // Removing the head is not the whole step here: activedialog() follows it to give the next in
    // line its turn.
    WindowMonitor::removeStack();
    WindowMonitor::activedialog();
    frame(5);
    EXPECT_TRUE(dialog->visible());
    ASSERT_NE(dialog->part("TEXT_CITY_NAME"), nullptr);
    dialog->closeDialog();
    EXPECT_EQ(starsEvents, 0) << "not while it closes";
    frame(10);
    EXPECT_EQ(starsEvents, 1);
    EXPECT_TRUE(cityDialogs().empty());
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 0);
}

TEST_F(LocationDialogsTest, OfflineTheShareStaysHiddenAndItsTapOpensTheNoConnectionTip) {
    Config::setIsOnline(false);
    DisplayManager::openDialog(DisplayManager::OPEN_LOCATION);
    frame(5);
    auto dialog = cityDialogs().at(0);
    EXPECT_FALSE(dialog->reachable);
    for (const char* name : {"BTN_BLUE", "TEXT_SHARE2"}) {
        auto part = dialog->part(name);
        ASSERT_NE(part, nullptr) << name;
        EXPECT_FALSE(part->visible()) << name;
    }
    EXPECT_NE(dialog->part("TEXT_CONNECT_AND_SHARE"), nullptr);
    // The handler is called directly because the hidden button could not be reached by a tap.
    dialog->onTouchHeader("BTN_BLUE");
    EXPECT_TRUE(DisplayManager::dialogIsShowed(DisplayManager::SHOW_NOT_CONNECT));
    frame(10);
    EXPECT_EQ(cityDialogs().size(), 1u) << "it hides when the tip closes";
    // Closing the tip is what lets the city dialog hide; the ten frames before it left the dialog
    // standing.
    DisplayManager::closeLastDialog();
    frame(200);
    EXPECT_TRUE(cityDialogs().empty());
    EXPECT_EQ(starsEvents, 1);
}

TEST_F(LocationDialogsTest, ASecondOpenLocationBuildsASecondDialog) {
    DisplayManager::openDialog(DisplayManager::OPEN_LOCATION);
    DisplayManager::openDialog(DisplayManager::OPEN_LOCATION);
    frame(5);
    auto dialogs = cityDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    dialogs[0]->closeDialog();
    frame(10);
    dialogs[1]->closeDialog();
    frame(10);
    // Each dialog reports its own close, so two closes give two events.
    EXPECT_EQ(starsEvents, 2);
    EXPECT_TRUE(cityDialogs().empty());
}

}  // namespace
}  // namespace nestora::test
