// The browser editions' fetch of a newly opened location, against a local page on loopback.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "game/AssetLib.h"
#include "game/gui/map/LoadNewOpenLocation.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/LoaderClip.h"
#include "tests/game/AssetTestTree.h"
#include "tests/vexel/net/LoopbackServer.h"
#include "vexel/display/Stage.h"
#include "vexel/net/CurlHttpClient.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"

namespace nestora::test {
namespace {

class LoadNewOpenLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler runs on the server's thread while the test pumps frames on its own, hence
        // the mutex around `query` and the atomic `status`.
        server.server().Get(
            "/get_game_assets.php", [this](const httplib::Request& req, httplib::Response& res) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    query = "gg=" + req.get_param_value("gg") + " loc=" + req.get_param_value("loc") +
                            " newloc=" + req.get_param_value("newloc");
                }
                // A failed status goes out without a body: the handler returns before `reply` is
                // set as content.
                if (status != 200) {
                    res.status = status;
                    return;
                }
                res.set_content(reply, "text/plain");
            });
        ASSERT_TRUE(server.start());
        http = std::make_shared<vexel::CurlHttpClient>();
        vexel::setHttpClient(http);
        // Polling from the frame loop delivers the replies on the test's own thread.
        pump = vexel::FrameLoop::instance().addPump([this] { http->poll(); });
        // A function and not a fixed string: the server's address is asked for when it is needed.
        LoadNewOpenLocation::address = [this] { return server.url("/get_game_assets.php"); };
        // The base ends in a slash, and the two files below lie under location_3, the folder that
        // a load of location 3 reads from.
        KroSocApi::flashvars["assets_base_url"] = tree.data().string() + "/cdn/";
        tree.writeText("../cdn/location_3/loc3_deco.json", "{\"deco\": 1}");
        tree.writeText("../cdn/location_3/loc3_road.json", "{\"road\": 2}");
        stage = std::make_shared<vexel::Stage>(768, 1024);
        Config::vexelStage = stage;
        Config::stageWidth = 768;
        Config::stageHeight = 1024;
    }
    // The pump goes first because its lambda dereferences `http`, which is dropped last. The stage
    // is emptied before the pointers to it are released.
    void TearDown() override {
        pump.reset();
        stage->removeChildren(0, -1, true);
        Config::vexelStage.reset();
        vexel::resetEverything();
        http.reset();
    }

    /// Loads location 3 and pumps until the reply was handled (the spinner gone) and a little more.
    int loadLocation3() {
        int calls = 0;
        LoadNewOpenLocation::load(3, [&calls] { ++calls; });
        // Checked right after load(), before any frame runs: the spinner must be up as soon as the
        // request starts.
        EXPECT_NE(LoadNewOpenLocation::spinner(), nullptr);
        EXPECT_TRUE(LoadNewOpenLocation::spinner() &&
                    LoadNewOpenLocation::spinner()->parent() == stage.get());
        // The page answers on its own thread: give it real time, up to 5 s.
        for (int i = 0; i < 500 && LoadNewOpenLocation::loading(); ++i) {
            // Waiting lets the transfer move on, then a single pump lets the frame loop handle
            // what has arrived.
            http->wait(10);
            AssetTestTree::pumpUntil([] { return !LoadNewOpenLocation::loading(); }, 1);
        }
        // The reply only names the files, and loading them takes further frames. Where no callback
        // is due, the full 200 steps run out, so a returned 0 does not merely mean that it was
        // early.
        AssetTestTree::pumpUntil([&calls] { return calls > 0; }, 200);
        return calls;
    }
    // Looks for the clip by type among the stage's direct children, so it also finds one that
    // LoadNewOpenLocation no longer points to.
    bool spinnerOnStage() const {
        for (const auto& c : stage->children())
            if (std::dynamic_pointer_cast<LoaderClip>(c)) return true;
        return false;
    }

    AssetTestTree tree;
    vexel::test::LoopbackServer server;
    std::shared_ptr<vexel::CurlHttpClient> http;
    vexel::Subscription pump;
    std::shared_ptr<vexel::Stage> stage;
    std::mutex mutex;
    std::string query;
    std::string reply;
    std::atomic<int> status{200};
};

TEST_F(LoadNewOpenLocationTest, TheListedFilesAreLoadedFromTheLocationsFolderThenTheCallbackRuns) {
    reply = "loc3_deco.json,loc3_road.json";
    EXPECT_EQ(loadLocation3(), 1);
    EXPECT_EQ(query, "gg=1 loc=3 newloc=1");
    // The asset is found under the file's name without its extension.
    EXPECT_NE(AssetLib::getAssetManager().getObject("loc3_deco"), nullptr);
    EXPECT_NE(AssetLib::getAssetManager().getObject("loc3_road"), nullptr);
    EXPECT_FALSE(spinnerOnStage());
}

TEST_F(LoadNewOpenLocationTest, AnEmptyListOrAFailedRequestLoadsNothingAndTheSpinnerGoes) {
    struct Case {
        const char* reply;
        int status;
    };
    // An empty body and a body of bare separators both give no names. In the 503 case the handler
    // sends no body, so its file name never reaches the loader.
    for (Case c : {Case{"", 200}, Case{",,", 200}, Case{"loc3_deco.json", 503}}) {
        SCOPED_TRACE(c.reply + std::string(" ") + std::to_string(c.status));
        reply = c.reply;
        status = c.status;
        // Zero calls: the callback belongs to a finished load and does not run when there was
        // nothing to load.
        EXPECT_EQ(loadLocation3(), 0);
        EXPECT_FALSE(spinnerOnStage());
        EXPECT_EQ(AssetLib::getAssetManager().getObject("loc3_deco"), nullptr);
    }
}

TEST_F(LoadNewOpenLocationTest, ANameThatLeavesTheFolderRefusesTheWholeList) {
    // A step upwards, a subfolder, a backslash and a ".." inside a plain name. The last two show
    // that the check goes beyond forward slashes.
    for (const char* bad : {"../../secret.json", "sub/loc3_road.json", "a\\b.json", "x..json"}) {
        SCOPED_TRACE(bad);
        // The good name comes first, so it would be loaded already if names were checked one at a
        // time while loading.
        reply = std::string("loc3_deco.json,") + bad;
        EXPECT_EQ(loadLocation3(), 0);
        EXPECT_EQ(AssetLib::getAssetManager().getObject("loc3_deco"), nullptr) << "nothing of it is loaded";
        EXPECT_NE(AssetTestTree::log().find("[LoadNewOpenLocation] file list refused"), std::string::npos);
    }
}

TEST_F(LoadNewOpenLocationTest, TheListIsBoundedInCountAndLength) {
    std::vector<std::string> names;
    std::string many;
    // The loop runs up to and including MAX_FILES, which makes one name more than is allowed.
    for (size_t i = 0; i <= LoadNewOpenLocation::MAX_FILES; ++i) many += "f" + std::to_string(i) + ".json,";
    EXPECT_FALSE(LoadNewOpenLocation::parseList(many, names));
    // A refused list leaves the output empty, without the names that came before the limit.
    EXPECT_TRUE(names.empty());
    // One character over the longest name allowed.
    EXPECT_FALSE(LoadNewOpenLocation::parseList(std::string(LoadNewOpenLocation::MAX_NAME + 1, 'a'), names));
    // Empty entries are skipped and not refused: the four pieces "a.json", "", "b.png" and ""
    // leave two names.
    EXPECT_TRUE(LoadNewOpenLocation::parseList("a.json,,b.png,", names));
    EXPECT_EQ(names, (std::vector<std::string>{"a.json", "b.png"}));
}

}  // namespace
}  // namespace nestora::test
