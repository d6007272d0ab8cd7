#include "server/game/GameTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nestora::server::GameTables;

TEST(GameTables, TheContentFolderIsReadOnlyWhenItHoldsTheTablesThemselves) {
    nestora::test::TempDir dir;
    const fs::path fallback = fs::path("content") / "data" / "figures";
    struct Case {
        const char* what;
        const char* file;  // written into <content>/data/figures, none when null
        bool usesContent;
    };
    const Case cases[] = {
        {"an empty figures folder", nullptr, false},
        {"a folder of packs, the figures zipped", "figures.zip", false},
        {"the tables", "boosters.json", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path content = dir / ("content" + std::to_string(n++));
        fs::create_directories(content / "data" / "figures");
        if (c.file) std::ofstream(content / "data" / "figures" / c.file) << "{}";
        const fs::path expected = c.usesContent ? content / "data" / "figures" : fallback;
        EXPECT_EQ(GameTables::figuresDirFor(content), expected) << c.what;
    }
    EXPECT_EQ(GameTables::figuresDirFor({}), fallback);
}

}  // namespace
