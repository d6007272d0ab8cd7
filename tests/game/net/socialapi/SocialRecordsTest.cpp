// The user record, the friend lists and the cursor over the playing friends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/figures/FriendsLock.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/Data/LevelUser.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "game/net/socialapi/Data/SocApiUser.h"
#include "game/net/socialapi/KroSocApi.h"

namespace nestora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the rules of the user record and of the friend lists built on it, without any network.
// FriendsAppList holds the ids of those who play and FriendsAllList the records of the friends;
// the derived lists come from comparing the two. Both are static state, so a test sets what it
// needs before the first read. Derived lists are kept after that read, and replacing the friends
// is what renews them.
SocApiUser user(const std::string& id, const std::string& name = "") {
    SocApiUser u;
    u.network_id = id;
    u.first_name = name;
    return u;
}

std::vector<std::string> idsOf(const std::vector<SocApiUser>& users) {
    std::vector<std::string> ids;
    for (const auto& u : users) ids.push_back(u.network_id);
    return ids;
}

// The id of nobody is "0", not empty. Gender 2 and age -1 follow from the empty sex and the empty
// birth date.
TEST(SocApiUserTest, ANewUserHasTheDefaultsOfNobody) {
    const SocApiUser nobody;
    EXPECT_EQ(nobody.network_id, "0");
    EXPECT_EQ(nobody.dbID, "0");
    EXPECT_EQ(nobody.level, 1);
    EXPECT_EQ(nobody.sex, "");
    EXPECT_EQ(nobody.gender(), 2);
    EXPECT_EQ(nobody.age(), -1);
}

// A year needs four digits, at the start or the end of the date. Without one, as in "01.05" or
// "1.5.90", the answer is the marker "9999", not an empty text.
TEST(SocApiUserTest, TheBirthYearIsFoundInEachWayANetworkWritesADate) {
    const struct {
        const char* bdate;
        const char* year;
    } cases[] = {
        {"1990-05-01", "1990"}, {"01.05.1990", "1990"}, {"1990", "1990"},   {"", "9999"},
        {"01.05", "9999"},      {"90-05-01", "9999"},   {"1.5.90", "9999"},
    };
    for (const auto& c : cases) {
        SocApiUser u;
        u.bdate = c.bdate;
        EXPECT_EQ(u.birthYear(), c.year) << c.bdate;
    }
}

// Only the years are subtracted: 31.12.2025 already gives 1 in 2026. A difference of zero or less
// gives -1, so a child born this year has no age. Passing the year in keeps the test independent
// of the clock.
TEST(SocApiUserTest, TheAgeCountsCalendarYearsAndIsMinusOneWithoutAUsableYear) {
    const struct {
        const char* bdate;
        int age;
    } cases[] = {
        {"1990-05-01", 36}, {"31.12.2025", 1}, {"2026", -1}, {"2030", -1},
        {"0000", -1},       {"", -1},          {"abcd", -1},
    };
    for (const auto& c : cases) {
        SocApiUser u;
        u.bdate = c.bdate;
        EXPECT_EQ(u.ageIn(2026), c.age) << c.bdate;
    }
}

// UNKNOWN gives 2, the same as the empty sex of a new user.
TEST(SocApiUserTest, TheGenderFollowsTheSexCode) {
    const struct {
        const std::string& sex;
        int gender;
    } cases[] = {{SocApiUser::MALE, 0}, {SocApiUser::FEMALE, 1}, {SocApiUser::UNKNOWN, 2}};
    for (const auto& c : cases) {
        SocApiUser u;
        u.sex = c.sex;
        EXPECT_EQ(u.gender(), c.gender) << c.sex;
    }
}

TEST(FriendsListsTest, TheDerivedListsSplitTheFriendsByWhetherTheyPlay) {
    FriendsAppList::appFriends = {"2", "4"};
    FriendsAllList::setAllFriends({user("1"), user("2", "Bea"), user("3"), user("4")});
    EXPECT_THAT(idsOf(FriendsAllList::allFriendsNoSetup()), ElementsAre("1", "3"));
    EXPECT_THAT(idsOf(FriendsAllList::allAppFriends()), ElementsAre("2", "4"));
    EXPECT_TRUE(FriendsAllList::notSetupGame("3"));
    EXPECT_FALSE(FriendsAllList::isAppFriend("3"));
    EXPECT_EQ(FriendsAllList::getFriendById("2")->first_name, "Bea");
    // An unknown id gives an empty result, so callers must test it before use.
    EXPECT_FALSE(FriendsAllList::getFriendById("9"));

    // Kept from the first read, until the friends are replaced.
    FriendsAppList::appFriends = {"1"};
    EXPECT_THAT(idsOf(FriendsAllList::allFriendsNoSetup()), ElementsAre("1", "3"));
    // Only now does the playing list {"1"} take effect: 1 moves to the players, and 5 is the one
    // outside.
    FriendsAllList::setAllFriends({user("1"), user("5")});
    EXPECT_THAT(idsOf(FriendsAllList::allFriendsNoSetup()), ElementsAre("5"));
    EXPECT_THAT(idsOf(FriendsAllList::allAppFriends()), ElementsAre("1"));
}

TEST(FriendsListsTest, TheNotInvitedListTakesEveryoneOnceAsManyPlayersAsThereAreWereMet) {
    // The second "2" plays, but comes after both playing friends were met: it is taken as well.
    FriendsAppList::appFriends = {"2", "4"};
    // With two playing ids the search stops after two hits. 1 is taken, 2 is the first hit, the
    // empty id is skipped, 4 is the second hit, and from then on 7 and the repeated 2 are taken
    // unchecked.
    FriendsAllList::setAllFriends({user("1"), user("2"), user(""), user("4"), user("7"), user("2")});
    EXPECT_THAT(FriendsAllList::allFreindsNotInvate(), ElementsAre("1", "7", "2"));

    FriendsAllList::invateUser("7");
    // Inviting an id that is not in the list changes nothing.
    FriendsAllList::invateUser("nobody");
    EXPECT_THAT(FriendsAllList::allFreindsNotInvate(), ElementsAre("1", "2"));
}

TEST(FriendsListsTest, TheNotInvitedListStaysEmptyWhileNoFriendIsOutsideTheGame) {
    FriendsAppList::appFriends = {"1", "2"};
    FriendsAllList::setAllFriends({user("1"), user("2")});
    EXPECT_THAT(FriendsAllList::allFreindsNotInvate(), IsEmpty());
}

TEST(FriendsListsTest, TheRandomFriendIsTheRoundedShareOfTheListAndNoneWithoutCandidates) {
    // Needs a start without candidates, so no friends from another test may be left over.
    EXPECT_FALSE(FriendsAllList::getRandomNotInstalledFriend());

    FriendsAllList::setAllFriends({user("a"), user("b"), user("c"), user("d")});
    // The index is r times (size - 1), rounded. With four friends 0.16 * 3 = 0.48 gives 0, 0.17 *
    // 3 = 0.51 gives 1, 0.5 * 3 = 1.5 gives 2 and 0.84 * 3 = 2.52 gives 3. The first and last
    // friend therefore come up half as often as those between.
    const struct {
        double r;
        const char* id;
    } cases[] = {{0.0, "a"}, {0.16, "a"}, {0.17, "b"}, {0.5, "c"}, {0.84, "d"}, {0.9999, "d"}};
    for (const auto& c : cases) {
        // The number is copied into the function, which is stored in static state and outlives the
        // loop variable.
        FriendsAllList::randomUnit = [r = c.r] { return r; };
        EXPECT_EQ(FriendsAllList::getRandomNotInstalledFriend()->network_id, c.id) << c.r;
    }
}

TEST(FriendsAppListTest, TheTextFormJoinsTheIdsWithCommasOnly) {
    // Expects the playing list to be empty when the test starts.
    EXPECT_EQ(FriendsAppList::toStr(), "");
    FriendsAppList::appFriends = {"12", "7", "300"};
    EXPECT_EQ(FriendsAppList::toStr(), "12,7,300");
}

// The order is that of the playing ids, not of the records: 3 comes first, 2 has no record and
// drops out, then 1.
TEST(FriendsAppListTest, TheFullInfoFollowsTheIdsAndSkipsThoseWithoutARecord) {
    FriendsAllList::setAllFriends({user("1", "Ann"), user("3", "Cy")});
    FriendsAppList::appFriends = {"3", "2", "1"};
    EXPECT_THAT(idsOf(FriendsAppList::getFullFriendsInfo()), ElementsAre("3", "1"));
}

// The empty answer after the last id also rewinds the cursor, so a loop has to stop at that answer
// or ask hasNextFriend first; otherwise it runs round again.
TEST(FriendsAppListTest, TheCursorGivesEachIdThenNothingAndStartsOver) {
    FriendsAppList::appFriends = {"5", "6"};
    EXPECT_TRUE(FriendsAppList::hasNextFriend());
    EXPECT_EQ(FriendsAppList::nextFriendId(), "5");
    EXPECT_EQ(FriendsAppList::nextFriendId(), "6");
    EXPECT_FALSE(FriendsAppList::hasNextFriend());
    EXPECT_EQ(FriendsAppList::nextFriendId(), "");
    EXPECT_TRUE(FriendsAppList::hasNextFriend()) << "back before the first id";
    EXPECT_EQ(FriendsAppList::nextFriendId(), "5");
    // The cursor stands after "5" here, so without the reset the next id would be "6".
    FriendsAppList::reset();
    EXPECT_EQ(FriendsAppList::nextFriendId(), "5");
}

// The player's own marker, 100, counts as heard without any lock. Friend 8 is heard because of the
// SEND_LIFE lock, friend 7 has none, and 9 is neither player nor friend, so it has no record.
TEST(LevelUserTest, AMarkerCarriesThePlayersOrTheFriendsRecordAndWhetherALifeWentThere) {
    KroSocApi::iam = user("100", "Me");
    FriendsAllList::setAllFriends({user("7", "Ann"), user("8", "Bob")});
    FriendsLock::addToLock("8", RequestType::SEND_LIFE);
    const struct {
        const char* id;
        bool heard;
        std::optional<std::string> name;
    } cases[] = {{"100", true, "Me"}, {"7", false, "Ann"}, {"8", true, "Bob"}, {"9", false, std::nullopt}};
    for (const auto& c : cases) {
        // The level is given as text and the location as a number; both must come out as numbers.
        const LevelUser marker(nlohmann::json{{"level", "4"}, {"loc", 2}, {"user_id", c.id}});
        EXPECT_EQ(marker.level, 4) << c.id;
        EXPECT_EQ(marker.location, 2) << c.id;
        EXPECT_EQ(marker.heard, c.heard) << c.id;
        // Turns a missing record into an empty name, so row "9" is compared without dereferencing
        // nothing.
        EXPECT_EQ(marker.social ? std::optional(marker.social->first_name) : std::nullopt, c.name) << c.id;
    }
}

}  // namespace
}  // namespace nestora::test
