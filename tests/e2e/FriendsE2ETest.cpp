// Players who are friends in the loopback provider, on one local nestora-server: 1002 wins
// level 6, then 1001 wins it with a higher score and the beaten-record notice names 1002; three
// friends who take 1001's ask for the next location open it for 1001; a player who closes the
// window while the share page of a won level is open.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/Bounds.h"
#include "tests/e2e/FakeSocial.h"
#include "tests/e2e/LocalServer.h"
#include "tests/e2e/PhoneCommand.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::boundsIn;
using nestora::test::Box;
using nestora::test::FakeSocial;
using nestora::test::inside;
using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::TempDir;
using nlohmann::json;

// Drives the client as players of one loopback social provider against one local server, and
// judges each run by its exit status, its log and its screenshots. Every test gets a new fixture,
// so players share state within a test and not between tests. Some tests first prepare the server
// through phone commands: a login yields a session key, and that key signs the player's later
// commands. The client then runs a named script as one of those players, and the records and
// bounds in its log are compared with what the earlier steps should have caused.
class FriendsE2E : public ::testing::Test {
protected:
    // The settings are built from the social provider while the server member is being
    // initialised, so the provider must already be constructed. The order of the member
    // declarations guarantees this, not the order written here.
    FriendsE2E() : social(dir), server(dir, serverSettings().dump()) {}

    json serverSettings() const {
        json settings = social.serverSettings();
        settings["min_level_seconds"] = 0;
        // Players are listed with their network prefix, unlike the bare ids that runAs and
        // phoneLogin take. 1003 and 1004 are not on the list.
        settings["moderators"] = {"vk:1001", "vk:1002"};
        return settings;
    }
    ProgressRun runAs(const std::string& user, const std::string& scriptName,
                      const std::string& options = {}) {
        return nestora::test::runKeptScriptAs(social, dir, server, user, scriptName, options);
    }

    /// A command of VK user `user` from its phone, signed with `key`; the decoded reply.
    json phoneCommand(const std::string& user, const std::string& act, json fields, const std::string& key) {
        // The counter goes up before use, so the first command carries 1. All users of a test
        // share it, so no two commands sent through here repeat a number.
        fields["rid"] = ++rid;
        return nestora::test::postPhoneCommand(server.port(), act, std::move(fields), "vkm", user, key);
    }
    /// The login of `user` from its phone, proved by its network token; the session key, "" when refused.
    std::string phoneLogin(const std::string& user, const std::string& friends) {
        // No session key exists before the login, so this command is signed with the same string
        // it sends as the device key. Later commands use the key returned here.
        const json answer = phoneCommand(user, "auth",
                                         {{"device_key", "phone-" + user},
                                          {"udid", "udid-phone-" + user},
                                          {"soc_token", social.tokenOf(user)},
                                          {"friends_list", friends}},
                                         "phone-" + user);
        // Calling value() on a reply that is not an object would throw, so such a reply counts as
        // a refusal too.
        return answer.is_object() ? answer.value("auth_key", "") : "";
    }

    // The order of these members matters: the social provider and the server are built on the
    // folder, and destruction runs in reverse, so the server goes first and the folder last.
    TempDir dir;
    FakeSocial social;
    LocalServer server;
    int rid = 0;
};

TEST_F(FriendsE2E, BeatingAFriendsScoreOpensTheBetDialogNamingTheFriend) {
    ASSERT_GT(social.vkPort(), 0);
    ASSERT_GT(server.port(), 0) << server.log();
    // 1002 has to play first, because its result on the server is the record that 1001 beats in
    // the second run.
    const ProgressRun friendRun = runAs("1002", "friends-win-level-six.txt");
    ASSERT_EQ(friendRun.run.status, 0)
        << friendRun.run.output << "\n"
        << friendRun.log.substr(friendRun.log.size() > 6000 ? friendRun.log.size() - 6000 : 0);
    // Confirms that the first run really logged in as 1002; otherwise the name expected below
    // would prove nothing.
    EXPECT_EQ(friendRun.lastRecordAfter("[auth] ::").value("user_id", ""), "1002");

    const auto shot = std::filesystem::path("bet.png");
    const ProgressRun r = runAs("1001", "friends-beat-record.txt");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    const json texts = r.lastRecordAfter("[texts] ");
    ASSERT_TRUE(texts.is_object()) << r.log;
    // dump() leaves UTF-8 text unescaped by default, so a Cyrillic name can be searched for
    // directly in the serialised record.
    EXPECT_NE(texts.dump().find("Пётр"), std::string::npos) << texts.dump();
    EXPECT_NE(texts.dump().find("2700"), std::string::npos) << texts.dump();
    EXPECT_NE(texts.dump().find("6000"), std::string::npos) << texts.dump();
    EXPECT_TRUE(std::filesystem::exists(shot));
    const auto bounds = nestora::test::boundsIn(r.log);
    // Both names must be present before at() is called below, since it throws on a missing key.
    ASSERT_TRUE(bounds.count("BTN_PINK") && bounds.count("TEXT_SHARE")) << r.log;
    // The jelly button's outline and shading take about 8 points a side; a label reaching into
    // them reads as cut off.
    EXPECT_TRUE(
        nestora::test::inside(bounds.at("TEXT_SHARE"), nestora::test::inset(bounds.at("BTN_PINK"), 8)))
        << "the share label keeps off its button's rim: " << bounds.at("TEXT_SHARE") << " in "
        << bounds.at("BTN_PINK");
}

TEST_F(FriendsE2E, TheInviteBlockListsTheFriendsWhoPlay) {
    ASSERT_GT(social.vkPort(), 0);
    ASSERT_GT(server.port(), 0) << server.log();
    const auto shot = std::filesystem::path("invite.png");
    const ProgressRun r = runAs("1001", "friends-invite-block.txt");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    const json names = r.lastRecordAfter("[texts] ");
    // Without a record, the check below that a name is absent would pass on nothing.
    ASSERT_TRUE(names.is_object()) << r.log;
    for (const char* name : {"Пётр", "Ольга", "Алексей"})
        EXPECT_NE(names.dump().find(name), std::string::npos) << name << " " << names.dump();
    EXPECT_EQ(names.dump().find("Ирина"), std::string::npos) << "a friend who does not play";
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(FriendsE2E, InAFourToThreeWindowTheNotificationCentreAndTheAskDialogLieInsideTheWindow) {
    ASSERT_GT(social.vkPort(), 0);
    ASSERT_GT(server.port(), 0) << server.log();
    // 1002 sends 1001 a life, which opens 1001's notification centre at the login.
    ASSERT_FALSE(phoneLogin("1001", "1002").empty()) << server.log();
    // The inner login is an argument, so it finishes before the request takes its number: 1001's
    // login is 1, 1002's login is 2 and the request is 3.
    const json sent =
        phoneCommand("1002", "request", {{"friend_id", "1001"}, {"request_id", 3}, {"value", "life"}},
                     phoneLogin("1002", "1001"));
    ASSERT_FALSE(sent.contains("error")) << sent.dump();
    const ProgressRun r = runAs("1001", "landscape-friends.txt", "--size 1024x768");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    // Both are taller than a landscape window at the dialog scale: the centre's title stood above
    // the window and its accept-all button below it, the ask dialog's title above it.
    const Box window{0, 0, 1024, 768};
    // Both dialogs log a JEL_TITLE_SUBSTRATE, so the log is cut at the first line of the ask
    // dialog's body. Each half then gives its own title's bounds.
    const auto split = r.log.find("[bounds] MENU_ASK_FRIENDS_BODY ");
    ASSERT_NE(split, std::string::npos) << r.log;
    const auto centre = boundsIn(r.log, 0, split);
    const auto ask = boundsIn(r.log, split);
    // The pairs hold pointers to avoid copying the maps. Each dialog is checked for its own body
    // and for the title name they share.
    for (const auto& [parts, body] :
         {std::pair{&centre, "MENU_NOTIFICATION_CENTER_BODY"}, std::pair{&ask, "MENU_ASK_FRIENDS_BODY"}})
        for (const char* name : {body, "JEL_TITLE_SUBSTRATE"}) {
            ASSERT_TRUE(parts->count(name)) << name << "\n" << r.log;
            EXPECT_TRUE(inside(parts->at(name), window)) << name << " " << parts->at(name);
        }
    ASSERT_TRUE(centre.count("BTN_PINK")) << r.log;
    // The body was just checked against the window, so a button inside the body is inside the
    // window as well.
    EXPECT_TRUE(inside(centre.at("BTN_PINK"), centre.at("MENU_NOTIFICATION_CENTER_BODY")))
        << centre.at("BTN_PINK");
    for (const char* shot : {"mail-centre-4-3.png", "ask-friends-4-3.png"})
        EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
}

TEST_F(FriendsE2E, ThreeFriendsTakingTheAskForTheNextLocationOpenItAndThePleaseHelpDialogNamesThem) {
    ASSERT_GT(social.vkPort(), 0);
    ASSERT_GT(server.port(), 0) << server.log();
    // 1001, from its phone, waits at the last level of location 1 without the location opening
    // and asks three friends for it.
    const std::string asker = phoneLogin("1001", "1002,1003,1004");
    ASSERT_FALSE(asker.empty()) << server.log();
    for (const char* helper : {"1002", "1003", "1004"})
        ASSERT_FALSE(phoneLogin(helper, "1001").empty()) << helper << "\n" << server.log();
    ASSERT_TRUE(phoneCommand("1001", "debug_open_level", {{"loc", 1}, {"level", 15}}, asker)
                    .contains("debug_load_level_ready"));
    // The location must be locked at this point, or finding the player in location 2 at the end
    // would not show that the friends opened it.
    ASSERT_EQ(phoneCommand("1001", "validOpenLoc", json::object(), asker).value("locked_on_loc", false),
              true);
    // One request asks all three friends, their ids joined by commas.
    const json asked = phoneCommand(
        "1001", "request",
        {{"friend_id", "1002,1003,1004"}, {"request_id", 1}, {"value", "episode"}, {"request_data", "1"}},
        asker);
    ASSERT_FALSE(asked.contains("error")) << asked.dump();

    // Each friend accepts separately under a new session key. Here friend_id names the asker,
    // while request_id and value repeat those of the ask.
    for (const char* helper : {"1002", "1003", "1004"}) {
        const json taken = phoneCommand(helper, "accept_gift",
                                        {{"friend_id", "1001"}, {"request_id", 1}, {"value", "episode"}},
                                        phoneLogin(helper, "1001"));
        ASSERT_FALSE(taken.contains("error")) << helper << " " << taken.dump();
    }

    // 1001 comes back in the real client.
    const ProgressRun r = runAs("1001", "friends-unlocked-location.txt");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n"
                               << r.log.substr(r.log.size() > 8000 ? r.log.size() - 8000 : 0)
                               << "\n--- server ---\n"
                               << server.log();
    const json login = r.lastRecordAfter("[Response act= auth (");
    ASSERT_TRUE(login.contains("friends_unlocked_loc")) << login.dump();
    // One entry for each friend who accepted.
    EXPECT_EQ(login["friends_unlocked_loc"].size(), 3u) << login.dump();
    const json names = r.lastRecordAfter("[texts] ");
    for (const char* name : {"Пётр", "Ольга", "Алексей"})
        EXPECT_NE(names.dump().find(name), std::string::npos) << name << " " << names.dump();
    // A missing loc reads as 0 and so fails the comparison.
    EXPECT_EQ(login["user"].value("loc", 0), 2) << "the server opened location 2: " << login["user"].dump();
    EXPECT_NE(names.dump().find("Зелёная опушка"), std::string::npos) << "the location waited at";
    // The search for the location's assets starts at the dialog, so an earlier load does not
    // count. If the dialog was never shown, the position is npos, the second search finds nothing
    // and the check fails.
    const auto tapped = r.log.find("[SHOW DIALOG] MenuPleaseHelp2");
    EXPECT_NE(r.log.find("Location 2 assets load", tapped), std::string::npos)
        << "the map went on to location 2";
    EXPECT_TRUE(std::filesystem::exists("friends-unlocked-location.png"));
}

TEST_F(FriendsE2E, ClosingTheWindowWhileTheSharePageOfAWonLevelIsOpenEndsTheProgramCleanly) {
    ASSERT_GT(server.port(), 0) << server.log();
    const ProgressRun r = runAs("1003", "won-level-share-then-close.txt");
    // Shows that the page did open, without which a zero exit status would say nothing about
    // closing over it. It does not stop the test, so a bad exit is still reported.
    EXPECT_TRUE(r.has("[show webView] type = notification_connect")) << r.log;
    EXPECT_EQ(r.run.status, 0) << "the program's end, with the page still open\n" << r.run.output;
    EXPECT_TRUE(std::filesystem::exists("share-page.png"));
}

}  // namespace
