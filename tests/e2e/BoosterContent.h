#pragma once
// The build's content packs with the server's price tables beside them, the booster table edited.

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "tests/e2e/ProgressRun.h"

namespace nestora::test {

/// Copies the packs and the price tables into `dir`/content and lets `edit` change each entry of
/// the booster table (the catalogue of the login reply is the client's).
inline std::filesystem::path contentWithBoosters(const std::filesystem::path& dir,
                                                 const std::function<void(nlohmann::json& entry)>& edit) {
    namespace fs = std::filesystem;
    const fs::path out = dir / "content";
    fs::copy(NESTORA_BINARY_DIR "/packs", out, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(NESTORA_BINARY_DIR "/assets/data/figures"))
        fs::copy_file(entry.path(), out / "data" / "figures" / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    const fs::path boosters = out / "data" / "figures" / "boosters.json";
    auto table = nlohmann::json::parse(readFile(boosters));
    for (auto& [id, entry] : table.items())
        if (entry.is_object()) edit(entry);
    std::ofstream(boosters) << table.dump();
    return out;
}

}  // namespace nestora::test
