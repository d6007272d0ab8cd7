/*
 * Reads and writes whole files in binary mode, so line ends pass through unchanged on every
 * platform.
 */
#include "tools/picture-compiler/lib/FileText.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace nestora::art {

std::optional<std::string> FileText::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FileText::write(const std::string& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(path);
    // An error here is not reported by itself: without the folder the open below fails and the
    // result is false.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    if (auto old = read(path); old && *old == bytes) return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace nestora::art
