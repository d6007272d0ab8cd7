// The level commands on the player: the end of a level, opening the next location and the
// debug jump to a level.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/events/EngineEvents.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "tests/game/net/CommandsFixture.h"

namespace nestora::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Plays out level results, location unlocks and debug jumps, and checks how they move the player.
// A test places the player, runs one Connection call inside commandsOf, and compares the position,
// lives and flags with the command that was sent. Two more views confirm the result: the player
// carried by the update event, and a second player read back from the local store. The map's move
// flag, the star total, the location limit and the log are static, so the tables set those they
// depend on before a row runs.
class LevelCommandsTest : public CommandsFixture {
protected:
    /// The player as the local store "dataUser" holds it.
    static std::unique_ptr<User> storedPlayer() {
        // A fresh User filled from the store shows what was really saved; reading Config::iam
        // would pass even if nothing had been written.
        auto back = std::make_unique<User>();
        back->getMobileLocalData();
        return back;
    }

    // Acts on the player that is current now, so it has to follow newPlayer, not come before it.
    void placePlayer(int32_t loc, int32_t level) {
        Config::iam->setLoc(loc);
        Config::iam->setLevel(level);
    }

    /// The player as the last "update_user" carried it.
    std::shared_ptr<User> announcedPlayer;
    // Holds the listener for the life of the fixture, whose member the listener writes to.
    vexel::Subscription onUpdateUser;

    void listenForThePlayer() {
        onUpdateUser = Connection::GLOBAL_DISPATCHER().addEventListener(
            NetworkEvent::UPDATE_USER, [this](const GameEvent& e) {
                // An event without the "user" field gives a null player, which then fails the
                // comparison with Config::iam instead of being dereferenced.
                const auto* ref = e.data.ref<std::shared_ptr<User>>("user");
                announcedPlayer = ref ? *ref : nullptr;
            });
    }
};

// A loss costs a life and keeps the position, a win of the current level moves the player on, and
// a win of an older level leaves the position alone. In all rows the reserved life is released,
// the player is announced and one "end_game" command goes out.
TEST_F(LevelCommandsTest, TheEndOfALevelMovesThePlayerAndTellsTheServer) {
    struct Case {
        std::string name;
        // The start fields say where the player stands, while loc and level below name the level
        // just finished. They differ in the older-level row: the player is at 3/5 and finishes
        // 1/2. The rows fill this struct by position, so a field added or moved here shifts the
        // values of all rows.
        int32_t startLoc, startLevel, lives, myTime, repeats, totalStars;
        int32_t loc, level, score, star, success;
        std::string passedFriend;
        int32_t lines, boosters, pets;
        // Expected player.
        int32_t endLoc, endLevel, endLives, endMyTime, endRepeats;
        // A win of an older level has won false and anotherLvl true; won stands for progress, not
        // for a passed level.
        bool won, newLoc, anotherLvl, moveRequest;
        // Expected optional fields of "end_game".
        nlohmann::json extra;
    };
    const int32_t full = Config::MAX_LIFE;
    // With full lives and a clock at 0, a loss starts the clock at LIFE_REGENERATION; with 5 lives
    // and 300 on the clock, it leaves 4 lives and the same 300. With 0 lives nothing is taken. A
    // win of 1/3 leads to 1/4 and lowers the repeat count from 2 to 1, and a count of 0 stays 0.
    // Level 15 ends a location, so 2/15 leads to 3/1.
    const Case cases[] = {
        {"a loss with full lives starts the life clock",
         2,
         4,
         full,
         0,
         2,
         0,
         2,
         4,
         300,
         0,
         0,
         "",
         0,
         0,
         0,
         2,
         4,
         full - 1,
         Config::LIFE_REGENERATION,
         2,
         false,
         false,
         false,
         false,
         nlohmann::json::object()},
        {"a loss while a life regenerates keeps its clock",
         2,
         4,
         5,
         300,
         2,
         0,
         2,
         4,
         300,
         0,
         0,
         "",
         0,
         0,
         0,
         2,
         4,
         4,
         300,
         2,
         false,
         false,
         false,
         false,
         nlohmann::json::object()},
        {"a loss with no life left takes none below zero",
         2,
         4,
         0,
         300,
         0,
         0,
         2,
         4,
         300,
         0,
         0,
         "",
         0,
         0,
         0,
         2,
         4,
         0,
         300,
         0,
         false,
         false,
         false,
         false,
         nlohmann::json::object()},
        {"a win of the current level moves one level on",
         1,
         3,
         5,
         300,
         2,
         0,
         1,
         3,
         2500,
         2,
         1,
         "",
         0,
         0,
         0,
         1,
         4,
         5,
         300,
         1,
         true,
         false,
         false,
         true,
         nlohmann::json::object()},
        {"a win of level 15 moves to the next location",
         2,
         15,
         5,
         300,
         0,
         0,
         2,
         15,
         2500,
         3,
         1,
         "",
         0,
         0,
         0,
         3,
         1,
         5,
         300,
         0,
         true,
         true,
         false,
         true,
         nlohmann::json::object()},
        {"a win of an older level is remembered as another level",
         3,
         5,
         5,
         300,
         2,
         0,
         1,
         2,
         900,
         1,
         1,
         "",
         0,
         0,
         0,
         3,
         5,
         5,
         300,
         2,
         false,
         false,
         true,
         false,
         nlohmann::json::object()},
        {"the optional fields go when given",
         1,
         3,
         5,
         300,
         0,
         9,
         1,
         3,
         2500,
         3,
         1,
         "777",
         4,
         2,
         3,
         1,
         4,
         5,
         300,
         0,
         true,
         false,
         false,
         true,
         {{"passedFriend", "777"}, {"countLineDestroy", 4}, {"allStars", 9}, {"boostUse", 2}}},
    };
    // One subscription serves all rows, because it sits on the dispatcher and not on the player
    // that a row replaces.
    listenForThePlayer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        User& user = newPlayer();
        placePlayer(c.startLoc, c.startLevel);
        user.setLife(c.lives);
        user.my_time = c.myTime;
        user.stat_cur_repeat = c.repeats;
        // Puts one life on hold, so that the zero expected after the call proves that endGame
        // released it.
        user.reservLife(1);
        Userlevels::total_stars = c.totalStars;
        // The flag is static: left set by a winning row, it would fail the older-level row, which
        // expects no move. The announced player is cleared below for the same reason.
        Map::MOVE_TO_NEW_LEVEL_REQUEST = false;
        announcedPlayer = nullptr;

        const auto sent = commandsOf([&] {
            Connection::endGame(c.loc, c.level, c.score, c.star, c.success, c.passedFriend, c.lines,
                                c.boosters, c.pets);
        });

        EXPECT_EQ(user.loc(), c.endLoc);
        EXPECT_EQ(user.level(), c.endLevel);
        EXPECT_EQ(user.life(), c.endLives);
        EXPECT_EQ(user.my_time, c.endMyTime);
        EXPECT_EQ(user.stat_cur_repeat, c.endRepeats);
        EXPECT_EQ(user.lastLevelwasWon, c.won);
        EXPECT_EQ(user.isNewLoc, c.newLoc);
        EXPECT_EQ(user.isAnotherLvl, c.anotherLvl);
        // The remembered location and level are compared just for rows that set the flag.
        if (c.anotherLvl) {
            EXPECT_EQ(user.anotherLoc, c.loc);
            EXPECT_EQ(user.anotherLvl, c.level);
        }
        EXPECT_EQ(Map::MOVE_TO_NEW_LEVEL_REQUEST, c.moveRequest);
        EXPECT_EQ(user.lastLevelscore, c.score);
        EXPECT_EQ(user.lastLevelPassedFriend, c.passedFriend);
        EXPECT_EQ(user.reservedLives(), 0);
        // The release must reach the saved settings too. A missing setting also fails here,
        // because an empty optional does not equal a stored 0.
        EXPECT_EQ(SharedManager::getSettingOfflineData("reservLife"), nlohmann::json(0));
        // Compares pointers: the event has to carry the live player itself, not a copy with equal
        // values.
        EXPECT_EQ(announcedPlayer, Config::iam);

        ASSERT_EQ(sent.size(), 1u);
        nlohmann::json expected = {{"loc", c.loc},           {"level", c.level},     {"score", c.score},
                                   {"star", c.star},         {"success", c.success}, {"savepets", c.pets},
                                   {"friends_list", "11,12"}};
        // The optional fields are laid over the common ones. As the whole object is compared, a
        // friend name left empty, or lines, stars or boosters at 0, must be absent from the
        // command, whereas "savepets" is present even at 0.
        expected.update(c.extra);
        EXPECT_EQ(ownFields(sent.front()), expected);
    }
}

// Without a network code no command leaves, yet the win still counts: the event fires and level 4
// is found in the local store.
TEST_F(LevelCommandsTest, TheEndOfALevelIsSavedAndAnnouncedWithoutANetwork) {
    KroSocApi::network.clear();
    listenForThePlayer();
    placePlayer(1, 3);
    const auto sent = commandsOf([] { Connection::endGame(1, 3, 2500, 2, 1); });
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(announcedPlayer, Config::iam);
    EXPECT_EQ(storedPlayer()->level(), 4);
}

// The limit itself can still be opened: with 13 locations, 12 leads to 13, but 13 leads nowhere
// and the player keeps location and level.
TEST_F(LevelCommandsTest, OpeningTheNextLocationIncludesTheLastOneAndStopsThere) {
    struct Case {
        std::string name;
        uint32_t locations;
        int32_t loc, level;
        bool opens;
        int32_t endLoc, endLevel;
    };
    // The rows with five locations show that the limit comes from the configured value and not
    // from a fixed 13. The last row stands at level 7, so the refusal does not depend on having
    // finished the location.
    const Case cases[] = {
        {"an early location", 13, 3, 15, true, 4, 1},
        {"into the last location", 13, 12, 15, true, 13, 1},
        {"past the last location", 13, 13, 15, false, 13, 15},
        {"a server with five locations", 5, 4, 15, true, 5, 1},
        {"past the fifth of five", 5, 5, 7, false, 5, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the frame queue, so that the count of one or zero below belongs to this row.
        EnterFramePlayer::resetForTests();
        Map::MOVE_TO_NEW_LEVEL_REQUEST = false;
        Config::setMAX_NUM_LOCATION(c.locations);
        User& user = newPlayer();
        placePlayer(c.loc, c.level);
        // Both flags start opposite to what a successful opening leaves, so an opening has to
        // change them and a refusal has to leave them.
        user.isLockedOnLocation = true;
        user.lastLevelwasWon = false;

        const auto sent = commandsOf([] { Connection::justOpenLocation(); });

        EXPECT_EQ(user.loc(), c.endLoc);
        EXPECT_EQ(user.level(), c.endLevel);
        // The last position is the one held before the call, in refused rows as well.
        EXPECT_EQ(user.rawLastLocation(), c.loc);
        EXPECT_EQ(user.rawLastLevel(), c.level);
        EXPECT_EQ(Map::MOVE_TO_NEW_LEVEL_REQUEST, c.opens);
        EXPECT_EQ(user.lastLevelwasWon, c.opens);
        EXPECT_EQ(user.isLockedOnLocation, !c.opens);
        EXPECT_EQ(EnterFramePlayer::queuedCount(), c.opens ? 1u : 0u) << "the map refresh of the next frame";
        ASSERT_EQ(sent.size(), c.opens ? 1u : 0u);
        // A refused opening sends nothing, so there is no first command to look at.
        if (c.opens) {
            EXPECT_EQ(sent.front()["act"], "just_unlock_location");
            EXPECT_EQ(storedPlayer()->loc(), c.endLoc);
        }
    }
}

// The move from 2/15 to 3/1 and the map's request do not wait for a server.
TEST_F(LevelCommandsTest, OpeningALocationWithoutANetworkMovesThePlayerAndSendsNothing) {
    KroSocApi::network.clear();
    placePlayer(2, 15);
    EXPECT_TRUE(commandsOf([] { Connection::justOpenLocation(); }).empty());
    EXPECT_EQ(Config::iam->loc(), 3);
    EXPECT_EQ(Config::iam->level(), 1);
    EXPECT_TRUE(Map::MOVE_TO_NEW_LEVEL_REQUEST);
}

// A full level number counts through all locations from 1. Numbers outside the map are dropped
// without a log line, a command or a move.
TEST_F(LevelCommandsTest, TheDebugJumpTakesOnlyLevelsOfTheMap) {
    struct Case {
        int32_t fullLevel;
        std::optional<std::pair<int32_t, int32_t>> target;  // (loc, level), none when ignored
    };
    // With 15 levels in a location this is 195, so 196 is the first number refused at the upper
    // end.
    const int32_t last = 13 * Config::LEVELS_IN_ONE_LOCATION;
    // Counting from zero gives the target: 17 becomes 16, which is one full location and 1 over,
    // hence 2/2. 30 becomes 29, one location and 14 over, hence 2/15 and not 3/0.
    const Case cases[] = {
        {0, std::nullopt},     {-3, std::nullopt},     {last + 1, std::nullopt},  {1, std::pair{1, 1}},
        {17, std::pair{2, 2}}, {30, std::pair{2, 15}}, {last, std::pair{13, 15}},
    };
    for (const bool online : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE((online ? "online " : "offline ") + std::to_string(c.fullLevel));
            // The ignored rows require that the log line is absent, so the line of an earlier row
            // must be gone.
            Log::resetForTests();
            Config::setIsOnline(online);
            newPlayer();
            const auto sent = commandsOf([&] { Connection::debugOpenLevel(c.fullLevel); });
            if (!c.target) {
                EXPECT_TRUE(sent.empty());
                EXPECT_THAT(Log::getInstanse().getLog(), Not(HasSubstr("DEBUG::open level")));
                EXPECT_EQ(Config::iam->currentLvl(), 1);
                continue;
            }
            const auto [loc, level] = *c.target;
            EXPECT_THAT(Log::getInstanse().getLog(),
                        HasSubstr("DEBUG::open level " + std::to_string(c.fullLevel) + " (location = " +
                                  std::to_string(loc) + " | level = " + std::to_string(level) + ")"));
            // Online, the jump is just a request and the player stays at level 1. Offline there is
            // no reply to wait for, so the player is moved directly.
            if (online) {
                ASSERT_EQ(sent.size(), 1u);
                EXPECT_EQ(ownFields(sent.front()), (nlohmann::json{{"level", level}, {"loc", loc}}));
                EXPECT_EQ(Config::iam->currentLvl(), 1) << "the server's reply moves the player";
            } else {
                EXPECT_TRUE(sent.empty());
                EXPECT_EQ(Config::iam->loc(), loc);
                EXPECT_EQ(Config::iam->level(), level);
                // The jump also fills the list of levels before the target: 16 entries for level
                // 17, and none for level 1.
                EXPECT_EQ(Userlevels::list().size(), static_cast<size_t>(c.fullLevel - 1));
            }
        }
    }
}

}  // namespace
}  // namespace nestora::test
