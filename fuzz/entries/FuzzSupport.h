#pragma once
// Helpers the fuzz entries share: a scratch folder and short checks.

#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/entries/FuzzEntries.h"

namespace nestora::fuzz {

/// A folder of this process for files the entries write, removed when the process ends.
const std::filesystem::path& scratchFolder();
/// Removes everything inside a folder (not the folder itself).
void emptyFolder(const std::filesystem::path& folder);

/// Reports `what` when `ok` is false.
inline void check(bool ok, const std::string& what) {
    if (!ok) fail(what);
}

/// True when the bytes are well-formed UTF-8 without surrogate code points.
bool isValidUtf8(std::string_view text);

}  // namespace nestora::fuzz
