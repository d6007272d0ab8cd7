#pragma once
// A test's files read and written whole, byte for byte.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace nestora::test {

/// The bytes of `file`; empty when it cannot be read.
inline std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// Writes `bytes` to `file` in place of what it held, making its folders first.
inline void writeAll(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace nestora::test
