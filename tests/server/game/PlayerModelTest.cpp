#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "protocol/WireCodec.h"
#include "server/game/GameTables.h"
#include "server/game/PlayerModel.h"

namespace nestora::server {
namespace {

using nlohmann::json;

// The reply lists the won levels in level order, which is not the order of their keys ("1-10"
// sorts before "1-2"), whatever form the stored records give their numbers in.
TEST(PlayerModelTest, TheWonLevelsOfAReplyComeInLevelOrder) {
    PlayerState state;
    state.levels = WonLevels(json{{"1-10", {{"loc", 1}, {"level", 10}}},
                                  {"1-2", {{"loc", "1"}, {"level", "2"}}},
                                  {"2-1", {{"loc", 2}, {"level", 1}}},
                                  {"10-1", {{"loc", 10}, {"level", 1}}}});
    const GameTables tables;
    PlayerModel model(state, tables, 0);
    const auto levelsOf = [&model] {
        const json reply = json::parse(WireCodec::replyText(json{{"levels", model.levelsView()}}));
        std::vector<std::string> order;
        for (const json& record : reply["levels"])
            order.push_back(record["loc"].dump() + "-" + record["level"].dump());
        return order;
    };
    EXPECT_EQ(levelsOf(), (std::vector<std::string>{"\"1\"-\"2\"", "1-10", "2-1", "10-1"}));
    // A level won again moves with its new record.
    state.levels.set("1-10", {{"loc", 3}, {"level", 1}});
    EXPECT_EQ(levelsOf(), (std::vector<std::string>{"\"1\"-\"2\"", "2-1", "3-1", "10-1"}));
}

// A reply as a tree of the records makes it: the list built record by record, in level order.
std::string replyFromTree(const PlayerState& state, const json& user) {
    std::vector<std::pair<std::int64_t, json>> ordered;
    for (const auto& [key, entry] : state.levels.records()) {
        const json& record = entry->record;
        ordered.emplace_back(record.value("loc", 0) * 100 + record.value("level", 0), record);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    json list = json::array();
    for (auto& [rank, record] : ordered) list.push_back(std::move(record));
    return WireCodec::replyText(json{{"levels", std::move(list)}, {"user", user}});
}

// The reply with the list's kept text in it, as the commands put it.
std::string replyFromKeptText(PlayerState& state, const GameTables& tables, const json& user) {
    PlayerModel model(state, tables, 0);
    return WireCodec::replyText(json{{"levels", model.levelsView()}, {"user", user}});
}

// The won levels go into replies as text kept from one change of the levels to the next. Over
// every way the levels change, the reply is byte for byte the one a tree of the records gives,
// and a copy made before a change (the cached state) keeps writing its own levels.
TEST(PlayerModelTest, RepliesWithTheKeptLevelTextAreTheBytesOfTheTree) {
    const GameTables tables;
    const json user = {{"user_id", "u1"}, {"money", 300}, {"name", "\xD0\x9F\xC3\xBC"}};
    PlayerState state;
    PlayerModel model(state, tables, 0);
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"no levels", [] {}},
        {"one level", [&] { model.recordWin(1, 1, 500, 2, 0, 0); }},
        {"many levels",
         [&] {
             for (int loc = 1; loc <= 13; ++loc)
                 for (int level = 1; level <= 15; ++level) model.recordWin(loc, level, 1000 + level, 3, 1, 0);
         }},
        {"a record with every kind of field",
         [&] {
             state.levels.set("2-3", {{"loc", 2},
                                      {"level", 3},
                                      {"score", 1.5},
                                      {"star", 3},
                                      {"big", 18446744073709551615ULL},
                                      {"flag", true},
                                      {"none", nullptr},
                                      {"list", {1, "a", {{"k", -2}}}},
                                      {"note", "q\"b\\\n\t\x01"}});
         }},
        {"non-ASCII text",
         [&] {
             state.levels.set("3-4",
                              {{"loc", 3}, {"level", 4}, {"name", "\xD0\x9F\xC3\xBC \xF0\x9F\x98\x80"}});
         }},
        {"a level end that betters one", [&] { model.recordWin(1, 1, 900, 3, 0, 0); }},
        {"a replay that betters nothing", [&] { model.recordWin(1, 1, 100, 1, 0, 0); }},
        {"a level dropped", [&] { state.levels.erase("2-3"); }},
        {"a debug reset", [&] { model.reset("u1"); }},
        {"a win after the reset", [&] { model.recordWin(1, 2, 700, 2, 0, 0); }},
    };
    for (const auto& [name, change] : steps) {
        SCOPED_TRACE(name);
        PlayerState cached = state;
        const std::string cachedBytes = replyFromKeptText(cached, tables, user);
        change();
        EXPECT_EQ(replyFromKeptText(state, tables, user), replyFromTree(state, user));
        // Asked twice, the kept text is the same.
        EXPECT_EQ(replyFromKeptText(state, tables, user), replyFromTree(state, user));
        EXPECT_EQ(replyFromKeptText(cached, tables, user), cachedBytes);
        EXPECT_EQ(cachedBytes, replyFromTree(cached, user));
    }
    EXPECT_EQ(state.levels.size(), 1u);
}

// A merge of another device's levels places the player after the furthest level won, but never
// back from where it stands: friends may have opened the next location before its last level
// was won.
TEST(PlayerModelTest, AMergePlacesThePlayerAfterTheFurthestWinButNeverBack) {
    struct Case {
        int loc, level;          // where the player stands
        int wonUpTo;             // levels 1-1 .. 1-wonUpTo are won
        int wantLoc, wantLevel;  // where the merge leaves the player
    };
    for (const Case c :
         {Case{1, 1, 4, 1, 5}, Case{1, 15, 14, 1, 15}, Case{2, 1, 14, 2, 1}, Case{1, 3, 0, 1, 3}}) {
        SCOPED_TRACE(std::to_string(c.loc) + "-" + std::to_string(c.level));
        PlayerState state;
        json won = json::object();
        for (int n = 1; n <= c.wonUpTo; ++n)
            won["1-" + std::to_string(n)] = {{"loc", 1}, {"level", n}, {"score", 5000}, {"star", 3}};
        state.levels = WonLevels(won);
        state.user = {{"loc", c.loc}, {"level", c.level}};
        const GameTables tables;
        PlayerModel model(state, tables, 0);
        model.mergeWonLevels(json{{"l", json::array()}});
        EXPECT_EQ(model.loc(), c.wantLoc);
        EXPECT_EQ(model.level(), c.wantLevel);
    }
}

}  // namespace
}  // namespace nestora::server
