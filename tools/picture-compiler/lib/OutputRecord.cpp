/*
 * Deletes the files named in the previous record that this run did not write, then rewrites the
 * record with one absolute path per line.
 */
#include "tools/picture-compiler/lib/OutputRecord.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace nestora::art {

bool OutputRecord::replace(const std::string& path, std::vector<std::string> files) {
    namespace fs = std::filesystem;
    std::set<std::string> now;
    // Normalising makes a/../b.png and b.png compare equal; the set also sorts the record and
    // drops duplicates.
    for (const auto& f : files) now.insert(fs::absolute(f).lexically_normal().string());
    std::ifstream old(path);
    for (std::string line; std::getline(old, line);) {
        if (line.empty() || now.count(line)) continue;
        std::error_code ec;
        fs::remove(line, ec);
    }
    old.close();
    std::error_code ec;
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::trunc);
    for (const auto& f : now) out << f << "\n";
    return static_cast<bool>(out);
}

}  // namespace nestora::art
