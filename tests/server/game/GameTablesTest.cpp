/*
 * Checks how GameTables::figuresDirFor picks the figures folder, using small trees built in a
 * temporary directory. A given content folder wins if it holds boosters.json, then the install
 * folders are tried, and a relative default path is the last resort.
 */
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
    // Relative path expected whenever no candidate holds the tables.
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
        // Each case gets its own folder, content0 to content2, so no file leaks into the next;
        // content2, the one with tables, is used again below.
        const fs::path content = dir / ("content" + std::to_string(n++));
        fs::create_directories(content / "data" / "figures");
        if (c.file) std::ofstream(content / "data" / "figures" / c.file) << "{}";
        const fs::path expected = c.usesContent ? content / "data" / "figures" : fallback;
        EXPECT_EQ(GameTables::figuresDirFor(content), expected) << c.what;
    }
    EXPECT_EQ(GameTables::figuresDirFor({}), fallback);

    // Beside the program: the first install folder whose asset tree holds the tables.
    const fs::path build = dir / "build", share = dir / "share";
    fs::create_directories(share / "assets" / "data" / "figures");
    std::ofstream(share / "assets" / "data" / "figures" / "boosters.json") << "{}";
    // build is never created, so the search has to pass over it and reach share.
    EXPECT_EQ(GameTables::figuresDirFor({}, {build, share}), share / "assets" / "data" / "figures");
    EXPECT_EQ(GameTables::figuresDirFor(dir / "content2", {build, share}),
              dir / "content2" / "data" / "figures")
        << "the content folder given comes first";
}

}  // namespace
