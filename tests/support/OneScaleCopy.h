#pragma once
// The built asset tree as a device of one texture scale holds it. Header only: benchmarks use
// it too, without the test library.

#include <filesystem>
#include <string>
#include <vector>

namespace nestora::test {

/// Copies the built asset tree `from` into `to` as the content update leaves it on a device of
/// one texture scale: the files of `scale` ("SD", "MD" or "HD") and those of no scale, with the
/// scale folder dropped from their paths. Returns the files written.
inline std::vector<std::filesystem::path> copyOneScale(const std::filesystem::path& from,
                                                       const std::filesystem::path& to,
                                                       const std::string& scale) {
    namespace fs = std::filesystem;
    std::vector<fs::path> written;
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        if (!entry.is_regular_file()) continue;
        fs::path relative;
        bool keep = true;
        for (const auto& part : fs::relative(entry.path(), from)) {
            const std::string p = part.string();
            if (p == "MD" || p == "SD" || p == "HD") {
                keep = keep && p == scale;
                continue;
            }
            relative /= part;
        }
        if (!keep) continue;
        fs::create_directories((to / relative).parent_path());
        fs::copy_file(entry.path(), to / relative, fs::copy_options::overwrite_existing);
        written.push_back(to / relative);
    }
    return written;
}

}  // namespace nestora::test
