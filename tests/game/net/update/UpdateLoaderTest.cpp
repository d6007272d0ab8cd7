/*
 * Runs single loaders against a FakeHttpClient and checks what their completion handler is told.
 * Replies are registered by address or queued by hand, and reach the loader in step, where the
 * fixture's pump polls the client. One handler serves success and failure alike, told apart by
 * success and errorMessage. The progress sum totalFile is static and so shared between loaders,
 * which is why a stopped loader has to give back exactly its own share.
 */
#include "game/net/update/UpdateLoader.h"

#include <gtest/gtest.h>

#include "tests/game/net/update/UpdateFixture.h"
#include "vexel/net/FakeHttpClient.h"

namespace nestora {
namespace {

class UpdateLoaderTest : public test::UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        http = std::make_shared<vexel::FakeHttpClient>();
        vexel::setHttpClient(http);
    }
    std::shared_ptr<vexel::FakeHttpClient> http;
};

// The first time is exactly 1,000,000 steps of 7200 ms and must give 0, so the step count wraps.
// 7199 ms later it is still the same step; one millisecond more begins step 1,000,001, which gives
// 1.
TEST_F(UpdateLoaderTest, AntiCacheNumberChangesEverySevenPointTwoSeconds) {
    clock->setEpochMs(7'200'000'000);
    EXPECT_EQ(UpdateLoader::rev(), 0);
    clock->setEpochMs(7'200'007'199);
    EXPECT_EQ(UpdateLoader::rev(), 0);
    clock->setEpochMs(7'200'007'200);
    EXPECT_EQ(UpdateLoader::rev(), 1);
}

TEST_F(UpdateLoaderTest, AThrowingHandlerIsCalledAgainWithTheFailure) {
    http->respondText("http://u.test/update.php", R"({"contentVersion": 3})");
    std::vector<std::pair<bool, std::string>> calls;
    auto loader =
        std::make_shared<UpdateLoader>(UpdateLoader::JSON, "http://u.test/update.php", [&](UpdateLoader& l) {
            calls.emplace_back(l.success, l.errorMessage);
            // Only the first call throws. It is recorded before the throw, so both calls are
            // counted: the first with success true, the second with success false and the
            // exception's text in its message.
            if (calls.size() == 1) throw std::runtime_error("bad handler");
        });
    loader->load();
    step();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].first);
    EXPECT_FALSE(calls[1].first);
    EXPECT_EQ(calls[1].second.rfind("Parse Response Error. id=0, msg=bad handler", 0), 0u) << calls[1].second;
    EXPECT_NE(log().find("UpdateLoader request http://u.test/update.php?rev="), std::string::npos);
    EXPECT_NE(log().find("onLoaderComplete time = "), std::string::npos);
}

TEST_F(UpdateLoaderTest, FailuresNameTheirKindAndTheAddress) {
    struct Case {
        vexel::HttpResponse reply;
        std::string message;
    };
    vexel::HttpResponse notJson;
    notJson.status = 200;
    notJson.body = "<html>";
    vexel::HttpResponse missing;
    missing.status = 404;
    vexel::HttpResponse refused;
    refused.error = vexel::HttpError::Connect;
    const Case cases[] = {{notJson, "Error=ParseError, Url=http://u.test/x"},
                          {missing, "Error=HttpStatus404, Url=http://u.test/x"},
                          {refused, "Error=Connect, Url=http://u.test/x"}};
    for (const auto& c : cases) {
        http->respond("http://u.test/x", c.reply);
        int called = 0;
        std::string message;
        auto loader =
            std::make_shared<UpdateLoader>(UpdateLoader::JSON, "http://u.test/x", [&](UpdateLoader& l) {
                ++called;
                message = l.errorMessage;
                EXPECT_FALSE(l.success);
            });
        loader->load();
        step();
        EXPECT_EQ(called, 1);
        EXPECT_EQ(message, c.message);
    }
    EXPECT_NE(log().find("[error parse data] {UrlLoader 127}"), std::string::npos);
}

TEST_F(UpdateLoaderTest, StoppingTakesItsShareOutOfTheSumOnceAndNeverCallsBack) {
    UpdateLoader::totalFile = 2;  // two packs already counted
    bool called = false;
    auto loader = std::make_shared<UpdateLoader>(UpdateLoader::BINARY, "http://u.test/p.zip",
                                                 [&](UpdateLoader&) { called = true; });
    loader->load();
    // Half of the pack arrives: FakeHttpClient reports size over the announced length.
    vexel::HttpResponse half;
    half.status = 200;
    half.body = std::string(50, 'x');
    half.headers = {{"Content-Length", "100"}};
    http->reply(http->held().at(0).id, half);
    // Set before step delivers the queued reply. 50 of 100 bytes are a share of 0.5, which would
    // leave the sum at 2.5 if stop did not take it out. The capture by reference keeps the loader
    // from owning itself through its callback.
    loader->onProgress = [&] { loader->stop(); };  // stopped from its own progress notice
    step();
    EXPECT_FALSE(called);
    EXPECT_DOUBLE_EQ(UpdateLoader::totalFile, 2.0);
    // Taking the share out twice would bring the sum down to 1.5.
    loader->stop();
    EXPECT_DOUBLE_EQ(UpdateLoader::totalFile, 2.0);
}

}  // namespace
}  // namespace nestora
