/*
 * Checks that OutputRecord::replace compares the list of files from the run before with the new
 * one and deletes those that dropped out, leaving files it never listed alone.
 */
#include "tools/picture-compiler/lib/OutputRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"

namespace {

using nestora::art::OutputRecord;
namespace fs = std::filesystem;

TEST(OutputRecord, RemovesWhatTheLastRunWroteAndThisOneDidNot) {
    nestora::test::TempDir dir;
    auto keep = (dir / "GUI_1_SD.png").string(), gone = (dir / "GUI_2_SD.png").string();
    auto other = (dir / "sound.mp3").string();
    for (const auto& f : {keep, gone, other}) std::ofstream(f) << "x";
    // The "record" folder does not exist yet; replace has to cope with that.
    auto record = (dir / "record/art.files").string();

    ASSERT_TRUE(OutputRecord::replace(record, {keep, gone}));
    EXPECT_TRUE(fs::exists(gone)) << "a first run removes nothing";
    ASSERT_TRUE(OutputRecord::replace(record, {keep}));
    EXPECT_TRUE(fs::exists(keep));
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::exists(other)) << "files the tool never wrote are not its to remove";
}

}  // namespace
