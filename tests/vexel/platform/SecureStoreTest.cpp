// Protected storage of secrets: files only the owner reads, and the move out of a plain store.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "vexel/platform/FileSecureStore.h"
#include "vexel/platform/MemorySecureStore.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/services/KeyValueStore.h"

namespace nestora::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Keeps the nine permission bits and drops the file type: a regular file's 0100600 becomes 0600.
// When stat fails the expectation is recorded and the zeroed struct makes the result 0.
unsigned modeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

const nlohmann::json kRecord = {{"access_token", "tok-SECRET-123"}, {"user_id", "5001"}};

TEST(FileSecureStoreTest, ARecordIsAFileOnlyItsOwnerCanReadAndOutlivesTheStore) {
    TempDir dir;
    const auto folder = dir.path() / "secure";
    {
        // The first store lives only in this block, so what the second one returns has to come
        // from the disk.
        vexel::FileSecureStore store(folder);
        ASSERT_TRUE(store.set("VKNetwork_vars", kRecord));
        EXPECT_EQ(modeOf(store.fileOf("VKNetwork_vars")), 0600u);
        EXPECT_EQ(modeOf(folder), 0700u);
    }
    vexel::FileSecureStore again(folder);
    EXPECT_EQ(again.get("VKNetwork_vars"), kRecord);
    EXPECT_FALSE(again.get("OKNetwork_vars"));
    ASSERT_TRUE(again.remove("VKNetwork_vars"));
    EXPECT_FALSE(again.get("VKNetwork_vars"));
    EXPECT_FALSE(std::filesystem::exists(again.fileOf("VKNetwork_vars")));
}

TEST(FileSecureStoreTest, AnOlderFileOfAWiderModeIsNarrowedWhenWritten) {
    TempDir dir;
    vexel::FileSecureStore store(dir.path() / "secure");
    ASSERT_TRUE(store.set("k", 1));
    // Widens the file to 0777 behind the store's back. A mode given only when a file is created
    // would leave it that wide, so the second set() has to narrow an existing file as well.
    std::filesystem::permissions(store.fileOf("k"), std::filesystem::perms::all);
    ASSERT_TRUE(store.set("k", 2));
    EXPECT_EQ(modeOf(store.fileOf("k")), 0600u);
    EXPECT_EQ(store.get("k"), 2);
}

TEST(FileSecureStoreTest, AFailureNamesTheKeyButNeverTheValue) {
    TempDir dir;
    // A plain file in the folder's place makes writing fail for every user, root included, which
    // taking permissions away would not. The temporary stream is closed at the end of the
    // statement, before the store is made.
    std::ofstream(dir.path() / "blocked") << "a file where the folder should be";
    std::vector<std::string> lines;
    auto sub = vexel::addLogObserver([&](const std::string& line) { lines.push_back(line); });
    vexel::FileSecureStore store(dir.path() / "blocked");
    EXPECT_FALSE(store.set("VKNetwork_vars", kRecord));
    ASSERT_FALSE(lines.empty());
    // The lines are joined because the key may stand in any of them, while the token may stand in
    // none.
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    EXPECT_THAT(all, HasSubstr("VKNetwork_vars"));
    EXPECT_THAT(all, Not(HasSubstr("tok-SECRET-123")));
}

TEST(FileSecureStoreTest, ADamagedFileReadsAsNothing) {
    TempDir dir;
    vexel::FileSecureStore store(dir.path() / "secure");
    ASSERT_TRUE(store.set("k", kRecord));
    // Opening the stream truncates the file, and the temporary closes it at the semicolon, so
    // get() meets the broken text.
    std::ofstream(store.fileOf("k")) << "{not json";
    EXPECT_FALSE(store.get("k"));
}

TEST(SecureStoreTakeOverTest, AnOldRecordMovesOutOfThePlainStoreOnce) {
    TempDir dir;
    const auto plainFile = dir.path() / "vintor.json";
    vexel::KeyValueStore plain("vintor", plainFile);
    plain.set("VKNetwork_vars", kRecord);
    plain.set("other", 1);
    // Puts the record on disk first; without this the check of the reread file below would pass
    // even if the take-over never touched the file.
    ASSERT_TRUE(plain.flush());
    vexel::MemorySecureStore secure;

    // The take-over does three things in one call: it returns the record, keeps it in the secure
    // store and removes it from the plain one. Other keys stay where they are.
    EXPECT_EQ(secure.takeOver("VKNetwork_vars", plain), kRecord);
    EXPECT_EQ(secure.get("VKNetwork_vars"), kRecord);
    EXPECT_FALSE(plain.get("VKNetwork_vars"));
    EXPECT_EQ(plain.get("other"), 1);
    // A fresh store on the same file shows what is on disk, so the removal must have been written
    // without a flush() by the caller.
    vexel::KeyValueStore reread("vintor", plainFile);
    EXPECT_FALSE(reread.get("VKNetwork_vars")) << "the plain file no longer holds it";
    // A later take-over finds nothing to move and gives what is kept.
    EXPECT_EQ(secure.takeOver("VKNetwork_vars", plain), kRecord);
}

TEST(SecureStoreTakeOverTest, ARecordAlreadyKeptWinsAndTheOldCopyStillGoes) {
    TempDir dir;
    vexel::KeyValueStore plain("vintor", dir.path() / "vintor.json");
    plain.set("OKNetwork_vars", "old");
    vexel::MemorySecureStore secure;
    secure.set("OKNetwork_vars", "new");
    // The value already kept is returned and not overwritten, but the plain copy is removed all
    // the same.
    EXPECT_EQ(secure.takeOver("OKNetwork_vars", plain), "new");
    EXPECT_FALSE(plain.get("OKNetwork_vars"));
}

TEST(SecureStoreTakeOverTest, ARecordThatCannotBeKeptStaysInThePlainStore) {
    TempDir dir;
    std::ofstream(dir.path() / "blocked") << "x";
    vexel::KeyValueStore plain("vintor", dir.path() / "vintor.json");
    plain.set("MMMNetwork_vars", kRecord);
    vexel::FileSecureStore secure(dir.path() / "blocked");
    // The blocked folder makes keeping the record impossible. The caller still gets the value, and
    // the plain copy must survive because it is the only one left.
    EXPECT_EQ(secure.takeOver("MMMNetwork_vars", plain), kRecord);
    EXPECT_EQ(plain.get("MMMNetwork_vars"), kRecord);
}

}  // namespace
}  // namespace nestora::test
