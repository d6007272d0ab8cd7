#pragma once
// The build's content packs with the server's price tables beside them, one table edited.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/ProgressRun.h"

namespace nestora::test {

/// Copies the packs, the price tables and the level files into `dir`/content and lets `edit` change
/// the price table `table` (a file of data/figures, e.g. "money.json"). Returns the content folder.
inline std::filesystem::path contentWithTable(const std::filesystem::path& dir, const std::string& table,
                                              const std::function<void(nlohmann::json& table)>& edit) {
    namespace fs = std::filesystem;
    const fs::path out = dir / "content";
    fs::copy(NESTORA_BINARY_DIR "/packs", out, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(NESTORA_BINARY_DIR "/assets/data/figures"))
        fs::copy_file(entry.path(), out / "data" / "figures" / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    // The level files beside the packs of their locations: without their star points the game
    // page does not start.
    fs::copy(NESTORA_BINARY_DIR "/assets/data/levels", out / "data" / "levels",
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    const fs::path file = out / "data" / "figures" / table;
    auto json = nlohmann::json::parse(readFile(file));
    edit(json);
    std::ofstream(file) << json.dump();
    return out;
}

/// The same with `edit` called on each entry of the booster table (the catalogue of the login
/// reply is the client's).
inline std::filesystem::path contentWithBoosters(const std::filesystem::path& dir,
                                                 const std::function<void(nlohmann::json& entry)>& edit) {
    return contentWithTable(dir, "boosters.json", [&](nlohmann::json& table) {
        for (auto& [id, entry] : table.items())
            if (entry.is_object()) edit(entry);
    });
}

}  // namespace nestora::test
