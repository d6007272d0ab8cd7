#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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
