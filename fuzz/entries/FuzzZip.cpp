// Zip archives as downloaded content packs: the directory, each entry and extraction. Nothing
// may land outside the target folder.

#include <zlib.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>

#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzSupport.h"
#include "vexel/codec/ZipReader.h"

namespace nestora::fuzz {

namespace {

constexpr std::uint64_t kMaxEntry = 1u << 20;

std::uint32_t crcOf(const vexel::Bytes& bytes) {
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

void checkEntries(vexel::ZipReader& zip) {
    std::map<std::string, int> uses;
    for (const auto& entry : zip.entries()) ++uses[entry.name];
    for (const auto& entry : zip.entries()) {
        // A name listed twice reads as one of its entries; which one is the reader's choice.
        if (entry.isDirectory || uses[entry.name] > 1) continue;
        auto bytes = zip.extract(entry.name);
        if (!bytes) continue;
        check(bytes->size() == entry.size, "an extracted entry differs from its listed size: " + entry.name);
        check(crcOf(*bytes) == entry.crc, "an extracted entry differs from its listed CRC: " + entry.name);
    }
}

// Everything below `root` must be the target folder or inside it, and every file inside must
// be one the extraction says it wrote under a safe name.
void checkExtraction(vexel::ZipReader& zip, const std::filesystem::path& root) {
    const auto target = root / "out";
    const auto result = zip.extractAll(target);
    std::set<std::string> written(result.written.begin(), result.written.end());
    for (const auto& name : result.written)
        check(vexel::isSafeZipEntryName(name), "an unsafe name was written: " + name);
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(root, ec)) {
        check(item.path().filename() == "out",
              "extraction wrote outside its folder: " + item.path().string());
    }
    for (auto it = std::filesystem::recursive_directory_iterator(target, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        check(!it->is_symlink(), "extraction made a symbolic link: " + it->path().string());
        if (!it->is_regular_file()) continue;
        const std::string relative = it->path().lexically_relative(target).generic_string();
        check(written.count(relative) != 0, "a file appeared that extraction did not report: " + relative);
    }
}

}  // namespace

int fuzzZip(const std::uint8_t* data, std::size_t size) {
    auto zip = vexel::ZipReader::openBytes(vexel::Bytes(data, data + size));
    if (!zip) return 0;
    zip->setMaxEntrySize(kMaxEntry);
    checkEntries(*zip);
    const auto root = scratchFolder() / "zip";
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    emptyFolder(root);
    checkExtraction(*zip, root);
    emptyFolder(root);
    return 0;
}

}  // namespace nestora::fuzz
