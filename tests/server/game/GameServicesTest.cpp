/*
 * Runs a whole ServerApp inside the test process and talks to it over loopback HTTP, checking
 * login, level results, plain pages and a refused start. Commands are sealed by WireCodec before
 * posting, and replies are decoded the same way. The first login is sealed with the device key;
 * the auth_key in its reply serves the signature and the commands that follow, so auth has to come
 * first. Server data goes to a temporary folder, while levels come from the source tree's content
 * folder.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "protocol/WireCodec.h"
#include "server/app/ServerApp.h"
#include "tests/server/support/LogLines.h"
#include "tests/support/TempDir.h"

namespace nestora::server {
namespace {

using nlohmann::json;

// Each test gets its own fixture, so data folder and log start fresh. A ServerApp is a local of
// the test body and is destroyed before these members.
class GameServicesTest : public ::testing::Test {
public:
    ServerOptions options(const std::string& config) {
        ServerOptions o;
        // Zero lets the system pick a free port; the tests read the real one from app.port() after
        // start().
        o.port = 0;
        o.dataDir = tmp / "data";
        o.contentDir = std::filesystem::path(NESTORA_SOURCE_DIR) / "content";
        o.configFile = tmp / "server.json";
        // The temporary stream closes at the end of this statement, so the config is on disk
        // before a server reads it. A second call replaces the config but keeps the same data
        // folder.
        std::ofstream(o.configFile) << config;
        return o;
    }
    LogFn collect() { return log.writer(); }
    nestora::test::TempDir tmp;
    test::LogLines log;
};

TEST_F(GameServicesTest, ProgramServesTheGameAndMobPagesAndIssuesALoginKey) {
    ServerApp app(options(R"({"update": {"other": "service"}, "unproven_networks": ["ok"]})"), collect());
    ASSERT_TRUE(app.start()) << app.error();
    httplib::Client client("127.0.0.1", app.port());
    json fields = {{"rid", 1}, {"device_key", "dk-123"}};
    // No auth_key exists yet, so the device key seals this command. The sealed data is kept
    // because the same bytes are posted again after the restart.
    auto sealed = WireCodec::sealCommand("auth", fields, {std::string("okm"), "55", 1}, "dk-123");
    auto res = client.Post("/nestora_mobile/index.php?XDEBUG_SESSION_START=netbeans-xdebug",
                           httplib::Params{{"data", sealed.data}});
    ASSERT_TRUE(res);
    json reply = json::parse(WireCodec::decodeReply(res->body));
    EXPECT_EQ(reply["user"]["user_id"], "55");
    // A missing auth_key becomes an empty string and fails the length check: 32 characters of 4
    // bits each make 128 bits.
    const std::string secret = reply.value("auth_key", "");
    EXPECT_EQ(secret.size(), 32u) << "a 128-bit key";
    // The signature is computed over ten fields, seven of them empty, although the URL carries
    // only token, soc and uid.
    json token = {{"token", "t"}, {"isint", ""}, {"tz", ""}, {"soc", "okm"}, {"uid", "55"},
                  {"name", ""},   {"sex", ""},   {"bd", ""}, {"l", ""},      {"pl", ""}};
    const std::string sig = WireCodec::calcRequestSig(token, secret);
    EXPECT_EQ(client.Get("/nestora_mob_server/tokenSave.php?token=t&soc=okm&uid=55&sig=" + sig)->body, "ok");
    // The store is on disk: a restarted server still knows the player.
    app.stop();
    // Same data folder, new config: only what the first server stored there can link the two runs.
    ServerApp again(options("{}"), collect());
    ASSERT_TRUE(again.start()) << again.error();
    httplib::Client client2("127.0.0.1", again.port());
    auto repeated = client2.Post("/nestora_mobile/index.php", httplib::Params{{"data", sealed.data}});
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->body, res->body) << "the resend after the restart gets the stored reply";
    // The log holds the lines of both servers; neither the device key nor the issued key may
    // appear in one.
    for (const auto& line : log.all()) {
        EXPECT_EQ(line.find("dk-123"), std::string::npos) << line;
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

// The level records of the content's locations (the debug test level is not served).
int locationLevelFiles() {
    int n = 0;
    const auto root = std::filesystem::path(NESTORA_SOURCE_DIR) / "content" / "data" / "levels";
    // Only the direct parent folder counts: location_1/location-1-level-1.json is included, a
    // .json lying directly in levels is not.
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.path().extension() == ".json" &&
            e.path().parent_path().filename().string().starts_with("location_"))
            ++n;
    return n;
}

// The star points (three stars first) of a shipped level of location 1.
std::vector<int> shippedStarPoints(int level) {
    const auto file = std::filesystem::path(NESTORA_SOURCE_DIR) / "content" / "data" / "levels" /
                      "location_1" / ("location-1-level-" + std::to_string(level) + ".json");
    std::ifstream in(file);
    // A missing file or absent starPoints throws, which fails the calling test.
    return json::parse(in).at("starPoints").get<std::vector<int>>();
}

// The program reads the star points of every level it serves and books a win with the stars
// its score earns there, at the first login as at a level's end.
TEST_F(GameServicesTest, WinsAreBookedWithTheStarsTheirScoresEarnByTheServedLevels) {
    ServerApp app(options(R"({"min_level_seconds": 0, "unproven_networks": ["vk"]})"), collect());
    ASSERT_TRUE(app.start()) << app.error();
    ASSERT_GE(locationLevelFiles(), 15);
    EXPECT_TRUE(
        log.contains("game: star points of " + std::to_string(locationLevelFiles()) + " levels read from"))
        << log.all().size();
    httplib::Client client("127.0.0.1", app.port());
    std::int64_t rid = 0;
    std::string key = "dk-77";
    // Captures by reference: rid grows by one per command, and assigning key later changes the
    // sealing key for the following sends.
    auto send = [&](const std::string& act, json fields) {
        fields["rid"] = ++rid;
        fields["device_key"] = "dk-77";
        auto sealed = WireCodec::sealCommand(act, fields, {std::string("vkm"), "77", 1}, key);
        auto res = client.Post("/nestora_mobile/index.php", httplib::Params{{"data", sealed.data}});
        // A failed request gives a null value and an unparsable body a discarded one, instead of a
        // parse exception.
        return res ? json::parse(WireCodec::decodeReply(res->body), nullptr, false) : json();
    };
    // The levels are recalibrated from time to time: the scores come from their star points.
    const std::vector<int> one = shippedStarPoints(1), two = shippedStarPoints(2);
    ASSERT_EQ(one.size(), 3u);
    ASSERT_EQ(two.size(), 3u);
    ASSERT_GT(two[2], 100) << "a score of 100 must earn no star on level 2";
    // Midway between the three-star and two-star points: with 3000, 2000 and 1000 this would be
    // 2500, enough for two stars but not three.
    const int twoStarsOnOne = (one[0] + one[1]) / 2;
    // All three entries claim three stars. Level 1 is cut to two, level 2 earns none, and level 3
    // is dropped despite its 9000 because the list ends at level 2.
    const json claimed = json::array({{{"loc", 1}, {"level", 1}, {"score", twoStarsOnOne}, {"star", 3}},
                                      {{"loc", 1}, {"level", 2}, {"score", 100}, {"star", 3}},
                                      {{"loc", 1}, {"level", 3}, {"score", 9000}, {"star", 3}}});
    // loc_prog travels as a string that itself holds JSON text, hence the dump().
    json login =
        send("auth", {{"loc_prog", json({{"l", claimed}}).dump()}, {"is_migration", 1}, {"udid", "d77"}});
    // From here on send() seals with the issued key instead of the device key.
    key = login.value("auth_key", "");
    ASSERT_EQ(login["levels"].size(), 1u) << "level 2's score earns no star: the list stops there\n"
                                          << login.dump();
    EXPECT_EQ(login["levels"][0]["star"], 2) << twoStarsOnOne << " points earn two stars on level 1";
    EXPECT_TRUE(log.contains("level 1-2 (its score earns no star)"));

    struct End {
        const char* what;
        int score;
        int star;
        const char* error;  // nullptr: booked with `booked` stars
        int booked;
    };
    // The order matters, since the cases share one player. With points 3000, 2000 and 1000, a
    // score of 999 is refused, 2000 books two stars, and 1000 then leaves those two in place.
    const End ends[] = {
        {"a score below the one-star points", two[2] - 1, 1, "score_below_stars", 0},
        {"three stars claimed for two", two[1], 3, nullptr, 2},
        {"the one-star points", two[2], 1, nullptr, 2},  // the better stars of the level stay
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.what);
        send("new_game", json::object());
        json reply = send("end_game",
                          {{"loc", 1}, {"level", 2}, {"score", e.score}, {"star", e.star}, {"success", 1}});
        // A refusal still returns the level list, and level 2 must not have joined it.
        if (e.error) {
            EXPECT_EQ(reply["error"], e.error);
            EXPECT_EQ(reply["levels"].size(), 1u);
            continue;
        }
        EXPECT_FALSE(reply.contains("error")) << reply.dump();
        ASSERT_EQ(reply["levels"].size(), 2u) << reply.dump();
        // Index 1 is level 2, behind the level 1 booked at login.
        EXPECT_EQ(reply["levels"][1]["star"], e.booked);
    }
    EXPECT_TRUE(log.contains("end_game of level 1-2 by vk:77 refused: the score " +
                             std::to_string(two[2] - 1) + " earns no star"));
    EXPECT_TRUE(log.contains("end_game of level 1-2 by vk:77: stars cut from 3 to 2"));
}

TEST_F(GameServicesTest, PlainPagesOfTheGameServer) {
    ServerApp app(options("{}"), collect());
    ASSERT_TRUE(app.start()) << app.error();
    // The picture is written after start(), so the server has to find it when the request arrives.
    std::filesystem::create_directories(tmp / "data" / "posts");
    std::ofstream(tmp / "data" / "posts" / "COMPLETE_1.jpg", std::ios::binary) << "JPEGDATA";
    // Sits one folder above posts, as the target of the climbing paths below.
    std::ofstream(tmp / "data" / "secret.txt") << "no";
    httplib::Client client("127.0.0.1", app.port());

    // httplib does not follow redirects by default, so the 302 itself can be checked. A code alone
    // redirects to a location containing "error", the full set of tokens gives a page, and no
    // parameters give 400.
    auto code = client.Get("/nestora_mobile/okAuth.php?code=abc");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->status, 302);
    EXPECT_NE(code->get_header_value("Location").find("error"), std::string::npos);
    EXPECT_EQ(
        client.Get("/nestora_mobile/okAuth.php?access_token=t&refresh_token=r&uid=1&auth_key=k")->status,
        200);
    EXPECT_EQ(client.Get("/nestora_mobile/okAuth.php")->status, 400);
    auto share = client.Get("/nestora_mobile/okMobile.html");
    EXPECT_EQ(share->status, 200);
    EXPECT_NE(share->body.find("<html"), std::string::npos);

    auto picture = client.Get("/nestora_mobile/assets/posts/COMPLETE_1.jpg");
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->body, "JPEGDATA");
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/jpeg");
    // The bare folder, an encoded and a plain climb out of it, and a missing picture all get the
    // same answer.
    for (const char* path :
         {"/nestora_mobile/assets/posts/", "/nestora_mobile/assets/posts/..%2Fsecret.txt",
          "/nestora_mobile/assets/posts/../secret.txt", "/nestora_mobile/assets/posts/NONE.jpg"})
        EXPECT_EQ(client.Get(path)->status, 404) << path;
}

TEST_F(GameServicesTest, UnreadableConfigStopsTheStart) {
    ServerApp app(options("{not json"), collect());
    EXPECT_FALSE(app.start());
    EXPECT_NE(app.error().find("not a JSON object"), std::string::npos);
}

}  // namespace
}  // namespace nestora::server
