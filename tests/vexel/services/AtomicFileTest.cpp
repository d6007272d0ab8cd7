#include "vexel/services/AtomicFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "tests/support/PackFixture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nestora::test::readAll;
using nestora::test::TempDir;
using nestora::test::writeAll;
using vexel::AtomicFile;

struct Writer {
    const char* name;
    std::function<bool(const fs::path&, std::string_view)> write;
};

const Writer kWriters[] = {
    {"synced", [](const fs::path& p, std::string_view c) { return AtomicFile::write(p, c); }},
    {"unsynced", [](const fs::path& p, std::string_view c) { return AtomicFile::writeUnsynced(p, c); }},
};

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    for (const auto& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        TempDir dir;
        const fs::path file = dir / "save.json";
        writeAll(file, std::string(10000, 'o'));
        ASSERT_TRUE(writer.write(file, "new"));
        EXPECT_EQ(readAll(file), "new");
        EXPECT_FALSE(fs::exists(AtomicFile::tempPathFor(file)));
    }
}

TEST(AtomicFile, AFolderThatIsNotThereFailsWithoutCreatingAnything) {
    for (const auto& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        TempDir dir;
        const fs::path file = dir / "missing" / "save.json";
        EXPECT_FALSE(writer.write(file, "new"));
        EXPECT_FALSE(fs::exists(dir / "missing"));
    }
}

TEST(AtomicFile, AFolderInTheTargetsPlaceKeepsItsContentAndTheTemporaryIsRemoved) {
    for (const auto& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        TempDir dir;
        const fs::path target = dir / "entry";
        fs::create_directories(target / "inside");
        EXPECT_FALSE(writer.write(target, "bytes"));
        EXPECT_TRUE(fs::is_directory(target / "inside"));
        EXPECT_FALSE(fs::exists(AtomicFile::tempPathFor(target)));
    }
}

TEST(AtomicFile, ACrashBeforeTheRenameLeavesTheOldContent) {
    TempDir dir;
    const fs::path file = dir / "save.json";
    writeAll(file, "old");
    EXPECT_THROW(AtomicFile::write(file, "new", [](const fs::path&) { throw std::runtime_error("crash"); }),
                 std::runtime_error);
    EXPECT_EQ(readAll(file), "old");
}

}  // namespace
