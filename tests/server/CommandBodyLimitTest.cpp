/*
 * Posts bodies around and above the command size limit to a running game server and checks which
 * are refused with 413 and which are read. Both fixtures start the server in SetUp once the base
 * fixture is ready; one keeps the configured limit, the other lowers it first. A 400 is the useful
 * counterpart to 413: the body was read and held no command. Raw connections serve the cases where
 * the client stops mid-body or needs exact framing, and the ordinary client serves the rest.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/server/support/GameServerFixture.h"
#include "tests/server/support/RawConnection.h"

namespace nestora::server::test {
namespace {

using namespace std::chrono_literals;

const std::string kGamePath = "/nestora_mobile/index.php";
const std::string kMobPath = "/nestora_mob_server/index.php";
const std::string kFormType = "Content-Type: application/x-www-form-urlencoded\r\n";

class CommandBodyLimitTest : public GameServerFixture {
public:
    void SetUp() override {
        GameServerFixture::SetUp();
        start();
    }
};

// The client sends only the start of its body: the refusal comes without the rest, so the
// server never held the whole body.
TEST_F(CommandBodyLimitTest, ACommandBodyAboveTheLimitIsRefusedBeforeItIsReadWhole) {
    const size_t twoMiB = 2u << 20;
    char chunk[32];
    // A chunk's size line is hexadecimal: 2 MiB is 2097152 bytes, so this gives "200000" and a
    // line end.
    std::snprintf(chunk, sizeof chunk, "%zx\r\n", twoMiB);
    struct Case {
        const char* name;
        std::string path;
        std::string framing;
        std::string bodyStart;
    };
    const Case cases[] = {
        {"game, announced length", kGamePath, "Content-Length: " + std::to_string(twoMiB) + "\r\n", ""},
        {"mob, announced length", kMobPath, "Content-Length: " + std::to_string(twoMiB) + "\r\n", ""},
        {"game, one chunk", kGamePath, "Transfer-Encoding: chunked\r\n", chunk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(front->port());
        ASSERT_TRUE(connection.connected());
        // Only 65541 of the 2097152 promised bytes go out, so a server that waited for the whole
        // body would never answer. The send's result is not asserted, because the refusal may
        // close the connection while bytes are still leaving.
        connection.send("POST " + c.path + " HTTP/1.1\r\nHost: t\r\n" + kFormType + c.framing + "\r\n" +
                        c.bodyStart + "data=" + std::string(64 * 1024, 'A'));
        EXPECT_NE(connection.readUntil("\r\n\r\n").find("HTTP/1.1 413 "), std::string::npos)
            << connection.received();
        EXPECT_TRUE(connection.closedWithin(5000ms));
        EXPECT_TRUE(logged("POST " + c.path + " 413"));
    }
    // The server goes on answering.
    EXPECT_EQ(postData(kGamePath, "").status, 400);
}

TEST_F(CommandBodyLimitTest, ABodyOfTheLimitReachesTheCommandAndOneByteMoreDoesNot) {
    const size_t limit = static_cast<size_t>(settings.maxCommandBytes);
    struct Case {
        size_t bodyBytes;
        int status;  ///< 400: the game read it and found no command in it
    };
    for (const Case c : {Case{limit, 400}, Case{limit + 1, 413}}) {
        SCOPED_TRACE(c.bodyBytes);
        RawConnection connection(front->port());
        // The body must match its Content-Length exactly, or the server would wait for bytes that
        // never come: 5 for the field name and "=", the rest for the value.
        const size_t data = c.bodyBytes - 5;  // "data=" and the field
        connection.send("POST " + kGamePath + " HTTP/1.1\r\nHost: t\r\n" + kFormType + "Content-Length: " +
                        std::to_string(c.bodyBytes) + "\r\n\r\ndata=" + std::string(data, '%'));
        EXPECT_NE(connection.readUntil("\r\n\r\n", 1, 10000ms).find("HTTP/1.1 " + std::to_string(c.status)),
                  std::string::npos)
            << connection.received().substr(0, 200);
    }
}

class SmallCommandLimitTest : public GameServerFixture {
public:
    void SetUp() override {
        GameServerFixture::SetUp();
        // Has to be set before start(), so that the server comes up with it. It lies between the
        // two commands the test posts, 5005 bytes and about 1000.
        settings.maxCommandBytes = 4096;
        start();
    }
};

// The operator's limit holds for commands; a log upload keeps its own, larger one.
TEST_F(SmallCommandLimitTest, CommandsTakeTheSettingAndBugReportsKeepTheirOwnLimit) {
    auto refused =
        client()->Post(kGamePath, "data=" + std::string(5000, 'A'), "application/x-www-form-urlencoded");
    // No response also counts as refused: the server may close while the client is still writing,
    // and the client then reports an error instead of the 413.
    EXPECT_TRUE(!refused || refused->status == 413);
    EXPECT_EQ(postData(kGamePath, std::string(1000, 'A')).status, 400) << "read, and not a command";

    // The 1 MiB log is 256 times the command limit set above, so a 200 shows that the setting does
    // not reach this route.
    httplib::MultipartFormDataItems items = {
        {"file_log_name", "logs/2026-01-01/null(10-20-30).txt", "", ""},
        {"file_log", std::string(1 << 20, 'x'), "file_log", "application/octet-stream"}};
    auto uploaded = client()->Post("/nestora_mob_server/bugreports/backend/upload.php", items);
    ASSERT_TRUE(uploaded);
    EXPECT_EQ(uploaded->status, 200) << uploaded->body;
}

}  // namespace
}  // namespace nestora::server::test
