/*
 * Checks the egg-pack price table by filling it from json and reading packs back by number,
 * starting at 1. Each test builds its own table with tableOf(), which wraps the records in the
 * object that setPrice() expects. The range tests walk accessors(), a list that pairs a getter
 * with the text it must give outside the table, so a single loop covers getters with different
 * return types.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/config/PriceBuyEgg.h"

namespace nestora {
namespace {

using nlohmann::json;

// The doubled braces make nlohmann build an object, {"data": records}, and not an array, because
// the inner list has two elements and starts with a string.
PriceBuyEgg tableOf(json records) {
    PriceBuyEgg table;
    table.setPrice({{"data", std::move(records)}});
    return table;
}

// Every numbered accessor, as text, with its value outside the table.
struct Accessor {
    const char* name;
    std::function<std::string(const PriceBuyEgg&, int32_t)> read;
    std::string outside;
};
const std::vector<Accessor>& accessors() {
    static const std::vector<Accessor> list = {
        {"egg", [](const PriceBuyEgg& t, int32_t n) { return t.getEggCountOnNumber(n); }, ""},
        {"price", [](const PriceBuyEgg& t, int32_t n) { return t.getPriceCountOnNumber(n); }, ""},
        {"localized", [](const PriceBuyEgg& t, int32_t n) { return t.getPriceLocalizedOnNumber(n); }, ""},
        {"oldprice", [](const PriceBuyEgg& t, int32_t n) { return t.getOldPrice(n); }, "0"},
        {"bonus", [](const PriceBuyEgg& t, int32_t n) { return t.getBonusCountOnNumber(n); }, ""},
        {"percent", [](const PriceBuyEgg& t, int32_t n) { return t.getProcCountOnNumber(n); }, ""},
        {"popular", [](const PriceBuyEgg& t, int32_t n) { return std::to_string(t.getPopular(n)); }, "0"},
        {"egg_gold",
         [](const PriceBuyEgg& t, int32_t n) { return std::to_string(t.getGoldEggForExchange(n)); }, "-1"},
        {"exchangePopular",
         [](const PriceBuyEgg& t, int32_t n) { return std::to_string(t.getExchangePopular(n)); }, "0"},
        {"bonus_exchange", [](const PriceBuyEgg& t, int32_t n) { return t.getBonusExchange(n); }, ""},
    };
    return list;
}

// The 2400-egg pack stands first but must become number 2, after the 500-egg pack. Prices come
// both as text, "299", and as a number, 75, and the second record leaves out several fields, so
// absent values are covered too.
const json kTwoPacks = json::array({
    {{"egg", 2400},
     {"price", "299"},
     {"bonus", 400},
     {"percent", 15},
     {"localizedPrice", "299 P"},
     {"oldprice", "350"},
     {"popular", true},
     {"egg_gold", 4},
     {"exchangePopular", true},
     {"bonus_exchange", 150}},
    {{"egg", 500}, {"price", 75}, {"bonus", 0}, {"percent", 0}},
});

TEST(PriceBuyEggTest, AnEmptyTableGivesEveryOutsideValue) {
    const PriceBuyEgg table = tableOf(json::array());
    for (const auto& a : accessors())
        for (int32_t n : {-1, 0, 1, 2}) EXPECT_EQ(a.read(table, n), a.outside) << a.name << " " << n;
    // getEggPrice() takes a price and not a pack number, so it is not in accessors(); 0 is its
    // answer when no pack has that price.
    EXPECT_EQ(table.getEggPrice(0), 0);
}

TEST(PriceBuyEggTest, NumbersZeroAndCountPlusOneAreOutside) {
    const PriceBuyEgg table = tableOf(kTwoPacks);
    for (const auto& a : accessors()) {
        EXPECT_EQ(a.read(table, 0), a.outside) << a.name;
        EXPECT_EQ(a.read(table, 3), a.outside) << a.name;
        EXPECT_NE(a.read(table, 2), a.outside) << a.name << ": pack 2 has every field";
    }
}

TEST(PriceBuyEggTest, PacksAreNumberedByTheirEggsWhateverTheOrderTheyCameIn) {
    const PriceBuyEgg table = tableOf(kTwoPacks);
    EXPECT_EQ(table.getEggCountOnNumber(1), "500");
    EXPECT_EQ(table.getEggCountOnNumber(2), "2400");
    EXPECT_EQ(table.getPriceCountOnNumber(2), "299");
    EXPECT_EQ(table.getPriceLocalizedOnNumber(2), "299 P");
    EXPECT_EQ(table.getBonusCountOnNumber(2), "400");
    EXPECT_EQ(table.getGoldEggForExchange(2), 4);
    EXPECT_EQ(table.getBonusExchange(2), "150");
    EXPECT_TRUE(table.getPopular(2));
    EXPECT_FALSE(table.getPopular(1)) << "absent reads false";
    EXPECT_FALSE(table.getExchangePopular(1));
}

TEST(PriceBuyEggTest, PercentZeroAndAnAbsentOldPrice) {
    const PriceBuyEgg table = tableOf(kTwoPacks);
    EXPECT_EQ(table.getProcCountOnNumber(1), "0");
    EXPECT_EQ(table.getOldPrice(1), "") << "no old price is no discount, not the outside \"0\"";
    EXPECT_EQ(table.getPriceLocalizedOnNumber(1), "");
}

TEST(PriceBuyEggTest, APriceFindsTheFirstPackInTableOrder) {
    const PriceBuyEgg table = tableOf(json::array(
        {{{"egg", 900}, {"price", 10}}, {{"egg", 300}, {"price", "10"}}, {{"egg", 100}, {"price", 5}}}));
    // Ordered by eggs the packs are 100, 300, 900, so price 10 meets 300 first although 900 came
    // first in the input. The text "10" has to match the number 10 for this.
    EXPECT_EQ(table.getEggPrice(10), 300) << "equal prices: the pack with fewer eggs";
    EXPECT_EQ(table.getEggPrice(5), 100);
    EXPECT_EQ(table.getEggPrice(7), 0);
}

TEST(PriceBuyEggTest, ASourceWithoutItsListKeepsTheTable) {
    PriceBuyEgg table = tableOf(kTwoPacks);
    for (const json& source : {json::object(), json{{"data", "none"}}, json::array(), json()})
        EXPECT_THROW(table.setPrice(source), std::runtime_error) << source;
    // Four rejected sources have gone by here, and both packs must have survived each throw: a
    // failed setPrice() may not leave the table emptied or half replaced.
    EXPECT_EQ(table.getPrice().size(), 2u);
    EXPECT_TRUE(PriceBuyEgg().getPrice().empty()) << "no content: an empty table";
}

}  // namespace
}  // namespace nestora
