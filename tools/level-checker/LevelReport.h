#pragma once
// The checker's table of levels, as text and as JSON, and the level files it reads and writes.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/level-checker/LevelChecker.h"

namespace nestora::levelcheck {

/// One level file read: its name (the file name without extension) and record, or why not.
struct LevelFile {
    std::filesystem::path path;
    std::string name;
    nlohmann::json record;
    std::string error;  // empty when read
};

/// Largest level file and most level files read.
constexpr std::uintmax_t MAX_LEVEL_FILE = 1 << 20;
constexpr size_t MAX_LEVEL_FILES = 2000;

/// The level files of the paths (files, or folders searched for *.json), sorted by location
/// and level. Throws std::runtime_error for a path that does not exist or too many files.
std::vector<LevelFile> readLevelFiles(const std::vector<std::filesystem::path>& paths);

/// The table, one line per level.
std::string textTable(const std::vector<LevelFigures>& levels, bool withProposals);
/// {"levels": [one record per level]}.
nlohmann::json jsonReport(const std::vector<LevelFigures>& levels);

/// The record as a level file: one key a line, nine cells a line in "fieldData".
std::string levelFileText(const nlohmann::json& record);

}  // namespace nestora::levelcheck
