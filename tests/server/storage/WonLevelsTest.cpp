#include "server/storage/StorageError.h"
#include "server/storage/StorageRecords.h"
#include "server/storage/WonLevels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using nestora::server::PlayerState;
using nestora::server::StorageError;
using nestora::server::WonLevels;
using nlohmann::json;

TEST(WonLevelsTest, ACopyChangedLeavesTheOriginalAlone) {
    WonLevels original(json{{"1-1", {{"star", 1}}}, {"1-2", {{"star", 2}}}});
    WonLevels copy = original;
    EXPECT_TRUE(copy.sharesWith(original));
    copy.set("1-3", {{"star", 3}});
    copy.set("1-1", {{"star", 2}});
    EXPECT_FALSE(copy.sharesWith(original));
    EXPECT_EQ(original, json({{"1-1", {{"star", 1}}}, {"1-2", {{"star", 2}}}}));
    EXPECT_EQ(copy, json({{"1-1", {{"star", 2}}}, {"1-2", {{"star", 2}}}, {"1-3", {{"star", 3}}}}));
    // Only the record set was replaced: the other still is the original's own.
    EXPECT_EQ(copy.records().at("1-2"), original.records().at("1-2"));
    EXPECT_NE(copy.records().at("1-1"), original.records().at("1-1"));
    copy.erase("1-2");
    copy.erase("9-9");  // none: nothing happens
    EXPECT_EQ(copy.find("1-2"), nullptr);
    EXPECT_NE(original.find("1-2"), nullptr);
    EXPECT_EQ(copy.size(), 2u);
}

// Each record carries its reply text, written as the record is set.
TEST(WonLevelsTest, EveryRecordKeepsItsReplyText) {
    WonLevels levels(json{{"1-1", {{"star", 1}, {"name", "\xD0\x9F"}}}});
    levels.set("1-2", {{"score", 5}});
    EXPECT_EQ(levels.records().at("1-1")->text, R"({"name":"\u041f","star":1})");
    EXPECT_EQ(levels.records().at("1-2")->text, R"({"score":5})");
    levels.set("1-2", {{"score", 6}});
    EXPECT_EQ(levels.records().at("1-2")->text, R"({"score":6})");
}

// Replies and the comparison with the stored list walk the records in key order (the bytes'
// order, as the store's index keeps them), whatever order they were set in.
TEST(WonLevelsTest, RecordsStayInKeyOrderWhicheverOrderTheyAreSetIn) {
    const std::vector<std::string> keys = {"2-1", "10-1", "1-10", "1-2", "13-15", "1-1", "9-15", "1-20"};
    WonLevels levels;
    std::map<std::string, int> expected;
    int n = 0;
    for (const std::string& key : keys) {
        levels.set(key, ++n);
        expected[key] = n;
    }
    levels.set("1-2", 100);  // set again: replaced in its place
    expected["1-2"] = 100;
    levels.erase("10-1");
    levels.erase("3-3");  // none
    expected.erase("10-1");
    WonLevels copy = levels;
    copy.set("0-0", 0);
    std::vector<std::pair<std::string, int>> walked;
    for (const auto& [key, entry] : levels.records()) walked.emplace_back(key, entry->record.get<int>());
    EXPECT_EQ(walked, (std::vector<std::pair<std::string, int>>(expected.begin(), expected.end())));
    EXPECT_EQ(levels.size(), expected.size()) << "the copy's new record stays the copy's";
    EXPECT_EQ(copy.records().begin()->first, "0-0");
    for (const auto& [key, value] : expected) EXPECT_EQ(levels.at(key), value) << key;
    EXPECT_EQ(levels.find("10-1"), nullptr);
    EXPECT_THROW(levels.records().at("10-1"), std::out_of_range);
}

TEST(WonLevelsTest, EmptyValuesDoNotShareTheirChanges) {
    WonLevels first;
    WonLevels second;
    first.set("1-1", 1);
    EXPECT_EQ(second, json::object());
    EXPECT_EQ(WonLevels(), json::object());
    EXPECT_EQ(first.at("1-1"), 1);
    EXPECT_THROW(second.at("1-1"), std::out_of_range);
}

TEST(WonLevelsTest, OnlyAJsonObjectIsAListOfLevels) {
    for (const json& wrong : {json::array({1, 2}), json("1-1"), json(nullptr)})
        EXPECT_THROW(WonLevels{wrong}, StorageError) << wrong;
}

TEST(WonLevelsTest, EqualValuesCompareEqualWhetherSharedOrNot) {
    WonLevels a(json{{"x", 1}});
    WonLevels b(json{{"x", 1}});
    EXPECT_FALSE(a.sharesWith(b));
    EXPECT_EQ(a, b);
    b.set("x", 2);
    EXPECT_FALSE(a == b);
    b.set("x", 1);
    EXPECT_EQ(a, b);
    b.set("y", 1);
    EXPECT_FALSE(a == b);
}

// The text is made once for a list and shared by its copies; a change, in place or on a
// clone, makes it again from the new list.
TEST(WonLevelsTest, DerivedTextFollowsTheLevelsItWasMadeFrom) {
    int made = 0;
    const auto dump = [&made](const WonLevels& levels) {
        ++made;
        return levels.toJson().dump();
    };
    WonLevels original(json{{"x", 1}});
    EXPECT_EQ(original.derivedText(dump), "{\"x\":1}");
    WonLevels copy = original;
    EXPECT_EQ(copy.derivedText(dump), "{\"x\":1}");
    EXPECT_EQ(made, 1);
    copy.set("x", 2);  // the original keeps its levels and its text
    EXPECT_EQ(copy.derivedText(dump), "{\"x\":2}");
    EXPECT_EQ(original.derivedText(dump), "{\"x\":1}");
    copy.set("y", 3);  // the copy owns its list now
    EXPECT_EQ(copy.derivedText(dump), "{\"x\":2,\"y\":3}");
    copy.erase("x");
    EXPECT_EQ(copy.derivedText(dump), "{\"y\":3}");
    EXPECT_EQ(made, 4);
}

// Every command works on its own copy of the cached state, on its own thread.
TEST(WonLevelsTest, CopiesChangedOnManyThreadsStayApart) {
    PlayerState cached;
    cached.levels = json{{"1-1", 0}, {"1-2", 0}};
    std::vector<PlayerState> copies(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < 200; ++round) {
                PlayerState copy = cached;
                copy.levels.set("1-1", static_cast<int>(i));
                copies[i] = std::move(copy);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(cached.levels.at("1-1"), 0);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(copies[i].levels.at("1-1"), static_cast<int>(i));
        EXPECT_EQ(copies[i].levels.records().at("1-2"), cached.levels.records().at("1-2"));
    }
}

// Each record's place in level order is read once, as the game reads whole numbers.
TEST(WonLevelsTest, EachRecordKnowsItsPlaceInLevelOrder) {
    struct Case {
        const char* name;
        json record;
        std::int64_t order;
    };
    const Case cases[] = {
        {"numbers", {{"loc", 3}, {"level", 7}}, 307},
        {"texts", {{"loc", "12"}, {"level", "5"}}, 1205},
        {"whole float", {{"loc", 2.0}, {"level", 15}}, 215},
        {"a fraction counts as none", {{"loc", 2.5}, {"level", 1}}, 1},
        {"a word counts as none", {{"loc", "x"}, {"level", 4}}, 4},
        {"no location", {{"level", 9}}, 9},
        {"no object", json(1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WonLevels levels;
        levels.set("k", c.record);
        EXPECT_EQ(levels.records().at("k")->order, c.order);
    }
    WonLevels levels(json{{"1-1", {{"loc", 1}, {"level", 1}}}});
    levels.set("1-1", {{"loc", 4}, {"level", 2}});
    EXPECT_EQ(levels.records().at("1-1")->order, 402) << "a record set again is placed again";
}

}  // namespace
