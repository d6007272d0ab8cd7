/*
 * Checks sending the log as a bug report. sendLog shows the connection loader and posts the buffer
 * through a fake HTTP client, which holds back the scripted reply until poll is called. A good
 * reply puts the link to the report on the clipboard and opens a mail holding it; a bad one only
 * adds a line to the log. The fakes belong to the fixture, so tests read the request, the
 * clipboard and the mails from its members.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/net/IpManager.h"
#include "game/net/PreLoaderConnect.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/Email.h"
#include "game/utils/Log.h"
#include "vexel/net/FakeHttpClient.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/SystemServices.h"

namespace nestora {
namespace {

class LogUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        // 2026-03-04 05:06:07 UTC
        vexel::setClock(std::make_shared<vexel::VirtualClock>(1772600767000LL));
        vexel::setHttpClient(http);
        vexel::SystemServices::setInstance(system);
        // init empties the buffer, so it has to run before the line below is added.
        Log::getInstanse().init();
        Log::add("a line of the game");
        // Takes the place of opening a link, so the mail ends up in a list.
        Email::sources().openUrl = [this](const std::string& link) { mails.push_back(link); };
        // The loader is reached through static calls; starting without one makes isShown speak for
        // this test alone.
        PreLoaderConnect::destroy();
        kUpload = IpManager::getBugReportPHP();
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        PreLoaderConnect::destroy();
        vexel::SystemServices::setInstance(nullptr);
    }
    bool logged(const std::string& text) const {
        return Log::getInstanse().getLog().find(text) != std::string::npos;
    }

    std::shared_ptr<vexel::FakeHttpClient> http = std::make_shared<vexel::FakeHttpClient>();
    std::shared_ptr<vexel::RecordingSystemServices> system =
        std::make_shared<vexel::RecordingSystemServices>();
    std::vector<std::string> mails;
    std::string kUpload;
};

TEST_F(LogUploadTest, TheReportIsAMultipartPostOfTheWholeBuffer) {
    KroSocApi::network_user_id = "12345";
    // Taken before the call, because the report holds the buffer as it stood when sending began.
    const std::string buffer = Log::getInstanse().getLog();
    Log::getInstanse().sendLog();
    EXPECT_TRUE(PreLoaderConnect::isShown());
    ASSERT_EQ(http->sent().size(), 1u);
    const vexel::HttpRequest& r = http->sent()[0].request;
    EXPECT_EQ(r.method, vexel::HttpRequest::Method::Post);
    EXPECT_EQ(r.url, kUpload);
    EXPECT_TRUE(r.multipart);
    ASSERT_EQ(r.fields.size(), 1u);
    // The name is the UTC date, the user id and the time from the frozen clock, under logs/.
    EXPECT_EQ(r.fields[0], (vexel::HttpField{"file_log_name", "logs/2026-03-04/12345(05-06-07).txt"}));
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_EQ(r.files[0].fieldName, "file_log");
    EXPECT_EQ(r.files[0].fileName, "file_log");
    EXPECT_EQ(r.files[0].contentType, "application/octet-stream");
    EXPECT_EQ(r.files[0].data, buffer);
    // 30 is the length of the path compared here.
    EXPECT_EQ(r.url.substr(r.url.size() - 30), "/bugreports/backend/upload.php");
    // The link has the same date and file name as the field above, with logDir() in place of
    // logs/.
    EXPECT_EQ(Log::getInstanse().logURL(), IpManager::logDir() + "2026-03-04/12345(05-06-07).txt");
}

TEST_F(LogUploadTest, ASuccessfulReplyFillsTheClipboardAndOpensTheMail) {
    http->respondText(kUpload, "whatever", 200);
    Log::getInstanse().sendLog();
    // Delivers the reply; until then the loader stays up.
    http->poll();
    const std::string url = Log::getInstanse().logURL();
    EXPECT_FALSE(PreLoaderConnect::isShown());
    EXPECT_EQ(system->clipboard, url);
    ASSERT_EQ(mails.size(), 1u);
    // The link stands on its own line in the mail and is encoded together with that line break.
    EXPECT_NE(mails[0].find(Email::encode("\n" + url)), std::string::npos);
    EXPECT_FALSE(Log::getInstanse().uploading());
}

TEST_F(LogUploadTest, AFailedStatusOrATransportErrorIsOnlyLogged) {
    struct Case {
        bool transport;
        int status;
        std::string line;
    };
    // The status lines are compared to their end. The transport line is only a beginning, so the
    // details after Connect are left open.
    const Case cases[] = {
        {false, 500, "IO Error of sending log: 500 \n"},
        {false, 404, "IO Error of sending log: 404 \n"},
        {true, 0, "IO Error of sending log: Connect "},
    };
    for (const auto& c : cases) {
        // Drops the reply scripted by the previous case, so the one set below is the one used.
        http->forget(kUpload);
        if (c.transport) {
            http->respondError(kUpload, vexel::HttpError::Connect, "no route");
        } else {
            http->respondText(kUpload, "oops", c.status);
        }
        // Each pass also shows that the failure before it ended its upload, since a request made
        // during an upload is ignored.
        Log::getInstanse().sendLog();
        http->poll();
        EXPECT_TRUE(logged(c.line)) << c.line;
        EXPECT_FALSE(PreLoaderConnect::isShown());
        EXPECT_EQ(system->clipboard, "");
        EXPECT_TRUE(mails.empty());
    }
}

TEST_F(LogUploadTest, ASecondRequestDuringAnUploadIsIgnored) {
    Log::getInstanse().sendLog();
    Log::getInstanse().sendLog();
    // Without a poll the first upload is still open, so the second call sends nothing and leaves a
    // line in the log.
    EXPECT_EQ(http->sent().size(), 1u);
    EXPECT_TRUE(logged("a log upload is under way already"));
}

}  // namespace
}  // namespace nestora
