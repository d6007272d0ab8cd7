#include "server/storage/SharedJson.h"
#include "server/storage/StorageRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using nestora::server::PlayerState;
using nestora::server::SharedJson;
using nlohmann::json;

TEST(SharedJsonTest, ACopyChangedLeavesTheOriginalAlone) {
    SharedJson original(json{{"1-1", {{"star", 1}}}});
    SharedJson copy = original;
    EXPECT_TRUE(copy.sharesWith(original));
    copy.edit()["1-2"] = {{"star", 3}};
    EXPECT_FALSE(copy.sharesWith(original));
    EXPECT_EQ(original.get(), json({{"1-1", {{"star", 1}}}}));
    EXPECT_EQ(copy->size(), 2u);
    // The copy owns its value now: a second change does not clone again.
    const json* owned = &copy.get();
    copy.edit()["1-3"] = 1;
    EXPECT_EQ(&copy.get(), owned);
}

TEST(SharedJsonTest, EmptyValuesDoNotShareTheirChanges) {
    SharedJson first;
    SharedJson second;
    first.edit()["1-1"] = 1;
    EXPECT_EQ(second.get(), json::object());
    EXPECT_EQ(SharedJson().get(), json::object());
}

TEST(SharedJsonTest, EqualValuesCompareEqualWhetherSharedOrNot) {
    SharedJson a(json{{"x", 1}});
    SharedJson b(json{{"x", 1}});
    EXPECT_FALSE(a.sharesWith(b));
    EXPECT_EQ(a, b);
    b.edit()["x"] = 2;
    EXPECT_FALSE(a == b);
}

// The text is made once for a value and shared by its copies; a change, in place or on a
// clone, makes it again from the new value.
TEST(SharedJsonTest, DerivedTextFollowsTheValueItWasMadeFrom) {
    int made = 0;
    const auto dump = [&made](const json& value) {
        ++made;
        return value.dump();
    };
    SharedJson original(json{{"x", 1}});
    EXPECT_EQ(original.derivedText(dump), "{\"x\":1}");
    SharedJson copy = original;
    EXPECT_EQ(copy.derivedText(dump), "{\"x\":1}");
    EXPECT_EQ(made, 1);
    copy.edit()["x"] = 2;  // a clone: the original keeps its value and its text
    EXPECT_EQ(copy.derivedText(dump), "{\"x\":2}");
    EXPECT_EQ(original.derivedText(dump), "{\"x\":1}");
    copy.edit()["y"] = 3;  // in place: the copy owns its value now
    EXPECT_EQ(copy.derivedText(dump), "{\"x\":2,\"y\":3}");
    EXPECT_EQ(made, 3);
}

// Every command works on its own copy of the cached state, on its own thread.
TEST(SharedJsonTest, CopiesChangedOnManyThreadsStayApart) {
    PlayerState cached;
    cached.levels = json{{"1-1", 0}};
    std::vector<PlayerState> copies(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < 200; ++round) {
                PlayerState copy = cached;
                copy.levels.edit()["1-1"] = static_cast<int>(i);
                copies[i] = std::move(copy);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(cached.levels->at("1-1"), 0);
    for (std::size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ(copies[i].levels->at("1-1"), static_cast<int>(i));
}

}  // namespace
