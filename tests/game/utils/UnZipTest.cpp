/*
 * Runs packs through UnZip on real files under the fixture's temporary folder. Each test writes a
 * pack, lets unpack() drive it for a few frames, and judges the result by the end notice, the
 * files on disk and the unpacked count. The pack lies in the folder it is unpacked into, so its
 * own removal or survival is part of every outcome.
 */
#include "game/utils/UnZip.h"

#include <gtest/gtest.h>

#include "tests/game/net/update/UpdateFixture.h"
#include "tests/support/PackFixture.h"

namespace nestora {
namespace {

namespace fs = std::filesystem;

class UnZipTest : public test::UpdateFixture {
protected:
    // Unpacks the pack and reports which end notice came.
    std::string unpack(const fs::path& pack) {
        auto unzip = std::make_shared<UnZip>(pack);
        // Stays empty when neither notice arrives within the three steps, which is how the full
        // disk case is told apart from a failure.
        std::string end;
        auto done = unzip->addEventListener(UnZip::ZIP_COMPLETE, [&](const GameEvent&) { end = "complete"; });
        auto failed = unzip->addEventListener(UnZip::ZIP_FAILED, [&](const GameEvent&) { end = "failed"; });
        unzip->start();
        for (int i = 0; i < 3; ++i) step();
        return end;
    }
    fs::path folder() const { return tmp / "client" / "assets" / "pack"; }
};

TEST_F(UnZipTest, WritesSafeFileEntriesInPlaceAndNothingElse) {
    test::writeAll(folder() / "sub" / "kept.txt", "old");
    // Entry paths count from the pack's own folder, so "sub/../../up.txt" climbs out just as
    // "../evil.txt" does: pack/sub, then pack, then assets.
    test::writeZip(folder() / "p.zip", {{"../evil.txt", "x"},
                                        {"/abs.txt", "x"},
                                        {"sub/../../up.txt", "x"},
                                        {"README", "no dot, skipped"},
                                        {"dir/", ""},
                                        {"sub/kept.txt", "new"},
                                        {"sub/deeper/a.json", "{}"}});
    EXPECT_EQ(unpack(folder() / "p.zip"), "complete");
    EXPECT_EQ(test::readAll(folder() / "sub" / "kept.txt"), "new");
    EXPECT_EQ(test::readAll(folder() / "sub" / "deeper" / "a.json"), "{}");
    EXPECT_FALSE(fs::exists(folder() / "README"));
    EXPECT_FALSE(fs::exists(folder().parent_path() / "evil.txt"));
    EXPECT_FALSE(fs::exists(folder().parent_path() / "up.txt"));
    EXPECT_FALSE(fs::exists("/abs.txt"));
    EXPECT_FALSE(fs::exists(folder() / "p.zip"));
    EXPECT_TRUE(vexel::StorageFolder::instance().isMarkedDoNotBackUp(folder() / "sub" / "deeper" / "a.json"));
    // The counter counts packs, not entries: two files were written and it reads 1.
    EXPECT_EQ(UnZip::unpackedCount(), 1);
    ASSERT_EQ(count("unzip"), 1);
}

TEST_F(UnZipTest, FreeSpaceOfExactlyTwiceThePackIsAFullDisk) {
    test::writeZip(folder() / "p.zip", {{"a.txt", "A"}});
    auto size = fs::file_size(folder() / "p.zip");
    // The limit is strict. For a pack of 120 bytes, 240 free bytes are refused and 241 are enough.
    vexel::StorageFolder::instance().setFreeSpaceOverride(2 * size);
    EXPECT_EQ(unpack(folder() / "p.zip"), "");
    ASSERT_EQ(vexel::NativeAlert::shown().size(), 1u);
    EXPECT_EQ(vexel::NativeAlert::shown()[0].title, "Not enough disk space");
    EXPECT_TRUE(fs::exists(folder() / "p.zip"));  // kept for the next start
    EXPECT_FALSE(fs::exists(folder() / "a.txt"));
    EXPECT_TRUE(vexel::FrameLoop::instance().exitRequested());

    vexel::FrameLoop::instance().clearExit();
    vexel::StorageFolder::instance().setFreeSpaceOverride(2 * size + 1);
    EXPECT_EQ(unpack(folder() / "p.zip"), "complete");
    EXPECT_EQ(test::readAll(folder() / "a.txt"), "A");
}

TEST_F(UnZipTest, ADamagedPackEndsWithAFailureAndIsDeleted) {
    test::writeAll(folder() / "p.zip", "PK\x03\x04 truncated");
    EXPECT_EQ(unpack(folder() / "p.zip"), "failed");
    EXPECT_FALSE(fs::exists(folder() / "p.zip"));
    EXPECT_EQ(UnZip::unpackedCount(), 0);
    EXPECT_EQ(count("unzip"), 0);

    // An entry whose data does not match its checksum fails the pack too.
    test::writeZip(folder() / "q.zip", {{"a.txt", "AAAAAAAAAAAAAAAAAAAA"}});
    std::string bytes = test::readAll(folder() / "q.zip");
    auto at = bytes.find("a.txt");
    ASSERT_NE(at, std::string::npos);
    // The search hits the local header first, since the central directory follows the data. With
    // the name at 30 its five letters end at 34, the data starts at 35 and byte 37 is changed.
    bytes[at + 5 + 2] ^= 0x55;  // inside the compressed data after the local header's name
    test::writeAll(folder() / "q.zip", bytes);
    EXPECT_EQ(unpack(folder() / "q.zip"), "failed");
}

}  // namespace
}  // namespace nestora
