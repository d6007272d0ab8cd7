/*
 * Checks how loosely typed JSON is narrowed: which values count as a whole number, which texts may
 * serve as an id, and how a settings object is read. In all three a value of the wrong kind is
 * dropped rather than reported, so one bad entry leaves its neighbours and the defaults intact.
 */
#include "server/game/JsonValues.h"

#include <gtest/gtest.h>

#include "server/game/GameSettings.h"

namespace nestora::server {
namespace {

using nlohmann::json;

TEST(JsonValuesTest, WholeNumbersComeFromNumbersAndNumericTextsOnly) {
    struct Case {
        json value;
        std::optional<std::int64_t> expected;
    };
    // An expected {} is an empty optional: the value must be turned down. 2.0 passes because it
    // has no fraction, while 1e300, the twenty-digit text and the largest uint64 all lie beyond
    // int64.
    const std::vector<Case> cases = {
        {7, 7},
        {-3, -3},
        {"42", 42},
        {"-1", -1},
        {2.0, 2},
        {2.5, {}},
        {"2.5", {}},
        {"", {}},
        {"12abc", {}},
        {" 1", {}},
        {true, {}},
        {nullptr, {}},
        {json::array(), {}},
        {1e300, {}},
        {"99999999999999999999", {}},
        {json(std::numeric_limits<std::uint64_t>::max()), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(optionalInt(c.value), c.expected) << c.value.dump();
}

TEST(JsonValuesTest, IdsAreShortAndPlain) {
    for (const char* ok : {"1", "abc_DEF-9.x", "null"}) EXPECT_TRUE(isWellFormedId(ok)) << ok;
    // The 65 x's can fail on length alone, since x is an allowed character. A dot is fine inside
    // an id, as in abc_DEF-9.x, but not as the whole of it.
    for (const std::string& bad :
         {std::string(), std::string("."), std::string(".."), std::string("a/b"), std::string("a b"),
          std::string("a,b"), std::string(65, 'x'), std::string("é")})
        EXPECT_FALSE(isWellFormedId(bad)) << bad;
}

TEST(GameSettingsTest, ReadsItsKeysAndIgnoresWrongTypes) {
    GameSettings s = gameSettingsFrom(json::parse(R"({
        "debug": true, "moderators": ["vk:1", "", 5, "9"],
        "max_receivers": 3, "max_friends": -1, "storage_sync": "normal", "storage_thread_priority": 10,
        "unrelated": {"x": 1}})"));
    EXPECT_TRUE(s.debugDeployment);
    EXPECT_EQ(s.moderators, (std::set<std::string>{"vk:1"})) << "a bare id names no player";
    EXPECT_EQ(s.maxReceivers, 3);
    EXPECT_EQ(s.maxFriends, 500) << "a negative limit keeps the default";
    EXPECT_TRUE(s.storageSyncNormal);
    EXPECT_EQ(s.storageThreadPriority, 10);
    EXPECT_TRUE(s.isModerator("vk", "1"));
    EXPECT_FALSE(s.isModerator("ok", "1"));
    EXPECT_FALSE(s.isModerator("ok", "9"));
    EXPECT_FALSE(s.isModerator("vk", "null"));
    GameSettings none = gameSettingsFrom(json::parse(R"({"debug": "yes"})"));
    EXPECT_FALSE(none.debugDeployment);
    EXPECT_EQ(none.storageThreadPriority, 0) << "the store's threads are left alone unless asked";
}

}  // namespace
}  // namespace nestora::server
