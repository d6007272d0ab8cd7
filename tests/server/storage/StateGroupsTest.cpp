/*
 * Checks what prepareState makes of a base state and a changed one: the parts that have to be
 * written. Won levels are compared one by one and give rows to write and keys to drop, while
 * another group, such as user, is written as one JSON text when it differs. The states are built
 * in memory and the prepared lists compared directly, so no database is involved.
 */
#include "server/storage/StateGroups.h"
#include "server/storage/StorageError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace nestora::server;
using nlohmann::json;

using Rows = std::vector<std::pair<std::string, std::string>>;
using Keys = std::vector<std::string>;

TEST(StateGroupsTest, OnlyTheWonLevelsThatChangedAreWritten) {
    struct Case {
        const char* change;
        json before;
        json after;
        Rows written;
        Keys dropped;
    };
    const json three = json::parse(R"({"1-1":{"star":1},"1-2":{"star":2},"1-3":{"star":3}})");
    // `three` with a JSON merge patch applied (null removes a level).
    const auto patched = [&](const char* patch) {
        json levels = three;
        levels.merge_patch(json::parse(patch));
        return levels;
    };
    // The lists are compared as vectors, so their order counts: ascending by key. In the last case
    // 1-1 exists only before and 1-2 only after, which gives one row written and one key dropped
    // even though the values are equal.
    const std::vector<Case> cases = {
        {"nothing", three, three, {}, {}},
        {"a level won", three, patched(R"({"2-1":{"star":1}})"), {{"2-1", R"({"star":1})"}}, {}},
        {"a level won that sorts first", three, patched(R"({"0-9":5})"), {{"0-9", "5"}}, {}},
        {"a better score", three, patched(R"({"1-2":{"star":3}})"), {{"1-2", R"({"star":3})"}}, {}},
        {"a level gone", three, patched(R"({"1-2":null})"), {}, {"1-2"}},
        {"the first and the last gone", three, patched(R"({"1-1":null,"1-3":null})"), {}, {"1-1", "1-3"}},
        {"all gone", three, json::object(), {}, {"1-1", "1-2", "1-3"}},
        {"all new",
         json::object(),
         three,
         {{"1-1", R"({"star":1})"}, {"1-2", R"({"star":2})"}, {"1-3", R"({"star":3})"}},
         {}},
        {"one replaced by another",
         json::parse(R"({"1-1":1})"),
         json::parse(R"({"1-2":1})"),
         {{"1-2", "1"}},
         {"1-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        PlayerState base;
        base.levels = c.before;
        PlayerState now = base;
        // The levels are assigned whole from JSON and not through set(), so the untouched ones are
        // rebuilt too. They must still compare equal and stay out of the rows.
        now.levels = c.after;
        const PreparedState prepared = prepareState(base, now);
        EXPECT_EQ(prepared.changedLevels, c.written);
        EXPECT_EQ(prepared.droppedLevels, c.dropped);
        EXPECT_TRUE(prepared.changed.empty()) << "no other group changed";
        // No other group differs here, so unchanged() has to hold exactly when both level lists
        // are empty.
        EXPECT_EQ(prepared.unchanged(), c.written.empty() && c.dropped.empty());
        EXPECT_EQ(prepared.state.levels, c.after);
    }
}

// As a command changes its copy of the cached state: the records it did not touch are still
// the base's own, the one it changed (even back to an equal value) is compared by value.
TEST(StateGroupsTest, AChangedCopyWritesOnlyTheLevelsItChanged) {
    PlayerState base;
    base.levels = json::parse(R"({"1-1":{"star":1},"1-2":{"star":2},"1-3":{"star":3}})");
    PlayerState now = base;
    now.levels.set("1-2", {{"star", 3}});
    now.levels.set("1-3", {{"star", 3}});  // the same value again
    now.levels.set("2-1", {{"star", 1}});
    const PreparedState prepared = prepareState(base, now);
    // 1-3 was set but to its old value, so it gives no row; 1-1 was never touched.
    EXPECT_EQ(prepared.changedLevels, (Rows{{"1-2", R"({"star":3})"}, {"2-1", R"({"star":1})"}}));
    EXPECT_TRUE(prepared.droppedLevels.empty());
}

TEST(StateGroupsTest, OtherGroupsAreWrittenWholeWhenTheyDiffer) {
    PlayerState base;
    base.user = {{"money", 5}};
    base.boosters = {{"1", 2}};
    PlayerState now = base;
    now.user["money"] = 4;
    const PreparedState prepared = prepareState(base, now);
    // The boosters are equal in both states and must not appear. The assertion also stops the test
    // before an empty list would be indexed.
    ASSERT_EQ(prepared.changed.size(), 1u);
    EXPECT_EQ(prepared.changed[0].first, "user");
    EXPECT_EQ(prepared.changed[0].second, R"({"money":4})");
}

TEST(StateGroupsTest, WonLevelsThatAreNotAnObjectAreRefused) {
    PlayerState now;
    // The refusal comes at the assignment itself, before prepareState is given the value.
    EXPECT_THROW(now.levels = json::array({1, 2}), StorageError);
}

}  // namespace
