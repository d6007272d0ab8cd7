// What the running program installs into the game's hooks: the support mail's texts and ids,
// the reminders' texts and lives, the connecting overlay's spinner and the progress choice.

#include "game/mobile/PlatformSeams.h"

#include <gtest/gtest.h>

#include "game/gui/dialogs/MenuChoiceSynch.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/net/PreLoaderConnect.h"
#include "game/net/mobserver/ConnectMobServer.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/CorvaCoreMobile.h"
#include "game/utils/Email.h"
#include "game/utils/LangData.h"
#include "game/utils/LoaderClip.h"
#include "game/utils/Log.h"
#include "tests/game/gui/DialogsFixture.h"
#include "tests/support/TempDir.h"
#include "vexel/services/StorageFolder.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora::test {
namespace {

// Checks the hooks that connectGameSources installs by using them as the game would and reading
// the effect back from the mail text, the notification store, the player's locations and the
// display stage. SetUp points the storage at a temporary directory and then connects the sources;
// TearDown resets the static objects involved, because those outlive a test. LoaderClipTest at the
// end connects no sources and works on the dialogs fixture alone.
class PlatformSeamsTest : public DialogsFixture {
protected:
    void SetUp() override {
        DialogsFixture::SetUp();
        vexel::StorageFolder::instance().configure(data.path(), data.path() / "documents", true);
        // Dropped after the storage root has moved, so that the next store opened belongs to this
        // test's directory.
        vexel::StoreDirectory::resetInstance();
        connectGameSources();
    }
    void TearDown() override {
        PreLoaderConnect::resetForTests();
        CorvaCoreMobile::resetForTests();
        Email::resetForTests();
        ConnectMobServer::resetForTests();
        KroSocApi::resetForTests();
        vexel::StoreDirectory::resetInstance();
        vexel::StorageFolder::resetInstance();
        DialogsFixture::TearDown();
    }
    // Reads the reminders back from the store itself. A missing key gives an empty array, so the
    // size and emptiness checks need no separate case for nothing recorded.
    nlohmann::json schedule() {
        auto value = vexel::StoreDirectory::instance().open("as/notifications").get("localNotifications");
        return value ? *value : nlohmann::json::array();
    }

    TempDir data;
};

TEST_F(PlatformSeamsTest, TheSupportMailCarriesTheBuiltInTextsAndThePlayersId) {
    Config::iam->user_id = "4242";
    KroSocApi::network = "vkm";
    Config::setIsOnline(true);
    const std::string body = Email::composeBody("http://logs/x.txt");
    // The two greeting checks work together: the text must be there and its key must not, which
    // catches a lookup that falls back to the key's name.
    EXPECT_NE(body.find(LangData::getEmbed("email_greeting")), std::string::npos) << body;
    EXPECT_EQ(body.find("email_greeting"), std::string::npos) << "a raw key in the mail: " << body;
    EXPECT_NE(body.find("Soc UID: vkm 4242"), std::string::npos) << body;
    // The flag is static and would carry over to later tests. The checks above do not end the test
    // when they fail, so this line is still reached.
    Config::setIsOnline(false);
}

TEST_F(PlatformSeamsTest, ADeactivationWithALifeMissingRecordsTheThreeRemindersAndActivationCancelsThem) {
    Config::iam->setLife(Config::iam->max_life - 1);
    CorvaCoreMobile::instance().initAFKLocalPushes();
    const auto recorded = schedule();
    // Fatal on a mismatch, because the third entry is indexed below.
    ASSERT_EQ(recorded.size(), 3u) << recorded.dump();
    std::vector<int> ids;
    for (const auto& n : recorded) ids.push_back(n["id"].get<int>());
    EXPECT_EQ(ids, (std::vector<int>{100, 110, 130}));
    EXPECT_EQ(recorded[2]["text"], LangData::get("max_life_recovered"));
    CorvaCoreMobile::instance().cancelAFKLocalPushes();
    EXPECT_TRUE(schedule().empty());
}

TEST_F(PlatformSeamsTest, TheMapCentresOnThePlayersLastLocationOrOnTheCurrentOneAfterALoginInALevel) {
    Config::iam->setLoc(5);
    Config::iam->setLastLocaton(3);
    const auto& locations = AssetLoader::playerLocations();
    // An empty hook would throw when called, so both are checked first. They read the player at
    // the time of the call, which is why this reference also sees the change to 0 below.
    ASSERT_TRUE(locations.loc && locations.lastLocaton);
    EXPECT_EQ(locations.loc(), 5);
    EXPECT_EQ(locations.lastLocaton(), 3);
    Config::iam->setLastLocaton(0);
    EXPECT_EQ(locations.lastLocaton(), 5) << "none played yet reads as the current location";
}

TEST_F(PlatformSeamsTest, TheConnectingOverlaysSpinnerIsTheLevelLoadingOne) {
    auto spinner = std::dynamic_pointer_cast<LoaderClip>(PreLoaderConnect::hooks().makeSpinner());
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isLevelLoading());
}

TEST_F(PlatformSeamsTest, TheMobServersProgressChoiceOpensTheChoiceDialog) {
    bool chosen = false;
    ConnectMobServer::hooks().openChoiceDialog(nlohmann::json{{"loc_data", "x"}}, [&] { chosen = true; });
    frame(2);
    EXPECT_TRUE(DisplayManager::dialogIsShowed(DisplayManager::MENU_CHOICE_SYNCH));
    std::shared_ptr<MenuChoiceSynch> dialog;
    for (const auto& c : stage->children())
        if (auto d = std::dynamic_pointer_cast<MenuChoiceSynch>(c)) dialog = d;
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->dataServer(), (nlohmann::json{{"loc_data", "x"}}));
    // Replaced once the dialog is open, so that the confirmation runs as on a device without a
    // network.
    ConnectMobServer::hooks().isInternet = [] { return false; };
    dialog->onTouchHeader(MenuChoiceSynch::BTN_DEVICE);
    dialog->onTouchHeader(MenuChoiceSynch::BTN_CONFIRM);
    frame(30);
    EXPECT_TRUE(chosen);
}

class LoaderClipTest : public DialogsFixture {};

TEST_F(LoaderClipTest, ALevelLoadErrorClosesEverySpinnerAndOpensOneNoConnectionDialog) {
    auto first = LoaderClip::make(true);
    auto second = LoaderClip::make(true);
    auto plain = LoaderClip::make(false);
    for (auto& clip : {first, second, plain}) stage->addChild(clip);
    // Set beforehand, so that finding it false after the error shows that the error cleared it.
    Map::IS_BLOCKED = true;
    frame(2);
    // The rotation is in radians: two frames of DEGREES_PER_FRAME each, converted from degrees.
    EXPECT_NEAR(first->rotation(), 2 * LoaderClip::DEGREES_PER_FRAME * M_PI / 180, 1e-9);
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(EngineEvents::LEVEL_LOAD_ERROR);
    EXPECT_FALSE(first->parent());
    EXPECT_FALSE(second->parent());
    EXPECT_TRUE(plain->parent()) << "only the level-loading kind hears the error";
    EXPECT_FALSE(Map::IS_BLOCKED);
    frame(2);
    EXPECT_TRUE(DisplayManager::dialogIsShowed(DisplayManager::SHOW_NO_CONNECTION));
    // Two spinners heard the error and dialogIsShowed cannot tell one dialog from two, so the
    // entries with that key are counted; each comparison adds 0 or 1.
    int shown = 0;
    for (const auto& e : DisplayManager::addedDIalogs()) shown += e.key == DisplayManager::SHOW_NO_CONNECTION;
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace nestora::test
