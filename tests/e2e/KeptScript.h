#pragma once
// The scripts kept in tests/e2e/scripts, with their place holders ("@OUT@", ...) filled in.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace nestora::test {

/// The text of tests/e2e/scripts/`name`, each place holder of `fill` replaced by its value.
inline std::string keptScript(const std::string& name,
                              const std::vector<std::pair<std::string, std::string>>& fill = {}) {
    std::ifstream in(std::filesystem::path(NESTORA_SOURCE_DIR) / "tests" / "e2e" / "scripts" / name);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    for (const auto& [mark, value] : fill)
        for (auto at = s.find(mark); at != std::string::npos; at = s.find(mark, at + value.size()))
            s.replace(at, mark.size(), value);
    return s;
}

}  // namespace nestora::test
