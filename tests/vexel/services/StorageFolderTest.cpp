/*
 * Checks where the data and documents folders are placed and when they come into being. The
 * default paths are worked out from a lookup function passed in, so the cases do not depend on the
 * environment of the process. A configured StorageFolder then hands out paths, measures free space
 * and remembers do-not-back-up marks; what the tests create on disk goes under a TempDir.
 */
#include "vexel/services/StorageFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using vexel::StorageFolder;

vexel::EnvLookup envOf(std::map<std::string, std::string> vars) {
    // The lookup shares ownership of the map, so the pointers it returns stay valid while a copy
    // of the function lives. Like getenv, it answers null for a name that is not set.
    auto shared = std::make_shared<std::map<std::string, std::string>>(std::move(vars));
    return [shared](const char* name) -> const char* {
        auto it = shared->find(name);
        return it == shared->end() ? nullptr : it->second.c_str();
    };
}

TEST(StorageFolder, DefaultFoldersFollowXdgThenHome) {
    struct Case {
        std::map<std::string, std::string> env;
        fs::path data;
        fs::path documents;
    };
    const std::vector<Case> cases = {
        {{{"HOME", "/home/p"}}, "/home/p/.local/share/nestora", "/home/p/Documents"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/x/data"}, {"XDG_DOCUMENTS_DIR", "/x/docs"}},
         "/x/data/nestora",
         "/x/docs"},
        // Relative XDG values are invalid and ignored.
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "rel"}, {"XDG_DOCUMENTS_DIR", ""}},
         "/home/p/.local/share/nestora",
         "/home/p/Documents"},
    };
    for (const auto& c : cases) {
        auto env = envOf(c.env);
        EXPECT_EQ(StorageFolder::defaultDataDir(env), c.data);
        EXPECT_EQ(StorageFolder::defaultDocumentsDir(env), c.documents);
    }
}

TEST(StorageFolder, TheDataFolderIsCreatedOnFirstUseTheDocumentsFolderNever) {
    nestora::test::TempDir tmp;
    StorageFolder folder;
    folder.configure(tmp / "data" / "deep", tmp / "docs", false);
    // configure() alone leaves the disk untouched. The dataDir() call below makes both missing
    // levels, "data" and "deep".
    EXPECT_FALSE(fs::exists(tmp / "data"));
    EXPECT_EQ(folder.dataDir(), tmp / "data" / "deep");
    EXPECT_TRUE(fs::is_directory(tmp / "data" / "deep"));
    EXPECT_EQ(folder.documentsDir(), tmp / "docs");
    EXPECT_FALSE(fs::exists(tmp / "docs")) << "only a document written there makes the folder";
}

TEST(StorageFolder, HeadlessDocumentsStayInsideTheDataFolder) {
    nestora::test::TempDir tmp;
    StorageFolder folder;
    folder.configure(tmp / "data", {}, true);
    EXPECT_EQ(folder.documentsDir(), tmp / "data" / "documents");
}

TEST(StorageFolder, FreeSpaceComesFromTheDiskUnlessATestFillsIt) {
    nestora::test::TempDir tmp;
    StorageFolder folder;
    folder.configure(tmp.path(), {}, true);
    auto real = folder.freeSpaceBytes();
    ASSERT_TRUE(real.has_value());
    EXPECT_GT(*real, 0u);
    // Zero is a real override, a full disk. It differs from nullopt, which takes the override away
    // so that the disk is asked again.
    folder.setFreeSpaceOverride(0);
    EXPECT_EQ(folder.freeSpaceBytes(), 0u);
    folder.setFreeSpaceOverride(std::nullopt);
    EXPECT_TRUE(folder.freeSpaceBytes().has_value());
    EXPECT_EQ(folder.freeSpaceBytes(tmp / "missing" / "x"), std::nullopt);
}

TEST(StorageFolder, DoNotBackUpMarksAreRecorded) {
    StorageFolder folder;
    // Marks match by normalised path: "cache/.." cancels out and leaves /d/cache/a.bin. The file
    // itself need not exist.
    folder.markDoNotBackUp("/d/cache/../cache/a.bin");
    EXPECT_TRUE(folder.isMarkedDoNotBackUp("/d/cache/a.bin"));
    EXPECT_FALSE(folder.isMarkedDoNotBackUp("/d/cache/b.bin"));
}

}  // namespace
