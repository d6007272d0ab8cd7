/*
 * Builds small zip archives with minizip in a temporary folder and reads them back through
 * ZipReader, from disk or from memory. Single entries come out through extract(), and whole
 * archives through extractAll(), which sorts entry names into written, refused and failed. Much of
 * the work is about what must not reach the disk: names that climb out of the target, paths
 * through a link, damaged data. Those tests therefore look at the files on disk as well as at the
 * returned lists.
 */
#include "vexel/codec/ZipReader.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <fstream>

#include "tests/support/TempDir.h"
#include "vexel/codec/Digest.h"

namespace vexel {
namespace {

namespace fs = std::filesystem;

/// Writes a zip archive with the given entries (name, contents; names ending in "/" are folders).
void writeZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    // The ASSERT macros return from this helper only, so after a failure here the calling test
    // runs on with an unfinished archive. They also require the helper to return void.
    zipFile zf = zipOpen64(file.string().c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    for (const auto& [name, data] : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        // A folder or an empty file gets an entry that is opened and closed with no data, which
        // leaves its size at 0.
        if (!data.empty()) {
            ASSERT_EQ(zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())), ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

// Reads in binary mode so that no byte is translated. A file that can't be opened gives an empty
// result and no error.
Bytes readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ZipReaderTest : public ::testing::Test {
protected:
    // Must stay ahead of zipPath, which is built from it: members are initialised in the order
    // they are declared.
    nestora::test::TempDir tmp;
    fs::path zipPath = tmp / "pack.zip";
};

TEST_F(ZipReaderTest, ListsAndExtractsEntries) {
    writeZip(zipPath, {{"a/", ""}, {"a/b.txt", "hello"}, {"c.bin", std::string(5000, '\x7f')}});
    std::string error;
    auto zip = ZipReader::openFile(zipPath, &error);
    ASSERT_TRUE(zip) << error;
    // The folder "a/" counts as an entry of its own, and the entries keep the order in which they
    // were written, so the indexes below are fixed.
    ASSERT_EQ(zip->entries().size(), 3u);
    EXPECT_TRUE(zip->entries()[0].isDirectory);
    const ZipEntry& b = zip->entries()[1];
    EXPECT_EQ(b.name, "a/b.txt");
    EXPECT_FALSE(b.isDirectory);
    EXPECT_EQ(b.size, 5u);
    // Both size and checksum describe the unpacked contents, not the deflated bytes.
    EXPECT_EQ(b.crc, crc32Of("hello"));
    auto bytes = zip->extract("a/b.txt");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(toText(*bytes), "hello");
    EXPECT_FALSE(zip->extract("missing.txt", &error));
}

TEST_F(ZipReaderTest, ReadsFromMemory) {
    writeZip(zipPath, {{"x.txt", "from memory"}});
    auto zip = ZipReader::openBytes(readAll(zipPath));
    ASSERT_TRUE(zip);
    auto bytes = zip->extract("x.txt");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(toText(*bytes), "from memory");
}

TEST_F(ZipReaderTest, ExtractAllRefusesEntriesLeavingTheFolder) {
    writeZip(zipPath, {{"a/b.txt", "good"},
                       {"../x", "evil1"},
                       {"/etc/x", "evil2"},
                       {"a/../../y", "evil3"},
                       {"a\\..\\..\\z", "evil4"},
                       {"C:/w", "evil5"},
                       {"d/e/f.txt", "deep"}});
    // The target lies two levels down so that an escape still lands inside the temporary folder,
    // where the scan below finds it: "../x" would become out/x, and "a/../../y" would become
    // out/y.
    fs::path target = tmp / "out" / "inner";
    auto zip = ZipReader::openFile(zipPath);
    ASSERT_TRUE(zip);
    ZipExtractResult result = zip->extractAll(target);
    // Refused entries don't make the result a failure; they are only listed, and the good entries
    // around them are still written.
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.written, (std::vector<std::string>{"a/b.txt", "d/e/f.txt"}));
    EXPECT_EQ(result.refused,
              (std::vector<std::string>{"../x", "/etc/x", "a/../../y", "a\\..\\..\\z", "C:/w"}));
    EXPECT_EQ(toText(readAll(target / "a/b.txt")), "good");
    EXPECT_EQ(toText(readAll(target / "d/e/f.txt")), "deep");
    // Nothing but the two good files exists anywhere under the temporary folder.
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(tmp.path()))
        if (e.is_regular_file()) files.push_back(e.path().lexically_relative(tmp.path()).generic_string());
    // Directory iteration has no fixed order, so the paths are sorted before they are compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"out/inner/a/b.txt", "out/inner/d/e/f.txt", "pack.zip"}));
}

TEST_F(ZipReaderTest, ExtractAllDoesNotFollowALinkOutOfTheFolder) {
    writeZip(zipPath, {{"link/escape.txt", "evil"}, {"ok.txt", "fine"}});
    fs::path target = tmp / "out";
    fs::path outside = tmp / "outside";
    fs::create_directories(target);
    fs::create_directories(outside);
    // The name "link/escape.txt" has nothing wrong in itself. It leads outside only because the
    // target already holds a link called "link", so the refusal depends on what is on disk and not
    // on the text of the name.
    fs::create_directory_symlink(outside, target / "link");
    auto zip = ZipReader::openFile(zipPath);
    ASSERT_TRUE(zip);
    ZipExtractResult result = zip->extractAll(target);
    EXPECT_EQ(result.refused, (std::vector<std::string>{"link/escape.txt"}));
    EXPECT_FALSE(fs::exists(outside / "escape.txt"));
    EXPECT_TRUE(fs::exists(target / "ok.txt"));
}

TEST_F(ZipReaderTest, ExtractAllReplacesExistingFiles) {
    writeZip(zipPath, {{"a.txt", "new"}});
    fs::create_directories(tmp / "out");
    // The temporary stream closes at the end of this statement, so the old file is complete before
    // extraction. Its length matters: writing "new" over it without truncating would leave "new
    // contents that are longer".
    std::ofstream(tmp / "out" / "a.txt") << "old contents that are longer";
    auto zip = ZipReader::openFile(zipPath);
    ASSERT_TRUE(zip);
    zip->extractAll(tmp / "out");
    EXPECT_EQ(toText(readAll(tmp / "out" / "a.txt")), "new");
}

TEST(ZipEntryName, SafetyTable) {
    // The rule goes by path parts, with both slash kinds as separators. Two dots count only as a
    // whole part, so "a..b/c" passes and "a/.." does not. One trailing slash marks a folder and is
    // fine, while an empty part as in "a//b" is refused. A drive prefix is refused with or without
    // a slash after it.
    const std::pair<const char*, bool> cases[] = {
        {"a/b.txt", true},   {"a/", true},    {"file", true},  {"a..b/c", true},     {"", false},
        {"/etc/x", false},   {"\\x", false},  {"../x", false}, {"a/../../y", false}, {"a/..", false},
        {"a\\..\\y", false}, {"C:/x", false}, {"c:x", false},  {"./a", false},       {"a//b", false},
    };
    for (auto [name, safe] : cases) EXPECT_EQ(isSafeZipEntryName(name), safe) << name;
}

TEST_F(ZipReaderTest, CorruptArchivesReportErrors) {
    std::string error;
    EXPECT_FALSE(ZipReader::openBytes(toBytes("this is not a zip"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ZipReader::openBytes({}, &error));
    EXPECT_FALSE(ZipReader::openFile(tmp / "absent.zip", &error));

    // Damage the compressed data of an entry: the directory still reads, the entry does not.
    std::string payload;
    // Varied digits keep the deflated data long enough for the damage below to fall inside it.
    for (int i = 0; i < 2000; ++i) payload += std::to_string(i * 7919 % 1000);
    writeZip(zipPath, {{"data.txt", payload}});
    Bytes bytes = readAll(zipPath);
    // The local header takes 30 bytes and the name "data.txt" 8 more, so byte 60 is already past
    // them. The central directory sits at the end of the archive and stays intact.
    for (size_t i = 60; i < 200 && i < bytes.size(); ++i) bytes[i] ^= 0x5a;
    auto zip = ZipReader::openBytes(bytes, &error);
    ASSERT_TRUE(zip) << error;
    EXPECT_FALSE(zip->extract("data.txt", &error));
    ZipExtractResult result = zip->extractAll(tmp / "out");
    // A damaged entry is reported by name, and no partly written file may stay behind.
    EXPECT_EQ(result.failed, (std::vector<std::string>{"data.txt"}));
    EXPECT_FALSE(fs::exists(tmp / "out" / "data.txt"));

    // Cut the archive short: opening fails cleanly.
    Bytes cut = readAll(zipPath);
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(ZipReader::openBytes(cut, &error));
}

TEST_F(ZipReaderTest, OversizedEntryIsNotExtracted) {
    writeZip(zipPath, {{"big.txt", std::string(10000, 'b')}});
    auto zip = ZipReader::openFile(zipPath);
    ASSERT_TRUE(zip);
    // The limit is set after opening and goes by the unpacked size: 10000 equal letters deflate to
    // far less than 1000 bytes, yet the entry is refused.
    zip->setMaxEntrySize(1000);
    std::string error;
    EXPECT_FALSE(zip->extract("big.txt", &error));
    EXPECT_NE(error.find("too large"), std::string::npos);
}

}  // namespace
}  // namespace vexel
