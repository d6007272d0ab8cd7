// Mail between two friends through nestora-server and the loopback VK provider, both players
// real clients logged in through the provider's page: 1002 loses a level; 1001 sends it a life
// from the invite block's heart; 1002 comes back to the notification centre, which opens by
// itself, takes the life with accept-all and sends 1001 a life from the friends' ribbon; 1001
// comes back, finds its life to 1002 answered and takes 1002's. Through Odnoklassniki a player
// asks a friend for help, and the friend's answer comes back as one life.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/Bounds.h"
#include "tests/e2e/FakeSocial.h"
#include "tests/e2e/LocalServer.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::FakeSocial;
using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::TempDir;
using nlohmann::json;

// Runs several clients one after another as different players, with one server and one social
// provider kept alive for the whole test, so that mail sent in one run is waiting in the next. The
// order of the runs is therefore part of each test: a friend logs in first, then one player sends
// or asks, the other answers, and the first comes back to see the result. Checks read the server's
// replies, the shown texts, the measured boxes and the life count from a run's log and progress.
class MailE2E : public ::testing::Test {
protected:
    // The settings are built while the fixture is still being constructed and read from social,
    // which works because social is declared, and so built, before server.
    MailE2E() : social(dir), server(dir, serverSettings().dump()) {}

    json serverSettings() const {
        json settings = social.serverSettings();
        // The levels below are booked the moment they start.
        settings["min_level_seconds"] = 0;
        return settings;
    }
    ProgressRun runAs(const std::string& user, const std::string& scriptName,
                      const std::string& network = "vk") {
        return nestora::test::runKeptScriptAs(social, dir, server, user, scriptName, {}, network);
    }
    static std::string tail(const ProgressRun& r) {
        // Only the last 8000 bytes of the log go into a failure message: a log of 10000 is cut
        // from 2000. The size is compared first because the subtraction is unsigned and would wrap
        // on a shorter log.
        return r.run.output + "\n" + r.log.substr(r.log.size() > 8000 ? r.log.size() - 8000 : 0);
    }
    /// The life of that box sent to or from `other`, or null.
    static json lifeWith(const json& box, const char* field, const std::string& other) {
        // A box that is not an array is treated as empty, so a reply without mail gives null and
        // not an exception. The conditional yields a temporary copy, which the loop keeps alive to
        // its end, and the match is returned by value. For mail_out the field is to_user_id, for
        // mail_in it is user_id.
        for (const auto& m : box.is_array() ? box : json::array())
            if (m.value(field, "") == other && m.value("value", "") == "life") return m;
        return nullptr;
    }

    TempDir dir;
    FakeSocial social;
    LocalServer server;
};

TEST_F(MailE2E, ALifeFromTheInviteBlockIsTakenInTheCentreAndTheSenderSeesItAnswered) {
    ASSERT_GT(social.vkPort(), 0);
    ASSERT_GT(server.port(), 0) << server.log();

    const ProgressRun lost = runAs("1002", "first-login-lost-level.txt");
    ASSERT_EQ(lost.run.status, 0) << tail(lost) << "\n--- server ---\n" << server.log();
    // The baseline for the life 1002 accepts later. A progress without the count reads as -1 and
    // stops the test at the next check.
    const int livesBefore = lost.progress().value("lf", -1);
    ASSERT_GE(livesBefore, 0) << lost.log;

    const ProgressRun sender = runAs("1001", "mail-heart-from-invite-block.txt");
    ASSERT_EQ(sender.run.status, 0) << tail(sender) << "\n--- server ---\n" << server.log();
    const json listed = sender.lastRecordAfter("[texts] ");
    EXPECT_NE(listed.dump().find("Пётр"), std::string::npos) << listed.dump();
    const auto bounds = nestora::test::boundsIn(sender.log);
    // Both names are checked before the boxes are used, since at() throws on a name that was not
    // measured.
    ASSERT_TRUE(bounds.count("BTN_BLUE") && bounds.count("TEXT_SELECT_ALL")) << tail(sender);
    EXPECT_TRUE(nestora::test::inside(bounds.at("TEXT_SELECT_ALL"), bounds.at("BTN_BLUE")))
        << "the select-all label stays on its button: " << bounds.at("TEXT_SELECT_ALL") << " in "
        << bounds.at("BTN_BLUE");
    // The last reply of this kind is the one judged, so a further request added to the end of the
    // script would change what is checked here.
    const json sent = sender.lastRecordAfter("[Response act= request (");
    ASSERT_TRUE(sent.is_object()) << tail(sender);
    EXPECT_FALSE(sent.contains("error")) << sent.dump();
    EXPECT_TRUE(lifeWith(sent.value("mail_out", json::array()), "to_user_id", "1002").is_object())
        << "the heart's life went to 1002: " << sent.dump();

    const ProgressRun taker = runAs("1002", "mail-center-and-ribbon.txt");
    ASSERT_EQ(taker.run.status, 0) << tail(taker) << "\n--- server ---\n" << server.log();
    EXPECT_TRUE(taker.has("\"TEXT_NEEDS_HELP\":")) << "the centre showed the friend's message\n" << taker.log;
    const auto row = nestora::test::boundsIn(taker.log);
    ASSERT_TRUE(row.count("TEXT_NEEDS_HELP") && row.count("BTN_BLUE") &&
                row.count("FRIEND_NOTIFICATION3_BODY"))
        << tail(taker);
    EXPECT_FALSE(nestora::test::overlap(row.at("TEXT_NEEDS_HELP"), row.at("BTN_BLUE")))
        << "the message runs under the accept button: " << row.at("TEXT_NEEDS_HELP") << " and "
        << row.at("BTN_BLUE");
    EXPECT_TRUE(nestora::test::inside(row.at("TEXT_NEEDS_HELP"), row.at("FRIEND_NOTIFICATION3_BODY")))
        << row.at("TEXT_NEEDS_HELP") << " in " << row.at("FRIEND_NOTIFICATION3_BODY");
    // Exactly one more than before: the accepted life counts once, and the life 1002 sends from
    // the ribbon in this same run must not be taken from its own.
    EXPECT_EQ(taker.progress().value("lf", -1), livesBefore + 1) << taker.log;
    // Relative paths, so the pictures are looked for in the working folder of the test and not in
    // its temporary folder.
    EXPECT_TRUE(std::filesystem::exists("mail-center.png"));
    EXPECT_TRUE(std::filesystem::exists("friends-ribbon.png"));

    const ProgressRun back = runAs("1001", "mail-answered.txt");
    ASSERT_EQ(back.run.status, 0) << tail(back) << "\n--- server ---\n" << server.log();
    // The mailboxes come with the login reply, so this shows what the server kept between the
    // runs: the life 1001 sent, now with status 1, and the one 1002 sent back.
    const json login = back.lastRecordAfter("[Response act= auth (");
    const json answered = lifeWith(login.value("mail_out", json::array()), "to_user_id", "1002");
    ASSERT_TRUE(answered.is_object()) << login.dump();
    EXPECT_EQ(answered.value("status", 0), 1) << "taken by 1002";
    EXPECT_TRUE(lifeWith(login.value("mail_in", json::array()), "user_id", "1002").is_object())
        << "the ribbon's life from 1002: " << login.dump();
    EXPECT_TRUE(back.has("\"TEXT_NEEDS_HELP\":")) << back.log;
}

TEST_F(MailE2E, AFriendsAnswerToARequestForHelpComesBackAsOneLifeTheAskerTakes) {
    ASSERT_GT(server.port(), 0) << server.log();
    // The friend's own first run comes before the asker's, so the server already knows 2002 when
    // 2001 asks for help.
    const ProgressRun friendFirst = runAs("2002", "first-login-lost-level.txt", "ok");
    ASSERT_EQ(friendFirst.run.status, 0) << tail(friendFirst) << "\n--- server ---\n" << server.log();

    const ProgressRun asker = runAs("2001", "mail-ask-for-help.txt", "ok");
    ASSERT_EQ(asker.run.status, 0) << tail(asker) << "\n--- server ---\n" << server.log();
    const json asked = asker.lastRecordAfter("[Response act= request (");
    ASSERT_TRUE(asked.is_object()) << tail(asker);
    EXPECT_FALSE(asked.contains("error")) << asked.dump();
    // Read after the asker's run, so it is the count that the friend's answer must raise by one;
    // asking must leave it readable and not negative.
    const int livesAfterLoss = asker.progress().value("lf", -1);
    ASSERT_GE(livesAfterLoss, 0) << asker.log;

    const ProgressRun helper = runAs("2002", "mail-help-given.txt", "ok");
    ASSERT_EQ(helper.run.status, 0) << tail(helper) << "\n--- server ---\n" << server.log();
    const json request = helper.lastRecordAfter("[texts] ");
    EXPECT_NE(request.value("TEXT_NEEDS_HELP", "").find("просит жизнь"), std::string::npos) << request.dump();
    // A brace still in the shown text would be a placeholder that was not filled in.
    EXPECT_EQ(request.value("TEXT_NEEDS_HELP", "").find('{'), std::string::npos) << request.dump();

    const ProgressRun back = runAs("2001", "mail-help-answered.txt", "ok");
    ASSERT_EQ(back.run.status, 0) << tail(back) << "\n--- server ---\n" << server.log();
    const json rows = back.lastRecordAfter("[texts] ");
    ASSERT_TRUE(rows.is_object()) << tail(back);
    EXPECT_EQ(rows.value("TEXT_NEEDS_HELP", ""), "Друг подарил жизнь") << rows.dump();
    // A repeated name is logged with a number added, so a second message row would appear under
    // this key.
    EXPECT_FALSE(rows.contains("TEXT_NEEDS_HELP#2")) << "one row for the one answer: " << rows.dump();
    for (const auto& [part, text] : rows.items())
        EXPECT_EQ(text.get<std::string>().find('{'), std::string::npos) << part << ": " << text;
    // Together with the single row above, this shows that one answer gives one life: from 4, say,
    // the count must reach 5, not 4 or 6.
    EXPECT_EQ(back.progress().value("lf", -1), livesAfterLoss + 1) << back.log;
    EXPECT_TRUE(std::filesystem::exists("mail-help-asked.png"));
    EXPECT_TRUE(std::filesystem::exists("mail-help-answered.png"));
}

}  // namespace
