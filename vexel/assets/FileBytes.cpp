#include "vexel/assets/FileBytes.h"

#include <cstddef>
#include <fstream>
#include <system_error>

namespace vexel {

std::optional<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = "no such file: " + path.string();
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string();
        return std::nullopt;
    }
    // Read in blocks: a file of tens of megabytes (a cached asset group, a content pack) went
    // through an iterator byte by byte before.
    std::vector<uint8_t> bytes;
    constexpr std::size_t kBlock = 1 << 20;
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + kBlock);
        in.read(reinterpret_cast<char*>(bytes.data() + had), static_cast<std::streamsize>(kBlock));
        bytes.resize(had + static_cast<std::size_t>(in.gcount()));
        if (!in) break;
    }
    if (in.bad()) {
        if (error) *error = "cannot read " + path.string();
        return std::nullopt;
    }
    return bytes;
}

}  // namespace vexel
