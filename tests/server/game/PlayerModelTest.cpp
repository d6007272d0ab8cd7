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

}  // namespace
}  // namespace nestora::server
